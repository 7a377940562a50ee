/*
 * Carries the shown day's entries from the day dialog into the one-time or the recurring editor,
 * and resets the dialog's state when it opens and closes. Both openers work in the same order:
 * refuse early, empty the editor's rows and extended descriptions, copy each entry with its
 * description text, remember the loaded texts, and take the lock last. The two share one set of
 * per-row extended descriptions, so opening either editor replaces what the other left there.
 */
#include "appointments/daydialogeditors.h"
#include "session/session.h"
#include "core/shownmonth.h"

#include "appointments/extendeddescriptions.h"
#include "appointments/dayeditgates.h"
#include "appointments/daydialoglist.h"
#include "appointments/monthfile.h"
#include "appointments/daystore.h"
#include "appointments/dayeditorrows.h"
#include "core/calendar.h"
#include "core/viewhooks.h"
#include "recurring/recurringstore.h"
#include "recurring/recurringeditorrows.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"

namespace {

constexpr int kRecurringPasteLines = 3;

void EmptyExtendedDescriptions() {
    // The openers write only rows that have an entry, so without this the texts and keys of an
    // earlier day would remain in the rows below.
    ExtendedDescriptionsState& e = ExtendedDescriptions();
    e.RowExtDescriptions.fill(QString());
    e.RowExtDescriptionKeys.fill(QString());
}

// The times and the description of a row of the day into an editor row.
template <typename To, typename From>
void CopyTimesAndDescription(To& to, const From& from) {
    to.fromHour = from.fromHour;
    to.fromMinute = from.fromMinute;
    to.toHour = from.toHour;
    to.toMinute = from.toMinute;
    to.description = from.description;
}

// What the dialog compares with to tell a real change.
void RememberLoadedDescriptions() {
    // Must run after the rows are filled and before the editor can change them, or the comparison
    // would start from the wrong texts.
    ExtendedDescriptionsState& e = ExtendedDescriptions();
    e.RowExtDescriptionsLoaded = e.RowExtDescriptions;
}

}  // namespace

void NeuTermBtnClick() {
    if (RefusedWithoutSync()) return;
    // Another workstation may have saved the month since the list was built.
    ReloadMonthFileIfChanged(1);
    // Read after the reload, so that items and OneTimeRows describe the same state of the file.
    // Both are indexed by the same row below.
    const QVector<DayItem> items = ReadDayLineIntoRows();
    ClearEditorRows();
    EmptyExtendedDescriptions();

    const DayEditGatesState& d = DayEditGates();
    ExtendedDescriptionsState& e = ExtendedDescriptions();
    const StringList& descriptions = DisplayedMonth().monthDescriptions;
    for (int row = 0; row < d.DayOneTimeCount; ++row) {
        const OneTimeRow& r = d.OneTimeRows[row];
        // Keyed by the stored times: an all-day absence by its marker times.
        const QString key = DescriptionKey(DayStore().dayEntryKey, items[row]);
        // The key is kept even when no text is stored under it, so a row without an extended
        // description still has its key.
        e.RowExtDescriptionKeys[row] = key;
        if (const int i = descriptions.IndexOfName(key); i >= 0)
            e.RowExtDescriptions[row] = descriptions.ValueFromIndex(i).left(kExtDescriptionBuffer);

        EditorRow& editor = DayEditor().Rows[row];
        // A letter outside the twelve kinds shows no kind and a lime shape.
        editor.kindIndex = r.kindIndex >= 0 && r.kindIndex < kKindsInUse ? r.kindIndex : -1;
        CopyTimesAndDescription(editor, r);
        editor.colour = KindRowColour(editor.kindIndex);
    }
    RememberLoadedDescriptions();
    PasswordPrompt().promptMode = 0;
    // Last, because taking the lock shows the editor, which needs its rows and remembered texts
    // complete by then.
    AcquireDayLock(DayWriter::Editor);
}

void WdhTerminBtnClick() {
    // Without the recurring editor's window the lock would stay taken with nothing to release it.
    if (!MaTerminEditors().ShowRecurringEditor) return;
    if (RefusedWithoutSync()) return;
    ClearRecurringEditorRows(ActiveSession());
    EmptyExtendedDescriptions();
    RecurringEditorState& w = ActiveSession().recurring.editorRows;
    // Emptied over all rows, since the loop fills only those with an entry.
    w.RecurringRowTypeLetters.fill(QString());
    w.RecurringEditorRules.fill(QString());

    const DayEditGatesState& d = DayEditGates();
    ExtendedDescriptionsState& e = ExtendedDescriptions();
    const StringList& recurring = RecurringAppointments().RecurringList;
    // The row arrays hold ten entries, so the loop stops there even if the count were higher.
    for (int row = 0; row < d.RecurringRowCount && row < 10; ++row) {
        const RecurringRowText& r = d.RecurringRowTexts[row];
        const int item = d.RecurringTypeIndexes[row];
        const QString rule = d.DayRecurringRules[row];
        w.RecurringEditorRules[row] = rule;
        w.RecurringRowTypeLetters[row] = RecurringKindLetter(item);
        // The key joins the times without separators: 08:00 to 09:30 adds "08000930" after "_erw",
        // followed by the first three characters of the rule and the kind letter. It has to match
        // the name in RecurringList exactly, or the text is not found.
        const QString key = d.StaticText1 + QStringLiteral("_erw") + r.fromHour.left(2) +
                            r.fromMinute.left(2) + r.toHour.left(2) + r.toMinute.left(2) + rule.left(3) +
                            w.RecurringRowTypeLetters[row];
        e.RowExtDescriptionKeys[row] = key;
        if (const int i = recurring.IndexOfName(key); i >= 0)
            e.RowExtDescriptions[row] = recurring.ValueFromIndex(i).left(kExtDescriptionBuffer);

        RecurringEditorRow& editor = w.Rows[row];
        // Kinds 0 to 8 are kept; 99 for an unknown letter becomes -1, no kind.
        editor.kindIndex = item >= 0 && item < 9 ? item : -1;
        CopyTimesAndDescription(editor, r);
        editor.colour = RecurringRowColour(editor.kindIndex);
        editor.ruleCaption = RuleButtonCaption(rule);
    }
    RememberLoadedDescriptions();
    // Pasting is offered only when the clipboard holds at least three lines.
    w.WTermEinfgBtnEnabled = d.RecurringClipboard.Count() >= kRecurringPasteLines;
    w.RecurringEditorInitialised = 0;
    PasswordPrompt().promptMode = 0;
    AcquireRecurringLock();
}

void MaTerminFormShow() {
    DayEditGatesState& d = DayEditGates();
    // Clears what an earlier showing left behind: the selected row, the memo text and the second
    // page.
    d.DayListSelectedIndex = -1;
    d.extendedDescriptionText.clear();
    d.DayListFirstIndex = 0;
    d.PdfDataBuilt = 0;
}

void MaTerminFormClose() {
    ClearEditorRows();
    ComputeMonthLayout(0);  // rewrites the main window's date captions
    RepaintByViewMode();
}
