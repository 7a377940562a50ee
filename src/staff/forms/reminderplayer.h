#pragma once
// The reminder sounds of the program's resources.
#include <QString>

// Plays the sound named by an item of the sound choice ("Xylophon" ...);
// nothing for a name without a sound.
void PlayReminderSound(const QString& itemText);
