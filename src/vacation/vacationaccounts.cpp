/*
 * Works out an employee's remaining vacation from two sources: the three stored figures in the
 * shown year's account file and the planned days counted from the year's absence entries.
 * ShowVacationAccount loads the file, has CountPlannedVacation rebuild the planned days for all
 * shown employees, and then combines both into six figures. Results stay in the session's account
 * state, which the reload classes also refresh. Files that could not be read are returned to the
 * caller as refusals and do not stop the calculation.
 */
#include "vacation/vacationaccounts.h"

#include <QFileInfo>
#include <QVector>
#include <cmath>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/noticewindow.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "staff/employees.h"
#include "vacation/absenceyear.h"
#include "vacation/vacationsession.h"

namespace {
double ReadField(const QString& value, int from) {
    QString field = value.mid(from, 7);
    // Removes blanks inside the field as well as around it, so "  12.5 " is read as 12.5.
    field.remove(u' ');
    return LeadingDecimal(field);
}

constexpr int kMaxDayCodeLength = 296;  // below this one more five-character code fits
constexpr int kMaxKeyLength = 20;
}  // namespace

AccountFigures ReadAccountFigures(const QString& value) {
    // Seven characters per figure with one between them: "    3.0     0.0    30.0" gives 3.0, 0.0
    // and 30.0.
    return {ReadField(value, 0), ReadField(value, 8), ReadField(value, 16)};
}

std::vector<Refusal> CountPlannedVacation(VacationLayer& session) {
    RemainingVacationState& r = session.vacation.accounts;
    const StringList& shown = session.employeeLists.shownEmployees;
    struct Slot {
        double sum = 0.0;
        QString codes;
    };
    // One slot per shown employee, however many there are.
    QVector<Slot> tallies(shown.Count());
    r.ProgressBar1.Visible = true;
    r.ProgressBar1.Start(12);

    AbsenceYearState& u = session.vacation.absenceYear;
    // Set before collecting, since the absence year state is shared and CollectAbsenceEntries
    // receives its settings only through the session.
    u.kind = AbsenceYearKind::Vacation;
    std::vector<Refusal> unread = CollectAbsenceEntries(session);
    u.RowPositions.Clear();
    for (int i = 0; i < shown.Count(); ++i) u.RowPositions.Add(shown[i] + u'=' + QString::number(i + 1));

    r.ProgressBar1.Start(u.overviewLines.Count());
    // Each employee-day is valued once over all its vacation entries, so
    // none counts more than one day.
    QString lastDay;
    for (const QString& line : u.overviewLines.Lines()) {
        r.ProgressBar1.Step();
        const int eq = line.indexOf(u'=');
        // The first eight characters are the date and the employee key follows, so an "=" before
        // position 8 leaves no complete date.
        if (eq < 8) continue;
        const QString day = line.left(eq);
        // Only the previous day and key are remembered, so lines of the same employee and day must
        // stand next to each other to be counted once.
        if (day == lastDay) continue;
        lastDay = day;
        const QString key = LeftCharacters(line.mid(8, eq - 8), kMaxKeyLength);
        const AbsenceHalves value = AbsenceHalvesOfDay(line, u'U');
        if (!value.Any()) continue;

        // The table's line i is the shown employee i, so the line found is the
        // row. Its written position is not read back: an employee line holding
        // "=" of its own ("A=B", written by another program) would spoil it.
        const int row = u.RowPositions.IndexOfName(key);
        if (row < 0 || row >= tallies.size()) continue;  // not shown
        Slot& slot = tallies[row];
        slot.sum += value.Days();
        // A line starting with 20240315 adds the kind followed by "1503". Codes grow by five
        // characters, so 295 still accepts one and the text ends at 300; beyond that the days
        // still count in the sum, only their codes are left out.
        for (const QChar kind : value.Kinds())
            if (slot.codes.size() < kMaxDayCodeLength) slot.codes += kind + line.mid(6, 2) + line.mid(4, 2);
    }

    r.PlannedDays.Clear();
    for (int i = 0; i < shown.Count(); ++i) {
        r.PlannedDays.Add(shown[i] + u'=' + QString::asprintf("%.1f", tallies[i].sum));
        // The leading underscore gives the codes a name of their own, so a lookup by the plain key
        // finds the figure.
        if (!tallies[i].codes.isEmpty()) r.PlannedDays.Add(u'_' + shown[i] + u'=' + tallies[i].codes);
    }
    r.ProgressBar1.Visible = false;
    return unread;
}

QString VacationAccountText(const QString& displayName, const VacationFigureSet& f) {
    return QString::asprintf(
        ">   %s   <\n\nÜbertrag VJ  : %7.1f\nKorrekt.Wert : %7.1f\nAnspruch     : %7.1f\n"
        "----------------------\nGes.Anspruch : %7.1f\nGeplant      : %7.1f\n"
        "----------------------\nResturlaub   : %7.1f",
        displayName.toUtf8().constData(), f.CarryOver, f.Correction, f.Entitlement, f.Total, f.Planned,
        f.Remaining);
}

std::vector<Refusal> ShowVacationAccount(VacationLayer& session, const QString& employeeKey,
                                         VacationAccountShow show) {
    RemainingVacationState& r = session.vacation.accounts;
    r.VacationEmployeeKey = employeeKey;
    r.shownEmployeeKeys = QStringList{employeeKey};

    // Cleared first, so a missing file does not leave another year's lines in the list.
    r.AccountList.Clear();
    const QString path = VacationFilePathOf(session, session.view.shownYear);
    std::vector<Refusal> unread;
    if (QFileInfo::exists(path)) {
        if (Refusal refused = LoadData(session, path, r.AccountList)) unread.push_back(std::move(refused));
    } else {
        CreateDataFile(path, StringList{});  // a failed creation leaves the list empty, unreported
    }

    // Must run before the figures are computed, because f.Planned is read from the list rebuilt
    // here.
    for (Refusal& refused : CountPlannedVacation(session)) unread.push_back(std::move(refused));

    const int line = r.AccountList.IndexOfName(employeeKey);
    // An employee without a line in the file gets zeros, so planned days alone make the remainder
    // negative.
    const AccountFigures stored =
        line >= 0 ? ReadAccountFigures(r.AccountList.ValueFromIndex(line)) : AccountFigures{};
    VacationFigureSet& f = r.VacationFigures;
    f.CarryOver = stored.CarryOver;
    f.Correction = stored.Correction;
    f.Entitlement = stored.Entitlement;
    f.Total = f.CarryOver + f.Correction + f.Entitlement;
    f.Planned = r.PlannedDays.Value(employeeKey).toDouble();
    // With 3.0 carried over, no correction and an entitlement of 30.0 the total is 33.0; 12.5
    // planned days leave 20.5.
    f.Remaining = f.Total - f.Planned;

    if (show == VacationAccountShow::RequestLabels) {
        VacationRequestLabels& l = r.RequestLabels;
        const auto label = [](double v) { return QString::asprintf("%5.1f ", v); };
        l.carryOver = label(f.CarryOver);
        l.correction = label(f.Correction);
        l.entitlement = label(f.Entitlement);
        l.total = label(f.Total);
        l.planned = label(f.Planned);
        l.remaining = label(f.Remaining);
        // Judged on the shown figure: sums of one-decimal figures are not exact.
        l.remainingRed = std::round(f.Remaining * 10.0) <= 0.0;
    }
    return unread;
}

void PolledVacationAccounts::Reload() {
    // Reads from the path already held in the catalogue and does not derive one from the shown
    // year; that is left to ReloadForShownYear.
    PlainReadIfExists(session_.catalogue.VacationFilePath, session_.vacation.accounts.AccountList);
}

void ShownYearVacationAccounts::ReloadForShownYear() {
    // Both reloads fill the same list that ShowVacationAccount reads, so its contents can change
    // between two calls.
    ReloadIfPathChanged(session_.catalogue.VacationFilePath,
                        VacationFilePathOf(session_, session_.view.shownYear),
                        session_.vacation.accounts.AccountList);
}
