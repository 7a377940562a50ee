#pragma once
// "&Speichern" of the one-time editor: every row checked, the rows turned
// into the new day line sorted by start, the extended-description changes,
// change records and hints derived, and the day handed to the day save.
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "appointments/dayeditorrows.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct AppointmentsLayer;
struct UserTalk;

struct OneTimeRow;

// The first failure of the field and row checks: its text for the error
// line, the row and the field that gets the focus (None: the focus stays).
struct EditorCheckFailure {
    QString text;  // empty: every row passed
    int row = -1;
    EditorField focus = EditorField::None;
};
EditorCheckFailure CheckEditorRows(const std::array<EditorRow, kEditorRowCount>& rows, bool fiveMinuteGrid);

// The change code of a row: "100000" deleted (loaded with a start, saved
// without), "200000" new (loaded without, saved with), "3" and a digit each
// for kind, times, description and extended description when both have a
// start (then "0"), and "300000" (no record) otherwise. A row emptied with
// its "X" and filled again is a change.
QString RowChangeCode(const OneTimeRow& loaded, const EditorRow& saved, bool extendedChanged);

// A change record of the employee-day dayKey for its day save: code, source
// (FE, SE, KT, TA, ...), the kind's name, the stored times ("0115"/"0130"
// give "ganztags") and the description.
QString DayChangeRecord(AppointmentsLayer& session, const QString& dayKey, const QString& code,
                        const QString& sourceCode, const QString& kindName, const QString& fromHHMM,
                        const QString& toHHMM, const QString& description);
// Whether a description may go into a day line as typed ones do: no "#", no
// control character, at most MaxDescriptionLength characters.
bool IsStorableDescription(const QString& description);
bool HasControlCharacter(const QString& text);

// How a check words the failures of one time field (the grid words only for minutes).
struct TimeFieldWords {
    const char16_t* negative;
    const char16_t* notInteger;
    const char16_t* outOfRange;
    const char16_t* offGrid5;
    const char16_t* offGrid15;
};
// One typed time field as the save checks judge it, value its number: the
// words of its failure, null when it passes (an empty field passes).
const char16_t* TimeFieldFailure(const QString& text, int value, int highest, bool minute,
                                 bool fiveMinuteGrid, const TimeFieldWords& words);

// How one of a row's four time fields is checked, and the words of its failures ("%1" the row number).
struct TimeFieldCheck {
    EditorField field;
    int highest;
    bool minute;
    TimeFieldWords words;
};
// The first failure of a row's time fields, taken in the order from hour, to
// hour, from minute, to minute (texts in that order), then the rule that hour
// 24 exists only as 24:00; an empty text when they pass. Both editors check so.
// The one-time editor's checks of its time fields, in the order above.
const std::array<TimeFieldCheck, 4>& EditorTimeFieldChecks();
EditorCheckFailure TimeFieldsFailure(const std::array<QString, 4>& texts, int row, bool fiveMinuteGrid,
                                     const std::array<TimeFieldCheck, 4>& checks);

// The employee chooser that names who enters the appointments.
class EnteringPersonChooser {
  public:
    virtual ~EnteringPersonChooser() = default;
    // Returns when the chooser closed.
    virtual void ShowEmployeeChooser() = 0;
};

class IdleEnteringPersonChooser : public EnteringPersonChooser {
  public:
    void ShowEmployeeChooser() override {}
};

// What became of the editor's save. Not stored when a check failed (the error
// line and the focus say why; no refusal), nobody was named as the entering
// person, or the day save stored nothing. The window tells the refusals in
// their order, a stored day's too (hints not read or written), and keeps the
// lines at risk of a month file found cut (KeepTruncatedMonthCopy).
struct [[nodiscard]] EditedDaySave {
    bool stored = false;
    std::vector<Refusal> refusals;
    StringList linesAtRisk;
};
// Stored: the planner repainted; the editor closes. talk asks whether to keep
// the month as held here when it lost lines without a record (StoreDay).
EditedDaySave SaveEditedDay(AppointmentsLayer& session, const UserTalk* talk = nullptr);
