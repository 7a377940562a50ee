#include "recurring/daydialogeditors.h"

#include <QFileInfo>

#include "appointments/dayeditgates.h"
#include "appointments/dayeditorrows.h"
#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/monthfile.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/filereread.h"
#include "core/foldersettings.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/usertalk.h"
#include "core/viewwindows.h"
#include "recurring/daydialoglist.h"
#include "recurring/recurringeditorrows.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"

namespace {

constexpr int kRecurringPasteLines = 3;

void EmptyExtendedDescriptions(RecurringLayer& session) {
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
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

// The month's files read with the whole-file check of the day save: a file
// that a sync tool is replacing may be found cut or empty for a moment. One
// that lost lines without a record opens all the same: its save asks whether
// to keep the month as held here. One that lacks only days the records tell
// of is kept first where the user chooses so (the save's question): the
// editor must not open on a day the records hold and the month lacks, whose
// save would replace it. declined: he did not; nothing is told then.
Refusal MonthFoundWhole(RecurringLayer& session, const UserTalk* talk, bool& declined) {
    const int year = session.view.shownYear, month = session.view.shownMonth;
    for (const QString& path :
         {MonthFilePath(session, year, month), DescriptionFilePath(session, year, month)}) {
        StringList lines;
        Refusal r = RereadData(session, path, lines);
        if (LinesLostWithoutRecord(r) == 0 && AsksToKeepMonthFirst(session, r, talk)) {
            const DaySaveOutcome kept = KeepLackingMonth(session, *talk);
            const std::vector<Refusal> told = FinishDaySave(session, kept);
            if (!kept.Stored()) {
                declined = told.empty();
                return declined ? Refusal{} : told.front();
            }
            r = RereadData(session, path, lines);
        }
        if (r && LinesLostWithoutRecord(r) == 0) {
            // Moved away, not cut: a sync tool puts it back in a moment.
            if (r.reason == RefusalReason::Incomplete && !QFileInfo::exists(path))
                return Refusal::Stated(FileAwayText(QFileInfo(path).fileName(), false));
            return r;
        }
    }
    return {};
}

// What the dialog compares with to tell a real change.
void RememberLoadedDescriptions(RecurringLayer& session) {
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    e.RowExtDescriptionsLoaded = e.RowExtDescriptions;
}

}  // namespace

Refusal StartOneTimeEdit(RecurringLayer& session, const UserTalk* talk) {
    if (Refusal r = WithoutSync(session)) return r;
    bool declined = false;
    if (Refusal r = MonthFoundWhole(session, talk, declined)) return r;
    if (declined) return {};
    // Another workstation may have saved the month since the list was built.
    if (Refusal r = RereadMonthIfChanged(session, true)) return r;
    const QVector<DayItem> items = ReadDayLineIntoRows(session);
    ClearEditorRows(session);
    EmptyExtendedDescriptions(session);

    const DayEditGatesState& d = session.appointments.dayEditGates;
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    const StringList& descriptions = session.shownMonth.monthDescriptions;
    for (int row = 0; row < d.DayOneTimeCount; ++row) {
        const OneTimeRow& r = d.OneTimeRows[row];
        // Keyed by the stored times: an all-day absence by its marker times.
        const QString key = DescriptionKey(session.appointments.dayStore.dayEntryKey, items[row]);
        e.RowExtDescriptionKeys[row] = key;
        if (const int i = descriptions.IndexOfName(key); i >= 0)
            e.RowExtDescriptions[row] = LeftCharacters(descriptions.ValueFromIndex(i), kExtDescriptionBuffer);

        EditorRow& editor = session.appointments.dayEditorRows.Rows[row];
        // A letter outside the twelve kinds shows no kind and a lime shape.
        editor.kindIndex = r.kindIndex >= 0 && r.kindIndex < kKindsInUse ? r.kindIndex : -1;
        CopyTimesAndDescription(editor, r);
        editor.colour = KindRowColour(session, editor.kindIndex);
    }
    RememberLoadedDescriptions(session);
    // Taken, the lock shows the editor.
    return TakeDayLock(session, DayWriter::Editor).refusal;
}

Refusal StartRecurringEdit(RecurringLayer& session) {
    // Without the recurring editor's window the lock would stay taken with nothing to release it.
    if (!session.appointments.windows.editors.recurring.HasOwner()) return {};
    if (Refusal r = WithoutSync(session)) return r;
    ClearRecurringEditorRows(session);
    EmptyExtendedDescriptions(session);
    RecurringEditorState& w = session.recurring.editorRows;
    w.RecurringRowTypeLetters.fill(QString());
    w.RecurringEditorRules.fill(QString());

    const DayEditGatesState& d = session.appointments.dayEditGates;
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    const StringList& recurring = session.recurring.store.RecurringList;
    for (int row = 0; row < d.RecurringRowCount && row < 10; ++row) {
        const RecurringRowText& r = d.RecurringRowTexts[row];
        const int item = d.RecurringTypeIndexes[row];
        const QString rule = d.DayRecurringRules[row];
        w.RecurringEditorRules[row] = rule;
        w.RecurringRowTypeLetters[row] = RecurringKindLetter(item);
        const QString key = d.shownEmployeeKey + QStringLiteral("_erw") + r.fromHour.left(2) +
                            r.fromMinute.left(2) + r.toHour.left(2) + r.toMinute.left(2) + rule.left(3) +
                            w.RecurringRowTypeLetters[row];
        e.RowExtDescriptionKeys[row] = key;
        if (const int i = recurring.IndexOfName(key); i >= 0)
            e.RowExtDescriptions[row] = LeftCharacters(recurring.ValueFromIndex(i), kExtDescriptionBuffer);

        RecurringEditorRow& editor = w.Rows[row];
        editor.kindIndex = item >= 0 && item < 9 ? item : -1;
        CopyTimesAndDescription(editor, r);
        editor.colour = RecurringRowColour(session, editor.kindIndex);
        editor.ruleCaption = RuleButtonCaption(rule);
    }
    RememberLoadedDescriptions(session);
    w.pasteAvailable = d.RecurringClipboard.Count() >= kRecurringPasteLines;
    w.RecurringEditorInitialised = 0;
    // Taken, the lock shows the editor.
    return LockAndShowRecurringEditor(session).refusal;
}

Outcome<bool> LockAndShowRecurringEditor(RecurringLayer& session) {
    const EditGate right = TestAppointmentEditRight(session, EditRightFor::ShownEmployee);
    if (right.refusal) return right.refusal;
    if (!right.open) return false;
    const DayEditGatesState& d = session.appointments.dayEditGates;
    if (Outcome<bool> entered = EnterRecurringEditLock(session, d.shownEmployeeKey, d.shownEmployeeName);
        !entered.value)
        return entered;
    session.recurring.store.editedEmployeeKey = d.shownEmployeeKey;
    session.appointments.windows.editors.recurring->ShowEditor();
    return true;
}

void PrepareDayDialog(RecurringLayer& session) {
    DayEditGatesState& d = session.appointments.dayEditGates;
    d.DayListSelectedIndex = -1;
    d.extendedDescriptionText.clear();
    d.DayListFirstIndex = 0;
    d.PdfDataBuilt = 0;
}

void CloseDayDialog(RecurringLayer& session) {
    ClearEditorRows(session);
    ComputeMonthLayout(session, DateCaptions::Update);  // rewrites the main window's date captions
    RepaintByViewMode(session);
}
