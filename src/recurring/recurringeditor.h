#pragma once
// The recurring editor's operations without its window: showing, the row
// buttons ("X", the rule and text buttons), pasting a copied recurring
// appointment, "&Speichern" (checks, change records, the employee's new lines
// and their save) and closing. The rows live in RecurringEditor().
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "appointments/dayeditorsave.h"
#include "core/refusal.h"
#include "recurring/recurringeditorrows.h"

struct RecurringLayer;

// Showing: the long name, the grid caption, the time entry mode, the
// employee's exception days fetched afresh and the per-row flags cleared.
void RecurringEditorShow(RecurringLayer& session);

// A kind chosen in a row: its colour.
void RecurringKindChosen(RecurringLayer& session, int row, int kindIndex);
// "X": the row emptied and marked deleted; its rule and exception days go too.
void RecurringRowDelete(RecurringLayer& session, int row);
// "Uhrzeit mit Tastatur erfassen".
void RecurringKeyboardEntry(RecurringLayer& session, bool ticked);
// The rule button: refused when the row is incomplete; otherwise
// RuleDialogRow names the row and the dialog may open.
[[nodiscard]] Refusal RecurringRuleButton(RecurringLayer& session, int row);
// The caption of the rule dialog's appointment line for a row.
QString RecurringRowSummary(RecurringLayer& session, int row);
// The text button: refused when the row has no description.
[[nodiscard]] Refusal RecurringTextButton(RecurringLayer& session, int row);
// The row's time fields as the time-range picker's start values, its target set.
void PrepareRecurringTimePicker(RecurringLayer& session, int row);
// "&Kopierten Wdk.Termin einfügen": the row filled, or nothing (refused when
// no row is free).
[[nodiscard]] Outcome<std::optional<int>> PasteRecurringAppointment(RecurringLayer& session);

// The first failure of the field and row checks: text, row and focus.
using RecurringCheckFailure = EditorCheckFailure;
RecurringCheckFailure CheckRecurringRows(const std::array<RecurringEditorRow, 10>& rows,
                                         const std::array<QString, 10>& rules, bool fiveMinuteGrid);

enum class RecurringSave {
    Saved,        // stored, recorded and repainted: the editor closes
    CheckFailed,  // ErrLabel and the focus say why
    NotStored,    // the store refused; the rows stay as typed
};
// What became of "&Speichern", and what the store refused in the order met
// (when saved: what could not be done beside the save).
struct [[nodiscard]] RecurringEditorSaving {
    RecurringSave result = RecurringSave::NotStored;
    std::vector<Refusal> refusals;
};
RecurringEditorSaving SaveRecurringEditor(RecurringLayer& session);

// Every way of closing: the editor lock released, the rows emptied and the
// day dialog built again without a selection. Why the editor lock stayed.
[[nodiscard]] Refusal RecurringEditorClose(RecurringLayer& session);

struct ConfirmedRule;
// The rule dialog's confirmation into the row: rule, button, exception days,
// and the row marked as having its rule confirmed.
void TakeConfirmedRule(RecurringLayer& session, int row, const ConfirmedRule& confirmed);
// The time-range picker's acceptance for a row (0..9): from hour, from
// minute, to hour, to minute.
void SetRecurringRowTimes(RecurringLayer& session, int row, const QStringList& texts);
