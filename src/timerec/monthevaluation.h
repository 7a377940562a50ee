#pragma once
// The month's actual and target hours of every employee side by side: the
// text table (the source of the workbook), the list rows, the balances that
// the carry moves into the next month, and the minutes per kind that the
// external-times table reads.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "timerec/monthaccount.h"
#include "timerec/written.h"

struct TimeRecordingLayer;

enum class EvaluationUnit { Decimal = 1, HoursMinutes = 2 };

// One employee's figures as the account left them.
struct EvaluationEmployee {
    QString key, name;
    std::array<double, 9> hours{};         // columns 1..9
    std::array<QString, 9> clockTexts;     // the card's texts of columns 1..9
    std::array<int, 7> externalMinutes{};  // kinds 1, 2, 3, 4, 7, 8, 9
    QString period;                        // the card's period text
};
// The figures of one account: columns 5 and 9 added here.
[[nodiscard]] EvaluationEmployee EvaluationFigures(const QString& key, const QString& name,
                                                   const MonthAccount& account);

struct MonthEvaluation {
    EvaluationUnit unit = EvaluationUnit::Decimal;
    QStringList table;            // fixed-width lines
    QList<QStringList> listRows;  // number, name, nine fields; an empty row before the sums
    QStringList balances;         // "<key>=%8.2f" of column 9
    QStringList externalLines;    // "%5.5s …" minutes of kinds 1, 2, 3, 4, 7, 8, 9
    QString heading;              // "  <period>    <n> Mitarbeiter"
};
[[nodiscard]] MonthEvaluation BuildMonthEvaluation(const std::vector<EvaluationEmployee>& employees,
                                                   EvaluationUnit unit);

// Told the number of employees done after each one.
using EvaluationProgress = std::function<void(int done)>;

// Every employee of the list, in order, for the shown month: the booking file
// loaded once and the data folder's clock read once at the start. A booking
// file that cannot be read counts as no bookings; unread says why.
[[nodiscard]] std::vector<EvaluationEmployee> EvaluateEmployees(TimeRecordingLayer& session,
                                                                const QStringList& keys,
                                                                const StringList& longNames,
                                                                const QDateTime& now, Refusal& unread,
                                                                const EvaluationProgress& progress = {});

// The text-table readers skip separators: a hyphen in characters 2, 3 or 4.
[[nodiscard]] bool IsEvaluationSeparatorLine(const QString& line);
[[nodiscard]] QString MonthNameOf(int month);  // "Januar" … "Dezember", "Monat???"

enum class HoursCarryResult { Saved, OutOfRange, Failed };
// Moves each employee's balance into the carry-over field of the next month in
// that year's target file, under its lock, on the file as it is then; the
// shown year's targets follow when the target year is the shown one.
[[nodiscard]] Written<HoursCarryResult> CarryIntoNextMonth(CoreSession& session, const QString& folder,
                                                           int year, int month, const QStringList& balances,
                                                           StringList& shownYearTargets);
// The value of an existing target line with its carry-over replaced.
[[nodiscard]] QString CarriedTargetValue(const QString& value, const QString& balance);

// The workbook of the decimal table; false when it could not be written.
[[nodiscard]] bool SaveEvaluationWorkbook(TimeRecordingLayer& session, const QString& path, int year,
                                          int month, const QStringList& table);
[[nodiscard]] QString EvaluationWorkbookName(int year, int month);  // "mon_istsoll_%.4i_%.2i.xlsx"
