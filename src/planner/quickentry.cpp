#include "planner/quickentry.h"
#include "session/session.h"
#include "core/workstationstate.h"
#include "core/shownmonth.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "appointments/extendeddescriptions.h"
#include "appointments/dayeditgates.h"
#include "appointments/monthfile.h"
#include "appointments/appointmentclipboard.h"
#include "appointments/daystore.h"
#include "appointments/dayeditorsave.h"
#include "core/mainlayout.h"
#include "core/messages.h"
#include "core/viewdate.h"
#include "planner/plannerstate.h"
#include "planner/quickrefresh.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "core/changehistory.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"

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

std::function<void(QuickRepaint)>& Observer() {
    static std::function<void(QuickRepaint)> observer;
    return observer;
}

void Notify(QuickRepaint what) {
    if (Observer()) Observer()(what);
}

void RepaintRows() {
    RefreshCurrentViewRows();
    Notify(QuickRepaint::Rows);
}

// The day's whole line in the shown month's list; none when the day has no line.
std::optional<QString> DayLine() {
    const StringList& entries = DisplayedMonth().monthEntries;
    const int i = entries.IndexOfName(ActiveSession().appointments.dayStore.dayEntryKey);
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

// The name of a kind for a change record; "???" for a letter outside kinds 1..12.
QString KindTextOf(QChar letter) {
    const int n = KindNumberOfLetter(letter);
    return n >= 1 && n <= kKindsInUse ? KindName(ActiveSession().folderSettings, n - 1) : QStringLiteral("???");
}

// Vacation and sick-leave entries may need their administrator's password.
int PromptModeForKind(QChar kind) {
    if (kind == u'U' && FolderSettingsState().vacationByAdministratorOnly) return 2;
    if (kind == u'K' && FolderSettingsState().sickLeaveByAdministratorOnly) return 1;
    return 0;
}

// The day lock of one quick action, released on every way out.
class QuickDayLock {
  public:
    QuickDayLock() = default;
    ~QuickDayLock() { Release(); }
    QuickDayLock(const QuickDayLock&) = delete;
    QuickDayLock& operator=(const QuickDayLock&) = delete;

    // Never DayWriter::Editor: that lock would open the one-time editor.
    bool Take(DayWriter writer) {
        held_ = AcquireDayLock(ActiveSession(), writer) == 1;
        return held_;
    }
    void Release() {
        if (!held_) return;
        held_ = false;
        ReleaseDayLock(ActiveSession());
    }

  private:
    bool held_ = false;
};

// The start of every action: the day dialog's employee, the vacation-only
// display switched off in the month view, the day key. Returns the day's line
// as the planner shows it.
std::optional<QString> OpenQuickAction() {
    ActiveSession().appointments.dayEditGates.StaticText1 = View().currentEmployeeKey;
    if (WorkstationSettingsState().monthShowsOnlyVacation && View().viewMode == 1) {
        WorkstationSettingsState().monthShowsOnlyVacation = false;
        Canvas& c = ViewCanvas();
        c.SetColour(clSilver);
        c.Rectangle(WindowLayout().gridLeft + 2, WindowLayout().gridRowsTop + 3, WindowLayout().gridLeft + NameColumnWidth - 16, WindowLayout().gridRowsTop + 16);
        c.Draw(WindowLayout().gridLeft + 2, WindowLayout().gridRowsTop + 3, Tiles().QuickEntryBandBitmap);
        SurfaceChanged();
        RefreshMonthViewRows();
        Notify(QuickRepaint::VacationOnlyOff);
    }
    ActiveSession().appointments.dayStore.dayEntryKey = DayKey(View().shownYear, View().shownMonth, View().shownDay, View().currentEmployeeKey);
    return DayLine();
}

// The end of every action: the changed cell unless the month was reloaded,
// then the rows when it was.
void FinishQuickAction(bool stored) {
    if (stored && ActiveSession().appointments.dayStore.monthReloadState != 2) {
        PaintAppointmentCells();
        Notify(QuickRepaint::Cell);
    }
    if (ActiveSession().appointments.dayStore.monthReloadState == 2) {
        RepaintRows();
        ActiveSession().appointments.dayStore.monthReloadState = 0;
    }
}

// Under the day lock: the month file read again and the day compared with the
// line the user acted on. False when the action must stop (the lock released,
// the user told, the view repainted); nothing is written then.
bool DayUnchangedUnderLock(const std::optional<QString>& remembered, QuickDayLock& lock) {
    if (!ReloadMonthFile(ActiveSession(), true)) {
        lock.Release();
        FinishQuickAction(false);
        return false;
    }
    if (DayLine() == remembered) return true;
    lock.Release();
    ActiveSession().appointments.dayStore.monthReloadState = 1;
    ShowNotice(kDayChanged);
    RepaintRows();
    ActiveSession().appointments.dayStore.monthReloadState = 0;
    return false;
}

// The change of one action on the day dialog's day, with its change record.
DayChange OwnChange(DayWriter writer, const QString& code, const QString& sourceCode, const QString& kindText,
                    const QString& fromHHMM, const QString& toHHMM, const QString& description) {
    DayChange change;
    change.key = ActiveSession().appointments.dayStore.dayEntryKey;
    change.writer = writer;
    change.changeRecords << DayChangeRecord(change.key, code, sourceCode, kindText, fromHHMM, toHHMM, description);
    return change;
}

// Saves the day's new entries (none: the line goes) and releases the lock.
bool SaveEntries(const QStringList& entries, DayChange& change, QuickDayLock& lock) {
    // An emptied day goes as the editor empties it.
    if (entries.isEmpty()) change.writer = DayWriter::Editor;
    change.newLine = entries.isEmpty() ? QString() : change.key + u'=' + entries.join(QString());
    change.itemCount = int(entries.size());
    const bool stored = SaveDay(ActiveSession(), change) == DaySaveResult::Stored;
    lock.Release();
    return stored;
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

void SetQuickRepaintObserver(std::function<void(QuickRepaint)> observer) {
    Observer() = std::move(observer);
}

void QuickFullDayEntry() {
    const std::optional<QString> before = OpenQuickAction();
    const QString value = ValueOf(before);
    int shape = kDayWithoutLine;
    if (before)
        shape = !value.isEmpty() && IsAbsenceKind(value[0]) && value.mid(1, 4) == kAllDayFrom ? EntryCount(before)
                                                                                               : 0;
    if (shape != 1 && shape != kDayWithoutLine) {
        ShowNotice(kOtherEntries);
        FinishQuickAction(false);
        return;
    }
    const bool removal = shape == 1;
    const QString& quickKind = Planner().QuickEntryKind;
    const QChar kind = removal ? value[0] : quickKind.isEmpty() ? QChar(u'U') : quickKind[0];
    PasswordPrompt().promptMode = PromptModeForKind(kind);
    QuickDayLock lock;
    if (!lock.Take(DayWriter::QuickFullDay)) return FinishQuickAction(false);
    if (!DayUnchangedUnderLock(before, lock)) return;

    DayChange change = OwnChange(DayWriter::QuickFullDay, removal ? kRecordDeleted : kRecordNew,
                                 QStringLiteral("SE"), KindTextOf(kind), kAllDayFrom, kAllDayTo, QString());
    // A removal appends nothing, whatever the quick kind.
    change.newLine = removal ? QString() : change.key + u'=' + kind + kAllDayFrom + kAllDayTo + u'#';
    change.itemCount = removal ? 0 : 1;
    const bool stored = SaveDay(ActiveSession(), change) == DaySaveResult::Stored;
    lock.Release();
    FinishQuickAction(stored);
}

void ToggleSickDay() {
    const std::optional<QString> before = OpenQuickAction();
    const int count = EntryCount(before);
    if (count >= MaxItemsPerDay) {
        ShowNotice(kSickDayLimit);
        FinishQuickAction(false);
        return;
    }
    PasswordPrompt().promptMode = 1;
    QuickDayLock lock;
    const bool taken = lock.Take(DayWriter::Paste);
    PasswordPrompt().promptMode = 0;
    if (!taken) return FinishQuickAction(false);
    if (!DayUnchangedUnderLock(before, lock)) return;

    QStringList entries = EntriesOf(ValueOf(before));
    const qsizetype same = entries.indexOf(kSickEntry);
    if (same >= 0)
        entries.removeAt(same);
    else
        entries = WithEntry(entries, kSickEntry);
    DayChange change = OwnChange(DayWriter::Paste, entries.size() < count ? kRecordDeleted : kRecordNew,
                                 QStringLiteral("KT"), KindTextOf(u'K'), kAllDayFrom, kAllDayTo, QString());
    FinishQuickAction(SaveEntries(entries, change, lock));
}

void PasteClipboardAppointment(PasteMode mode) {
    const bool removing = mode == PasteMode::Remove;
    const std::optional<QString> before = OpenQuickAction();
    const int count = EntryCount(before);
    if (count > MaxItemsPerDay || (count == MaxItemsPerDay && !removing)) {
        ShowNotice(kPasteLimit);
        FinishQuickAction(false);
        return;
    }
    const AppointmentClipboardState& clip = ActiveSession().appointments.clipboard;
    const QString entry = clip.AppointmentClipboardEntry;
    if (entry.isEmpty()) {
        ShowNotice(kClipboardEmpty);
        FinishQuickAction(false);
        return;
    }
    // Whatever filled the clipboard (the online intake too), the entry must
    // fit into a day line as a typed one does: kind and times included.
    const DayItem item{entry[0], entry.mid(1, 4), entry.mid(5, 4), entry.mid(9)};
    if (entry.size() < 9 || !IsStorableDescription(item.description) || !IsStorableDescription(entry.left(9))) {
        ShowNotice(kBadDescription);
        FinishQuickAction(false);
        return;
    }
    PasswordPrompt().promptMode = PromptModeForKind(item.kind);
    QuickDayLock lock;
    if (!lock.Take(DayWriter::Paste)) return FinishQuickAction(false);
    if (!DayUnchangedUnderLock(before, lock)) return;

    QStringList entries = EntriesOf(ValueOf(before));
    const QString stored = entry + u'#';
    const qsizetype same = entries.indexOf(stored);
    if (same >= 0 && !removing) {
        lock.Release();
        ShowNotice(kAlreadyThere);
        return;
    }
    if (same < 0 && removing) {
        lock.Release();
        ShowNotice(kNotThere);
        FinishQuickAction(false);
        return;
    }
    if (removing)
        entries.removeAt(same);
    else
        entries = WithEntry(entries, stored);

    ChangeHistoryState& g = ChangeHistory();
    if (g.ChangeFunctionCode.isEmpty()) g.ChangeFunctionCode = QStringLiteral("TA");
    DayChange change =
        OwnChange(DayWriter::Paste, entries.size() < count ? kRecordDeleted : kRecordNew,
                  g.ChangeFunctionCode.left(2), KindTextOf(item.kind), item.from, item.to, item.description);
    if (!clip.AppointmentClipboardExtDescription.isEmpty()) {
        const QString key = DescriptionKey(change.key, item);
        change.removedDescriptionKeys << key;
        // A text of neither place nor detail is no extended description.
        const ExtendedDescription ext = SplitExtendedDescription(clip.AppointmentClipboardExtDescription);
        if (!removing && !JoinExtendedDescription(ext.place, ext.detail).isEmpty())
            change.addedDescriptions << key + u'=' + clip.AppointmentClipboardExtDescription;
    }
    FinishQuickAction(SaveEntries(entries, change, lock));
}
