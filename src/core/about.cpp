#include "core/about.h"

#include "core/mainlayout.h"
#include "platform/version.h"

QString AboutVersionText;

void ReadFileVersion() {
    const QString version = BuildVersion();
    AboutVersionText = version.isEmpty() ? QStringLiteral("-- n.Vers.") : version.left(10);
}

QString AboutProgramLine(const QString& buildText) {
    return QStringLiteral("Programm ") + ApplicationTitle() + u' ' + buildText;
}

QString AboutVersionLine() {
    return QString::asprintf("%s %.2iBit", AboutVersionText.toUtf8().constData(), ProgramBitness);
}
