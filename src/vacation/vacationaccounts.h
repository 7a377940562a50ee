#pragma once
// Vacation accounts: the shown year's account file as the program holds it,
// the planned days counted from the year's vacation entries, and the
// summary of one employee's account.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/refusal.h"
#include "core/stringlist.h"
#include "core/viewwindows.h"

struct VacationLayer;

// One account as stored: three figures of an account line's value.
struct AccountFigures {
    double CarryOver = 0.0;
    double Correction = 0.0;
    double Entitlement = 0.0;
};

// The six figures of the current employee.
struct VacationFigureSet {
    double CarryOver = 0.0, Correction = 0.0, Entitlement = 0.0;
    double Total = 0.0, Planned = 0.0, Remaining = 0.0;
};

// The account dialog's progress bar; it counts whether shown or not.
struct ProgressCounter {
    bool Visible = false;
    int Position = 0, Max = 0;
    void Start(int max) { Position = 0, Max = max; }
    void Step() { ++Position; }
};

// The six account labels of the vacation request, each "%5.1f ".
struct VacationRequestLabels {
    QString carryOver, correction, entitlement, total, planned, remaining;
    bool remainingRed = false;  // remaining at 0 or below; green otherwise
};

struct RemainingVacationState {
    StringList AccountList;  // lines of dvurlYYYY.vld of the shown year
    // "<key>=%.1f" per shown employee, followed by "_<key>=<day codes>" when
    // any entry was counted.
    StringList PlannedDays;
    QStringList shownEmployeeKeys;  // the dialog's employee list
    ProgressCounter ProgressBar1;
    QString VacationEmployeeKey;
    VacationFigureSet VacationFigures;
    VacationRequestLabels RequestLabels;
};

// The three figures of an account value: the seven characters at 0, 8 and
// 16, blanks dropped, read as a leading decimal number (0.0 when none).
AccountFigures ReadAccountFigures(const QString& value);

// Rebuilds PlannedDays for the shown year and the shown employees; the month
// files that could not be read count no days, and the caller tells each.
[[nodiscard]] std::vector<Refusal> CountPlannedVacation(VacationLayer& session);

// What ShowVacationAccount fills besides computing VacationFigures; the
// values are the former mode numbers (1, the notice, is the window's own:
// VacationAccountNotice).
enum class VacationAccountShow {
    FiguresOnly = 0,
    RequestLabels = 2,  // the vacation request's labels
};
// Reads the shown year's accounts (the file created empty when missing) and
// computes the employee's figures. The files that could not be read (the
// account file, then month files), which the caller tells: the figures count
// nothing of them.
[[nodiscard]] std::vector<Refusal> ShowVacationAccount(VacationLayer& session, const QString& employeeKey,
                                                       VacationAccountShow show);

// The summary's text for a display name and the six figures.
QString VacationAccountText(const QString& displayName, const VacationFigureSet& f);

// The year calendar's reload of the vacation accounts of the shown year.
class ShownYearVacationAccounts : public YearVacationAccounts {
  public:
    explicit ShownYearVacationAccounts(VacationLayer& session) : session_(session) {}
    void ReloadForShownYear() override;

  private:
    VacationLayer& session_;
};

// The poll's reload of the vacation accounts (change-marker group).
class PolledVacationAccounts : public PolledList {
  public:
    explicit PolledVacationAccounts(VacationLayer& session) : session_(session) {}
    void Reload() override;

  private:
    VacationLayer& session_;
};
