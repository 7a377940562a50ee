/*
 * Works out which days of a year are free and what they are called, from a rule table, the
 * regional flags, the feasts tied to Easter and a per-year list of extra free days.
 * LoadYearCalendar has to run first for the shown year: it fills the feasts and lists in the
 * session in which IsHoliday and SetHolidayName then look days up. HolidaysOfYear gathers the same
 * data for any year into a value of its own, which HolidayNameOn and IsHolidayOn query without the
 * session. Where a day is both, the public holiday wins over the extra free day.
 */
#include "core/publicholidays.h"

#include <QDate>

#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/extrafreedays.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/listedit.h"
#include "core/targethours.h"
#include "core/viewdate.h"

namespace {

const QString kFlagsKey = QStringLiteral("feiertag");

// The holidays in the order their names are tried; slot i of session.publicHolidays.table holds holiday i.
struct HolidayRule {
    // The blanks at both ends belong to the caption; SetHolidayName and HolidayNameOn put the same
    // blanks around the name of an extra free day.
    const char16_t* name;
    int flag;        // 1..6: regional, on while that flag is '1'; 0: always
    DayMonth fixed;  // the date when not movable
    DayMonth MovableFeasts::*movable;
};

// Dates are day first, so {6, 1} is 6 January. The list must stay within kHolidaySlots, and a new
// row in the middle moves the slots behind it.
const HolidayRule kHolidays[] = {
    {u" Neujahr ", 0, {1, 1}, nullptr},
    {u" Heilige Drei Könige ", 1, {6, 1}, nullptr},
    {u" Karfreitag ", 0, {}, &MovableFeasts::GoodFriday},
    {u" Ostersonntag ", 0, {}, &MovableFeasts::EasterSunday},
    {u" Ostermontag ", 0, {}, &MovableFeasts::EasterMonday},
    {u" Maifeiertag ", 0, {1, 5}, nullptr},
    {u" Christi Himmelfahrt ", 0, {}, &MovableFeasts::Ascension},
    {u" Pfingstsonntag ", 0, {}, &MovableFeasts::WhitSunday},
    {u" Pfingstmontag ", 0, {}, &MovableFeasts::WhitMonday},
    {u" Fronleichnam ", 2, {}, &MovableFeasts::CorpusChristi},
    {u" Mariä Himmelfahrt ", 3, {15, 8}, nullptr},
    {u" Tag der deut.Einheit ", 0, {3, 10}, nullptr},
    {u" Reformationstag ", 4, {31, 10}, nullptr},
    {u" Allerheiligen ", 5, {1, 11}, nullptr},
    {u" Buß- und Bettag ", 6, {}, &MovableFeasts::RepentanceDay},
    {u" 1.Weihnachtsfeiertag ", 0, {25, 12}, nullptr},
    {u" 2.Weihnachtsfeiertag ", 0, {26, 12}, nullptr},
};

// Flags count from 1 but the text from 0: with "010000" flag 2 reads position 1 and switches
// Fronleichnam on. A text shorter than the flag's number leaves that holiday off instead of being
// read past its end.
bool FlagOn(const QString& regionalFlags, int flag) {
    return flag == 0 || (flag <= regionalFlags.size() && regionalFlags[flag - 1] == u'1');
}

DayMonth DateOf(const MovableFeasts& feasts, const HolidayRule& rule) {
    return rule.movable ? feasts.*(rule.movable) : rule.fixed;
}

// Index into kHolidays of the first active holiday on that day, -1 when none.
int HolidayIndex(const PublicHolidayState& holidays, int day, int month) {
    const DayMonth dm{day, month};
    // The first match wins when two holidays meet: in 2008 Ascension fell on 1 May, and the day is
    // named Maifeiertag because that row comes earlier.
    for (int i = 0; i < static_cast<int>(std::size(kHolidays)); ++i)
        if (FlagOn(holidays.regionalFlags, kHolidays[i].flag) &&
            DateOf(holidays.movableFeasts, kHolidays[i]) == dm)
            return i;
    return -1;
}

// QDate carries the shift over the end of a month: Easter on 31 March 2024 plus 39 days gives 9
// May.
DayMonth Shifted(const QDate& date, int days) {
    const QDate d = date.addDays(days);
    return {d.day(), d.month()};
}

void ReloadExtraFreeDaysIfYearChanged(CoreSession& session) {
    ReloadIfPathChanged(session.catalogue.ExtraFreeDaysFilePath,
                        ExtraFreeDaysFilePathOf(session, session.view.shownYear),
                        session.extraFreeDays.ExtraFreeDays);
}

// Day before month, two digits each: 3 October is looked up as "0310".
QString ExtraFreeDayKey(int day, int month) {
    return QString::asprintf("%02i%02i", day, month);
}

}  // namespace

void ReloadIfPathChanged(QString& seenPath, const QString& path, StringList& list) {
    if (path == seenPath) return;
    // Noted before the read, so a missing or unreadable file is not tried again at each repaint;
    // the next attempt comes when the path changes.
    seenPath = path;
    list.Clear();
    LoadTextFileOnce(path, list);  // a failed read leaves it empty
}

QString DefaultHolidayFlags() {
    return QStringLiteral("000000");
}

QString HolidayFlagsFromConfig(const StringList& config) {
    return config.IndexOfName(kFlagsKey) < 0 ? DefaultHolidayFlags() : config.Value(kFlagsKey);
}

DayMonth EasterSundayOf(int year) {
    // Whole-number division throughout. For 2024: a = 10, h = 4, l = 5 and m = 0, so n = 123; 123
    // % 31 + 1 = 31 and 123 / 31 = 3 give 31 March.
    const int a = year % 19, b = year / 100, c = year % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return {n % 31 + 1, n / 31};
}

MovableFeasts MovableFeastsOf(int year) {
    const DayMonth easter = EasterSundayOf(year);
    const QDate e(year, easter.Month, easter.Day);
    // The Wednesday before 23 November, counted back from the weekday of Christmas.
    const int christmas = LayOutMonth(year, 12, 25, ShortFebruaryRow::MarkUnused).ChristmasWeekday;
    // The last value needs weekdays from 1 for Monday to 7 for Sunday: Christmas 2024 was a
    // Wednesday, so 23 - 3 gives 20 November. The values must follow the member order of
    // MovableFeasts.
    return {easter,         Shifted(e, -2), Shifted(e, 1),  Shifted(e, 39),
            Shifted(e, 49), Shifted(e, 50), Shifted(e, 60), {23 - christmas, 11}};
}

void LoadYearCalendar(CoreSession& session) {
    session.publicHolidays.movableFeasts = MovableFeastsOf(session.view.shownYear);
    // Slots of holidays now switched off must go back to 0, 0, or they would keep the date of an
    // earlier year.
    session.publicHolidays.table.fill(DayMonth{});
    for (int i = 0; i < static_cast<int>(std::size(kHolidays)); ++i)
        if (FlagOn(session.publicHolidays.regionalFlags, kHolidays[i].flag))
            session.publicHolidays.table[i] = DateOf(session.publicHolidays.movableFeasts, kHolidays[i]);

    DataFolderCatalogue& cat = session.catalogue;
    ReloadExtraFreeDaysIfYearChanged(session);
    session.yearVacationAccounts->ReloadForShownYear();
    const QString targetPath = TargetFilePathOf(session, session.view.shownYear);
    // Compared here as well because ReloadIfPathChanged does not tell whether it read anything,
    // and the year names are rebuilt here just for a new target path.
    if (targetPath != cat.TargetFilePath) {
        ReloadIfPathChanged(cat.TargetFilePath, targetPath, session.targetHours.TargetList);
        RebuildYearNames(session);
    }
}

int IsHoliday(CoreSession& session, int day, int month) {
    const bool holiday = HolidayIndex(session.publicHolidays, day, month) >= 0;
    // Done before the early return, so the list follows the shown year even when the day is a
    // public holiday; SetHolidayName reads that list without reloading it.
    ReloadExtraFreeDaysIfYearChanged(session);
    if (holiday) return 1;
    return session.extraFreeDays.ExtraFreeDays.IndexOfName(ExtraFreeDayKey(day, month)) >= 0 ? 1 : 0;
}

void SetHolidayName(CoreSession& session, int day, int month) {
    if (!session.publicHolidays.caption.isEmpty()) ClearHolidayName(session);
    const int index = HolidayIndex(session.publicHolidays, day, month);
    QString caption;
    if (index >= 0) {
        caption = QString::fromUtf16(kHolidays[index].name);
    } else {
        const StringList& extra = session.extraFreeDays.ExtraFreeDays;
        const int line = extra.IndexOfName(ExtraFreeDayKey(day, month));
        // The old caption is already cleared by now, so an ordinary day leaves it empty.
        if (line < 0) return;
        caption = u' ' + extra.ValueFromIndex(line) + u' ';
    }
    session.publicHolidays.caption = caption;
    if (session.publicHolidays.yearCalendarPaintDone == 1) session.miniCalendar->WriteHolidayName(caption);
}

void ClearHolidayName(CoreSession& session) {
    session.publicHolidays.caption.clear();
    session.miniCalendar->WriteHolidayName(QString());
}

MarkedSave SaveHolidayFlags(CoreSession& session, const QString& flags) {
    const QString& path = session.catalogue.ConfigFilePath;
    StringList config;
    // Starts from the file as it is now, so that lines another workstation has changed are not
    // overwritten from older settings in memory.
    if (Refusal r = RereadData(session, path, config)) return {false, std::move(r)};
    config.SetValue(kFlagsKey, flags);
    MarkedSave saved = SaveListMarkingChange(session, path, config);
    // saved can be true along with a refusal for the change marker; the flags are in the file
    // then, so the session must still take them over.
    if (!saved.saved) return saved;
    session.publicHolidays.regionalFlags = flags;
    // Keep the in-memory settings in step, so that a later whole write of them keeps the flags.
    session.folderSettings.settingsLines.SetValue(kFlagsKey, flags);
    return saved;
}

YearHolidays HolidaysOfYear(CoreSession& session, int year) {
    YearHolidays holidays;
    holidays.year = year;
    holidays.movableFeasts = MovableFeastsOf(year);
    holidays.regionalFlags = session.publicHolidays.regionalFlags;
    LoadTextFileOnce(ExtraFreeDaysFilePathOf(session, year), holidays.extraFreeDays);  // missing: none
    return holidays;
}

QString HolidayNameOn(const YearHolidays& year, int day, int month) {
    const DayMonth dm{day, month};
    for (const HolidayRule& rule : kHolidays) {
        if (!FlagOn(year.regionalFlags, rule.flag)) continue;
        const DayMonth date = rule.movable ? year.movableFeasts.*(rule.movable) : rule.fixed;
        if (date == dm) return QString::fromUtf16(rule.name);
    }
    const int line = year.extraFreeDays.IndexOfName(ExtraFreeDayKey(day, month));
    return line < 0 ? QString() : u' ' + year.extraFreeDays.ValueFromIndex(line) + u' ';
}

// An extra free day without a name still counts: its caption is two blanks, not empty.
bool IsHolidayOn(const YearHolidays& year, int day, int month) {
    return !HolidayNameOn(year, day, month).isEmpty();
}
