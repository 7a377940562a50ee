#pragma once
// The settings window's two system pages: the administrator unlock and the
// twenty-five buttons it enables. Which dialog a button opens, and the lock
// that dialog takes, is the window's part.
#include <QString>
#include <array>

#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;

// The locked buttons, each named for the window or action it opens: page 1
// (the first sixteen) then page 2.
enum class AdminButton {
    EmployeeList,
    EmployeeLongNames,
    EmployeeContacts,
    EmployeeWeekPlans,
    EmployeePasswords,
    NewEmployeeList,
    SharedFilters,
    InternalDefaults,
    SystemOptions,
    SchoolHolidays,
    AppointmentExport,
    ReleaseFileLocks,
    AdminPasswords,
    VacationAccounts,
    PublicHolidays,
    SickLeaveYearOverview,
    TimeRecording,
    WebSettings,
    Backup,
    EventLog,
    DayWeekStatistics,
    MonthYearStatistics,
    EmailConnection,
    FtpConnection,
    AppointmentChangeHistory
};
constexpr int kAdminButtonCount = 25;
constexpr int kFirstPageButtons = 16;

// The button's name and caption.
QString AdminButtonName(AdminButton b);
QString AdminButtonCaption(StaffLayer& session, AdminButton b);

struct SystemPagesState {
    QString firstPasswordText, secondPasswordText;
    bool passwordFieldsEnabled = true;
    QString checkButtonCaption = QStringLiteral("&Passwort prüfen");  // both check buttons
    QString errorText;
    std::array<bool, kAdminButtonCount> Unlocked{};  // by the unlock, per button
    int focusedPasswordField = 0;   // 1 or 2: the edit that takes the focus after a check; 0 none
    StringList AdminPasswordLines;  // dvadpass.vld as the unlock read it
};

inline bool AdminButtonUnlocked(const SystemPagesState& pages, AdminButton b) {
    return pages.Unlocked[static_cast<int>(b)];
}

// Every showing: edits enabled and empty, captions "Passwort prüfen", every
// button locked but the vacation accounts button, which keeps what the main
// window gave it.
void LockSystemPages(StaffLayer& session);
// The main window before it shows the settings window: the vacation accounts
// button is usable exactly when the password entered last is the vacation
// administrator's.
void GrantVacationAccountsButton(StaffLayer& session);
// "&Passwort prüfen" (or Enter) on page 1 or 2, with the text typed there;
// the refusal of an administrator file that could not be read.
Refusal CheckAdminPassword(StaffLayer& session, int page);
