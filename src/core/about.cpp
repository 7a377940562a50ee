/*
 * Builds the info box's texts; of these only the version line rests on session state, so
 * ReadFileVersion has to run before AboutVersionLine, or that line shows an empty version.
 */
#include "core/about.h"

#include "core/coresession.h"
#include "core/mainlayout.h"
#include "platform/version.h"

void ReadFileVersion(CoreSession& session) {
    const QString version = BuildVersion();
    // The placeholder is itself 10 characters long, the most the field holds, so only a real
    // version needs the cut.
    session.about.versionText = version.isEmpty() ? QStringLiteral("-- n.Vers.") : version.left(10);
}

QString AboutProgramLine(const QString& buildText) {
    return QStringLiteral("Programm ") + ApplicationTitle() + u' ' + buildText;
}

QString AboutVersionLine(CoreSession& session) {
    return QString::asprintf("%s %.2iBit", session.about.versionText.toUtf8().constData(), ProgramBitness);
}

QString AboutNoticeText(int year) {
    return QStringLiteral("© 2009 - %1  VELORIN-Entwicklergruppe").arg(year);
}

QStringList AboutContactLines() {
    return {QStringLiteral("VELORIN - Personal- und Terminplaner"),
            QStringLiteral("Fragen und Hinweise richten Sie bitte an Ihren Systembetreuer"),
            QStringLiteral("oder an die VELORIN-Entwicklergruppe über deren Projektseite.")};
}
