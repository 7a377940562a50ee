#pragma once
// What the employee card shows of an account: display lines (newest day first),
// the list rows cut from them, the text export, and the check whether any two
// of a day's spans (bookings and appointments that count as working time) overlap.
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/refusal.h"
#include "timerec/monthaccount.h"

// A damaged booking's display line: this mark in the cancel column, its raw value from kDamagedText.
inline constexpr char16_t kDamagedDisplayMark = u'!';
[[nodiscard]] inline bool IsDamagedDisplayLine(QStringView line) {
    return line.size() > 7 && line[7] == kDamagedDisplayMark;
}

// The display lines of account lines, produced from the last to the first with
// an empty line between days; each line cut after position 64 when cut is true.
// sources, when given, receives the account line behind each display line.
[[nodiscard]] QStringList DisplayLines(const QStringList& accountLines, bool cut,
                                       QStringList* sources = nullptr);
// A display line's list row: caption (positions 0-5) and the thirteen sub-items.
[[nodiscard]] QStringList DisplayRowCells(const QString& displayLine);
// The time graphic's sorted lines: each display line carrying its day.
[[nodiscard]] QStringList BookingLinesWithDays(const QStringList& displayLines);

struct BookingExportHeader {
    int shownYear = 0, shownMonth = 0;
    QString employeeName;           // the card's StaticText1
    QDateTime savedAt;              // the workstation's time
    QString referenceText;          // legend row 1
    bool withTargetColumn = false;  // the full 73 characters with "SumSoll"
};
// The export's 16 heading lines followed by the display lines.
[[nodiscard]] QStringList BookingExportLines(const BookingExportHeader& header,
                                             const QStringList& displayLines);
// Writes the export as UTF-8 lines, replacing path only once it is complete;
// refused when it could not be written.
[[nodiscard]] Refusal SaveBookingExport(const QString& path, const QStringList& lines);
// "zbuch_%.4i%.2i_%.2i%.2i%.4i_%.2ih%.2i_%s.txt" with the key part made safe for a file name.
[[nodiscard]] QString BookingExportFileName(int shownYear, int shownMonth, const QDateTime& now,
                                            const QString& employee);

struct OverlapInput {
    QStringList bookingLines;       // BookingLinesWithDays of the month
    QStringList employeeMonthList;  // the employee's month list (day 0-1, "KW" 8-9, "ganz" 11-14, from 11-15,
                                    // 'e' 16, to 19-23, kind 25)
    QString externalFlags;
    int workHoursFrom = 800, workHoursTo = 1600;  // HHMM
    int nowHhmm = 0;  // the workstation's time, for open bookings of the reference date
};
// True when two spans of one day overlap (touching spans do not). Every span of a day takes part.
[[nodiscard]] bool CheckBookingOverlaps(const OverlapInput& input);
inline const QString kOverlapMessage =
    QStringLiteral("Buchungen überschneiden sich !\n\nDetails sind in der Monatsgrafik dargestellt [?].\n");
