/*
 * Derives the file and lock names of the data folder, so that the parts of the program that open
 * or lock a file agree on its name. Names that depend on a date or an employee come from
 * functions; the fixed ones are stored in session.catalogue by BuildCatalogue, which ends with
 * RebuildYearNames for those tied to the shown year or to today. The stored names are copies, so
 * they must be built again after the folder or these dates change. DataFileKindOf goes the other
 * way and sorts a path by its name.
 */
#include "core/catalogue.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "core/coresession.h"
#include "core/viewdate.h"

namespace {

// Shared by BuildCatalogue and DataFileKindOf, so the stored path and the classification cannot
// drift apart.
constexpr char kRecurringFileName[] = "dvwtermin.vld";

// Takes a bare name, not a path: the tilde has to stand directly before the file name, and the
// folder is put in front afterwards.
QString LockOf(const QString& bareName) {
    return u'~' + bareName;
}

}  // namespace

// Replaces path separators and control characters one for one, so a key such as "a/b" becomes
// "a_b" and does not point into a subfolder. Other characters stay as they are, and so does the
// length.
QString FileNamePart(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
    return out;
}

// Looks at the file name only, ignoring folder and case. "dv202403.vld", "de202403.vld" and
// "dv202403_x.vld" are Month, "gv202403.vld" is Appointment. The patterns are anchored at the
// start, so a lock file with its leading tilde is Plain, as is a yearly file such as
// "dvurl2024.vld". A new naming scheme in the functions below needs a matching pattern here.
DataFileKind DataFileKindOf(const QString& path) {
    static const QRegularExpression month(QStringLiteral("^d[ve][0-9]{6}(_.*)?\\.vld$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression appointment(QStringLiteral("^(gv[0-9]{6}|dx_[0-9]{4}_[13A].*)\\.vld$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString name = QFileInfo(path).fileName();
    if (month.match(name).hasMatch()) return DataFileKind::Month;
    if (appointment.match(name).hasMatch() ||
        name.compare(QLatin1String(kRecurringFileName), Qt::CaseInsensitive) == 0)
        return DataFileKind::Appointment;
    return DataFileKind::Plain;
}

QString EmployeeFileBareName() {
    return QStringLiteral("dvma3.vld");
}

QString DataFilePath(const CoreSession& session, const QString& bareName) {
    // Plain concatenation: the folder path must already end with a separator, or the name would
    // run into the folder's own.
    return session.dataFolder.path + bareName;
}

QString MonthFileName(int year, int month) {
    // The zero padding matters: March 2024 gives "dv202403.vld", the six digits that
    // DataFileKindOf expects.
    return QString::asprintf("dv%.4i%.2i.vld", year, month);
}
QString MonthFilePath(const CoreSession& session, int year, int month) {
    return DataFilePath(session, MonthFileName(year, month));
}
QString IntakeLogFilePath(const CoreSession& session, int year, int month, int day) {
    return DataFilePath(session, QString::asprintf("webprotokoll_%4.4i%2.2i%2.2i.vld", year, month, day));
}
QString IntakeLogLockName(int year, int month, int day) {
    // Must use the same pattern as IntakeLogFilePath, since the lock is tied to its file by name
    // alone.
    return LockOf(QString::asprintf("webprotokoll_%4.4i%2.2i%2.2i.vld", year, month, day));
}
QString OnlineEntryFolderPath(const CoreSession& session) {
    // Keeps the closing slash, so file names can be appended directly.
    return DataFilePath(session, QStringLiteral("online-termine/"));
}
QString MonthLockName(int year, int month) {
    return LockOf(MonthFileName(year, month));
}
QString DescriptionFilePath(const CoreSession& session, int year, int month) {
    return DataFilePath(session, QString::asprintf("de%.4i%.2i.vld", year, month));
}
QString HistoryFilePath(const CoreSession& session, int year, int month) {
    return DataFilePath(session, QString::asprintf("gv%.4i%.2i.vld", year, month));
}
QString HistoryLockName(int year, int month) {
    // Spells out what LockOf would make of the name in HistoryFilePath; a change to one pattern
    // has to be made in both.
    return QString::asprintf("~gv%.4i%.2i.vld", year, month);
}
QString VacationFilePathOf(const CoreSession& session, int year) {
    return DataFilePath(session, QString::asprintf("dvurl%4i.vld", year));
}
QString VacationLockName(int year) {
    return QString::asprintf("~dvurl%4.4i.vld", year);
}
QString ExtraFreeDaysFilePathOf(const CoreSession& session, int year) {
    return DataFilePath(session, QString::asprintf("dvzf%4i.vld", year));
}
QString TimeBookingFilePathOf(const CoreSession& session, int year, int month) {
    return DataFilePath(session, QString::asprintf("zz%.4i%.2i.vld", year, month));
}
QString TargetFilePathOf(const CoreSession& session, int year) {
    return DataFilePath(session, QString::asprintf("msz%.4i.vld", year));
}
QString PersonalFilterFileName(const QString& employeeKey) {
    return QStringLiteral("dvfil-%1.vld").arg(FileNamePart(employeeKey));
}
QString PersonalFilterLockName(const QString& employeeKey) {
    // Goes through PersonalFilterFileName so that the key is cleaned in the same way for the file
    // and its lock.
    return LockOf(PersonalFilterFileName(employeeKey));
}
QString OutlookListFilePathOf(const CoreSession& session, const QString& employeeKey) {
    return DataFilePath(session, QStringLiteral("lt%1.vld").arg(FileNamePart(employeeKey)));
}

// Needs the data folder path and the view's dates to be set. It overwrites only the names that
// carry a year or month, so it can run alone when the shown year changes.
void RebuildYearNames(CoreSession& session) {
    DataFolderCatalogue& c = session.catalogue;
    c.ExtraFreeDaysFilePath = ExtraFreeDaysFilePathOf(session, session.view.shownYear);
    c.VacationFilePath = VacationFilePathOf(session, session.view.shownYear);
    c.TargetFilePath = TargetFilePathOf(session, session.view.shownYear);
    c.TargetLockName = QString::asprintf("~msz%.4i.vld", session.view.shownYear);
    // Time bookings follow today's month, not the shown one. The bare name comes first because the
    // path and both lock fields are derived from it.
    c.TimeBookingFileName =
        QString::asprintf("zz%.4i%.2i.vld", session.view.todayYear, session.view.todayMonth);
    c.TimeBookingFilePath = DataFilePath(session, c.TimeBookingFileName);
    c.TimeBookingLockName = LockOf(c.TimeBookingFileName);
    c.TimeBookingLockPath = DataFilePath(session, c.TimeBookingLockName);
}

void BuildCatalogue(CoreSession& session) {
    DataFolderCatalogue& c = session.catalogue;
    // Starting from an empty catalogue leaves no name of a previously open folder behind; this
    // also clears the year names, hence the call at the end.
    c = DataFolderCatalogue{};
    // Full path and bare lock name of a fixed file.
    auto file = [&session](QString& path, QString* lock, const char* name) {
        const QString bare = QString::fromLatin1(name);
        path = DataFilePath(session, bare);
        if (lock) *lock = LockOf(bare);
    };
    // Full path and full lock path.
    auto fileWithLockPath = [&session](QString& path, QString& lockPath, const char* name) {
        const QString bare = QString::fromLatin1(name);
        path = DataFilePath(session, bare);
        lockPath = DataFilePath(session, LockOf(bare));
    };

    // Unlike the files below, this one is stored as a bare name without the folder.
    c.EmployeeFileName = EmployeeFileBareName();
    c.EmployeeLockName = LockOf(c.EmployeeFileName);
    file(c.PasswordFilePath, &c.PasswordLockName, "dvmapass.vld");
    file(c.AdminPasswordFilePath, &c.AdminPasswordLockName, "dvadpass.vld");
    fileWithLockPath(c.DayLocksFilePath, c.DayLocksLockPath, "lockterm.vld");
    fileWithLockPath(c.RecurringEditLocksPath, c.RecurringEditLocksLockPath, "wlockterm.vld");
    fileWithLockPath(c.RecurringFilePath, c.RecurringLockFilePath, kRecurringFileName);
    file(c.ConfigFilePath, &c.ConfigLockName, "dvconfig.vld");
    file(c.WeekPlanFilePath, &c.WeekPlanLockName, "dvmawoch.vld");
    file(c.ContactFilePath, &c.ContactLockName, "dvmatelef.vld");
    file(c.EmployeeDepartmentFilePath, &c.EmployeeDepartmentLockName, "dvmaabt.vld");
    file(c.DepartmentFilePath, &c.DepartmentLockName, "dvabt.vld");
    file(c.ChangeMarkerFilePath, nullptr, "dvchange.vld");
    file(c.PresetFilePath, &c.PresetLockName, "dvvorgabe.vld");
    fileWithLockPath(c.PresenceFilePath, c.PresenceLockPath, "dvanwe.vld");
    // Presence keeps its lock both as a full path and as a bare name; the two must name the same
    // file.
    c.PresenceLockName = QStringLiteral("~dvanwe.vld");
    file(c.SchoolHolidayFilePath, &c.SchoolHolidayLockName, "dvferien.vld");
    file(c.FilterFilePath, &c.FilterLockName, "dvfilter.vld");
    // Carries no year, although the file name set in RebuildYearNames does: one lock name serves
    // the files of all years.
    c.ExtraFreeDaysLockName = QStringLiteral("~dvzftag.vld");
    file(c.LongNameFilePath, &c.LongNameLockName, "dvlbez.vld");
    file(c.HintFilePath, &c.HintLockName, "dvthinw.vld");
    file(c.BackupLogFilePath, &c.BackupLogLockName, "dvbackup.vld");
    file(c.TimeProbeFilePath, nullptr, "dvstamp.vld");
    file(c.WebDataFilePath, &c.WebDataLockName, "dvwebdb.vld");
    file(c.LatestChangesFilePath, &c.LatestChangesLockName, "zureride.vld");
    file(c.WebPinFilePath, &c.WebPinLockName, "dvmawebid.vld");
    file(c.AppointmentLogFilePath, &c.AppointmentLogLockName, "dvtproto.vld");
    file(c.ChangeCounterFilePath, nullptr, "dxnum.vld");
    file(c.ApproverFilePath, &c.ApproverLockName, "dvurlgenehm.vld");
    file(c.PresenceCopyFilePath, nullptr, "dvanwe_nt.vlx");
    // Comes last because the reset above emptied these fields too.
    RebuildYearNames(session);
}
