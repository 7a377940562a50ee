/*
 * Checks the ten rows of the one-time editor and turns them into a single DayChange, which
 * StoreDay writes. SaveEditedDay leads: it settles who enters the hints, runs the field checks
 * over the rows and then the row checks, and converts the rows to SavedRow. From these and the
 * rows as loaded it derives description keys, change records and hint lines. Sorting comes last,
 * because until then one index ties together the editor row, its saved form and its loaded state.
 * A failed check goes to the error line in DayEditorState, a refusal into the returned result.
 */
#include "appointments/dayeditorsave.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <utility>

#include "appointments/appointmentssession.h"
#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "staff/employeechoice.h"
#include "staff/workstationsettings.h"

namespace {

// Takes the number to show, not the row index, so callers pass index + 1: index 0 gives "1.
// Termin" and index 9 gives "10. Termin".
QString Row(const char16_t* format, int row) {
    return QString::fromUtf16(format).arg(row);
}

// The order must match the texts given to TimeFieldsFailure, which pairs them by position: from
// hour, to hour, from minute, to minute. The hour entries can leave the grid words null because
// the grid is tested only where the minute flag is true. Only the end may reach hour 24.
const std::array<TimeFieldCheck, 4> kTimeFieldChecks{{
    {EditorField::FromHour,
     23,
     false,
     {u"%1. Termin : Uhrzeit von : Stunde muss >= 0 sein",
      u"%1. Termin : Uhrzeit von : Stunde ist kein Ganzzahlwert",
      u"%1. Termin : Uhrzeit von : Stunde muss >= 0 und <= 23 sein", nullptr, nullptr}},
    {EditorField::ToHour,
     24,
     false,
     {u"%1. Termin : Uhrzeit bis : Stunde muss >= 0 sein",
      u"%1. Termin : Uhrzeit bis : Stunde ist kein Ganzzahlwert",
      u"%1. Termin : Uhrzeit bis : Stunde muss >= 0 und <= 24 sein", nullptr, nullptr}},
    {EditorField::FromMinute,
     55,
     true,
     {u"%1. Termin : Uhrzeit von : Minuten-Wert muss >= 0 sein",
      u"%1. Termin : Uhrzeit von : Minuten-Wert ist kein Ganzzahlwert",
      u"%1. Termin Uhrzeit von : Minuten-Wert muss >= 0 und <= 55 sein",
      u"%1. Termin Uhrzeit von : Minuten-Wert nur 5 Minuten genau",
      u"%1. Termin Uhrzeit von : Minuten-Wert nur 15 Minuten genau"}},
    {EditorField::ToMinute,
     55,
     true,
     {u"%1. Termin Uhrzeit bis : Minuten-Wert muss >= 0 sein",
      u"%1. Termin Uhrzeit bis : Minuten-Wert ist kein Ganzzahlwert",
      u"%1. Termin Uhrzeit bis : Minuten-Wert muss >= 0 und <= 55 sein",
      u"%1. Termin Uhrzeit bis : Minuten-Wert nur 5 Minuten genau möglich",
      u"%1. Termin Uhrzeit bis : Minuten-Wert nur 15 Minuten genau möglich"}},
}};

// Puts both hours before both minutes, as the table needs, so a bad end hour is told before a bad
// start minute.
EditorCheckFailure FieldCheck(const EditorRow& r, int row, bool fiveMinuteGrid) {
    return TimeFieldsFailure({r.fromHour, r.toHour, r.fromMinute, r.toMinute}, row, fiveMinuteGrid,
                             kTimeFieldChecks);
}

// The first rule that fails decides the message, so later rules rely on the earlier ones having
// passed. It runs after the field checks, when a filled time field is known to hold a number in
// range.
EditorCheckFailure RowCheck(const EditorRow& r, int row) {
    const int n = row + 1;
    const bool from = !r.fromHour.isEmpty(), to = !r.toHour.isEmpty();
    // An empty minute counts as later than any real one. With equal hours, an empty start minute
    // against 30 gives 999 >= 30 and is told as a wrong order; 15 against an empty end minute
    // passes here and is told as incomplete further down.
    auto minuteOr999 = [](const QString& m) { return m.isEmpty() ? 999 : TimeFieldValue(m); };
    // Equal times fail too: 09:30 to 09:30 has no length. Minutes matter only when the hours are
    // equal.
    if (from && to &&
        (TimeFieldValue(r.fromHour) > TimeFieldValue(r.toHour) ||
         (TimeFieldValue(r.fromHour) == TimeFieldValue(r.toHour) &&
          minuteOr999(r.fromMinute) >= minuteOr999(r.toMinute))))
        return {Row(u"  %1. Termin : Uhrzeit von muss < Uhrzeit bis sein !", n), row};
    // Asked only when both hours are there; with one hour missing, the missing hour is told
    // instead.
    if (from && to && r.kindIndex < 0) return {Row(u"  %1. Termin : Terminart fehlt !", n), row};
    if (from && !to) return {Row(u"  %1. Termin : Uhrzeit bis fehlt !", n), row};
    if (!from && to) return {Row(u"  %1. Termin : Uhrzeit von fehlt !", n), row};
    if (from && r.fromMinute.isEmpty())
        return {Row(u"  %1. Termin : Uhrzeit von nicht vollständig !", n), row};
    if (to && r.toMinute.isEmpty()) return {Row(u"  %1. Termin : Uhrzeit bis nicht vollständig !", n), row};
    // A row with only one of the two hours has already returned, so here both are empty and the
    // kind stands alone.
    if (r.kindIndex >= 0 && !from)
        return {Row(u"  %1. Termin : Terminart vorhanden, aber Uhrzeit von fehlt !", n), row};
    // Both hours and a kind are certain by now if either hour is set. Absence kinds may go without
    // a description.
    if ((from || to) && r.description.isEmpty() && !IsAbsenceKind(KindLetterOfItem(r.kindIndex)))
        return {Row(u"  %1. Beschreibung fehlt !", n), row, EditorField::Description};
    // This and the next rule apply to rows without times as well, so a stray description can stop
    // the save although its row would not become an item.
    if (r.description.contains(u'#'))
        return {Row(u"  %1. Beschreibung : Das Zeichen # darf nicht verwendet werden !", n), row};
    if (HasControlCharacter(r.description))
        return {Row(u"  %1. Beschreibung : Steuerzeichen dürfen nicht verwendet werden !", n), row,
                EditorField::Description};
    return {};
}

// One row as it is saved.
struct SavedRow {
    // False leaves the other members at their defaults, and the sort key "9999" puts the row
    // behind every real start.
    bool item = false;  // the row has a start hour and forms an item
    bool allDay = false;
    DayItem stored;            // with the stored times (01:15-01:30 for the whole day)
    QString fromHHMM, toHHMM;  // the times as entered, two digits each
    QString sortKey = QStringLiteral("9999");
};

// The start hour alone decides whether a row is saved; a row without one is dropped here, whatever
// else it holds.
SavedRow SavedRowOf(AppointmentsLayer& session, const EditorRow& r) {
    SavedRow s;
    if (r.fromHour.isEmpty()) return s;
    s.item = true;
    s.fromHHMM = TwoDigitField(r.fromHour) + TwoDigitField(r.fromMinute);
    s.toHHMM = TwoDigitField(r.toHour) + TwoDigitField(r.toMinute);
    s.stored.kind = KindLetterOfItem(r.kindIndex);
    s.stored.description = r.description;
    // An absence over exactly the working day counts as the whole day. With working hours 800 and
    // 1700, padded to "0800" and "1700", an absence entered from 08:00 to 17:00 is all day, one
    // until 16:00 is not.
    s.allDay = IsAbsenceKind(s.stored.kind) &&
               s.fromHHMM == QString::asprintf("%4.4i", session.systemSettings.workHoursFrom) &&
               s.toHHMM == QString::asprintf("%4.4i", session.systemSettings.workHoursTo);
    s.stored.from = s.allDay ? kAllDayFrom : s.fromHHMM;
    s.stored.to = s.allDay ? kAllDayTo : s.toHHMM;
    // The stored start is the key, so a whole-day absence sorts by its 01:15 and not by the start
    // of work.
    s.sortKey = s.stored.from;
    return s;
}

// The person who enters the appointments, for the hint lines; the refusal when nobody was named.
Refusal NameEnteringPerson(AppointmentsLayer& session) {
    DayStoreState& t = session.appointments.dayStore;
    const WorkstationSettings& st = session.workstation;
    // The employee set for the workstation goes first, and the chooser is shown only when there is
    // none.
    if (!st.workstationEmployee.isEmpty()) {
        t.enteredByName = st.workstationEmployeeName;
    } else if (session.appointments.windows.employeeChooser.HasOwner()) {
        EmployeeChoiceState& w = session.staff.employeeChoice;
        // The chooser's caption is shared state: it is borrowed while the chooser is open and put
        // back after it closed.
        const QString caption = w.Caption;
        w.Caption = QStringLiteral(" Termin eingetragen von ");
        ChooseEmployee(
            session, EmployeeChoiceFor::EnteringPerson,
            [&session](const QString&, const QString& name) {
                session.appointments.dayStore.enteredByName = name;
            },
            [&session] { session.appointments.windows.employeeChooser->ShowEmployeeChooser(); });
        w.Caption = caption;
    }
    // Whichever way was taken, only the name counts: a workstation employee with an empty name is
    // refused as well.
    if (!t.enteredByName.isEmpty()) return {};
    return Refusal::Stated(QStringLiteral("Mitarbeiter, der Termin einträgt, muss ausgewählt werden"));
}

// A hint list that cannot be read is told; the save goes on without it.
Refusal ReadHintList(AppointmentsLayer& session) {
    DayStoreState& t = session.appointments.dayStore;
    const QString& path = session.catalogue.HintFilePath;
    Refusal refusal;
    // A missing file is no failure but an empty list. In cloud mode the change files are merged in
    // afterwards, even when the load was refused.
    if (QFile::exists(path))
        refusal = LoadData(session, path, t.AppointmentHints);
    else
        t.AppointmentHints.Clear();
    if (session.folderSettings.cloudMode) MergeHintChangeFiles(session, t.AppointmentHints);
    return refusal;
}

// The key starts with year, month and day as eight digits: "20240315…" gives 15 March 2024. Parts
// that are not numbers become 0 and give an invalid date.
QDate DateOfDayKey(const QString& dayKey) {
    return QDate(dayKey.left(4).toInt(), dayKey.mid(4, 2).toInt(), dayKey.mid(6, 2).toInt());
}

// Fixes the source code to "FE" for the records of this editor.
QString EditorRecord(AppointmentsLayer& session, const QString& dayKey, const QString& code,
                     const QString& kindName, const QString& fromHHMM, const QString& toHHMM,
                     const QString& description) {
    return DayChangeRecord(session, dayKey, code, QStringLiteral("FE"), kindName, fromHHMM, toHHMM,
                           description);
}

// The items put in order by exchanging, as the day has always been sorted:
// equal keys never change places with each other directly.
void SortByStart(std::array<SavedRow, kEditorRowCount>& rows) {
    // The keys are four digits each, so comparing text compares times. Rows with equal keys can
    // still end up reversed through a third one: 0900 A, 0900 B, 0800 becomes 0800, 0900 B, 0900
    // A. A stable sort would write a different day line.
    for (int i = 0; i < kEditorRowCount - 1; ++i)
        for (int j = i + 1; j < kEditorRowCount; ++j)
            if (rows[i].sortKey > rows[j].sortKey) std::swap(rows[i], rows[j]);
}

}  // namespace

QString DayChangeRecord(AppointmentsLayer& session, const QString& dayKey, const QString& code,
                        const QString& sourceCode, const QString& kindName, const QString& fromHHMM,
                        const QString& toHHMM, const QString& description) {
    // The fields go into the session first; FormatChangeRecord receives only the session and the
    // codes, so the two calls must stay in this order.
    SetChangeRecordFields(session, CutEmployeeKey(DayKeyEmployee(dayKey)), DateOfDayKey(dayKey), kindName,
                          fromHHMM, toHHMM, description);
    return FormatChangeRecord(session, code, sourceCode);
}

// The length limit is inclusive, and an empty description passes.
bool IsStorableDescription(const QString& description) {
    return CharacterCount(description) <= MaxDescriptionLength && !description.contains(u'#') &&
           !HasControlCharacter(description);
}

// Two full passes: a mistyped minute in the last row is told before a missing kind in the first.
// RowCheck can therefore compare times as numbers.
EditorCheckFailure CheckEditorRows(const std::array<EditorRow, kEditorRowCount>& rows, bool fiveMinuteGrid) {
    for (int row = 0; row < kEditorRowCount; ++row)
        if (EditorCheckFailure f = FieldCheck(rows[row], row, fiveMinuteGrid); !f.text.isEmpty()) return f;
    for (int row = 0; row < kEditorRowCount; ++row)
        if (EditorCheckFailure f = RowCheck(rows[row], row); !f.text.isEmpty()) return f;
    return {};
}

QString RowChangeCode(const OneTimeRow& loaded, const EditorRow& saved, bool extendedChanged) {
    const bool had = !loaded.fromHour.isEmpty(), has = !saved.fromHour.isEmpty();
    if (had && !has) return kRecordDeleted;
    if (!had && has) return kRecordNew;
    // Neither side has a start hour, so there was no appointment and there is none now, even if
    // the description differs.
    if (!had) return ChangedRecordCode(false, false, false, false);
    // Times are compared as numbers, so "8" against "08" is no change.
    const bool times = TimeFieldValue(loaded.fromHour) != TimeFieldValue(saved.fromHour) ||
                       TimeFieldValue(loaded.fromMinute) != TimeFieldValue(saved.fromMinute) ||
                       TimeFieldValue(loaded.toHour) != TimeFieldValue(saved.toHour) ||
                       TimeFieldValue(loaded.toMinute) != TimeFieldValue(saved.toMinute);
    return ChangedRecordCode(loaded.kindLetter != KindLetterOfItem(saved.kindIndex), times,
                             loaded.description != saved.description, extendedChanged);
}

EditedDaySave SaveEditedDay(AppointmentsLayer& session, const UserTalk* talk) {
    EditedDaySave result;
    // Drops empty refusals, so results can be passed in unchecked.
    auto tell = [&result](Refusal r) {
        if (r) result.refusals.push_back(std::move(r));
    };
    DayEditorState& s = session.appointments.dayEditorRows;
    DayStoreState& t = session.appointments.dayStore;
    // Cleared before the first early return, so an error of an earlier attempt does not outlive
    // this one.
    s.errorText.clear();
    s.FocusRow = -1;
    s.FocusField = EditorField::None;
    const auto& rows = s.Rows;

    // Any ticked hint counts, even in a row without times, since the rows are not yet checked.
    const bool hints = std::any_of(rows.begin(), rows.end(), [](const EditorRow& r) { return r.hint; });
    if (hints) {
        // An unreadable hint list is only reported, while a missing name ends the save before any
        // row is checked.
        tell(ReadHintList(session));
        if (Refusal r = NameEnteringPerson(session)) {
            tell(r);
            return result;
        }
    }

    if (const EditorCheckFailure f = CheckEditorRows(rows, session.folderSettings.fiveMinuteGrid);
        !f.text.isEmpty()) {
        s.errorText = f.text;
        // A failure without a focus field also clears the row, so the window leaves the focus
        // where it is.
        s.FocusRow = f.focus == EditorField::None ? -1 : f.row;
        s.FocusField = f.focus;
        return result;
    }

    // Index for index the same as the editor rows until SortByStart.
    std::array<SavedRow, kEditorRowCount> saved;
    for (int row = 0; row < kEditorRowCount; ++row) saved[row] = SavedRowOf(session, rows[row]);

    DayChange change;
    change.key = session.appointments.dayStore.dayEntryKey;
    change.writer = DayWriter::Editor;

    // The old keys go, the new ones come; the keys are kept only once the day is stored.
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    // Filled as a copy, so that a day that is not stored leaves the session's keys as they were.
    std::array<QString, kEditorRowCount> newKeys = e.RowExtDescriptionKeys;
    for (int row = 0; row < kEditorRowCount; ++row) {
        // Old keys are removed even for unchanged texts, because a key is formed from the day and
        // the stored item and may differ after an edit. An unchanged row can thus stand in both
        // lists.
        if (!e.RowExtDescriptionKeys[row].isEmpty())
            change.removedDescriptionKeys << e.RowExtDescriptionKeys[row];
        if (!saved[row].item || e.RowExtDescriptions[row].isEmpty()) continue;
        newKeys[row] = DescriptionKey(change.key, saved[row].stored);
        change.addedDescriptions << newKeys[row] + u'=' + e.RowExtDescriptions[row];
    }

    const DayEditGatesState& d = session.appointments.dayEditGates;
    for (int row = 0; row < kEditorRowCount; ++row) {
        const OneTimeRow& loaded = d.OneTimeRows[row];
        const EditorRow& r = rows[row];
        // A text gone with the row's "X" is a change the dialog never saw.
        const bool extended =
            e.RowExtDescriptionChanged[row] == 1 || ExtDescriptionChangedSinceLoad(session, row);
        const QString code = RowChangeCode(loaded, r, extended);
        if (code == ChangedRecordCode(false, false, false, false)) continue;
        // A new row is recorded with what was entered, with the whole-day times where they apply.
        if (code == kRecordNew) {
            change.changeRecords << EditorRecord(
                session, change.key, code, KindName(session.folderSettings, r.kindIndex),
                saved[row].allDay ? kAllDayFrom : saved[row].fromHHMM,
                saved[row].allDay ? kAllDayTo : saved[row].toHHMM, r.description);
        } else {
            // A changed or deleted row is recorded as it was loaded, not as it is now: moving an
            // appointment from 09:00 to 10:00 records 09:00.
            const bool allDay = loaded.allDay == 1;
            change.changeRecords << EditorRecord(
                session, change.key, code, KindName(session.folderSettings, loaded.kindIndex),
                allDay ? kAllDayFrom : loaded.fromHour + loaded.fromMinute,
                allDay ? kAllDayTo : loaded.toHour + loaded.toMinute, loaded.description);
        }
    }

    const QDate date = DateOfDayKey(change.key);
    // Day and month are padded to two digits: 5 March 2024 becomes "05.03.2024".
    const QString dateText = QString::asprintf("%2.2i.%2.2i.%4.4i", date.day(), date.month(), date.year());
    for (int row = 0; row < kEditorRowCount; ++row) {
        if (!saved[row].item) continue;
        ++change.itemCount;
        const EditorRow& r = rows[row];
        if (!r.hint) continue;
        const SavedRow& sr = saved[row];
        // The hint gets the times as entered, not the stored ones, so a whole-day absence shows
        // the working hours instead of 01:15. "0930" is split into "09" and "30".
        const QString hint =
            FormatHintLine(session, session.view.currentEmployeeKey, dateText, sr.fromHHMM.left(2),
                           sr.fromHHMM.mid(2), sr.toHHMM.left(2), sr.toHHMM.mid(2),
                           KindName(session.folderSettings, r.kindIndex), r.description, t.enteredByName);
        t.AppointmentHints.Add(hint);
        change.hintLines << hint;
    }

    // From here on an index into saved no longer names an editor row, so whatever pairs the two
    // has to come before.
    SortByStart(saved);
    QString value;
    for (const SavedRow& sr : saved)
        if (sr.item) value += FormatDayItem(sr.stored);
    // With no items the line is the key and "=" with nothing behind it, and itemCount is 0.
    change.newLine = change.key + u'=' + value;

    DaySaveOutcome save = StoreDay(session, change, talk);
    // Refusals and lines at risk are handed on before the outcome is tested, so the caller gets
    // them for a failed save too.
    for (Refusal& r : save.refusals) tell(r);
    result.linesAtRisk = std::move(save.linesAtRisk);
    if (!save.Stored()) return result;
    // The day is stored under the new keys now, so the next save must remove these and not the old
    // ones.
    e.RowExtDescriptionKeys = newKeys;
    RepaintByViewMode(session);
    result.stored = true;
    return result;
}

const std::array<TimeFieldCheck, 4>& EditorTimeFieldChecks() {
    return kTimeFieldChecks;
}

EditorCheckFailure TimeFieldsFailure(const std::array<QString, 4>& texts, int row, bool fiveMinuteGrid,
                                     const std::array<TimeFieldCheck, 4>& checks) {
    // The first failing field ends the check; null words mean that the field passed.
    for (int i = 0; i < 4; ++i) {
        const TimeFieldCheck& c = checks[i];
        if (const char16_t* words = TimeFieldFailure(texts[i], TimeFieldValue(texts[i]), c.highest, c.minute,
                                                     fiveMinuteGrid, c.words))
            return {Row(words, row + 1), row, c.field};
    }
    // Hour 24 exists only as 24:00.
    const QString& toHour = texts[1];
    const QString& toMinute = texts[3];
    // 24:00 passes and 24:15 fails. An empty minute passes here and is left to RowCheck, which
    // tells it as incomplete.
    if (!toHour.isEmpty() && TimeFieldValue(toHour) == 24 && !toMinute.isEmpty() &&
        TimeFieldValue(toMinute) != 0)
        return {Row(u"%1. Termin Uhrzeit bis : bei Stunde 24 nur Minuten-Wert 00 möglich", row + 1), row,
                EditorField::ToMinute};
    return {};
}

const char16_t* TimeFieldFailure(const QString& text, int value, int highest, bool minute,
                                 bool fiveMinuteGrid, const TimeFieldWords& words) {
    if (text.isEmpty()) return nullptr;
    // The text is judged before the value, since the number means nothing unless the text is all
    // digits.
    const int digits = IsDigitString(text);
    if (digits == -1) return words.negative;
    if (digits == 0) return words.notInteger;
    if (value > highest) return words.outOfRange;
    // Minute 20 fits the 5-minute grid but not the 15-minute one (20 % 15 = 5). On the latter 45
    // is the last that passes, although the range allows up to 55.
    if (minute && value % (fiveMinuteGrid ? 5 : 15) != 0)
        return fiveMinuteGrid ? words.offGrid5 : words.offGrid15;
    return nullptr;
}

bool HasControlCharacter(const QString& text) {
    // Tabs and line breaks belong to this category, so text pasted with them is caught; umlauts
    // are not affected.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}
