#include "appointments/eventlog.h"
#include "session/session.h"
#include "core/about.h"
#include "core/useridentity.h"

#include <QDir>
#include <QFile>

#include "appointments/daystore.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/version.h"
#include "core/changehistory.h"
#include "core/eventlogswitches.h"
#include "core/foldersettings.h"

// Events are written from every folder, core included, where no session is
// at hand: the log reaches its scratch lists through ActiveSession().

namespace {

constexpr int kTrimAbove = 300;
constexpr int kTrimCount = 250;

// Padded with blanks or cut to width, as "%-<w>.<w>s" does with characters.
QString Fit(const QString& text, int width) {
    return text.left(width).leftJustified(width, u' ');
}

QString DateAndTime(const QTime& now) {
    return QString::asprintf("%4.4i-%2.2i-%2.2i %2.2d:%2.2d:%2.2d", View().todayYear, View().todayMonth, View().todayDay,
                             now.hour(), now.minute(), now.second());
}

QString SharedLogLine(const QString& event, const QTime& now) {
    return DateAndTime(now) + QStringLiteral(" - ") + Fit(CurrentUser().computerName, 12) + QStringLiteral(" - ") +
           Fit(ActiveSession().appointments.operatingSystem.versionText, 17) + QStringLiteral(" - ") + Fit(AboutInfo().programVersion, 8) +
           u' ' + QString::asprintf("%-2.2i", ProgramBitness) + QStringLiteral(" - ") + Fit(CurrentUser().userName, 10) +
           u' ' + QString::asprintf("%1.1i", CurrentUser().userPrivilege) + QStringLiteral(" - ") + event.left(40);
}

QString CloudLogLine(const QString& event, const QTime& now) {
    return DateAndTime(now) + QStringLiteral(" - ") + Fit(CurrentUser().computerName, 12) + QStringLiteral(" - ") +
           Fit(ActiveSession().appointments.operatingSystem.versionText, 20) + QStringLiteral(" - ") + Fit(AboutInfo().programVersion, 8) +
           QStringLiteral(" - ") + Fit(CurrentUser().userName, 12) + QStringLiteral(" - ") + event.left(40);
}

void FillVersionTextOnce() {
    if (ActiveSession().appointments.operatingSystem.versionText.isEmpty()) GetWindowsVersionName();
}

// The log as it stood goes into protokoll/ (the data folder itself when that
// folder cannot be made); only a written backup lets the oldest lines go.
void TrimWithBackup(StringList& lines, const QTime& now) {
    StringList& backup = ActiveSession().appointments.dayStore.EventLogScratch;
    backup.Clear();
    backup.Add(EventListHeader());
    backup.Add(EventListDashLine());
    backup.Lines().append(lines.Lines());
    const QString folder = DataFolder().path + QStringLiteral("protokoll");
    const bool haveFolder = QDir(folder).exists() || QDir().mkpath(folder);
    const QString name = QString::asprintf("bak_protokoll_%4.4i%2.2i%2.2i_%2.2i%2.2i%2.2i.txt", View().todayYear,
                                           View().todayMonth, View().todayDay, now.hour(), now.minute(), now.second());
    const QString path = haveFolder ? folder + u'/' + name : DataFolder().path + name;
    if (!SaveListToFile(path, backup)) return;
    lines.Lines().remove(0, kTrimCount);
}

void WriteSharedLog(const QString& event) {
    const DataFolderCatalogue& cat = Catalogue();
    const LockFileGuard lock(ActiveSession(), cat.AppointmentLogLockName);
    if (!lock.Held()) return;
    StringList& lines = ActiveSession().appointments.dayStore.EventLogLines;
    lines.Clear();
    QTime now = Clock::Now().time();
    if (QFile::exists(cat.AppointmentLogFilePath)) {
        // An unread log is never written back shortened: the event is dropped.
        if (!LoadDataFile(ActiveSession(), cat.AppointmentLogFilePath, lines)) return;
        if (lines.Count() > kTrimAbove) TrimWithBackup(lines, now);
    }
    if (!EnsureFileExists(cat.AppointmentLogFilePath,
                          QStringLiteral("Datei für TerminProtokoll kann nicht angelegt werden")))
        return;
    now = Clock::Now().time();
    FillVersionTextOnce();
    lines.Add(SharedLogLine(event, now));
    SaveListToFile(cat.AppointmentLogFilePath, lines);
}

// Every event a change file of its own, without a lock; nothing while the
// synchronisation does not run.
void WriteCloudLog(const QString& event) {
    if (SyncroImageShown(ActiveSession())) return;
    EnsureFileExists(Catalogue().AppointmentLogFilePath,
                     QStringLiteral("Datei für TerminProtokoll kann nicht angelegt werden !"));
    if (!TakeChangeFileNumber(ActiveSession())) return;
    StringList& lines = ActiveSession().appointments.dayStore.EventLogScratch;
    lines.Clear();
    FillVersionTextOnce();
    lines.Add(CloudLogLine(event, Clock::Now().time()));
    WriteChangeFile(ActiveSession(), EventLogChangeFile(ActiveSession()), lines);
}

}  // namespace

QString EventListHeader() {
    return QStringLiteral(
        "Datum / Uhrzeit     - Computername - Betriebssystem    - VelVersion  - Benutzername - Ereignis");
}

QString EventListDashLine() {
    return QString(114, u'-');
}

void GetWindowsVersionName() {
    const QString bitness = ProgramBitness != 32 ? QStringLiteral("64Bit") : QStringLiteral("32Bit");
    const QString name = Identity::OperatingSystemName();
    ActiveSession().appointments.operatingSystem.versionText = (name.isEmpty() ? QStringLiteral("???") : name) + u' ' + bitness;
}

void WriteEventLog(const QString& text) {
    if (FolderSettingsState().cloudMode)
        WriteCloudLog(text);
    else
        WriteSharedLog(text);
}

void LogEvent(const QString& text) {
    if (EventLogSwitches().CBoxTermProto) WriteEventLog(text);
}
