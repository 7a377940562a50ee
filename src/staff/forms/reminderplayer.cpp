#include "staff/forms/reminderplayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "staff/remindersounds.h"

static void InitSoundResources() {
    Q_INIT_RESOURCE(sounds);
}

void PlayReminderSound(const QString& itemText) {
    InitSoundResources();
    const QString resource = ReminderSoundResource(itemText);
    if (resource.isEmpty() || !QFile::exists(resource)) return;
    // One player for the run: a sound still playing is replaced. Without an
    // audio device it stays silent.
    static QSoundEffect* player = new QSoundEffect(QCoreApplication::instance());
    player->setSource(QUrl(QStringLiteral("qrc") + resource));
    player->play();
}
