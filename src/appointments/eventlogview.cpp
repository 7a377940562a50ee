/*
 * Reads the log into an EventListView, from which the window's list and the saved text file are
 * made. The view keeps the lines twice: fileLines in file order, for saving and for telling
 * whether the log is empty, and shown as laid out for the chosen kind, or a notice when there is
 * nothing to list. Emptying the log and storing the switches work on the files directly and leave
 * a view already read as it was.
 */
#include "appointments/eventlogview.h"

#include <QFile>
#include <QSet>

#include "appointments/appointmentssession.h"
#include "appointments/eventlog.h"
#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"

namespace {

// These follow the log line's columns: 12 characters of computer name from 22 and the blank after
// it, and a cut at 84 that drops the event text, which starts at 86.
constexpr int kComputerAt = 22, kComputerLength = 13, kComputerLineLength = 84;

QStringList Notice(const char16_t* text) {
    return {QString(), QString(), QString::fromUtf16(text)};
}

}  // namespace

// Walks from the newest line back, so the first line met for a computer is its newest and later
// ones are skipped. Letter case does not count, nor does a blank against an underscore: "PC 1" and
// "pc_1" are one computer. Lines of 22 characters or fewer share the empty key, so only the newest
// of them stays.
QStringList ComputerLines(const QStringList& fileLines) {
    QSet<QString> seen;
    QStringList lines;
    for (auto it = fileLines.crbegin(); it != fileLines.crend(); ++it) {
        QString key = it->mid(kComputerAt, kComputerLength);
        key.replace(u' ', u'_');
        if (seen.contains(key.toLower())) continue;
        seen.insert(key.toLower());
        lines << it->left(kComputerLineLength);
    }
    return lines;
}

EventListView ReadEventList(AppointmentsLayer& session, EventListKind kind) {
    EventListView view;
    const QString& path = session.catalogue.AppointmentLogFilePath;
    if (!QFile::exists(path)) {
        view.shown = Notice(u"       Keine Protokolldatei vorhanden!");
        return view;
    }
    StringList lines;
    view.unread = LoadData(session, path, lines);  // a failed read shows no line
    if (session.folderSettings.cloudMode) MergeLogChangeFiles(session, lines);
    // Copied after the merge, so that a saved list and the test for an empty log take in the
    // change files' events too.
    view.fileLines = lines.Lines();
    if (view.fileLines.isEmpty()) {
        view.shown = Notice(kind == EventListKind::Events ? u"       Keine Ereignisliste vorhanden!"
                                                          : u"       Keine Computerliste vorhanden!");
        return view;
    }
    if (kind == EventListKind::Computers) {
        view.shown = ComputerLines(view.fileLines);
    } else {
        for (auto it = view.fileLines.crbegin(); it != view.fileLines.crend(); ++it) view.shown << *it;
    }
    view.count = int(view.shown.size());
    return view;
}

QString EventListCaption(EventListKind kind) {
    return kind == EventListKind::Events ? QStringLiteral("Ereignisliste") : QStringLiteral("Computerliste");
}

QString EventListCountText(EventListKind kind, int count) {
    return kind == EventListKind::Events ? QStringLiteral("%1 Ereignisse").arg(count)
                                         : QStringLiteral("%1 Computer").arg(count);
}

QString EventListEmptyText(EventListKind kind, const EventListView& view, bool emptying) {
    // Tests fileLines because shown holds a notice's lines even when the log is empty.
    if (!view.fileLines.isEmpty()) return QString();
    const QString list =
        kind == EventListKind::Events ? QStringLiteral("Ereignisliste") : QStringLiteral("Computerliste");
    return emptying ? QStringLiteral("Die %1 ist bereits leer.").arg(list)
                    : QStringLiteral("Die %1 ist leer.").arg(list);
}

// On 5 March 2024 at 07:08 the event list becomes "Ereignisliste_Stand_05032024_07h08.txt"; two
// saves within one minute get the same name.
QString EventListFileName(EventListKind kind, const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%s_Stand_%2.2i%2.2i%4.4i_%2.2ih%2.2i.txt",
                             kind == EventListKind::Events ? "Ereignisliste" : "Computerliste", d.day(),
                             d.month(), d.year(), t.hour(), t.minute());
}

// The view must have been read for the same kind, as the computer list is written from shown. With
// an empty log shown holds the notice, which would land in the file, so EventListEmptyText is to
// be asked first.
QStringList EventListFileLines(EventListKind kind, const EventListView& view) {
    if (kind == EventListKind::Computers)
        return QStringList{
                   QStringLiteral("Datum / Uhrzeit     - Computername - Betriebssystem    - VelVersion  - "
                                  "Benutzername"),
                   QString(97, u'-')} +
               view.shown;
    return QStringList{EventListHeader(), EventListDashLine()} + view.fileLines;
}

QString EmptyEventLogQuestion() {
    return QStringLiteral("Wollen Sie die Ereignis- und Computerliste wirklich löschen ?");
}

Refusal EmptyEventLog(AppointmentsLayer& session) {
    const DataFolderCatalogue& cat = session.catalogue;
    if (!QFile::exists(cat.AppointmentLogFilePath)) return {};
    // A writer appending meanwhile would otherwise bring old lines back or be lost.
    HeldLock lock(session, cat.AppointmentLogLockName);
    if (Refusal r = lock.Refused()) return r;
    // The file is saved empty, not removed, so the next event finds it in place.
    if (Refusal r = SaveList(cat.AppointmentLogFilePath, StringList{})) return r;
    // A refusal from here reaches the caller although the log has already been emptied.
    return lock.Release();
}

EventLogSwitchesStoring StoreEventLogSwitches(AppointmentsLayer& session, const EventLogSwitchStates& before,
                                              const EventLogSwitchStates& now) {
    if (before.termProto == now.termProto && before.versionControl == now.versionControl)
        return {EventLogSwitchesStore::Unchanged, {}};
    auto onOff = [](bool on) { return on ? QStringLiteral("an") : QStringLiteral("aus"); };
    // Both switches are written even if only one changed. The version_akt entry depends on version
    // control being off now, not on its having just been switched off, so a change of termproto
    // alone can write it again.
    QList<SettingChange> changes{{QStringLiteral("termproto"), onOff(now.termProto)},
                                 {QStringLiteral("verscontrol"), onOff(now.versionControl)}};
    if (!now.versionControl) changes.append({QStringLiteral("version_akt"), QStringLiteral("01.01.01")});
    const MarkedSave save = SaveSettings(session, changes);
    return {save.saved ? EventLogSwitchesStore::Written : EventLogSwitchesStore::NotWritten, save.refusal};
}
