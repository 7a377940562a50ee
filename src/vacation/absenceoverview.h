#pragma once
// The absence year overview: one row per shown employee over the year's 378
// day columns, with the vacation or sick entries of the twelve month files and
// each employee's count of days. Built from values handed in; the chart, the
// printout and the picture share the yearly appointments overview's drawing.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "vacation/absenceyear.h"
#include "vacation/yearappointments.h"

struct VacationLayer;

// The window's day columns are narrower than the yearly appointments'.
constexpr int kAbsenceDayColumnWidth = 10;
constexpr int kAbsenceNameColumnWidth = 274;

// What the name column shows besides the count.
enum class AbsenceFigureMode {
    Accounts,          // vacation with account figures: Haben and Rest
    NoVacationRights,  // vacation without them in the overview: "kA"
    SickOnly,          // sick days: only Ist
};

struct [[nodiscard]] AbsenceOverviewInput {
    AbsenceYearKind kind = AbsenceYearKind::Vacation;
    QString kindName;  // the kind's display name ("Urlaub", "Krank")
    int kindColour = 0;
    YearAppointmentsInput base;  // year, employees, names, week plans, holidays, school holidays
    AbsenceFigureMode figures = AbsenceFigureMode::SickOnly;
    QVector<bool> rowAllowed;  // per row: the account figures may be shown without a password
    // The shown year's account lines; nothing when the file is missing or unreadable.
    std::optional<StringList> accounts;
    Refusal accountsRefusal;  // why the account file could not be read
};

// One row's texts in the name column.
struct AbsenceRowFigures {
    QString haben, ist, rest;
};

struct AbsenceOverview {
    AbsenceYearKind kind = AbsenceYearKind::Vacation;
    AbsenceFigureMode figures = AbsenceFigureMode::SickOnly;
    YearAppointmentsOverview chart;
    QVector<double> counts;  // per row
    QVector<AbsenceRowFigures> rowFigures;
    int RowCount() const { return chart.RowCount(); }
};

// listings: the day lines of the year holding an entry of the kind's letter,
// sorted (the collection of CollectAbsenceEntries; a line listed twice is
// valued once). Each day counts and draws the halves its entries cover.
[[nodiscard]] AbsenceOverview BuildAbsenceOverview(const AbsenceOverviewInput& input,
                                                   const QStringList& listings);

// The texts of the name column for an account total (none: " ??") and the count.
AbsenceRowFigures FiguresOfRow(AbsenceFigureMode mode, bool allowed, std::optional<double> total,
                               double count);

// The sum of the three figures of each account line by key (case ignored).
std::optional<double> AccountTotalOf(const StringList& accounts, const QString& key);

// The text of the sick-day list, one line per list line.
QStringList SickDayListLines(const AbsenceOverview& overview, const QStringList& listings);

// "jahresübersicht-urlaub-…" / "jahresübersicht-krank-…".
QString AbsencePictureName(AbsenceYearKind kind, int year, const QDateTime& taken);

// What the open data folder's overview of kind draws (runs the silent rights
// check per row for vacation with figures).
AbsenceOverviewInput ShownAbsenceOverviewInput(VacationLayer& session, AbsenceYearKind kind);
