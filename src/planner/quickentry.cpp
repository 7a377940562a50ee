#include "planner/quickentry.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/dayeditorsave.h"
#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/monthfile.h"
#include "core/changehistory.h"
#include "core/filereread.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/quickrefresh.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"

namespace {

const QString kDayChanged = QStringLiteral(
    "Die Termine dieses Tages ensprechen nicht dem aktuellen Stand ! Die Termine werden deshalb neu gelesen "
    "und danach angezeigt. Wiederholen Sie gegebenenfalls Ihre Eingabe.");
const QString kOtherEntries = QStringLiteral("Keine Schnelleingabe möglich, da Termin(e) vorhanden !");
const QString kSickDayLimit = QStringLiteral("Es können max.10 einmalige Termine am Tag verwaltet werden!");
const QString kPasteLimit = QStringLiteral("Es können max.10 einmalige Termine am Tag verwaltet werden");
const QString kClipboardEmpty = QStringLiteral("Kein Termin in der Zwischenablage !");
const QString kAlreadyThere = QStringLiteral("Termin ist bereits vorhanden");
const QString kNotThere = QStringLiteral("Der Termin ist an diesem Tag nicht (mehr) vorhanden !");
const QString kBadDescription = QStringLiteral(
    "Der Termin in der Zwischenablage kann nicht eingefügt werden:\nDie Beschreibung darf kein Zeichen #, "
    "keine Steuerzeichen und höchstens 60 Zeichen enthalten !");

const QString kSickEntry = QStringLiteral("K01150130#");
constexpr int kDayWithoutLine = -1;

void Repaint(PlannerLayer& session, QuickRepaint what) {
    session.planner.quickRepaints->Repaint(session, what);
}

// The day's whole line in the shown month's list; none when the day has no line.
std::optional<QString> DayLine(PlannerLayer& session) {
    const StringList& entries = session.shownMonth.monthEntries;
    const int i = entries.IndexOfName(session.appointments.dayStore.dayEntryKey);
    if (i < 0) return std::nullopt;
    return entries[i];
}

QString ValueOf(const std::optional<QString>& line) {
    return line ? line->mid(line->indexOf(u'=') + 1) : QString();
}

// Entries of a day: one per "#" of its line.
int EntryCount(const std::optional<QString>& line) {
    return line ? int(line->count(u'#')) : 0;
}

// The entries of a day value, each with its "#"; text after the last "#" is none.
QStringList EntriesOf(const QString& value) {
    QStringList entries = value.split(u'#');
    entries.removeLast();
    for (QString& e : entries) e += u'#';
    return entries;
}

// The day lock of one quick action; never DayWriter::Editor: that lock would
// open the one-time editor.
using QuickDayLock = DayLockHold;

// Runs one action with its lock; its refusals once the lock is given back.
template <class Action>
std::vector<Refusal> RunQuickAction(PlannerLayer& session, Action action) {
    std::vector<Refusal> refused;
    {
        QuickDayLock lock(session, refused);
        action(lock);
    }
    return refused;
}

// The start of every action: the day dialog's employee, the vacation-only
// display switched off in the month view, the day key. Returns the day's line
// as the planner shows it.
std::optional<QString> OpenQuickAction(PlannerLayer& session) {
    session.appointments.dayEditGates.shownEmployeeKey = session.view.currentEmployeeKey;
    if (session.workstation.monthShowsOnlyVacation && session.view.viewMode == ViewMode::Month) {
        session.workstation.monthShowsOnlyVacation = false;
        Canvas& c = session.planner.canvas;
        c.SetColour(clSilver);
        c.Rectangle(session.windowLayout.gridLeft + 2, session.windowLayout.gridRowsTop + 3,
                    session.windowLayout.gridLeft + NameColumnWidth - 16,
                    session.windowLayout.gridRowsTop + 16);
        c.Draw(session.windowLayout.gridLeft + 2, session.windowLayout.gridRowsTop + 3,
               session.planner.tiles.QuickEntryBandBitmap);
        SurfaceChanged(session);
        Repaint(session, QuickRepaint::VacationOnlyOff);
    }
    session.appointments.dayStore.dayEntryKey =
        DayKey(session.view.shownYear, session.view.shownMonth, session.view.shownDay,
               session.view.currentEmployeeKey);
    return DayLine(session);
}

// The end of every action: the changed cell unless the month was reloaded,
// then the rows when it was.
void FinishQuickAction(PlannerLayer& session, bool stored) {
    if (stored && session.appointments.dayStore.monthReloadState != 2) {
        Repaint(session, QuickRepaint::Cell);
    }
    if (session.appointments.dayStore.monthReloadState == 2) {
        Repaint(session, QuickRepaint::Rows);
        session.appointments.dayStore.monthReloadState = 0;
    }
}

// The notice of an action the day does not allow.
Refusal Refused(const QString& text) {
    return Refusal::Stated(text, ShownAs::Notice);
}

// Under the day lock: the month file read again and the day compared with the
// line the user acted on. False when the action must stop (the lock released,
// the view repainted, the lock noted why when the user is to hear of it);
// nothing is written then.
bool DayUnchangedUnderLock(PlannerLayer& session, const std::optional<QString>& remembered,
                           QuickDayLock& lock, const UserTalk* talk) {
    Refusal r = RereadMonth(session, true);
    // A month the user may keep is kept first, by the editor's question; the
    // day is then compared with the month so stored. The save would refuse
    // it, and a day the records hold and the month lacks, kept only by the
    // save, would meet a change made without it.
    if (const Refusal lacking = r || !talk || !talk->confirm
                                    ? Refusal{}
                                    : MonthLacking(session, MonthFilePath(session, session.view.shownYear,
                                                                          session.view.shownMonth));
        AsksToKeepMonthFirst(session, lacking, talk)) {
        const DaySaveOutcome kept = KeepLackingMonth(session, *talk);
        for (const Refusal& told : FinishDaySave(session, kept)) lock.Note(told);
        if (!kept.Stored()) {
            lock.Release();
            FinishQuickAction(session, false);
            return false;
        }
        r = RereadMonth(session, true);
    }
    if (r) {
        lock.Note(r);
        lock.Release();
        FinishQuickAction(session, false);
        return false;
    }
    if (DayLine(session) == remembered) return true;
    lock.Release();
    session.appointments.dayStore.monthReloadState = 1;
    lock.Note(Refused(kDayChanged));
    Repaint(session, QuickRepaint::Rows);
    session.appointments.dayStore.monthReloadState = 0;
    return false;
}

// The change of one action on the day dialog's day, with its change record.
DayChange OwnChange(PlannerLayer& session, DayWriter writer, const QString& code, const QString& sourceCode,
                    const QString& kindText, const QString& fromHHMM, const QString& toHHMM,
                    const QString& description) {
    DayChange change;
    change.key = session.appointments.dayStore.dayEntryKey;
    change.writer = writer;
    change.changeRecords << DayChangeRecord(session, change.key, code, sourceCode, kindText, fromHHMM, toHHMM,
                                            description);
    return change;
}

// Stores the change and releases the lock; true when stored.
bool SaveUnderLock(PlannerLayer& session, const DayChange& change, QuickDayLock& lock) {
    const DaySaveOutcome save = StoreDay(session, change);
    for (const Refusal& r : FinishDaySave(session, save)) lock.Note(r);
    lock.Release();
    return save.Stored();
}

// Saves the day's new entries (none: the line goes) and releases the lock.
bool SaveEntries(PlannerLayer& session, const QStringList& entries, DayChange& change, QuickDayLock& lock) {
    // An emptied day goes as the editor empties it.
    if (entries.isEmpty()) change.writer = DayWriter::Editor;
    change.newLine = entries.isEmpty() ? QString() : change.key + u'=' + entries.join(QString());
    change.itemCount = int(entries.size());
    return SaveUnderLock(session, change, lock);
}

// The entries with a new one, sorted by start; the new one goes before
// existing entries of the same start.
QStringList WithEntry(const QStringList& entries, const QString& entry) {
    QStringList all{entry};
    all += entries;
    std::stable_sort(all.begin(), all.end(),
                     [](const QString& a, const QString& b) { return a.mid(1, 4) < b.mid(1, 4); });
    return all;
}

}  // namespace

void PlannerQuickEntryRepaints::Repaint(PlannerLayer& session, QuickRepaint what) {
    switch (what) {
        case QuickRepaint::VacationOnlyOff:
            RefreshMonthViewRows(session);
            break;
        case QuickRepaint::Rows:
            RefreshCurrentViewRows(session);
            break;
        case QuickRepaint::Cell:
            PaintAppointmentCells(session);
            break;
    }
}
namespace {

void FullDayEntry(PlannerLayer& session, QuickDayLock& lock, const UserTalk* talk) {
    const std::optional<QString> before = OpenQuickAction(session);
    const QString value = ValueOf(before);
    int shape = kDayWithoutLine;
    if (before)
        shape = !value.isEmpty() && IsAbsenceKind(value[0]) && value.mid(1, 4) == kAllDayFrom
                    ? EntryCount(before)
                    : 0;
    if (shape != 1 && shape != kDayWithoutLine) {
        FinishQuickAction(session, false);
        return lock.Note(Refused(kOtherEntries));
    }
    const bool removal = shape == 1;
    const QString& quickKind = session.planner.view.QuickEntryKind;
    const QChar kind = removal ? value[0] : quickKind.isEmpty() ? QChar(u'U') : quickKind[0];
    if (!lock.Take(DayWriter::QuickFullDay, PasswordModeForKind(session, kind))) {
        FinishQuickAction(session, false);
        return;
    }
    if (!DayUnchangedUnderLock(session, before, lock, talk)) return;

    DayChange change = OwnChange(session, DayWriter::QuickFullDay, removal ? kRecordDeleted : kRecordNew,
                                 QStringLiteral("SE"), KindNameOfLetterInUse(session.folderSettings, kind),
                                 kAllDayFrom, kAllDayTo, QString());
    // A removal appends nothing, whatever the quick kind.
    change.newLine = removal ? QString() : change.key + u'=' + kind + kAllDayFrom + kAllDayTo + u'#';
    change.itemCount = removal ? 0 : 1;
    FinishQuickAction(session, SaveUnderLock(session, change, lock));
}

void SickDayToggle(PlannerLayer& session, QuickDayLock& lock, const UserTalk* talk) {
    const std::optional<QString> before = OpenQuickAction(session);
    const int count = EntryCount(before);
    if (count >= MaxItemsPerDay) {
        FinishQuickAction(session, false);
        return lock.Note(Refused(kSickDayLimit));
    }
    if (!lock.Take(DayWriter::Paste, PasswordPromptMode::SickLeaveAdmin)) {
        FinishQuickAction(session, false);
        return;
    }
    if (!DayUnchangedUnderLock(session, before, lock, talk)) return;

    QStringList entries = EntriesOf(ValueOf(before));
    const qsizetype same = entries.indexOf(kSickEntry);
    if (same >= 0)
        entries.removeAt(same);
    else
        entries = WithEntry(entries, kSickEntry);
    DayChange change = OwnChange(
        session, DayWriter::Paste, entries.size() < count ? kRecordDeleted : kRecordNew, QStringLiteral("KT"),
        KindNameOfLetterInUse(session.folderSettings, u'K'), kAllDayFrom, kAllDayTo, QString());
    FinishQuickAction(session, SaveEntries(session, entries, change, lock));
}

void Paste(PlannerLayer& session, PasteMode mode, QuickDayLock& lock, const UserTalk* talk) {
    const bool removing = mode == PasteMode::Remove;
    const std::optional<QString> before = OpenQuickAction(session);
    const int count = EntryCount(before);
    if (count > MaxItemsPerDay || (count == MaxItemsPerDay && !removing)) {
        FinishQuickAction(session, false);
        return lock.Note(Refused(kPasteLimit));
    }
    const AppointmentClipboardState& clip = session.appointments.clipboard;
    const QString entry = clip.AppointmentClipboardEntry;
    if (entry.isEmpty()) {
        FinishQuickAction(session, false);
        return lock.Note(Refused(kClipboardEmpty));
    }
    // Whatever filled the clipboard (the online intake too), the entry must
    // fit into a day line as a typed one does: kind and times included.
    const DayItem item{entry[0], entry.mid(1, 4), entry.mid(5, 4), entry.mid(9)};
    if (entry.size() < 9 || !IsStorableDescription(item.description) ||
        !IsStorableDescription(entry.left(9))) {
        FinishQuickAction(session, false);
        return lock.Note(Refused(kBadDescription));
    }
    if (!lock.Take(DayWriter::Paste, PasswordModeForKind(session, item.kind))) {
        FinishQuickAction(session, false);
        return;
    }
    if (!DayUnchangedUnderLock(session, before, lock, talk)) return;

    QStringList entries = EntriesOf(ValueOf(before));
    const QString stored = entry + u'#';
    const qsizetype same = entries.indexOf(stored);
    if (same >= 0 && !removing) {
        lock.Release();
        return lock.Note(Refused(kAlreadyThere));
    }
    if (same < 0 && removing) {
        lock.Release();
        FinishQuickAction(session, false);
        return lock.Note(Refused(kNotThere));
    }
    if (removing)
        entries.removeAt(same);
    else
        entries = WithEntry(entries, stored);

    ChangeHistoryState& g = session.changeHistory;
    if (g.ChangeFunctionCode.isEmpty()) g.ChangeFunctionCode = QStringLiteral("TA");
    DayChange change =
        OwnChange(session, DayWriter::Paste, entries.size() < count ? kRecordDeleted : kRecordNew,
                  g.ChangeFunctionCode.left(2), KindNameOfLetterInUse(session.folderSettings, item.kind),
                  item.from, item.to, item.description);
    if (!clip.AppointmentClipboardExtDescription.isEmpty()) {
        const QString key = DescriptionKey(change.key, item);
        change.removedDescriptionKeys << key;
        // A text of neither place nor detail is no extended description.
        const ExtendedDescription ext = SplitExtendedDescription(clip.AppointmentClipboardExtDescription);
        if (!removing && !JoinExtendedDescription(ext.place, ext.detail).isEmpty())
            change.addedDescriptions << key + u'=' + clip.AppointmentClipboardExtDescription;
    }
    FinishQuickAction(session, SaveEntries(session, entries, change, lock));
}

}  // namespace

std::vector<Refusal> QuickFullDayEntry(PlannerLayer& session, const UserTalk* talk) {
    return RunQuickAction(session, [&](QuickDayLock& lock) { FullDayEntry(session, lock, talk); });
}

std::vector<Refusal> ToggleSickDay(PlannerLayer& session, const UserTalk* talk) {
    return RunQuickAction(session, [&](QuickDayLock& lock) { SickDayToggle(session, lock, talk); });
}

std::vector<Refusal> PasteIntoDay(PlannerLayer& session, PasteMode mode, const UserTalk* talk) {
    return RunQuickAction(session, [&](QuickDayLock& lock) { Paste(session, mode, lock, talk); });
}
