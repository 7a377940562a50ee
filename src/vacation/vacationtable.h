#pragma once
// The table of the shown year's vacation accounts of all shown employees, its
// workbook, the carry into the next year and the zero carry-over.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/stringlist.h"
#include "vacation/vacationaccounts.h"

struct CoreSession;

class TExcelRemoteControl;

struct VacationTableRow {
    QString key, name;
    double carryOver = 0, correction = 0, entitlement = 0, total = 0, planned = 0, remaining = 0;
};

struct VacationTable {
    int year = 0;
    QVector<VacationTableRow> rows;
    VacationTableRow sums;
    QStringList TableText;         // the table as text lines
    QStringList CarryOverFigures;  // "<key>=%7.1f#%7.1f#": entitlement, remaining
};

// employees: the shown keys in row order, names what each row shows.
[[nodiscard]] VacationTable BuildVacationTable(int year, const QStringList& employees,
                                               const QStringList& names, const StringList& accounts,
                                               const RemainingVacationState& planned);

// The planned vacation days per employee, as the text window shows them.
QStringList PlannedDaysListLines(const VacationTable& table, const StringList& plannedDays);

// ---- Workbook ---------------------------------------------------------------------
QString VacationWorkbookName(int year, const QDateTime& now);
// Writes the table as a workbook to path through the Excel wrapper; false when
// the wrapper could not start or save (it has told the user).
[[nodiscard]] bool SaveVacationWorkbook(TExcelRemoteControl& excel, const VacationTable& table,
                                        const QString& path, const QDateTime& now);

// ---- Carry into the next year -------------------------------------------------------
struct CarryChoice {
    bool remaining = false;    // remaining days -> next year's carry-over
    bool entitlement = false;  // entitlement -> next year's entitlement
};
// The next year's lines with the chosen figures of the table's employees put in;
// other lines stay as they are.
StringList CarriedAccounts(const StringList& nextYear, const VacationTable& table, const CarryChoice& choice);

enum class VacationCarryResult { Carried, NothingToCarry, Locked, ReadFailed, WriteFailed };
// What the carry did; the refusal (a lock held elsewhere, the read's, the
// write's, the change marker's or else a lock that stayed behind) is the
// caller's to tell.
struct [[nodiscard]] VacationCarry {
    VacationCarryResult result;
    Refusal refusal;
    bool operator==(VacationCarryResult other) const { return result == other; }
};
// Takes the next year's account lock, reads its file afresh under it, carries
// the figures in, writes it through the file store and the change marker.
[[nodiscard]] VacationCarry CarryIntoNextYear(CoreSession& session, const VacationTable& table,
                                              const CarryChoice& choice);

// Every account line's carry-over set to 0.0 (shown or not); correction and entitlement stay.
StringList ZeroedCarryOvers(const StringList& accounts);
enum class ZeroResult { Zeroed, WriteFailed };
// What the zeroing did; the refusal (the write's, or with Zeroed the change
// marker's) is the caller's to tell.
struct [[nodiscard]] ZeroCarry {
    ZeroResult result;
    Refusal refusal;
    bool operator==(ZeroResult other) const { return result == other; }
};
// Zeroes the carry-overs of accounts and, when the shown year's file exists,
// writes it and the change marker; accounts change only after a successful write.
[[nodiscard]] ZeroCarry ZeroCarryOvers(CoreSession& session, StringList& accounts,
                                       const QString& accountFile);
