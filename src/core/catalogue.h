#pragma once
// Every shared file name of the data folder, built once per opening. No other
// code builds a data-file name: names that depend on a month, a year, a user
// or a running number come from the functions below.
#include <QString>

struct CoreSession;

struct DataFolderCatalogue {
    QString EmployeeFileName, EmployeeLockName;
    QString PasswordFilePath, PasswordLockName;
    QString AdminPasswordFilePath, AdminPasswordLockName;
    QString DayLocksFilePath, DayLocksLockPath;
    QString RecurringEditLocksPath, RecurringEditLocksLockPath;
    QString RecurringFilePath, RecurringLockFilePath;
    QString ConfigFilePath, ConfigLockName;
    QString WeekPlanFilePath, WeekPlanLockName;
    QString ContactFilePath, ContactLockName;
    QString EmployeeDepartmentFilePath, EmployeeDepartmentLockName;
    QString DepartmentFilePath, DepartmentLockName;
    QString ChangeMarkerFilePath;
    QString PresetFilePath, PresetLockName;
    QString PresenceFilePath, PresenceLockName, PresenceLockPath;
    QString SchoolHolidayFilePath, SchoolHolidayLockName;
    QString FilterFilePath, FilterLockName;
    QString ExtraFreeDaysFilePath, ExtraFreeDaysLockName;  // per shown year; one lock for all years
    QString LongNameFilePath, LongNameLockName;
    QString VacationFilePath;  // per shown year
    QString HintFilePath, HintLockName;
    QString BackupLogFilePath, BackupLogLockName;
    QString TimeBookingFileName, TimeBookingFilePath, TimeBookingLockName,
        TimeBookingLockPath;                 // today's month
    QString TargetFilePath, TargetLockName;  // per shown year
    QString TimeProbeFilePath;
    QString WebDataFilePath, WebDataLockName;
    QString LatestChangesFilePath, LatestChangesLockName;
    QString WebPinFilePath, WebPinLockName;
    QString AppointmentLogFilePath, AppointmentLogLockName;
    QString ChangeCounterFilePath;
    QString ApproverFilePath, ApproverLockName;
    QString PresenceCopyFilePath;  // dvanwe_nt.vlx

    // The shown, previous and next month's file names last loaded; cleared at
    // every opening so that the next repaint loads them afresh.
    QString ShownMonthFilePath, PreviousMonthFilePath, NextMonthFilePath;
};

// The open data folder itself; the catalogue's names are built from it.
struct DataFolderPaths {
    QString path;              // ends with "/"
    QString employeeFilePath;  // the employee list of the folder
};

// Builds every name from session.dataFolder.path, session.view.shownYear, session.view.todayYear and
// session.view.todayMonth.
void BuildCatalogue(CoreSession& session);
// Rebuilds the per-year names (and today's time-booking names) after the shown year changed.
void RebuildYearNames(CoreSession& session);

// "dvma3.vld": fixed, as the choice of a folder looks for it before any opening.
QString EmployeeFileBareName();

// Names built by their owners when needed.
QString DataFilePath(const CoreSession& session, const QString& bareName);  // session.dataFolder.path + name
QString MonthFileName(int year, int month);                                 // "dvYYYYMM.vld"
QString MonthFilePath(const CoreSession& session, int year, int month);
QString MonthLockName(int year, int month);                                    // "~dvYYYYMM.vld"
QString DescriptionFilePath(const CoreSession& session, int year, int month);  // "deYYYYMM.vld"
QString HistoryFilePath(const CoreSession& session, int year, int month);      // "gvYYYYMM.vld"
QString HistoryLockName(int year, int month);
QString VacationFilePathOf(const CoreSession& session, int year);  // "dvurlYYYY.vld"
QString VacationLockName(int year);
QString ExtraFreeDaysFilePathOf(const CoreSession& session, int year);           // "dvzfYYYY.vld"
QString TimeBookingFilePathOf(const CoreSession& session, int year, int month);  // "zzYYYYMM.vld"
QString TargetFilePathOf(const CoreSession& session, int year);                  // "mszYYYY.vld"
QString PersonalFilterFileName(const QString& employeeKey);                      // "dvfil-<key>.vld"
QString PersonalFilterLockName(const QString& employeeKey);
QString OutlookListFilePathOf(const CoreSession& session, const QString& employeeKey);  // "lt<key>.vld"
QString IntakeLogFilePath(const CoreSession& session, int year, int month,
                          int day);  // "webprotokoll_YYYYMMDD.vld"
QString IntakeLogLockName(int year, int month, int day);
QString OnlineEntryFolderPath(const CoreSession& session);  // "online-termine/"
// What the file store may find in a data file, told by the file's name in
// any folder (backups and safeguard copies keep the names). Only the files
// the system enciphers can hold a container: the month's appointments and
// descriptions (dvYYYYMM, deYYYYMM, and the dated copies dvYYYYMM_...), the
// change history gvYYYYMM, the recurring appointments and the cloud-mode
// change files of days, hints and change records (kinds 1, 3, A).
enum class DataFileKind {
    Plain,        // never enciphered
    Appointment,  // plain or one enciphered line
    Month,        // like Appointment, and a plain one begins with a day key
};
DataFileKind DataFileKindOf(const QString& path);

// A key or name as part of a file name: separators and control characters
// replaced, so that the name cannot lead out of the data folder.
QString FileNamePart(const QString& text);
