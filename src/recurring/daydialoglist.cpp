/*
 * Builds the day dialog's list of appointments, describes the rows of its shown page and tells
 * what lies under the mouse. A build takes the employee's recurring entries and then the month's
 * day line, and leaves editor rows, sorted item strings and the overlap text in dayEditGates,
 * where the page rows, the hit test and the editors read them. Both sorts of item share one column
 * layout: times at 0 to 7, "-" or the rule letter at 8, the kind letter at 11, the description
 * from 33. The page rows must be made before a hit test, because they set the flags that make "+T"
 * clickable.
 */
#include "recurring/daydialoglist.h"

#include <algorithm>

#include "appointments/daynotes.h"
#include "appointments/daystore.h"
#include "appointments/monthfile.h"
#include "core/foldersettings.h"
#include "core/kindcolours.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "staff/employees.h"

using namespace DayListLayout;

namespace {

// Lies outside the kind indexes, so the range checks of both editors turn it into "no kind". It
// differs from the -1 that marks an unused recurring row.
constexpr int kOtherKind = 99;
// Applied to recurring and one-time entries separately, so a day lists at most twenty items, which
// two pages hold. It also keeps the position inside a recurring item to one digit, 0 to 9.
constexpr int kMaxEntries = 10;

// The item of a letter among the nine recurring kinds in use ("EISOFTPAR"); -1 for any other.
int RecurringInUseItem(QChar letter) {
    // The letter table may know more letters than are in use; an index from kRecurringKinds on
    // counts as unknown here.
    const int item = RecurringItemOfLetter(letter);
    return item < kRecurringKinds ? item : -1;
}

// A kind item, kOtherKind for a letter outside the kinds in use.
int ItemOrOther(int item) {
    return item < 0 ? kOtherKind : item;
}

// "09" and "30" give 930. Such numbers compare in the right order but are not minutes, so their
// difference is no duration.
int HhmmNumber(const QString& hour, const QString& minute) {
    return (hour + minute).toInt();
}

// The working day as two-digit hour and minute texts.
void SetWorkingDay(RecurringLayer& session, OneTimeRow& row) {
    // The settings hold the hours as one number: 730 splits into 730 / 100 = "07" and 730 % 100 =
    // "30".
    row.fromHour = QString::asprintf("%2.2i", session.systemSettings.workHoursFrom / 100);
    row.fromMinute = QString::asprintf("%2.2i", session.systemSettings.workHoursFrom % 100);
    row.toHour = QString::asprintf("%2.2i", session.systemSettings.workHoursTo / 100);
    row.toMinute = QString::asprintf("%2.2i", session.systemSettings.workHoursTo % 100);
}

// Recurring entries of the employee, at most ten, into their rows; the items
// of those that fall on the shown day go into the list and the spans.
void BuildRecurring(RecurringLayer& session, const QString& key, QVector<QPair<int, int>>& spans) {
    DayEditGatesState& d = session.appointments.dayEditGates;
    const StringList& list = session.recurring.store.RecurringList;
    const int line = list.IndexOfName(key);
    if (line < 0) return;
    QVector<RecurringSlot> entries = ParseRecurringEntries(list.ValueFromIndex(line));
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    // Rows are filled for entries that miss the shown day too, since the recurring editor works on
    // the employee's entries whatever the day. Row i stays entry i, which is the position written
    // into the list item.
    for (int i = 0; i < entries.size(); ++i) {
        const RecurringSlot& s = entries[i];
        RecurringRowText& r = d.RecurringRowTexts[i];
        r.ruleLetter = s.RuleLetter.isEmpty() ? QChar() : s.RuleLetter[0];
        r.ruleParams = s.RuleParams;
        r.firstDay = s.StartDate;
        r.lastDay = s.EndDate;
        r.kindLetter = s.TypeLetter.isEmpty() ? QChar() : s.TypeLetter[0];
        r.fromHour = s.FromHour;
        r.fromMinute = s.FromMinute;
        r.toHour = s.ToHour;
        r.toMinute = s.ToMinute;
        r.description = s.Description;
        d.RecurringTypeIndexes[i] = ItemOrOther(RecurringInUseItem(r.kindLetter));
        d.DayRecurringRules[i] = s.RuleText;
    }
    d.RecurringRowCount = int(entries.size());
    const RecurrenceDay day =
        DescribeRecurrenceDay(QDate(session.view.shownYear, session.view.shownMonth, session.view.shownDay));
    for (int i = 0; i < entries.size(); ++i) {
        const RecurringSlot& s = entries[i];
        if (!SlotFallsOn(session, s, i, key, day)) continue;
        // The span goes in together with the item, so an entry that does not fall on the day
        // cannot count as an overlap.
        d.dayItems << RecurringListItem(s, i);
        spans.append({HhmmNumber(s.FromHour, s.FromMinute), HhmmNumber(s.ToHour, s.ToMinute)});
    }
}

// "HH:MM" of four item characters, a leading "0" of the hour as a blank.
QString ShownTime(const QString& hhmm) {
    // "0930" becomes " 9:30" and "0030" becomes " 0:30"; the blank keeps the width at five
    // characters.
    QString hour = hhmm.left(2);
    if (hour.startsWith(u'0')) hour[0] = u' ';
    return hour + u':' + hhmm.mid(2, 2);
}

// Key of the item's extended description and whether it is found.
bool HasExtendedDescription(RecurringLayer& session, const QString& item) {
    // The first 12 characters are times, rule and kind, the same parts StartRecurringEdit joins
    // into its key behind "_erw". Entries alike in these parts share one extended description, and
    // a change to the item's first columns would lose the match.
    if (IsOneTimeListItem(item))
        return session.shownMonth.monthDescriptions.IndexOfName(session.appointments.dayStore.dayEntryKey +
                                                                item.left(12)) >= 0;
    return session.recurring.store.RecurringList.IndexOfName(
               session.appointments.dayEditGates.shownEmployeeKey + QStringLiteral("_erw") + item.left(12)) >=
           0;
}

}  // namespace

// second is the character at 10 of the item, the last one before the kind. For "M" it is shown as
// it stands, except that "5" appears as "L"; for "W" it picks the letter itself, and a value other
// than 0, 1 or 2 leaves the chip without a mark.
QVector<DayListRowView::Mark> RuleMarksInChip(QChar rule, QChar second) {
    switch (rule.unicode()) {
        case u'J':
            return {{QStringLiteral("J"), 25}};
        case u'T':
            return {{QStringLiteral("T"), 25}};
        case u'M':
            return {{QStringLiteral("M"), 20}, {second == u'5' ? QStringLiteral("L") : QString(second), 29}};
        case u'W':
            if (second == u'0') return {{QStringLiteral("W"), 22}};
            if (second == u'1') return {{QStringLiteral("G"), 25}};
            if (second == u'2') return {{QStringLiteral("U"), 25}};
            return {};
        default:
            return {};
    }
}

// The dashes fill the columns a recurring item uses for rule, position and dates: 4 + 4 + 3 + 1 +
// 21 = 33, where the description starts. The stored times go in unchanged, so an all-day absence
// keeps its marker times and IsAllDayListItem can recognise it.
QString OneTimeListItem(const DayItem& item) {
    return item.from + item.to + QStringLiteral("---") + item.kind + QStringLiteral("---------------------") +
           item.description;
}

// The order of the parts is a fixed layout that the row view and the extended description key cut
// by position. A part of another width would shift the description away from column 33.
QString RecurringListItem(const RecurringSlot& s, int position) {
    return s.FromHour + s.FromMinute + s.ToHour + s.ToMinute + s.RuleLetter + s.RuleParams + s.TypeLetter +
           QString::number(position) + s.StartDate + s.EndDate + s.Description;
}

// A rule letter stands at 8 in a recurring item. The size check keeps a short item from being read
// past its end.
bool IsOneTimeListItem(const QString& item) {
    return item.size() > 8 && item[8] == u'-';
}

// The marker times alone are not enough; the kind at 11 must be an absence as well.
bool IsAllDayListItem(const QString& item) {
    return item.size() > 11 && item.left(8) == kAllDayFrom + kAllDayTo && IsAbsenceKind(item[11]);
}

// Counts pairs, not appointments: three that all overlap one another give 3. The comparisons are
// strict, so 900 to 1000 and 1000 to 1100 merely touch and do not count.
int CountOverlaps(const QVector<QPair<int, int>>& spans) {
    int pairs = 0;
    for (int a = 0; a < spans.size(); ++a)
        for (int b = a + 1; b < spans.size(); ++b)
            if (spans[b].first < spans[a].second && spans[b].second > spans[a].first) ++pairs;
    return pairs;
}

QString OverlapText(int pairs) {
    if (pairs <= 0) return QString();
    if (pairs == 1) return QStringLiteral("1 Terminüberschneidung !");
    return QStringLiteral("%1 Terminüberschneidungen !").arg(pairs);
}

// Whether the first or second page is meant depends on firstIndex being 0. On the second page 11
// items give "11 / 11", 12 give "11+12 / 12" and 15 give "11-15 / 15".
QString DayListPageCaption(int n, int firstIndex) {
    if (n > kPageRows) {
        if (firstIndex == 0) return QString::asprintf("1-10 / %i  ", n);
        if (n - kPageRows > 2) return QString::asprintf("11-%i / %i  ", n, n);
        if (n - kPageRows == 2) return QString::asprintf("11+%i / %i ", n, n);
        return QString::asprintf("%i / %i  ", n, n);
    }
    if (n == 1) return QString::asprintf("1 / %i  ", n);
    if (n == 2) return QString::asprintf("1+2 / %i  ", n);
    return QString::asprintf("1-%i / %i  ", n, n);
}

// Needs dayEntryKey set for the shown day. Returned item i belongs to row i, which
// StartOneTimeEdit relies on: the rows carry what is shown, the items the stored times that its
// description keys are made of.
QVector<DayItem> ReadDayLineIntoRows(RecurringLayer& session) {
    DayEditGatesState& d = session.appointments.dayEditGates;
    d.OneTimeRows.fill(OneTimeRow{});
    d.DayOneTimeCount = 0;
    QVector<DayItem> items =
        SplitDayValue(session.shownMonth.monthEntries.Value(session.appointments.dayStore.dayEntryKey));
    if (items.size() > kMaxEntries) items.resize(kMaxEntries);
    for (const DayItem& item : items) {
        OneTimeRow& r = d.OneTimeRows[d.DayOneTimeCount++];
        r.kindLetter = item.kind;
        r.kindIndex = ItemOrOther(OneTimeKindItem(item.kind));
        r.fromHour = item.from.left(2);
        r.fromMinute = item.from.mid(2, 2);
        r.toHour = item.to.left(2);
        r.toMinute = item.to.mid(2, 2);
        r.description = LeftCharacters(item.description, MaxDescriptionLength);
        // An all-day absence is shown with the working day instead of its marker times. The
        // overlap count uses these row times, so with a working day of 0800 to 1700 it overlaps an
        // appointment at 0900 but not one at 1800.
        if (IsAbsenceKind(item.kind) && IsAllDayItem(item)) {
            SetWorkingDay(session, r);
            r.allDay = 1;
        }
    }
    return items;
}

namespace {

// The day's list; reread reads the month afresh when another workstation
// changed it, and gives why it could not.
Refusal BuildDay(RecurringLayer& session, const std::function<Refusal()>& reread) {
    // A message of the month reload may paint the dialog again meanwhile.
    DayEditGatesState& d = session.appointments.dayEditGates;
    // A nested call leaves at once with an empty refusal and the list as far as it was built;
    // running on, it would clear the rows and items under the outer build.
    if (d.buildingDayList) return {};
    d.buildingDayList = true;
    d.oneTimeEditorOffered = d.recurringEditorOffered = true;
    d.DayOneTimeCount = 0;
    d.RecurringRowCount = 0;
    QVector<QPair<int, int>> spans;

    const QString key = session.view.currentEmployeeKey;
    session.appointments.dayStore.dayEntryKey =
        DayKey(session.view.shownYear, session.view.shownMonth, session.view.shownDay, key);
    d.shownEmployeeKey = key;
    d.shownEmployeeName = DisplayNameOf(session, key);

    const ShownDayNotes notes = NotesOfShownDay(session, key);
    d.HolidayText = notes.holidayName;
    d.WeekPlanText = WeekPlanNote(notes);
    d.SchoolHolidayBar = notes.schoolHolidayBar;

    d.dayItems.clear();
    d.RecurringRowTexts.fill(RecurringRowText{});
    d.RecurringTypeIndexes.fill(-1);
    d.DayRecurringRules.fill(QString());
    BuildRecurring(session, key, spans);

    // Must come before the day line is read, so that the rows show what another workstation saved.
    // When it fails, the list is still completed from the month as held, and the refusal is handed
    // back at the end.
    Refusal notReread = reread();
    const QVector<DayItem> items = ReadDayLineIntoRows(session);
    for (int i = 0; i < items.size(); ++i) {
        d.dayItems << OneTimeListItem(items[i]);
        const OneTimeRow& r = d.OneTimeRows[i];
        spans.append({HhmmNumber(r.fromHour, r.fromMinute), HhmmNumber(r.toHour, r.toMinute)});
    }
    // The list box sorts its items, ignoring letter case.
    std::stable_sort(d.dayItems.begin(), d.dayItems.end(), [](const QString& a, const QString& b) {
        // Zero-padded times lead the item, so text order is order by start, then end. At equal
        // times "-" sorts before a letter, which puts one-time appointments ahead of recurring
        // ones.
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });

    const int n = int(d.dayItems.size());
    d.printAllowed = d.pdfExportAllowed = n > 0;
    // A second page that an edit emptied would leave no way back.
    if (d.DayListFirstIndex >= n) d.DayListFirstIndex = 0;

    const int pairs = CountOverlaps(spans);
    d.overlapCountText = OverlapText(pairs);
    d.overlapCountHighlighted = pairs > 0;
    d.buildingDayList = false;
    return notReread;
}

}  // namespace

Refusal RebuildDayList(RecurringLayer& session) {
    return BuildDay(session, [&session] { return RereadMonthIfChanged(session, true); });
}

// For callers that take no refusal: it is put into refusalsMet instead of being returned.
void BuildDayList(RecurringLayer& session) {
    session.refusalsMet.Add(RebuildDayList(session));
}

void BuildDayAppointmentList(RecurringLayer& session) {
    BuildDayList(session);
    session.recurring.dayDialogWindow->RepaintDayDialog();
}

// row counts from 1. descriptionAt must be at least 12, because the padding to that width is what
// lets a short item be read at 8, 10 and 11.
DayListRowView DayListRowViewOf(RecurringLayer& session, const QString& item, int row, int descriptionAt,
                                const QString& employeeKey) {
    DayListRowView v;
    v.row = row;
    v.item = item.leftJustified(descriptionAt, u' ');
    v.allDay = IsAllDayListItem(v.item);
    // Recurring items are looked up in the one-time kinds as well, so name and colour come from
    // one table for both.
    const int kind = OneTimeKindItem(v.item[11]);
    v.knownKind = kind >= 0;
    const KindColours colours = KindColoursOf(session, v.item[11]);
    v.chipColour = colours.fill;
    v.chipTextColour = colours.text;
    if (!IsOneTimeListItem(v.item)) v.ruleMarks = RuleMarksInChip(v.item[8], v.item[10]);
    v.fromText = ShownTime(v.item.left(4));
    v.toText = ShownTime(v.item.mid(4, 4));
    v.kindName = v.knownKind ? KindName(session.folderSettings, kind) : QStringLiteral("???");
    v.description =
        ShownDescription(session, employeeKey, MidCharacters(v.item, descriptionAt, MaxDescriptionLength));
    return v;
}

// Also refills DayRowHasExtText, which is indexed by page row and not by item; after a page change
// or rebuild it is out of date until this has run again.
QVector<DayListRowView> DayListPageRows(RecurringLayer& session) {
    DayEditGatesState& d = session.appointments.dayEditGates;
    d.DayRowHasExtText.fill(0);
    QVector<DayListRowView> rows;
    for (int k = 0; k < kPageRows && d.DayListFirstIndex + k < d.dayItems.size(); ++k) {
        DayListRowView v = DayListRowViewOf(session, d.dayItems[d.DayListFirstIndex + k], k + 1, 33,
                                            session.view.currentEmployeeKey);
        const QString description = MidCharacters(v.item, 33, MaxDescriptionLength);
        // Both texts are cut alike, so a difference means ShownDescription replaced the wording.
        // The flag then stays 0, and the row's "+T" cannot be hit either.
        if (v.description != description) {  // hidden: no box
            v.extBox = DayListRowView::ExtBox::None;
        } else if (HasExtendedDescription(session, v.item)) {
            v.extBox = DayListRowView::ExtBox::PlusT;
            d.DayRowHasExtText[k] = 1;
        } else {
            v.extBox = DayListRowView::ExtBox::Empty;
        }
        rows.append(v);
    }
    return rows;
}

// Bounds are exclusive: the kind chip reaches from kLeft + 17 to kLeft + 39. Rows count from 1 and
// end with the last item, so blank rows give no hit; the page button reports row 0.
DayListHit DayListHitTest(RecurringLayer& session, int x, int y) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    const int n = int(d.dayItems.size());
    auto between = [](int v, int low, int high) { return low < v && v < high; };
    for (int r = 1; r <= kPageRows && d.DayListFirstIndex + r - 1 < n; ++r) {
        if (!between(y, kTop + r * kRowHeight - 2, kTop + r * kRowHeight + 14)) continue;
        if (between(x, kLeft + 16, kLeft + 40)) return {DayListArea::KindChip, r};
        // A "+T" place without an extended description falls through to no hit.
        if (between(x, kRight - 98, kRight - 74) && d.DayRowHasExtText[r - 1] == 1)
            return {DayListArea::PlusText, r};
        if (between(x, kRight - 68, kRight - 44)) return {DayListArea::ICal, r};
        if (between(x, kRight - 38, kRight - 14)) return {DayListArea::Mail, r};
    }
    const int pageTop = kTop + kPageRows * kRowHeight;
    if (n > kPageRows && between(x, kLeft + 504, kLeft + 536) && between(y, pageTop + 24, pageTop + 44))
        return {DayListArea::PageButton, 0};
    return {};
}

// Does not check that a second page exists; the hit test offers the button only above kPageRows
// items. Memo and selection are emptied because they belong to a row of the page being left.
void SwitchDayListPage(RecurringLayer& session) {
    DayEditGatesState& d = session.appointments.dayEditGates;
    d.DayListFirstIndex = d.DayListFirstIndex == 0 ? kPageRows : 0;
    d.extendedDescriptionText.clear();
    d.DayListSelectedIndex = -1;
    session.recurring.dayDialogWindow->RepaintDayDialog();
}
