/*
 * Runs the time range picker: tile geometry, hit tests, the chosen times, the captions and the
 * handing over of the result. The choice lives in the session as four numbers, hour and minute for
 * each side, with -1 for a part not chosen. PrepareTimePicker sets up a run, each TimePickerClick
 * changes one part and refreshes the captions, and AcceptPickedTimes checks the range and sends it
 * on by target code. Drawing and hit tests can share the same tile rectangles, which depend on the
 * clock face setting.
 */
#include "appointments/timerangepicker.h"

#include "appointments/appointmentssession.h"
#include "appointments/dayeditorrows.h"
#include "core/foldersettings.h"
#include "core/workstationstate.h"

using namespace TimePickerLayout;

namespace {

// Returns a reference into the session, so TimePickerClick can assign through it as well as read.
int& HourOf(AppointmentsLayer& session, PickerSide side) {
    return side == PickerSide::From ? session.appointments.timeRangePicker.hourFrom
                                    : session.appointments.timeRangePicker.hourTo;
}
int& MinuteOf(AppointmentsLayer& session, PickerSide side) {
    return side == PickerSide::From ? session.appointments.timeRangePicker.minuteFrom
                                    : session.appointments.timeRangePicker.minuteTo;
}

// Both edges count: the right one is left plus width, one pixel beyond QRect::right(). The two
// grow values widen the box separately to the left and top and to the right and bottom.
bool Inside(const QRect& cell, int x, int y, int growLeftTop, int growRightBottom) {
    return x >= cell.left() - growLeftTop && x <= cell.left() + cell.width() + growRightBottom &&
           y >= cell.top() - growLeftTop && y <= cell.top() + cell.height() + growRightBottom;
}

// The hour under (x, y) on a side's panel, -1 for none. A tile reacts on its
// 25 × 25 box, edges included.
int HourAt(PickerSide side, int x, int y) {
    // Only the end of a range may be 24; a start at midnight is hour 0.
    const int last = side == PickerSide::To ? 24 : 23;
    for (int hour = 0; hour <= last; ++hour)
        if (Inside(HourTileRect(side, hour), x, y, 0, 0)) return hour;
    return -1;
}

// Index of the shown minute tile under (x, y), which reacts 2 pixels around its cell; -1 for none.
int MinuteIndexAt(AppointmentsLayer& session, PickerSide side, int x, int y) {
    // The index belongs to the arrangement in use at this moment, so it has to be turned into a
    // minute before the clock face setting can change. Hidden tiles are passed over and do not
    // react.
    const auto& tiles = MinuteArrangement(session.workstation.minuteClockFace);
    for (int i = 0; i < int(tiles.size()); ++i)
        if (MinuteTileShown(session, tiles[i]) && Inside(MinuteTileRect(session, side, i), x, y, 2, 2))
            return i;
    return -1;
}

// Gives the time as an HHMM number, 8:30 as 830. Such numbers compare correctly but must not be
// subtracted to get a duration.
int Minutes(int hour, int minute) {
    return hour * 100 + minute;
}

// Equal times do not count as a range into the next day, so 08:00 to 08:00 stays a duration of
// zero and is refused.
bool EndsNextDay(const TimeRangePickerState& s, int from, int to) {
    return s.endMayFallOnNextDay && to < from;
}

}  // namespace

// Both tables hold the same twelve minutes, in a different order and at different places: index 0
// is minute 0 in the one and minute 55 in the other. The last value of an entry marks the quarter
// hours, which stay visible without the five-minute grid.
const std::array<MinuteTile, 12>& MinuteArrangement(bool clockFace) {
    static const std::array<MinuteTile, 12> rows{{{0, 0, 0, true},
                                                  {0, 1, 5, false},
                                                  {0, 2, 10, false},
                                                  {1, 0, 15, true},
                                                  {1, 1, 20, false},
                                                  {1, 2, 25, false},
                                                  {2, 0, 30, true},
                                                  {2, 1, 35, false},
                                                  {2, 2, 40, false},
                                                  {3, 0, 45, true},
                                                  {3, 1, 50, false},
                                                  {3, 2, 55, false}}};
    static const std::array<MinuteTile, 12> clock{{{0, 0, 55, false},
                                                   {0, 1, 0, true},
                                                   {0, 2, 5, false},
                                                   {1, 0, 50, false},
                                                   {1, 2, 10, false},
                                                   {2, 0, 45, true},
                                                   {2, 2, 15, true},
                                                   {3, 0, 40, false},
                                                   {3, 2, 20, false},
                                                   {4, 0, 35, false},
                                                   {4, 1, 30, true},
                                                   {4, 2, 25, false}}};
    return clockFace ? clock : rows;
}

int PanelLeft(PickerSide side) {
    return kPanelLeft + (side == PickerSide::To ? kPanelStep : 0);
}

QRect HourTileRect(PickerSide side, int hour) {
    const int x = PanelLeft(side);
    // Hour 24 sits in a fifth column, in the last row.
    const int column = hour == 24 ? 4 : hour / 6, row = hour == 24 ? 5 : hour % 6;
    // Hour 14 sits in column 2, row 2, thus two pitches right of and below the tile of hour 0.
    return QRect(x + 4 + kPitch * column, kPanelTop + 4 + kPitch * row, kTile, kTile);
}

QRect MinuteTileRect(AppointmentsLayer& session, PickerSide side, int index) {
    // The index is not checked and must be 0 to 11.
    const MinuteTile& t = MinuteArrangement(session.workstation.minuteClockFace)[index];
    return QRect(PanelLeft(side) + 128 + kPitch * t.column, kPanelTop + 4 + kPitch * t.row, kTile, kTile);
}

bool MinuteTileShown(AppointmentsLayer& session, const MinuteTile& tile) {
    // Without the five-minute grid only the tiles of 0, 15, 30 and 45 remain; drawing and hit
    // tests must both ask here to agree.
    return session.folderSettings.fiveMinuteGrid || tile.quarter;
}

int ChosenHour(AppointmentsLayer& session, PickerSide side) {
    return HourOf(session, side);
}
int ChosenMinute(AppointmentsLayer& session, PickerSide side) {
    return MinuteOf(session, side);
}

void PrepareTimePicker(AppointmentsLayer& session) {
    TimeRangePickerState& s = session.appointments.timeRangePicker;
    // Only clears the captions of the previous run. For a range that is already set,
    // UpdateRangeLabels has to be called to fill them.
    s.durationCaption.clear();
    s.rangeCaption.clear();
    s.durationNotPositive = false;
    // A range of 00:00 to 00:00 counts as nothing chosen. Its parts become -1, so that the
    // captions stay empty until all are picked and AcceptPickedTimes can tell that the range is
    // incomplete.
    if (session.appointments.timeRangePicker.hourFrom + session.appointments.timeRangePicker.minuteFrom +
            session.appointments.timeRangePicker.hourTo + session.appointments.timeRangePicker.minuteTo ==
        0)
        session.appointments.timeRangePicker.hourFrom = session.appointments.timeRangePicker.minuteFrom =
            session.appointments.timeRangePicker.hourTo = session.appointments.timeRangePicker.minuteTo = -1;
}

// A click sets a single part, hour or minute of one side, and leaves the other three as they are.
// Returns whether a tile was hit; a miss changes nothing.
bool TimePickerClick(AppointmentsLayer& session, int x, int y) {
    for (PickerSide side : {PickerSide::From, PickerSide::To}) {
        if (const int hour = HourAt(side, x, y); hour >= 0) {
            HourOf(session, side) = hour;
        } else if (const int index = MinuteIndexAt(session, side, x, y); index >= 0) {
            MinuteOf(session, side) = MinuteArrangement(session.workstation.minuteClockFace)[index].minute;
        } else {
            // Nothing hit on this side: go on to the other one without touching the captions.
            continue;
        }
        UpdateRangeLabels(session);
        return true;
    }
    return false;
}

bool TimePickerHandCursor(AppointmentsLayer& session, int x, int y) {
    for (PickerSide side : {PickerSide::From, PickerSide::To}) {
        const int left = PanelLeft(side);
        // The hours 0 to 23 are tested as one block, gaps between the tiles included, so the
        // cursor does not flicker while moving across them. A click in a gap still chooses
        // nothing.
        const bool hourBlock = x >= left + 4 && x <= left + 112 && y >= kPanelTop + 4 && y <= kPanelTop + 168;
        // Hour 24 lies in its own column outside the block and exists only on the To side.
        if (hourBlock || (side == PickerSide::To && Inside(HourTileRect(side, 24), x, y, 0, 0))) return true;
        const auto& tiles = MinuteArrangement(session.workstation.minuteClockFace);
        for (int i = 0; i < int(tiles.size()); ++i)
            if (MinuteTileShown(session, tiles[i]) && Inside(MinuteTileRect(session, side, i), x, y, 1, 2))
                return true;
    }
    return false;
}

void UpdateRangeLabels(AppointmentsLayer& session) {
    // Until all four parts are chosen the captions keep what they showed before.
    if (session.appointments.timeRangePicker.hourFrom < 0 ||
        session.appointments.timeRangePicker.minuteFrom < 0 ||
        session.appointments.timeRangePicker.hourTo < 0 || session.appointments.timeRangePicker.minuteTo < 0)
        return;
    TimeRangePickerState& s = session.appointments.timeRangePicker;
    // An end of 24 is shown and reckoned as 24:00 whatever minute is chosen; the stored minute
    // itself stays until AcceptPickedTimes.
    const int toMinute =
        session.appointments.timeRangePicker.hourTo == 24 ? 0 : session.appointments.timeRangePicker.minuteTo;
    s.rangeCaption = QString::asprintf("%.2i:%.2i - %.2i:%.2i", session.appointments.timeRangePicker.hourFrom,
                                       session.appointments.timeRangePicker.minuteFrom,
                                       session.appointments.timeRangePicker.hourTo, toMinute);
    const int from = Minutes(session.appointments.timeRangePicker.hourFrom,
                             session.appointments.timeRangePicker.minuteFrom),
              to = Minutes(session.appointments.timeRangePicker.hourTo, toMinute);
    const bool nextDay = EndsNextDay(s, from, to);
    // Stays false for a range into the next day although its start is the larger number.
    s.durationNotPositive = from >= to && !nextDay;
    if (from < to || nextDay) {
        // Counts in five-minute steps, so a minute between them is rounded down. 08:30 to 10:15
        // gives 5 * (123 - 102) = 105, shown as 1:45. For 22:00 to 06:00 into the next day the
        // difference is 5 * (72 - 264) = -960, and the added 1440 makes it 480, shown as 8:00.
        const int duration = 5 * ((session.appointments.timeRangePicker.hourTo * 12 + toMinute / 5) -
                                  (session.appointments.timeRangePicker.hourFrom * 12 +
                                   session.appointments.timeRangePicker.minuteFrom / 5)) +
                             (nextDay ? 24 * 60 : 0);
        s.durationCaption = QString::asprintf("Dauer  %i:%.2i", duration / 60, duration % 60);
    } else {
        // Reached only when the end is not after the start and the next day is not allowed or the
        // times are equal.
        s.durationCaption = from > to ? QStringLiteral("Dauer = Minus!") : QStringLiteral("Dauer = 0!");
    }
}

// The code decides the shape of the result: 31 to 42 get two texts such as "08:30", any other code
// four texts with hours and minutes apart. A receiver must index the list according to its code.
QStringList TimePickerTargetTexts(AppointmentsLayer& session, unsigned code) {
    if (code >= 31 && code <= 42)
        return {QString::asprintf("%2.2i:%2.2i", session.appointments.timeRangePicker.hourFrom,
                                  session.appointments.timeRangePicker.minuteFrom),
                QString::asprintf("%2.2i:%2.2i", session.appointments.timeRangePicker.hourTo,
                                  session.appointments.timeRangePicker.minuteTo)};
    return {QString::asprintf("%.2i", session.appointments.timeRangePicker.hourFrom),
            QString::asprintf("%.2i", session.appointments.timeRangePicker.minuteFrom),
            QString::asprintf("%.2i", session.appointments.timeRangePicker.hourTo),
            QString::asprintf("%.2i", session.appointments.timeRangePicker.minuteTo)};
}

void TimePickerTargets::Connect(unsigned firstCode, unsigned lastCode, TimePickerTarget& target) {
    // Only the address is kept, so the target must be released before it is destroyed.
    ranges_.insert(firstCode, {lastCode, &target});
}

void TimePickerTargets::Release(const TimePickerTarget& target) {
    // Compares addresses and removes every range of this target, not just one.
    ranges_.removeIf([&target](const auto& range) { return range.value().target == &target; });
}

QList<TimePickerTarget*> TimePickerTargets::TargetsOf(unsigned code) const {
    QList<TimePickerTarget*> targets;
    // Both ends of a range count. Ranges may overlap, and each target whose range holds the code
    // is then listed.
    for (auto it = ranges_.cbegin(); it != ranges_.cend(); ++it)
        if (code >= it.key() && code <= it->last) targets << it->target;
    return targets;
}

// Checks the choice and delivers it; an empty refusal means accepted. All checks come before the
// delivery, so a refused range reaches no target and the user can correct it.
Refusal AcceptPickedTimes(AppointmentsLayer& session) {
    // Hour 24 exists only as 24:00.
    if (session.appointments.timeRangePicker.hourTo == 24) session.appointments.timeRangePicker.minuteTo = 0;
    // Comes after the minute of hour 24 was set, so an end of 24 is complete even if no minute was
    // picked for it.
    if (session.appointments.timeRangePicker.hourFrom < 0 ||
        session.appointments.timeRangePicker.minuteFrom < 0 ||
        session.appointments.timeRangePicker.hourTo < 0 ||
        session.appointments.timeRangePicker.minuteTo < 0) {
        return Refusal::Stated(QStringLiteral(" Arbeitszeit ist unvollständig !  "));
    }
    // The tiles offer only quarter hours in this setting, but a time that was already there when
    // the picker opened can hold another minute.
    if (!session.folderSettings.fiveMinuteGrid) {
        auto quarter = [](int m) { return m == 0 || m == 15 || m == 30 || m == 45; };
        if (!quarter(session.appointments.timeRangePicker.minuteFrom)) {
            return Refusal::Stated(QStringLiteral(" Min. von : nur 00,15,30,45 zulässig !  "));
        }
        if (!quarter(session.appointments.timeRangePicker.minuteTo)) {
            return Refusal::Stated(QStringLiteral(" Min. bis : nur 00,15,30,45 zulässig !  "));
        }
    }
    const int from = Minutes(session.appointments.timeRangePicker.hourFrom,
                             session.appointments.timeRangePicker.minuteFrom);
    const int to =
        Minutes(session.appointments.timeRangePicker.hourTo, session.appointments.timeRangePicker.minuteTo);
    // The same rule as in UpdateRangeLabels: 22:00 to 06:00 passes only if the end may fall on the
    // next day, and equal times are refused either way.
    if (from >= to && !EndsNextDay(session.appointments.timeRangePicker, from, to)) {
        return Refusal::Stated(QStringLiteral("  Termindauer muss größer Null sein !  "));
    }
    const unsigned code = session.appointments.timeRangePicker.target;
    const QStringList texts = TimePickerTargetTexts(session, code);
    if (code >= 1 && code <= 10) {
        // Codes 1 to 10 stand for editor rows 0 to 9. They lie outside 31 to 42, so four texts are
        // certain to be there.
        SetEditorRowTimes(session, int(code) - 1, texts[0], texts[1], texts[2], texts[3]);
        return {};
    }
    const bool listed = (code >= 11 && code <= 22) || (code >= 31 && code <= 42) || code == 51;
    // A code without a receiver is accepted without delivering anything; the chosen times stay
    // readable in the session.
    if (!listed) return {};
    // Taken first: a target may connect or release targets.
    for (TimePickerTarget* target : session.appointments.windows.pickerTargets.TargetsOf(code))
        target->TakePickedTimes(code, texts);
    return {};
}
