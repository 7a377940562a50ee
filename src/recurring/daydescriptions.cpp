/*
 * Gathers the extended descriptions of an employee's day into one text and deletes those no
 * appointment of the day refers to. Such a description is found by a key made of the day key and a
 * twelve-character tail from the appointment, and listing and deletion both compare these keys.
 * The listing works on the lists it is handed and takes no lock, so its orphans are only
 * candidates. The deletion takes the day lock, then the month lock, reads both files again and
 * decides anew before it saves and refreshes the shown month.
 */
#include "recurring/daydescriptions.h"

#include <QFile>
#include <QSet>

#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/monthfile.h"
#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "recurring/daydialoglist.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"

namespace {

// Stands for a line break inside a stored description.
const QString kSeparator = QStringLiteral("$§");
// The item's first twelve characters: from and to time (eight digits), three characters that are
// "---" for a one-time appointment, and the kind letter.
constexpr int kKeyTail = 12;

QString Dots() {
    return QString(138, u'.');
}

QString KindNameOfLetter(RecurringLayer& session, QChar letter) {
    const int kind = OneTimeKindItem(letter);
    const QString name = kind >= 0 ? KindName(session.folderSettings, kind) : QString();
    return name.isEmpty() ? QStringLiteral("???") : name;
}

// Separators are replaced only in the first within characters; the rest is appended as it is. The
// cut is made before replacing, since each replacement shortens the head and would shift the
// position.
QString Breaks(const QString& text, int within) {
    const qsizetype units = UnitsOfLeadingCharacters(text, within);
    QString head = text.left(units);
    head.replace(kSeparator, QStringLiteral("\n"));
    return head + text.mid(units);
}

// The one-time items' description keys of a day.
QSet<QString> CarriedKeys(const QString& dayEntryKey, const QStringList& items) {
    QSet<QString> keys;
    // Recurring items are left out: their descriptions lie in the recurring list under the
    // employee's key, not under a day key.
    for (const QString& item : items)
        if (IsOneTimeListItem(item)) keys.insert(dayEntryKey + item.left(kKeyTail));
    return keys;
}

// The length test matters as much as the prefix: if one employee key begins with another, as "ABC"
// does with "AB", the prefix alone would match the other employee's descriptions too.
bool IsKeyOfDay(const QString& key, const QString& dayEntryKey) {
    return key.size() == dayEntryKey.size() + kKeyTail && key.startsWith(dayEntryKey);
}

// Deletes the month lock it created on every way out.
class MonthLockFile {
  public:
    explicit MonthLockFile(const QString& path) : path_(path) {}
    // Removes the file only if Take created it; a lock found held belongs to someone else and must
    // stay.
    ~MonthLockFile() {
        if (held_) QFile::remove(path_);
    }
    MarkerFile Take() {
        ShowBusyCursor(true);
        // While it exists: wait a second; held after the second wait is held.
        const MarkerFile m = TakeMarkerFile(path_, 3, 1000, false);
        ShowBusyCursor(false);
        held_ = m == MarkerFile::Created;
        return m;
    }

  private:
    QString path_;
    bool held_ = false;
};

}  // namespace

// Works in two passes: first the day's items, each with the description its key finds, then the
// stored keys of this day that no item accounts for.
DayDescriptionListing ListDayDescriptions(RecurringLayer& session, const DayReportSource& source,
                                          const QString& dateText, const QString& employeeName) {
    DayDescriptionListing out;
    QStringList lines{QString(), QStringLiteral("%1    %2").arg(dateText, employeeName), Dots()};
    bool anyExtended = false;
    for (const QString& raw : source.items) {
        // Padding to 33 characters keeps item[11] and the fixed positions valid for a short item;
        // longer ones are not cut.
        const QString item = raw.leftJustified(33, u' ');
        const bool oneTime = IsOneTimeListItem(item);
        // Either list may be null, which counts as having no description.
        const StringList* list = oneTime ? source.monthDescriptions : source.recurringList;
        const QString key = oneTime ? source.dayEntryKey + item.left(kKeyTail)
                                    : source.employeeKey + QStringLiteral("_erw") + item.left(kKeyTail);
        const int i = list ? list->IndexOfName(key) : -1;
        if (i < 0) continue;
        anyExtended = true;
        QString time =
            QStringLiteral("%1:%2 - %3:%4").arg(item.left(2), item.mid(2, 2), item.mid(4, 2), item.mid(6, 2));
        // 01:15 to 01:30 is how an all-day appointment is stored, so it is never shown as a time.
        if (time == QLatin1String("01:15 - 01:30")) time = QStringLiteral("ganztags");
        const QString description = MidCharacters(item, 33, 60);
        const QString shown = ShownDescription(session, source.privacyEmployeeKey, description);
        // If the description comes back altered it was masked, and the extended text is then left
        // out as well, since it would give away what the mask hides.
        const QString entry =
            shown != description
                ? QStringLiteral("%1  %2\n%3").arg(time, KindNameOfLetter(session, item[11]), shown)
                : QStringLiteral("%1  %2\n%3\n\n%4")
                      .arg(time, KindNameOfLetter(session, item[11]), shown,
                           LeftCharacters(list->ValueFromIndex(i), 270));
        // The limit of 350 covers the composed entry, including its time, kind and description
        // lines.
        lines << Breaks(entry, 350) << Dots();
    }
    const QSet<QString> carried = CarriedKeys(source.dayEntryKey, source.items);
    if (source.monthDescriptions) {
        for (int i = 0; i < source.monthDescriptions->Count(); ++i) {
            const QString key = source.monthDescriptions->Name(i);
            if (!IsKeyOfDay(key, source.dayEntryKey) || carried.contains(key)) continue;
            out.orphanKeys << key;
            // The key ends in the twelve-character tail, so its last character is the kind letter.
            lines << QStringLiteral("OHNE TERMIN\n%1  %2\n%3")
                         .arg(key, KindNameOfLetter(session, key.back()),
                              LeftCharacters(source.monthDescriptions->ValueFromIndex(i), 270)
                                  .replace(kSeparator, QStringLiteral("\n")))
                  << Dots();
        }
    }
    // Orphans do not count here: a day with nothing but orphans lists them and still ends with
    // this line.
    if (!anyExtended) lines << QStringLiteral("Keine erweiterten Beschreibungen vorhanden");
    out.text = lines.join(u'\n');
    return out;
}

DayDescriptionListing ListCurrentDayDescriptions(RecurringLayer& session) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    return ListDayDescriptions(session, CurrentDayReportSource(session), d.shownDayCaption,
                               d.shownEmployeeName);
}

namespace {

// The default value means success: Deleted and no refusal, as the final return of
// RemoveUnderDayLock gives it.
struct OrphanRemoval {
    OrphanDeletion result = OrphanDeletion::Deleted;
    Refusal refusal;
};

// The deletion under the day lock: the month lock, the fresh reads, the save.
OrphanRemoval RemoveUnderDayLock(RecurringLayer& session, const QStringList& keys) {
    const int year = session.view.shownYear, month = session.view.shownMonth;
    // Being a local object, the month lock is given back on each return below, while the caller
    // still holds the day lock.
    MonthLockFile monthLock(session.dataFolder.path + MonthLockName(year, month));
    switch (monthLock.Take()) {
        case MarkerFile::Held:
            return {OrphanDeletion::MonthLockHeld,
                    Refusal::Stated(HeldMonthLockText(session.dataFolder.path + MonthLockName(year, month)))};
        case MarkerFile::Failed:
            return {OrphanDeletion::MonthLockFailed,
                    Refusal::Stated(QStringLiteral("~Termindatei kann nicht angelegt werden !"))};
        case MarkerFile::Created:
            break;
    }
    const QString descriptionPath = DescriptionFilePath(session, year, month);
    // Tested before loading so that a missing file gets its own result and message instead of a
    // read failure.
    if (!QFile::exists(descriptionPath))
        return {OrphanDeletion::FileMissing,
                Refusal::Stated(QStringLiteral("Datei mit erw.Beschreibung nicht vorhanden !"))};
    // Under both locks the day and its descriptions are read afresh: what
    // another workstation wrote since the listing stays, and a key whose
    // appointment was entered meanwhile is no orphan any more.
    StringList entries, descriptions;
    if (Refusal r = LoadData(session, MonthFilePath(session, year, month), entries))
        return {OrphanDeletion::ReadFailed, r};
    if (Refusal r = LoadData(session, descriptionPath, descriptions)) return {OrphanDeletion::ReadFailed, r};
    const QString dayKey = session.appointments.dayStore.dayEntryKey;
    QSet<QString> carried;
    for (const DayItem& item : SplitDayValue(entries.Value(dayKey)))
        carried.insert(DescriptionKey(dayKey, item));
    bool removed = false;
    for (const QString& key : keys) {
        // The keys come from an earlier listing; one of another day, or one an appointment carries
        // by now, is passed over.
        if (!IsKeyOfDay(key, dayKey) || carried.contains(key)) continue;
        const int i = descriptions.IndexOfName(key);
        // Already gone from the fresh file, for example deleted at another workstation; this is no
        // failure.
        if (i < 0) continue;
        descriptions.Delete(i);
        removed = true;
    }
    if (removed) {
        StringList saved = descriptions;
        // Returning here leaves the shown month with its old list, in step with the file that was
        // not written.
        if (Refusal r = SaveData(session, descriptionPath, saved)) return {OrphanDeletion::SaveFailed, r};
    }
    // Done even if nothing was removed, so that the view takes over what the fresh read found.
    session.shownMonth.monthDescriptions = descriptions;
    return {};
}

}  // namespace

OrphanDeletionOutcome RemoveOrphanedDescriptions(RecurringLayer& session, const QStringList& keys) {
    OrphanDeletionOutcome out{OrphanDeletion::DayLockRefused, {}};
    OrphanRemoval removal{OrphanDeletion::DayLockRefused, {}};
    {
        // The inner block ends this hold before the deletion's refusal is appended below. If Take
        // refuses, removal keeps its initial DayLockRefused.
        DayLockHold dayLock(session, out.refusals);
        if (dayLock.Take(DayWriter::OrphanedDescriptions, PasswordPromptMode::EmployeeOrAppointmentAdmin))
            removal = RemoveUnderDayLock(session, keys);
    }
    // What the day lock refused (taken or given back) comes before the deletion's own.
    out.result = removal.result;
    if (removal.refusal) out.refusals.push_back(removal.refusal);
    return out;
}
