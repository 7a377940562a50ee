#pragma once
// Public holidays of Germany: the fixed and Easter-dependent days valid
// everywhere, six regional days switched by the flags of the setting
// "feiertag", and on top the firm's extra free days of the shown year.
#include <QString>
#include <array>

#include "core/listedit.h"
#include "core/stringlist.h"
#include "core/upwardcalls.h"

struct CoreSession;

struct DayMonth {
    int Day = 0;
    int Month = 0;
    bool operator==(const DayMonth&) const = default;
};

struct MovableFeasts {
    DayMonth EasterSunday, GoodFriday, EasterMonday, Ascension, WhitSunday, WhitMonday, CorpusChristi,
        RepentanceDay;
};

// Easter Sunday by the anonymous Gregorian algorithm.
DayMonth EasterSundayOf(int year);
MovableFeasts MovableFeastsOf(int year);

// The regional holidays switched on, one '0'/'1' each: Heilige Drei Könige,
// Fronleichnam, Mariä Himmelfahrt, Reformationstag, Allerheiligen, Buß- und Bettag
// (PublicHolidayState::regionalFlags).
constexpr int kHolidayFlagCount = 6;
QString DefaultHolidayFlags();  // "000000"
// Flags of a settings list: the value of "feiertag", "000000" without such a line.
QString HolidayFlagsFromConfig(const StringList& config);

constexpr int kHolidaySlots = 30;  // slots 0..16 in use; an empty slot is 0, 0

struct PublicHolidayState {
    QString regionalFlags = DefaultHolidayFlags();
    // Movable dates and active holidays of the year of the last LoadYearCalendar.
    MovableFeasts movableFeasts;
    std::array<DayMonth, kHolidaySlots> table{};
    // Caption of the main window's holiday label (NameFeiertagL).
    QString caption;
    // 1 while the year calendar is not painting; only then is the name written on the main window.
    int yearCalendarPaintDone = 1;
    // The holiday country of the calendar and the year its holidays were last
    // worked out for (1000: none yet).
    QChar country = u'D';
    int computedYear = 1000;
};
// The vacation accounts of the shown year, reloaded by their unit when the
// year calendar is laid out (after the extra free days, before the target hours).
class YearVacationAccounts {
  public:
    virtual ~YearVacationAccounts() = default;
    virtual void ReloadForShownYear() = 0;
};

class IdleYearVacationAccounts : public YearVacationAccounts {
  public:
    void ReloadForShownYear() override {}
};

using YearVacationAccountsSlot = UpwardSlot<YearVacationAccounts, IdleYearVacationAccounts>;
// One plain read of a per-year file whenever its path changed; a missing or
// unreadable file leaves the list empty (the views call this while painting).
void ReloadIfPathChanged(QString& seenPath, const QString& path, StringList& list);

// Computes the holidays of session.view.shownYear; on a change of year also reloads the
// per-year lists (extra free days, vacation accounts, time targets).
void LoadYearCalendar(CoreSession& session);
// 1 when day.month of the shown year is a public holiday or an extra free day.
int IsHoliday(CoreSession& session, int day, int month);
void SetHolidayName(CoreSession& session, int day, int month);
void ClearHolidayName(CoreSession& session);

// Writes the flags as "feiertag" into dvconfig.vld: re-reads the file, changes
// only that line, saves it and writes the change marker. The caller holds
// "~dvconfig.vld". saved (session.publicHolidays.regionalFlags then holds
// flags), or the refusal of the read or the save; a change marker that could
// not be written is refused with the flags saved.
MarkedSave SaveHolidayFlags(CoreSession& session, const QString& flags);

// The holidays of any year, for windows that show a date other than the shown
// one: the switched-on public holidays and that year's extra free days.
struct YearHolidays {
    int year = 0;
    MovableFeasts movableFeasts;
    StringList extraFreeDays;
    QString regionalFlags;  // the open folder's regional holidays when it was read
};
// Reads that year's extra free days from the open data folder (none when missing).
YearHolidays HolidaysOfYear(CoreSession& session, int year);
// The caption of the holiday or extra free day on day.month of that year
// (as the main window writes it); empty when the day is none.
QString HolidayNameOn(const YearHolidays& year, int day, int month);
bool IsHolidayOn(const YearHolidays& year, int day, int month);
