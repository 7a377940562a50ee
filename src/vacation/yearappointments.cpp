/*
 * Turns the appointments of one year into a chart with one row per shown employee and one column
 * per day. ShownYearAppointmentsInput gathers the settings and lists from the session,
 * BuildYearAppointments lays out the calendar and reads the month files, and AddDayBars turns the
 * sorted items of one day into bars, both in window pixels and in day terms. The YearTables from
 * LayOutYear must exist first, because labels, holiday columns and bar positions are computed from
 * them. Recurring appointments come through slots kept in the session, so an employee's slots have
 * to be loaded before his days are asked for. The finished overview is then drawn into a picture
 * by the export at the end.
 */
#include "vacation/yearappointments.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/dayitems.h"
#include "core/employeelists.h"
#include "core/extrafreedays.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "planner/viewinputs.h"
#include "recurring/recurringslots.h"
#include "staff/weekplans.h"
#include "vacation/bandedjpeg.h"
#include "vacation/vacationsession.h"
#include "vacation/yearappointmentschart.h"

namespace {
// The position of a letter is its index into BarSettings::kindColours, so the order here must
// match the order in which that array is filled.
inline const QString kYearKindLetters = QStringLiteral("EISGUKOFTPAR");
constexpr int kStackTop = 16;  // the fifth bar of a half sits at the top of the cell

// "offset + 4 as long as the offset is below 16"
void Advance(int& offset) {
    // Starting from -4, successive calls give 0, 4, 8, 12, 16 and then stay at 16.
    if (offset < kStackTop) offset += 4;
}
}  // namespace

// The binary search relies on holidayColumns being ascending, which LayOutYear ensures by sorting;
// columns appended later without a new sort could be missed.
bool YearTables::IsHolidayColumn(int column) const {
    return std::binary_search(holidayColumns.begin(), holidayColumns.end(), column);
}

// Steps through the twelve months once and sums their lengths; the x positions and holiday columns
// are worked out afterwards because they need those sums and the weekday of 1 January.
YearTables LayOutYear(int year, const QVector<DayMonth>& holidays) {
    YearTables t;
    t.year = year;
    int days = 0;
    for (int m = 1; m <= 12; ++m) {
        const MonthGrid grid = LayOutMonth(year, m, 1, ShortFebruaryRow::KeepEmpty);
        if (m == 1) {
            t.firstWeekNumber = grid.WeekNumbers[0].toInt();
            t.firstWeekday = grid.FirstWeekday;
        }
        if (m == 12)
            for (int r = 0; r < 6; ++r) t.decemberWeekNumbers[r] = grid.WeekNumbers[r].toInt();
        t.monthDays[m - 1] = grid.DayCount;
        t.monthStartWeekdays[m - 1] = grid.FirstWeekday;
        // Stored before this month's length is added, so January gets 0 and February 31.
        t.daysBefore[m - 1] = days;
        days += grid.DayCount;
    }
    t.daysInYear = days;
    // Equals 12 * Column(m, 1) + 6. With 1 January on a Wednesday (3), January starts at 12 * 3 -
    // 6 = 30 and February at 12 * 34 - 6 = 402.
    for (int m = 1; m <= 12; ++m) t.monthLeft[m - 1] = 12 * (t.firstWeekday + t.daysBefore[m - 1]) - 6;
    t.monthLeft[12] = 12 * (t.firstWeekday + days) - 6;
    for (const DayMonth& h : holidays) {
        // Drops empty slots and days the month does not have, such as 29 February in a common
        // year, which would otherwise mark 1 March. The month is tested first because it indexes
        // monthDays.
        if (h.Month < 1 || h.Month > 12 || h.Day < 1 || h.Day > t.monthDays[h.Month - 1]) continue;
        t.holidayColumns.append(t.Column(h.Month, h.Day));
    }
    // A public holiday may also be listed as an extra free day. Sorting brings equal columns
    // together, which std::unique needs to remove them.
    std::sort(t.holidayColumns.begin(), t.holidayColumns.end());
    t.holidayColumns.erase(std::unique(t.holidayColumns.begin(), t.holidayColumns.end()),
                           t.holidayColumns.end());
    return t;
}

QVector<WeekRangeLabel> WeekRangeLabelsOf(const YearTables& t) {
    QVector<WeekRangeLabel> labels;
    for (int m = 1; m <= 12; ++m) {
        const int s = t.monthStartWeekdays[m - 1];
        const int length = t.monthDays[m - 1];
        const int left = t.monthLeft[m - 1];
        if (s > 1 && m == 1) {
            // With 1 January on a Tuesday (s = 2) the Monday is 31 December, and its Friday, 35,
            // wraps to 4 January.
            const int d = 33 - s;  // the Monday in December of the year before
            int e = d + 4;
            if (e > 31) e -= 31;
            labels.append({18, -1, d, e});
        }
        // The first Monday of the month: for a month starting on Wednesday (3) it is day 6. It is
        // at most day 8 - 1 = 7, so its Friday cannot run past the month's end and needs no wrap.
        int d = s > 1 ? 9 - s : 1;
        labels.append({left + 12 * (d - 1) + 8, t.Column(m, d), d, d + 4});
        // Adds the remaining Mondays of the month. A Monday on the 30th of a month with 31 days
        // gives Friday 34, shown as 3.
        while (d + 7 <= length) {
            d += 7;
            int e = d + 4;
            if (e > length) e -= length;
            labels.append({left + 12 * (d - 1) + 8, t.Column(m, d), d, e});
        }
    }
    return labels;
}

// Joins two sources: numbers counted up from January's first row, then December's own row numbers,
// which take over as soon as the count reaches the first of them.
WeekNumberStrip StripWeekNumbers(const YearTables& t, WeekNumberUse use) {
    WeekNumberStrip strip;
    strip.labels.append({0, t.firstWeekNumber});
    // January's first row in week 52 or 53 belongs to the year before: the next rows count from 1.
    const int base = t.firstWeekNumber <= 50 ? t.firstWeekNumber : 0;
    // With first week 1 and December starting in week 48, slots 1 to 46 get weeks 2 to 47, the
    // loop breaks at k = 47, and December's rows fill slots 47 to 51. The limit of 47 ends the
    // count even if no number matches.
    int k = 1;
    for (; k <= 47; ++k) {
        if (base + k == t.decemberWeekNumbers[0]) break;
        strip.labels.append({k, base + k});
    }
    for (int r = 0; r < 5; ++r, ++k) strip.labels.append({k, t.decemberWeekNumbers[r]});
    // For a common year starting on Monday, k is 52 here: 84 * 52 + 8 = 4376 lies left of the
    // year's end at 12 * 366 - 6 = 4386, so the sixth row is shown.
    if (use == WeekNumberUse::Window && 84 * k + 8 < t.monthLeft[12]) {
        strip.labels.append({k, t.decemberWeekNumbers[5]});
        ++k;
    }
    strip.endSlot = k;
    return strip;
}

QVector<DaySpan> SchoolHolidaySpans(const QStringList& periods, int year) {
    QVector<DaySpan> spans;
    for (const QString& line : periods) {
        // Two dates of 10 characters and a separator make 21; shorter lines are skipped.
        if (line.size() < 21) continue;
        const int startYear = line.mid(6, 4).toInt();
        const int endYear = line.mid(17, 4).toInt();
        if (startYear != year && endYear != year) continue;
        DaySpan span;
        // A side that lies in another year keeps the DaySpan default. "23.12.2024-04.01.2025"
        // becomes 1 January to 4 January for 2025, and 23 December to 31 December for 2024.
        if (startYear >= year) {
            span.startDay = line.mid(0, 2).toInt();
            span.startMonth = line.mid(3, 2).toInt();
        }
        if (endYear <= year) {
            span.endDay = line.mid(11, 2).toInt();
            span.endMonth = line.mid(14, 2).toInt();
        }
        // A broken date would index outside the month table.
        if (span.startMonth < 1 || span.startMonth > 12 || span.endMonth < 1 || span.endMonth > 12) continue;
        spans.append(span);
    }
    return spans;
}

// Later tests override earlier ones. Code 2 leaves the first half of the cell, code 3 the second
// half, and code 4 the whole cell as free; other codes give a whole working cell. A holiday
// replaces the kind but keeps the half span as long as the plan applies on holidays.
DayCell CellOf(QChar code, int weekday, bool holiday, const WeekPlanApplication& applies) {
    DayCell cell;
    if (code == u'2') cell.end = 5;
    if (code == u'3') cell.start = 5;
    if (code == u'4') cell.kind = CellKind::Free;
    if (holiday) cell.kind = CellKind::Holiday;
    // Where the plan is not drawn, the half-day span is undone: the cell is filled whole, as free
    // or, on a holiday, as holiday.
    if (!applies[weekday][holiday ? 1 : 0]) {
        cell.start = 0;
        cell.end = 10;
        if (!holiday) cell.kind = CellKind::Free;
    }
    return cell;
}

// month must be 1 to 12; it indexes the names unchecked.
QString MonthCaption(int month) {
    static const char* const names[12] = {"Januar",    "Februar", "März",     "April",
                                          "Mai",       "Juni",    "Juli",     "August",
                                          "September", "Oktober", "November", "Dezember"};
    return u' ' + QString::fromUtf8(names[month - 1]) + u' ';
}

int BarColourOf(QChar kind, const BarSettings& settings) {
    const int i = kYearKindLetters.indexOf(kind);
    return i < 0 ? Colour::Lime : settings.kindColours[i];
}

// Keeps a count and a stack offset for each half of the day, and places items in the given order
// from the bottom of the cell upwards. The order of sortedItems therefore decides which items get
// a bar when a half holds more than five.
DayBars AddDayBars(const QStringList& sortedItems, int row, int month, int day, const YearTables& tables,
                   const BarSettings& settings) {
    DayBars bars;
    const int L = tables.monthLeft[month - 1] + kScreenDayColumnWidth * (day - 1) + 2;
    const int bottom = kScreenRowHeight * row;
    int morningCount = 0, afternoonCount = 0;
    // One step below the floor, so that the first Advance puts a bar at offset 0.
    int morningOffset = -4, afternoonOffset = -4;
    int lastOffset = 0;
    for (const QString& item : sortedItems) {
        int from = item.mid(0, 4).toInt();
        int to = item.mid(4, 4).toInt();
        // The marker times must be replaced before the side is chosen: 01:15 to 01:30 would
        // otherwise count as a morning item, while 800 to 1600 gives a whole-day bar.
        if (from == 115) from = settings.viewHoursFrom;
        if (to == 130) to = settings.viewHoursTo;
        const bool recurring = item.size() > 8 && item[8] != u'-';
        const QChar kind = item.size() > 11 ? item[11] : QChar(u' ');

        enum class Side { Whole, Morning, Afternoon } side;
        int count = 0, offset = 0;
        if (from <= 1000 && to >= 1500) {
            side = Side::Whole;
            // A whole-day item occupies a level in both halves, so the afternoon takes over the
            // morning's count and at least its offset; later half-day bars then stack above it.
            afternoonCount = ++morningCount;
            Advance(morningOffset);
            afternoonOffset = std::max(morningOffset, afternoonOffset);
            count = morningCount;
            offset = morningOffset;
        } else if (to - 1200 > 1200 - from) {
            // The half into which the item reaches further from 1200 wins. 1100 to 1400 gives 200
            // > 100, so afternoon; 1100 to 1300 is a tie and goes to the morning.
            side = Side::Afternoon;
            count = ++afternoonCount;
            Advance(afternoonOffset);
            offset = afternoonOffset;
        } else {
            side = Side::Morning;
            count = ++morningCount;
            Advance(morningOffset);
            offset = morningOffset;
        }
        lastOffset = offset;
        // Items beyond the fifth get no bar, but they have already been counted, which triggers
        // the overflow marks below.
        if (count > 5) continue;

        const int colour = BarColourOf(kind, settings);
        // Half-day bars are 4 pixels wide with a gap of 2 between morning and afternoon; a
        // whole-day bar covers all 10.
        const int x1 = side == Side::Afternoon ? L + 6 : L;
        const int x2 = side == Side::Morning ? L + 4 : L + 10;
        const int start = side == Side::Afternoon ? 5 : 0;
        const int width = side == Side::Whole ? 10 : 5;
        bars.screen.append({x1, x2, bottom - 4 - offset, bottom - offset, colour, false});
        bars.output.append({month, day, start, width, row, offset, colour, OutputBarType::Bar});
        if (recurring) {
            // The window marks a recurring item in black on green, where white would vanish.
            const int mark = colour == Colour::Lime ? Colour::Black : Colour::White;
            const int shift = side == Side::Afternoon ? 6 : 0;
            // The mark is 3 pixels wide in a whole-day bar and 1 pixel in a half-day bar. It is
            // appended after its bar so that drawing in list order leaves it visible.
            const int mx1 = side == Side::Whole ? L + 4 : L + 2 + shift;
            const int mx2 = side == Side::Whole ? L + 7 : L + 3 + shift;
            bars.screen.append({mx1, mx2, bottom - 3 - offset, bottom - 1 - offset, mark, true});
            bars.output.append({month, day, start, width, row, offset, mark, OutputBarType::RecurringMark});
        }
    }
    // The mark ends at bottom - 20, exactly where the fifth bar (offset 16) begins. Six whole-day
    // items raise both counts to 6 and so produce both marks.
    if (morningCount > 5) {
        bars.screen.append({L + 1, L + 2, bottom - 23, bottom - 20, Colour::Black, false});
        bars.output.append({month, day, 0, 5, row, lastOffset, Colour::Black, OutputBarType::Overflow});
    }
    if (afternoonCount > 5) {
        bars.screen.append({L + 7, L + 8, bottom - 23, bottom - 20, Colour::Black, false});
        bars.output.append({month, day, 5, 5, row, lastOffset, Colour::Black, OutputBarType::Overflow});
    }
    return bars;
}

QString WeekPlanCodeOf(const StringList& weekPlanList, const QString& key) {
    const int i = weekPlanList.IndexOfName(key);
    if (i < 0) return kDefaultWeekPlanCode;
    const QString code = weekPlanList.ValueFromIndex(i).left(7);
    // A short line would leave weekdays without a code; they count as working days.
    return code.leftJustified(7, u'1');
}

namespace {
// The lines of one month file grouped by the employee part of their day key.
struct MonthLines {
    // Pairs of day and entry text in file order; repeated days are kept here and settled by
    // BuildYearAppointments.
    QHash<QString, QVector<QPair<int, QString>>> byEmployee;
};

MonthLines ReadMonth(VacationLayer& session, int year, int month, YearAppointmentsOverview& o) {
    MonthLines month_;
    const QString path = MonthFilePath(session, year, month);
    StringList lines;
    // Counts attempts, so an unreadable file is included.
    ++o.monthFileReads;
    // A missing file reads as empty; an unreadable one is reported once.
    if (Refusal refused = LoadData(session, path, lines)) {
        o.unreadMonths.push_back(std::move(refused));
        return month_;
    }
    for (const QString& line : lines.Lines()) {
        const int eq = line.indexOf(u'=');
        // The day key needs 8 characters before the employee part, so '=' must stand at index 9 or
        // later; this also drops lines without '='.
        if (eq < 9) continue;
        const int day = line.mid(6, 2).toInt();
        // The employee part is limited to 20 characters and must equal what CutEmployeeKey
        // returns, as that is the key used for the lookup.
        const QString employee = line.mid(8, std::min(eq - 8, 20));
        month_.byEmployee[employee].append({day, line.mid(eq + 1)});
    }
    return month_;
}

// Items of one day: the recurring ones of the loaded employee, then the
// one-time ones of the day's line, sorted by text as the list box keeps them.
QStringList DayItems(VacationLayer& session, const QString& key, const QDate& date, const QString* value) {
    QStringList items;
    // Relies on LoadRecurringSlots having been called for this same key.
    MatchRecurringOnDay(session, key, date, items);
    if (value) {
        // Items: kind letter, from HHMM, to HHMM, description, "#".
        const QString read = EntriesRead(*value).toString();
        int pos = 0;
        // Rearranges entries into the layout AddDayBars reads: "E09001030Besuch#" becomes
        // "09001030---EBesuch", with '-' at index 8 for a one-time item and the kind letter at
        // index 11. Text after the last '#' and entries shorter than 9 characters are dropped.
        while (pos < read.size()) {
            const int end = read.indexOf(u'#', pos);
            if (end < 0) break;
            const QString entry = read.mid(pos, end - pos);
            if (entry.size() >= 9)
                items << entry.mid(1, 4) + entry.mid(5, 4) + QStringLiteral("---") + entry.left(1) +
                             entry.mid(9);
            pos = end + 1;
        }
    }
    // Items begin with four-digit times, so text order is order by start, then by end.
    items.sort();
    return items;
}
}  // namespace

YearAppointmentsOverview BuildYearAppointments(VacationLayer& session, const YearAppointmentsInput& input) {
    YearAppointmentsOverview o;
    o.tables = LayOutYear(input.year, input.holidays);
    o.employees = input.employees;
    o.names = input.names;
    // Fills missing names with the key, so that names can be indexed by row like employees.
    for (int i = o.names.size(); i < o.employees.size(); ++i) o.names << o.employees[i];
    o.weekPlanApplies = input.weekPlanApplies;
    for (const QString& key : o.employees) o.weekPlanCodes << WeekPlanCodeOf(input.weekPlanList, key);
    o.weekRanges = WeekRangeLabelsOf(o.tables);
    o.schoolHolidays = SchoolHolidaySpans(input.schoolHolidays, input.year);

    for (int m = 1; m <= 12; ++m) {
        // The month is the outer loop so that its file is read once for all employees.
        const MonthLines month = ReadMonth(session, input.year, m, o);
        const int days = o.tables.monthDays[m - 1];
        for (int e = 0; e < o.employees.size(); ++e) {
            const QString key = CutEmployeeKey(o.employees[e]);
            // Repeated in each month, because the loop over the employees has since loaded other
            // slots into the session.
            LoadRecurringSlots(session, key);
            // Indexed directly by day 1 to 31, with index 0 unused. The pointers refer into month,
            // which stays unchanged until this pass ends. If a day occurs twice for an employee,
            // the first line wins; days outside the month are ignored.
            std::array<const QString*, 32> dayValues{};
            const auto found = month.byEmployee.constFind(key);
            if (found != month.byEmployee.constEnd())
                for (const auto& [day, value] : *found)
                    if (day >= 1 && day <= days && !dayValues[day]) dayValues[day] = &value;
            for (int d = 1; d <= days; ++d) {
                const QStringList items = DayItems(session, key, QDate(input.year, m, d), dayValues[d]);
                if (items.isEmpty()) continue;
                // Rows count from 1, since AddDayBars takes kScreenRowHeight * row as the bottom
                // edge.
                DayBars bars = AddDayBars(items, e + 1, m, d, o.tables, input.bars);
                o.screenBars += bars.screen;
                o.outputBars += bars.output;
            }
        }
    }
    return o;
}

// Only the height depends on the number of employees. The casts cut off fractions: the width is
// always 845, and ten employees give a height of 106.
PlotterPaper PlotterPaperFor(int employeeCount) {
    PlotterPaper paper;
    paper.widthMm = static_cast<int>(197040 * 2.57 / 600 + 2);
    paper.heightMm = static_cast<int>((164.0 * employeeCount + 752) * 10 * 2.57 / 600 + 4);
    return paper;
}

QString PlotterNoticeText(const PlotterPaper& paper) {
    return QString::asprintf(
        "Wählen Sie in den Plotter-Eigenschaften folgende Einstellungen :\n\nDruckqualität 600 dpi  !!\n\n"
        "Benutzerdefiniertes Papierformat wählen:\n\nBreite\tmind. %i mm\nHöhe\tmind. %i mm\n\n"
        "Bei A4-Druckern wählen Sie den Kachel- oder Posterdruck.\n",
        paper.widthMm, paper.heightMm);
}

// For year 2025 taken on 7 March 2026 at 14:05 the name is
// "jahresübersicht-termine-2025_070320261405.jpg". Two pictures of one year taken within the same
// minute get the same name.
QString YearAppointmentsPictureName(int year, const QDateTime& taken) {
    const QDate d = taken.date();
    const QTime t = taken.time();
    return QString::asprintf("jahresübersicht-termine-%4.4i_%2.2i%2.2i%4.4i%2.2i%2.2i.jpg", year, d.day(),
                             d.month(), d.year(), t.hour(), t.minute());
}

YearAppointmentsInput ShownYearAppointmentsInput(VacationLayer& session) {
    YearAppointmentsInput in;
    in.year = session.view.shownYear;
    in.employees = session.employeeLists.shownEmployees.Lines();
    // Adds exactly one name per employee, falling back to the key when the long name is missing or
    // empty, so both lists stay aligned by row.
    for (const QString& key : in.employees) {
        const int i = session.employeeLists.longNames.IndexOfName(key, kEmployeeLineMatch);
        const QString longName = i < 0 ? QString() : session.employeeLists.longNames.ValueFromIndex(i);
        in.names << (longName.isEmpty() ? key : longName);
    }
    in.weekPlanList = session.staff.weekPlans.WeekPlanList;
    for (const DayMonth& h : session.publicHolidays.table)
        if (h.Month != 0) in.holidays.append(h);
    // Extra free days: "DDMM=name".
    for (const QString& line : session.extraFreeDays.ExtraFreeDays.Lines())
        if (line.size() >= 4) in.holidays.append({line.mid(0, 2).toInt(), line.mid(2, 2).toInt()});
    in.schoolHolidays = session.schoolHolidays.periods.Lines();
    // The second index is 1 for a holiday, as CellOf reads it.
    for (int w = 0; w < 7; ++w)
        for (int h = 0; h < 2; ++h) in.weekPlanApplies[w][h] = WeekPlanApplies(session, w, h) != 0;
    in.bars.viewHoursFrom = session.systemSettings.viewHoursFrom;
    in.bars.viewHoursTo = session.systemSettings.viewHoursTo;
    // KindColour has to follow the letter order of kYearKindLetters.
    for (int i = 0; i < 12; ++i) in.bars.kindColours[i] = session.folderSettings.KindColour[i];
    return in;
}

PictureExport ExportYearAppointmentsPicture(const QString& path, const YearAppointmentsOverview& overview,
                                            const QDateTime& taken) {
    // The size and the drawing callback use the same output kind and overview, so the chart
    // matches its canvas; change them together.
    const PictureSaveResult result = SaveBandedJpeg(
        path, YearChartSize(YearChartOutput::Picture, overview.RowCount()),
        [&](QPainter& painter) { DrawYearChart(painter, YearChartOutput::Picture, overview, taken); });
    return result == PictureSaveResult::Saved ? PictureExport::Saved : PictureExport::Failed;
}

QString PictureExportText(PictureExport result) {
    return result == PictureExport::Saved ? QStringLiteral("Grafikdatei wurde gespeichert")
                                          : QStringLiteral("Fehler beim Speichern der Grafikdatei");
}
