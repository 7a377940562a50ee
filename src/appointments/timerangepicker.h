#pragma once
// The time-range picker: a start and an end time chosen on two panels of
// tiles, hours 0..23 (the end also 24) and minutes in 5-minute steps, of which
// only the quarter hours can be chosen while the 5-minute grid is off.
//
// A caller sets timeRangePicker.target and the four values (an empty field counts
// 0), shows the picker and learns whether it was accepted; on acceptance the
// picker has written the range into the fields the target code names. Every
// click changes the four values at once, so after a cancel they hold what
// was clicked, while the caller's fields stay as they were.
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

#include "core/refusal.h"

struct AppointmentsLayer;

// What the program holds of the picker.
struct TimeRangePickerState {
    QString durationCaption;           // "Dauer  h:mm", "Dauer = Minus!", "Dauer = 0!" or empty
    QString rangeCaption;              // "HH:MM - HH:MM" or empty
    bool durationNotPositive = false;  // the duration label shows a range that is not positive
    // Which caller's fields receive the accepted range: 1..10 the one-time
    // editor's rows 1..9 and 0, 11..20 the recurring editor's, 21 the clipboard,
    // 22 the booking correction, 31..42 the booking limits of months 1..12, 51
    // the online-entry log. Any other code writes nothing.
    unsigned target = 0;
    // The four values; -1 = not chosen.
    int hourFrom = -1, minuteFrom = -1, hourTo = -1, minuteTo = -1;
    // An end before the start lies on the next day (a night shift). Set by a
    // caller that takes such a range, for its one showing; otherwise such a
    // range is refused as not positive.
    bool endMayFallOnNextDay = false;
};

// ---- Geometry (pixels of the picker's 548 × 280 client area) -------------------
namespace TimePickerLayout {
constexpr int kWidth = 548, kHeight = 280;
constexpr int kPanelLeft = 40, kPanelTop = 28, kPanelStep = 260;
constexpr int kPanelWidth = 228, kPanelHeight = 176;
constexpr int kMinuteOffset = 124;
constexpr int kTile = 24, kPitch = 28;
constexpr int kBottomRowTop = kPanelHeight + 56;
}  // namespace TimePickerLayout

enum class PickerSide { From = 0, To = 1 };

// One tile of a minute arrangement.
struct MinuteTile {
    int row = 0, column = 0, minute = 0;
    bool quarter = false;
};
// The arrangement the check box selects: four rows of three, or the clock face.
const std::array<MinuteTile, 12>& MinuteArrangement(bool clockFace);

// Left edge of a side's panel.
int PanelLeft(PickerSide side);
// A hour tile's cell; hour 24 exists on the end panel only.
QRect HourTileRect(PickerSide side, int hour);
// The cell of tile index of the current arrangement.
QRect MinuteTileRect(AppointmentsLayer& session, PickerSide side, int index);
// Whether a minute tile shows its number (and can be clicked): every tile in
// 5-minute steps, only the quarter hours otherwise.
bool MinuteTileShown(AppointmentsLayer& session, const MinuteTile& tile);

// The values a side has chosen.
int ChosenHour(AppointmentsLayer& session, PickerSide side);
int ChosenMinute(AppointmentsLayer& session, PickerSide side);

// Showing: both labels empty; a range of all zeroes is no range (all -1).
void PrepareTimePicker(AppointmentsLayer& session);
// A click at (x, y): the first tile hit (start panel before end panel, hours
// before minutes) becomes its side's choice. True when a tile was hit.
bool TimePickerClick(AppointmentsLayer& session, int x, int y);
// Whether the hand cursor shows at (x, y).
bool TimePickerHandCursor(AppointmentsLayer& session, int x, int y);
// Fills the two labels once all four values are chosen.
void UpdateRangeLabels(AppointmentsLayer& session);
// "&Übernehmen": checks the range and, when it is complete and positive,
// writes the target's fields. Nothing when accepted, else why not.
[[nodiscard]] Refusal AcceptPickedTimes(AppointmentsLayer& session);

// The texts the target code's fields receive: start hour, start minute, end
// hour, end minute ("%.2i"); for codes 31..42 the start and end as "%2.2i:%2.2i".
QStringList TimePickerTargetTexts(AppointmentsLayer& session, unsigned code);

// The picker's window, shown modally on the state above.
class TimeRangePickerWindow {
  public:
    virtual ~TimeRangePickerWindow() = default;
    // Shows it with its top-left corner at a screen point; true when a range was taken.
    virtual bool ShowAt(const QPoint& topLeft) = 0;
};

// A window whose fields receive the accepted range for its target codes. The
// editor's rows (codes 1..10) are written directly.
class TimePickerTarget {
  public:
    virtual ~TimePickerTarget() = default;
    virtual void TakePickedTimes(unsigned code, const QStringList& texts) = 0;
};

// The windows that receive accepted ranges, each for its range of codes while
// it is open; a code without one writes nothing.
class TimePickerTargets {
  public:
    // A range that starts where a connected one starts takes its place.
    void Connect(unsigned firstCode, unsigned lastCode, TimePickerTarget& target);
    void Release(const TimePickerTarget& target);
    // Every target whose range holds code, in the order of their first codes.
    QList<TimePickerTarget*> TargetsOf(unsigned code) const;

  private:
    struct Range {
        unsigned last;
        TimePickerTarget* target;
    };
    // Keyed by the first code of each range.
    QMap<unsigned, Range> ranges_;
};
