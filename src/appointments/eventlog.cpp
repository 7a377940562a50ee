/*
 * Turns an event into one fixed-column line and appends it to the log. Outside cloud mode the
 * whole file is read, trimmed when long, extended and written back under the log's lock; in cloud
 * mode the line goes into a change file of its own. Both ways work in dayStore lists that a later
 * event clears, so nothing may rely on their content between events. Failures are not returned but
 * gathered in session.refusalsMet.
 */
#include "appointments/eventlog.h"

#include <QDir>
#include <QFile>
#include <utility>

#include "appointments/appointmentssession.h"
#include "appointments/daystore.h"
#include "core/about.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/eventlogswitches.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/textcut.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/version.h"

namespace {

// A log of 301 lines drops to 51 and takes the new event as its 52nd; 249 more fit before the next
// trim, so a backup is not made at every event.
constexpr int kTrimAbove = 300;
constexpr int kTrimCount = 250;

QString DateAndTime(AppointmentsLayer& session, const QTime& now) {
    return QString::asprintf("%4.4i-%2.2i-%2.2i %2.2d:%2.2d:%2.2d", session.view.todayYear,
                             session.view.todayMonth, session.view.todayDay, now.hour(), now.minute(),
                             now.second());
}

// Counted from 0, the computer name starts at 22, the system at 37, the version at 57, the bitness
// at 66, the user at 71, a one-digit privilege at 82 and the event at 86. ComputerLines cuts by
// these positions and EventListHeader sets its headings over them, so a changed width must be
// followed in both.
QString SharedLogLine(AppointmentsLayer& session, const QString& event, const QTime& now) {
    return DateAndTime(session, now) + QStringLiteral(" - ") + FitCharacters(session.user.computerName, 12) +
           QStringLiteral(" - ") + FitCharacters(session.appointments.operatingSystem.versionText, 17) +
           QStringLiteral(" - ") + FitCharacters(session.about.programVersion, 8) + u' ' +
           QString::asprintf("%-2.2i", ProgramBitness) + QStringLiteral(" - ") +
           FitCharacters(session.user.userName, 10) + u' ' +
           QString::asprintf("%1.1i", session.user.userPrivilege) + QStringLiteral(" - ") +
           LeftCharacters(event, 40);
}

// The system and user columns are 3 and 2 characters wider than in SharedLogLine, which makes up
// for the bitness and privilege left out here: the computer name still starts at 22 and the event
// at 86.
QString CloudLogLine(AppointmentsLayer& session, const QString& event, const QTime& now) {
    return DateAndTime(session, now) + QStringLiteral(" - ") + FitCharacters(session.user.computerName, 12) +
           QStringLiteral(" - ") + FitCharacters(session.appointments.operatingSystem.versionText, 20) +
           QStringLiteral(" - ") + FitCharacters(session.about.programVersion, 8) + QStringLiteral(" - ") +
           FitCharacters(session.user.userName, 12) + QStringLiteral(" - ") + LeftCharacters(event, 40);
}

void FillVersionTextOnce(AppointmentsLayer& session) {
    if (session.appointments.operatingSystem.versionText.isEmpty()) GetWindowsVersionName(session);
}

// The log as it stood goes into protokoll/ (the data folder itself when that
// folder cannot be made); only a written backup lets the oldest lines go.
void TrimWithBackup(AppointmentsLayer& session, StringList& lines, const QTime& now) {
    // The list passed as lines must not be this scratch list: clearing it would empty the log
    // before it is copied.
    StringList& backup = session.appointments.dayStore.EventLogScratch;
    backup.Clear();
    backup.Add(EventListHeader());
    backup.Add(EventListDashLine());
    backup.Lines().append(lines.Lines());
    const QString folder = session.dataFolder.path + QStringLiteral("protokoll");
    const bool haveFolder = QDir(folder).exists() || QDir().mkpath(folder);
    const QString name = QString::asprintf("bak_protokoll_%4.4i%2.2i%2.2i_%2.2i%2.2i%2.2i.txt",
                                           session.view.todayYear, session.view.todayMonth,
                                           session.view.todayDay, now.hour(), now.minute(), now.second());
    const QString path = haveFolder ? folder + u'/' + name : session.dataFolder.path + name;
    // Leaving here keeps the log at full length; the next event finds it above the limit again and
    // retries the backup.
    if (Refusal r = SaveList(path, backup)) return session.refusalsMet.Add(r);
    lines.Lines().remove(0, kTrimCount);
}

void WriteSharedLog(AppointmentsLayer& session, const QString& event) {
    const DataFolderCatalogue& cat = session.catalogue;
    // Taken before the read and kept until after the save, because the whole file is rewritten: an
    // event added by another workstation in between would be lost.
    HeldLock lock(session, cat.AppointmentLogLockName);
    if (Refusal r = lock.Refused()) return session.refusalsMet.Add(r);
    StringList& lines = session.appointments.dayStore.EventLogLines;
    lines.Clear();
    QTime now = Clock::Now().time();
    if (QFile::exists(cat.AppointmentLogFilePath)) {
        // An unread log is never written back shortened: the event is dropped.
        if (Refusal r = RereadData(session, cat.AppointmentLogFilePath, lines))
            return session.refusalsMet.Add(r);
        if (lines.Count() > kTrimAbove) TrimWithBackup(session, lines, now);
    }
    if (Refusal r = EnsureFile(cat.AppointmentLogFilePath,
                               QStringLiteral("Datei für TerminProtokoll kann nicht angelegt werden")))
        return session.refusalsMet.Add(r);
    // Read anew because loading and backing up take time; the backup's name carries the earlier
    // reading.
    now = Clock::Now().time();
    FillVersionTextOnce(session);
    lines.Add(SharedLogLine(session, event, now));
    session.refusalsMet.Add(SaveList(session, cat.AppointmentLogFilePath, lines));
    session.refusalsMet.Add(lock.Release());
}

// Every event a change file of its own, without a lock; nothing while the
// synchronisation does not run.
void WriteCloudLog(AppointmentsLayer& session, const QString& event) {
    if (SyncroImageShown(session)) return;
    // A refusal here does not stop the event, which goes into the change file. The log file is
    // still needed: ReadEventList merges no change files without it.
    session.refusalsMet.Add(
        EnsureFile(session.catalogue.AppointmentLogFilePath,
                   QStringLiteral("Datei für TerminProtokoll kann nicht angelegt werden !")));
    if (Refusal r = TakeChangeNumber(session)) return session.refusalsMet.Add(r);
    StringList& lines = session.appointments.dayStore.EventLogScratch;
    lines.Clear();
    FillVersionTextOnce(session);
    lines.Add(CloudLogLine(session, event, Clock::Now().time()));
    session.refusalsMet.Add(AddChangeFile(session, EventLogChangeFile(session), lines));
}

}  // namespace

QString EventListHeader() {
    return QStringLiteral(
        "Datum / Uhrzeit     - Computername - Betriebssystem    - VelVersion  - Benutzername - Ereignis");
}

QString EventListDashLine() {
    return QString(114, u'-');
}

void GetWindowsVersionName(AppointmentsLayer& session) {
    const QString bitness = ProgramBitness != 32 ? QStringLiteral("64Bit") : QStringLiteral("32Bit");
    const QString name = Identity::OperatingSystemName();
    session.appointments.operatingSystem.versionText =
        (name.isEmpty() ? QStringLiteral("???") : name) + u' ' + bitness;
}

void WriteEventLog(AppointmentsLayer& session, const QString& text) {
    if (session.folderSettings.cloudMode)
        WriteCloudLog(session, text);
    else
        WriteSharedLog(session, text);
}

void LogEvent(AppointmentsLayer& session, const QString& text) {
    if (session.eventLogSwitches.CBoxTermProto) WriteEventLog(session, text);
}
