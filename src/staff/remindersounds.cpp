/*
 * Offers the reminder sounds by display name and maps a chosen name to its embedded sound
 * resource.
 */
#include "staff/remindersounds.h"

const QStringList& ReminderSoundItems() {
    static const QStringList items{QStringLiteral("Xylophon"), QStringLiteral("Klingel"),
                                   QStringLiteral("Glas"), QStringLiteral("Glocke"),
                                   QStringLiteral("Trommel")};
    return items;
}

QString ReminderSoundResource(const QString& itemText) {
    // Upper case makes the lookup ignore case: "Glocke" becomes "GLOCKE" and gives
    // ":/sounds/GLOCKE.wav", while an unlisted name gives an empty string.
    const QString name = itemText.left(20).toUpper();
    static const QStringList kSounds{QStringLiteral("GLAS"), QStringLiteral("GLOCKE"),
                                     QStringLiteral("KLINGEL"), QStringLiteral("TROMMEL"),
                                     QStringLiteral("XYLOPHON")};
    return kSounds.contains(name) ? QStringLiteral(":/sounds/%1.wav").arg(name) : QString();
}
