#pragma once
// What the info box shows about the running program.
#include <QString>
#include <QStringList>

struct CoreSession;

struct AboutState {
    // The program's version, at most 10 characters (empty until read).
    QString versionText;
    QString programVersion = QStringLiteral("12.03.24");
    // The build caption (module code, build date and time).
    QString buildText;
};
// Fills session.about.versionText with the version built into the program.
void ReadFileVersion(CoreSession& session);
// "Programm " + the application title + " " + the build caption.
QString AboutProgramLine(const QString& buildText);
// The version text and the program's bitness: "%s %.2iBit".
QString AboutVersionLine(CoreSession& session);
// The maker's notice with the current year.
QString AboutNoticeText(int year);
// The three lines under the notice: who made the program and where to ask.
QStringList AboutContactLines();
