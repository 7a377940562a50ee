/*
 * Finds out what the user may do by doing it: one run works on a file in the data folder, the
 * other on a value in a settings file. Both name their file after the current time, record a code
 * for each of four steps and pass the codes to Finished, which derives the error code. The
 * optional filter changes a text after it is read and before it is compared. The remaining
 * functions turn codes and account types into German texts for display.
 */
#include "staff/rightstest.h"

#include <QFile>
#include <QFileInfo>

#include "core/lockfiles.h"
#include "platform/clock.h"
#include "platform/registry.h"

namespace {

// One decimal digit per step, first step leftmost: {1, 9, 9, 1} gives 1991.
int ErrorCode(const RightsStepCodes& s) {
    return s[0] * 1000 + s[1] * 100 + s[2] * 10 + s[3];
}

RightsPanelResult Finished(const RightsStepCodes& steps) {
    RightsPanelResult r;
    r.steps = steps;
    // Passed steps count 1 and skipped ones 0, so a run without failure sums to at most 4, while a
    // single 9 exceeds that. A skipped step therefore does not spoil the result.
    if (!r.sufficient()) r.errorCode = ErrorCode(steps);
    return r;
}

QString Filtered(const ReadBackFilter& f, const QString& text) {
    return f ? f(text) : text;
}

}  // namespace

QString RightsTestFileName(const QString& folder, const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    // The folder is joined without a separator. Zero padding keeps the length fixed, so 14:07:09
    // appears as 14h07m09s.
    return folder + QString::asprintf("test_%2.2i%2.2i%4.4i_%2.2ih%2.2im%2.2is.txt", d.day(), d.month(),
                                      d.year(), t.hour(), t.minute(), t.second());
}

QString RightsTestSettingsFileName(const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("rechtetest_%2.2i%2.2i%4.4i_%2.2i%2.2i%2.2i.ini", d.day(), d.month(), d.year(),
                             t.hour(), t.minute(), t.second());
}

RightsPanelResult RunFileTest(const QString& folder, const ReadBackFilter& readBack) {
    RightsStepCodes s{};
    const QString path = RightsTestFileName(folder, Clock::Now());
    if (!QFileInfo::exists(path)) {
        // Made the way lock files are made, so a pass proves that locks can be taken here.
        if (CreateMarkerFile(path) != MarkerFile::Created) {
            // With no file created, the later steps find nothing to work on and stay 0, which
            // gives code 9000.
            s[0] = 9;
        } else {
            s[0] = 1;
            QFile file(path);
            // QFile::write returns the number of bytes written or -1, so an error fails the step.
            s[1] =
                file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write("Testdaten") >= 1 ? 1 : 9;
            file.close();
        }
    }
    Clock::Wait(300);
    if (QFileInfo::exists(path)) {
        QFile file(path);
        // A file that cannot be opened yields an empty text. After a failed write the file is
        // empty too, so without a filter the read step fails as well: {1, 9, 9, 1} when deletion
        // works.
        const QString first =
            file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).trimmed() : QString();
        s[2] = Filtered(readBack, first) == QLatin1String("Testdaten") ? 1 : 9;
    }
    // Success needs both the reported removal and the file's absence afterwards.
    if (QFileInfo::exists(path)) s[3] = QFile::remove(path) && !QFileInfo::exists(path) ? 1 : 9;
    return Finished(s);
}

RightsPanelResult RunRegistryTest(const QString& userName, const QString& computerName,
                                  const ReadBackFilter& readBack) {
    RightsStepCodes s{};
    const QString name = QStringLiteral("testwert");
    {
        Registry key(RightsTestSettingsFileName(Clock::Now()));
        if (!key.Opened() || key.WriteString(QStringLiteral("angelegt"), QStringLiteral("1")) != 1) {
            // Without a settings file that accepts a first value no step can be tried, so all four
            // count as failed: code 9999.
            s = {9, 9, 9, 9};
        } else {
            s[0] = 1;
            key.WriteString(name, userName);
            // Judged by whether the value is there afterwards, not by what WriteString returns.
            s[1] = key.ValueExists(name) ? 1 : 9;
            // A missing value was already counted in step two, so reading passes here and the code
            // becomes 1911, pointing at the write alone.
            s[2] = !key.ValueExists(name) || Filtered(readBack, key.ReadString(name)) == userName ? 1 : 9;
            if (key.ValueExists(name)) {
                // Overwriting with a second text tests changing; when both names are equal, the
                // old value would pass too.
                key.WriteString(name, computerName);
                s[3] = Filtered(readBack, key.ReadString(name)) == computerName ? 1 : 9;
            } else {
                s[3] = 1;
            }
        }
        // Nothing of the test stays behind.
        if (key.ValueExists(name)) key.DeleteValue(name);
        // Reached after failed steps as well, so the file is removed whatever the result.
        key.RemoveFile();
    }
    return Finished(s);
}

QString AccountTypeText(int privilege) {
    switch (privilege) {
        case 0:
            return QStringLiteral(" Gast");
        case 1:
            return QStringLiteral(" Standardbenutzer");
        case 2:
            return QStringLiteral(" Administrator");
        case 8:
            return QStringLiteral(" --- (8)");
        case 9:
            return QStringLiteral(" --- (9)");
        default:
            // Other values are padded to four digits, so 3 shows as " --- (0003)"; 8 and 9 have
            // unpadded texts of their own.
            return QString::asprintf(" --- (%.4i)", privilege);
    }
}

QString RightsResultText(const RightsPanelResult& r) {
    return r.sufficient()
               ? QStringLiteral(" Benutzer-Rechte sind ausreichend")
               : QStringLiteral(" Benutzer-Rechte sind nicht ausreichend - Fehlercode %1").arg(r.errorCode);
}

QString FileRightsExplanation(const QString& user, int code) {
    return QStringLiteral(
               "  Anwender %1 hat zu wenig Rechte im VELORIN-Ordner\n\n  Fehlercode %2\n\n  1.Stelle "
               "Fehlercode = 9 : "
               "Datei kann nicht erstellt werden\n  2.Stelle Fehlercode = 9 : keine Schreibrechte\n  "
               "3.Stelle "
               "Fehlercode = 9 : keine Leserechte\n  4.Stelle Fehlercode = 9 : keine Löschrechte\n")
        .arg(user)
        .arg(code);
}

QString SettingsRightsExplanation(const QString& user, int code) {
    return QStringLiteral(
               "  Anwender %1 hat zu wenig Rechte in den Arbeitsplatz-Einstellungen\n\n  Fehlercode %2\n\n  "
               "1.Stelle "
               "Fehlercode = 9 : Einstellungsdatei kann nicht erstellt werden\n  2.Stelle Fehlercode = 9 : "
               "Datenwert "
               "kann nicht geschrieben werden\n  3.Stelle Fehlercode = 9 : Datenwert kann nicht gelesen "
               "werden\n  "
               "4.Stelle Fehlercode = 9 : Datenwert kann nicht geändert werden\n")
        .arg(user)
        .arg(code);
}

QString StepStatusText(int code) {
    switch (code) {
        case 0:
            return QStringLiteral("  nicht ausgeführt");
        case 1:
            return QStringLiteral("  in Ordnung");
        default:
            return QStringLiteral("  Fehler");
    }
}
