#pragma once
// The day appointment dialog's list: every one-time item of the shown
// employee-day and every recurring entry that falls on it, as fixed-position
// item texts sorted by time, the parsed rows the editors take over, the
// overlap count and what each row of the shown page paints.
//
// Item text (0-based positions): 0-3 start HHMM, 4-7 end HHMM, 8 "-" (one-time)
// or the rule letter, 9-10 "--" or the rule's parameters, 11 kind letter,
// 12 "-" or the entry's position among the employee's recurring entries,
// 13-22 and 23-32 the rule's first and last day (DD.MM.YYYY, ten "-" for a
// one-time item), 33 on the description. An all-day absence keeps "01150130".
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

#include "appointments/dayeditgates.h"
#include "core/refusal.h"

struct RecurringLayer;

struct DayItem;
struct RecurringSlot;

// Pixels of the list, from the dialog's bevel at (20, 60), 852 wide.
namespace DayListLayout {
constexpr int kLeft = 20;       // L
constexpr int kTop = 68;        // T
constexpr int kRight = 836;     // R
constexpr int kRowHeight = 24;  // H
constexpr int kIndent = 16;
constexpr int kPageRows = 10;
// The text line of page row r (1..10); its boxes reach from y - 1 to y + 15.
constexpr int TextLine(int r) {
    return kTop + r * kRowHeight - 1;
}
}  // namespace DayListLayout

QString OneTimeListItem(const DayItem& item);
// position: the entry's place among the employee's entries (0..9).
QString RecurringListItem(const RecurringSlot& slot, int position);
// Characters 8 of an item: one-time items have "-".
bool IsOneTimeListItem(const QString& item);
// An item of kind G, U or K with the times 01:15 to 01:30.
bool IsAllDayListItem(const QString& item);

// Pairs of entries that overlap (one starts before the other ends and ends
// after it starts; touching is no overlap), times as HHMM numbers.
int CountOverlaps(const QVector<QPair<int, int>>& spans);
// "" for none, "1 Terminüberschneidung !", "%i Terminüberschneidungen !".
QString OverlapText(int pairs);
// The page caption below the list for count items and the page starting at firstIndex.
QString DayListPageCaption(int count, int firstIndex);

// Reads the day line of dayStore.dayEntryKey from the shown month into OneTimeRows and
// DayOneTimeCount (at most ten items; all-day absences get the working day);
// returns the items as stored.
QVector<DayItem> ReadDayLineIntoRows(RecurringLayer& session);

// Builds the day of session.view.currentEmployeeKey on the shown date into dayEditGates:
// items, parsed rows, header texts and the overlap count, after reloading
// the month file when it changed. The dialog's painting runs it. Refused when
// the month could not be read again: the day is built from the month as held.
[[nodiscard]] Refusal RebuildDayList(RecurringLayer& session);
// RebuildDayList for the callers that have nobody to hand its refusal to (a
// list rebuilt after an editor closed or a click): the main window tells it.
void BuildDayList(RecurringLayer& session);
// BuildDayList, then the dialog paints itself again.
void BuildDayAppointmentList(RecurringLayer& session);

// What row r of the shown page paints.
struct DayListRowView {
    int row = 0;  // 1..10
    QString item;
    bool allDay = false;
    bool knownKind = false;  // its letter is one of the twelve kinds
    int chipColour = 0, chipTextColour = 0;
    struct Mark {
        QString text;
        int x;  // from L
    };
    QVector<Mark> ruleMarks;   // the rule's letters in the kind chip
    QString fromText, toText;  // "HH:MM", a leading 0 of the hour as a blank
    QString kindName;          // "???" for a letter outside the table
    QString description;       // "ausgeblendet" for a private one the employee's password hides
    enum class ExtBox { None, Empty, PlusT } extBox = ExtBox::None;
};
// The letters a recurring rule (letter and second parameter) puts into the
// kind chip; none for a rule without a mark.
QVector<DayListRowView::Mark> RuleMarksInChip(QChar rule, QChar second);
// The row view of one list item whose description starts at descriptionAt
// (33 in the day dialog); private texts shown as for employeeKey. No boxes.
DayListRowView DayListRowViewOf(RecurringLayer& session, const QString& item, int row, int descriptionAt,
                                const QString& employeeKey);
// The page starting at DayListFirstIndex; fills DayRowHasExtText.
QVector<DayListRowView> DayListPageRows(RecurringLayer& session);

enum class DayListArea { None, KindChip, PlusText, ICal, Mail, PageButton };
struct DayListHit {
    DayListArea area = DayListArea::None;
    int row = 0;  // 1..10 for the row areas
};
// The active area under (x, y); only the inside of a painted box reacts.
DayListHit DayListHitTest(RecurringLayer& session, int x, int y);
// The page button: the other page, no selection, an empty memo.
void SwitchDayListPage(RecurringLayer& session);
