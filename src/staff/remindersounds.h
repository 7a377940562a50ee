#pragma once
// The sounds a reminder can play, as the reminder settings offer them.
#include <QString>
#include <QStringList>

// Items of TSteuerForm::TeSoundCBox.
const QStringList& ReminderSoundItems();
// The resource of a sound item (at most 20 characters, case ignored); empty
// when the program has no sound of that name.
QString ReminderSoundResource(const QString& itemText);
