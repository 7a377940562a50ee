#include "staff/forms/reminderplayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

void PlayReminderSound(const QString& itemText) {
    const QString resource = QStringLiteral(":/sounds/%1.wav").arg(itemText.left(20).toUpper());
    if (itemText.isEmpty() || !QFile::exists(resource)) return;
    // One player for the run: a sound still playing is replaced.
    static QSoundEffect* player = new QSoundEffect(QCoreApplication::instance());
    player->setSource(QUrl(QStringLiteral("qrc") + resource));
    player->play();
}
