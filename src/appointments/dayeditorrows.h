#pragma once
// The one-time appointment editor's ten rows and the rules of its controls,
// without the window. Rows are numbered 1, 2, …, 9, 0 on screen; here they are
// indexed 0..9 (row 1 → 0, row 0 → 9), like every per-row table.
//
// The day dialog fills the rows and takes the day lock, which shows the
// editor; the window mirrors the rows and calls the handlers below; its
// save is SaveEditedDay (dayeditorsave.h).
#include <QChar>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

#include "core/refusal.h"
#include "core/upwardcalls.h"
#include "core/workstationstate.h"

struct AppointmentsLayer;

constexpr int kEditorRowCount = 10;

// Pixels of the editor's 856 × 502 client area: the top of each row and the
// left edge of its controls.
namespace EditorLayout {
constexpr int kWidth = 856, kHeight = 502;
constexpr int RowTop(int row) {
    return 104 + 32 * row;
}
constexpr int kKindLeft = 15, kKindWidth = 122;
constexpr int kColourLeft = 138;
constexpr int kFromHourLeft = 156, kFromMinuteLeft = 186, kToHourLeft = 224, kToMinuteLeft = 254;
constexpr int kTimeWidth = 22;
constexpr int kDescriptionLeft = 296, kDescriptionWidth = 440;
constexpr int kTextBtnLeft = 744, kHintLeft = 792, kDeleteLeft = 816;
}  // namespace EditorLayout

struct EditorRow {
    int kindIndex = -1;  // item of the kind list (kind index + 1 is the kind number); -1 none
    QString fromHour, fromMinute, toHour, toMinute;
    QString description;
    bool hint = false;  // HinwCBox: a hint for this appointment goes to its employee
    int colour = 0;     // FarbeShape's brush (a colour value, red in the low byte)
};

enum class EditorField { None, Kind, FromHour, FromMinute, ToHour, ToMinute, Description };

struct DayEditorState {
    std::array<EditorRow, kEditorRowCount> Rows;
    // The kind each row had at the showing or after its last accepted change.
    std::array<int, kEditorRowCount> RowLastKindIndex;
    QString errorText;
    // Where the last failed save check put the focus; -1 nowhere.
    int FocusRow = -1;
    EditorField FocusField = EditorField::None;
    bool keyboardTimeEntry =
        false;  // "Uhrzeit mit Tastatur erfassen", in step with session.workstation.timeButtonsEnabled
    QString employeeName;         // the employee's long name
    QString timeGridCaption;      // "Termine 5min genau" / "Termine 15min genau"
    bool pasteAvailable = false;  // the appointment clipboard holds times to insert

    DayEditorState();
};

// The digit on screen of a row index: '1'..'9', then '0'.
QChar RowDigit(int row);
// The time-range picker's code of a row (1..10), and whether the picker and
// the text dialog open below the row (rows 1 to 5) or above it.
inline unsigned RowPickerTarget(int row) {
    return unsigned(row + 1);
}
inline bool OpensBelowRow(int row) {
    return row < 5;
}
// Where the picker of a row opens on the screen: right of the row's end
// minute, just below rows 1 to 5 and just above the others. clientOrigin is
// the editor's client area on the screen.
QPoint PickerPosition(int row, QPoint clientOrigin, int pickerHeight);
// The top edge of the text dialog of a row, level with the row: below it for
// rows 1 to 5, above it for the others.
int TextDialogTop(int row, int windowTop, int dialogHeight);

// Brush of a row's colour shape for a kind item: the kind's colour for items
// 0..19, lime for any other (no kind).
int KindRowColour(AppointmentsLayer& session, int kindIndex);
// The text button's caption: "+Text" while the row has an extended description.
QString ExtendedTextCaption(AppointmentsLayer& session, int row);

// Empties the rows: no kind, silver, no times, descriptions or hints.
void ClearEditorRows(AppointmentsLayer& session);

// Showing: the long name, the grid caption, the keyboard mode, the remembered
// kinds, the hint file created when missing and the per-row flags cleared.
// The refusal when the hint file could not be created (the flags stay as
// they were).
[[nodiscard]] Refusal PrepareDayEditor(AppointmentsLayer& session);

// A kind chosen in a row. Vacation and sickness need their administrator
// while the options say so; a refusal puts the previous kind back (and says
// why, unless the user gave no password).
[[nodiscard]] Refusal ChangeRowKind(AppointmentsLayer& session, int row, int kindIndex);
// "X": empties the row and marks it deleted, after the same administrator
// checks for a vacation or sickness row.
[[nodiscard]] Refusal DeleteEditorRow(AppointmentsLayer& session, int row);

enum class TimeClick {
    None,        // keyboard mode: the edits take typed digits
    Prefilled,   // an empty row got the working day
    OpenPicker,  // the picker's target and values are set: show it
};
TimeClick StartRowTimeEntry(AppointmentsLayer& session, int row);

// The time-range picker's acceptance for rows 1..10.
void SetEditorRowTimes(AppointmentsLayer& session, int row, const QString& fromHour,
                       const QString& fromMinute, const QString& toHour, const QString& toMinute);

// The two check boxes; they are never ticked together.
void SetKeyboardTimeEntry(AppointmentsLayer& session, bool ticked);
void SetWorkingDayPreset(AppointmentsLayer& session, bool ticked);

// The text button: the refusal when the row has no description; otherwise
// nothing, and the extended-description dialog may open for the row.
[[nodiscard]] Refusal BeginRowText(AppointmentsLayer& session, int row);

// "&Kopierten Termin einfügen": the appointment clipboard into the first row
// (1..9, then 0) without a start hour, after the vacation or sickness
// administrator allowed it where the options ask for one. The row index, or
// nothing when nothing was inserted, with the refusal: the administrator
// refused (none when no password was given), or there is no free row.
[[nodiscard]] Outcome<std::optional<int>> PasteClipboardIntoEditor(AppointmentsLayer& session);

// The day dialog's list, built again and painted when the one-time editor
// closes: it holds the recurring entries that fall on its day.
class DayAppointmentList {
  public:
    virtual ~DayAppointmentList() = default;
    virtual void RebuildDayList() = 0;
};

class IdleDayAppointmentList : public DayAppointmentList {
  public:
    void RebuildDayList() override {}
};

// Every way of closing: the day lock released, the rows emptied and the day
// dialog built again without a selection; the refusal of the release.
[[nodiscard]] Refusal CloseDayEditor(AppointmentsLayer& session);
