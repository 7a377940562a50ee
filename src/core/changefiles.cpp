#include "core/changefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/catalogue.h"
#include "core/changefold.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/laidchanges.h"
#include "core/lockfiles.h"
#include "core/textcut.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "platform/registry.h"

namespace {

constexpr int kLastNumber = 9999;
constexpr int kSyncFreshSeconds = 10 * 60;
constexpr int kFolderClockReadSeconds = 60;
// A folder whose clock reads within this of this computer's runs on it.
constexpr qint64 kOwnClockToleranceMs = 2000;
// Two numbers further apart than this belong to different rounds of 1..9999.
constexpr int kWrapDistance = 5000;

QString TodayMonthText(CoreSession& session) {
    return QString::asprintf("%4.4i%2.2i", session.view.todayYear, session.view.todayMonth);
}

QString UserPart(CoreSession& session) {
    return FileNamePart(LeftCharacters(session.user.userName, 6));
}

QString DayOf(const QString& dayEntryKey) {
    return dayEntryKey.mid(6, 2);
}

QString EmployeeOf(const QString& dayEntryKey) {
    return dayEntryKey.mid(8);
}

// Whether number a comes after b in the running order, 1 following 9999: a
// lies less than half a round ahead of b. 0 is no number yet, before all.
bool LaterNumber(int a, int b) {
    if (a <= 0) return false;
    if (b <= 0) return true;
    const int ahead = ((a - b) % kLastNumber + kLastNumber) % kLastNumber;
    return ahead > 0 && ahead < kWrapDistance;
}

void RaiseTo(int& sequence, int number) {
    if (LaterNumber(number, sequence)) sequence = number;
}

bool IsOwnChangeFile(const QString& name, const QString& kinds, const QString& month, const QString& user);

// The folder's switch as dvconfig.vld says it; unknown when the file cannot
// be read or names no switch.
bool FolderSwitch(CoreSession& session, bool unknown) {
    StringList settings;
    if (!LoadTextFileOnce(session.catalogue.ConfigFilePath, settings)) return unknown;
    return SettingsReader(settings).Switch(QStringLiteral("cachemodus"), unknown);
}

}  // namespace

Refusal TakeChangeNumber(CoreSession& session) {
    const QString path = session.catalogue.ChangeCounterFilePath;
    int counter = 0;
    if (QFileInfo::exists(path)) {
        StringList lines;
        if (!LoadTextFileOnce(path, lines)) {
            Clock::WaitOneSecond();
            if (!LoadTextFileOnce(path, lines)) return Refusal::Of(RefusalReason::ReadFailed, path);
        }
        if (!lines.IsEmpty()) counter = std::min(CAtoi(lines[0]), kLastNumber);
    }
    // The counter file may lag behind what the folder holds or what was read
    // here, or never be written: the files themselves decide first.
    ChangeFileState& state = session.changeFiles;
    const std::vector<OwnChangeFile> files = FindOwnChangeFiles(session, QString());
    if (!files.empty()) RaiseTo(state.sequence, files.back().number);
    for (const QString& laid : LaidFileNames(session))
        if (IsOwnChangeFile(laid, QString(), QString(), UserPart(session)))
            RaiseTo(state.sequence, QStringView(laid).mid(3, 4).toInt());
    RaiseTo(state.sequence, state.lastRead);
    RaiseTo(state.sequence, counter);
    AdvanceChangeFileNumber(session);
    return {};
}

void AdvanceChangeFileNumber(CoreSession& session) {
    session.changeFiles.sequence =
        session.changeFiles.sequence >= kLastNumber ? 1 : session.changeFiles.sequence + 1;
}

QString ChangeFilePathFor(CoreSession& session, const ChangeFileName& name, int number) {
    return session.dataFolder.path +
           QStringLiteral("dx_%1_%2%3_%4_%5_%6.vld")
               .arg(QString::asprintf("%4.4i", number), name.kind, name.month, UserPart(session),
                    FileNamePart(LeftCharacters(session.user.computerName, 6)), FileNamePart(name.suffix));
}

ChangeFileName EventLogChangeFile(CoreSession& session) {
    return {u'0', TodayMonthText(session),
            QString::asprintf("%2.2i", session.view.todayDay) + QStringLiteral("ProtoEreignis")};
}
ChangeFileName DayChangeFile(const QString& dayEntryKey) {
    return {u'1', dayEntryKey.left(6), DayOf(dayEntryKey) + QStringLiteral("__") + EmployeeOf(dayEntryKey)};
}
ChangeFileName NewHintsChangeFile(const QString& dayEntryKey) {
    return {u'3', dayEntryKey.left(6), DayOf(dayEntryKey) + QStringLiteral("hw") + EmployeeOf(dayEntryKey)};
}
ChangeFileName RemovedHintChangeFile(CoreSession& session, const QString& employeeKey) {
    return {u'5', TodayMonthText(session), QStringLiteral("dlhw") + employeeKey};
}
ChangeFileName RecurringChangeFile(CoreSession& session, int entryCount, const QString& employeeKey) {
    return {u'6', TodayMonthText(session), QString::asprintf("wdk_%2.2i", entryCount) + employeeKey};
}
ChangeFileName PresenceChangeFile(CoreSession& session, bool entry, const QString& employeeKey) {
    return {u'7', TodayMonthText(session), QString::asprintf("aw%i", entry ? 1 : 0) + employeeKey};
}
ChangeFileName PasswordChangeFile(CoreSession& session, const QString& source) {
    return {u'9', TodayMonthText(session), QStringLiteral("pw") + source};
}
ChangeFileName DayRecordsChangeFile(const QString& dayEntryKey) {
    return {u'A', dayEntryKey.left(6), DayOf(dayEntryKey) + EmployeeOf(dayEntryKey)};
}
ChangeFileName RecurringRecordsChangeFile(CoreSession& session, const QString& employeeKey) {
    return {u'A', TodayMonthText(session), QStringLiteral("wdk") + employeeKey};
}

StringList DayChangeLines(const QString& dayEntryKey, const QString& oldEntries, const QString& newEntries,
                          const QStringList& removedDescriptions, const QStringList& addedDescriptions,
                          bool dayLineChanged) {
    StringList lines;
    lines.Add(QStringLiteral("vorher%1=%2")
                  .arg(dayEntryKey, oldEntries.isEmpty() ? QStringLiteral("keinTermin") : oldEntries));
    if (dayLineChanged)
        lines.Add(dayEntryKey + u'=' + (newEntries.isEmpty() ? QStringLiteral("delete") : newEntries));
    for (const QString& line : removedDescriptions) lines.Add(QStringLiteral("vorher") + line);
    for (const QString& line : addedDescriptions) lines.Add(line);
    return lines;
}

StringList RecurringChangeLines(const QString& employeeKey, const QStringList& oldLines,
                                const QStringList& newLines) {
    StringList lines;
    lines.Add(QStringLiteral("vorher_bis_Zeile=%1").arg(oldLines.size() + 1));
    for (const QString& line : oldLines) lines.Add(line);
    if (newLines.isEmpty()) lines.Add(employeeKey + QStringLiteral("=delete"));
    for (const QString& line : newLines) lines.Add(line);
    return lines;
}

StringList PresenceChangeLines(bool entry, const QString& employeeKey) {
    return {employeeKey + (entry ? QStringLiteral("=in") : QStringLiteral("=delete"))};
}

Refusal AddChangeFile(CoreSession& session, const ChangeFileName& name, const StringList& lines,
                      bool enciphered) {
    // A file read after the number was taken (the save's own read of the
    // month) is one this change has seen.
    ChangeFileState& state = session.changeFiles;
    if (state.lastRead > 0 && !LaterNumber(state.sequence, state.lastRead)) {
        state.sequence = state.lastRead;
        AdvanceChangeFileNumber(session);
    }
    StringList copy = lines;  // the store enciphers in place
    QByteArray bytes;
    if (Refusal refusal = DataFileBytes(session, copy, enciphered, bytes)) return refusal;
    // At most one round of numbers: every further name exists already.
    for (int attempt = 0; attempt < kLastNumber; ++attempt) {
        const QString path = ChangeFilePathFor(session, name, session.changeFiles.sequence);
        // Test and creation in one step, so two workstations never share a
        // file; it appears only whole.
        const NewFile made = TryCreateWholeDataFile(path, bytes);
        if (made == NewFile::Exists) {
            AdvanceChangeFileNumber(session);
            continue;
        }
        if (made == NewFile::Failed) break;
        session.changeFiles.lastPath = path;
        // The switch that leaves cloud mode looks for change files after it
        // wrote the settings; a writer looks at the settings after its file
        // is there. One of the two sees the other, so no file stays unread.
        if (!FolderSwitch(session, true)) {
            session.changeFiles.folderLeftCloudMode = true;
            // Gone already: a fold laid it, the change is stored.
            if (!TakeBackChangeFiles(session, {path})) return {};
            return Refusal::Stated(CloudModeLeftText());
        }
        return {};
    }
    return Refusal::Of(RefusalReason::WriteFailed,
                       ChangeFilePathFor(session, name, session.changeFiles.sequence),
                       QStringLiteral("TryErr45"));
}

namespace {

// Where the user part of a change file's name begins.
constexpr qsizetype kUserAt = 16;

struct FoundFile {
    QFileInfo info;
    QString name;
    int number;
    // Where the part from the computer name on begins.
    qsizetype computerAt;
    // Where its number stands in the order of the files found (AssignPlaces).
    int place = 0;
};

// "dx_" NNNN "_" kind month(6) "_" user "_" …, as the search pattern
// "dx_????_<kind>??????_<user>_*" reads it; kinds empty takes every kind.
bool IsOwnChangeFile(const QString& name, const QString& kinds, const QString& month, const QString& user) {
    const qsizetype userAt = kUserAt;
    if (name.size() < userAt + user.size() + 1 || !name.startsWith(QLatin1String("dx_"))) return false;
    // Another program's half-done copy ("….vld.part") is no change file yet.
    if (!name.endsWith(QLatin1String(".vld"), Qt::CaseInsensitive)) return false;
    if (name[7] != u'_' || name[15] != u'_') return false;
    if (!kinds.isEmpty() && !kinds.contains(name[8])) return false;
    if (!month.isEmpty() && QStringView(name).mid(9, 6) != month) return false;
    return QStringView(name).mid(userAt, user.size()) == user && name[userAt + user.size()] == u'_';
}

// Running numbers start again at 1 after 9999, and a number is later than
// another when it lies less than half a round ahead (LaterNumber). The files
// of a folder whose changes are folded in and removed lie within half a
// round: their order starts after the widest gap between their numbers, round
// the wrap. Only the numbers count, so every computer lays the files alike;
// file times, which copiers and clocks do not keep, are never asked. Files
// spread over more than half a round still get this one order everywhere.
void AssignPlaces(std::vector<FoundFile>& files) {
    std::vector<int> numbers;
    numbers.reserve(files.size());
    for (const FoundFile& f : files) numbers.push_back(f.number);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.empty()) return;
    // The gap over the wrap first: with gaps of one width, 1 comes first.
    int first = numbers.front();
    int widest = numbers.front() + kLastNumber - numbers.back();
    for (size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] - numbers[i - 1] > widest) {
            widest = numbers[i] - numbers[i - 1];
            first = numbers[i];
        }
    for (FoundFile& f : files) f.place = ((f.number - first) % kLastNumber + kLastNumber) % kLastNumber;
}

}  // namespace

namespace {

// The files in the order they are laid.
std::vector<OwnChangeFile> InLayingOrder(std::vector<FoundFile>& files) {
    AssignPlaces(files);
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) {
        if (a.place != b.place) return a.place < b.place;
        // Saves that saw nothing of each other: one order on every computer.
        if (const int c =
                QStringView(a.name).mid(a.computerAt).compare(QStringView(b.name).mid(b.computerAt)))
            return c < 0;
        return a.name < b.name;
    });
    std::vector<OwnChangeFile> found;
    found.reserve(files.size());
    for (const FoundFile& f : files) found.push_back({f.info.filePath(), f.name[8], f.number});
    return found;
}

QFileInfoList ChangeFileEntries(CoreSession& session) {
    return QDir(session.dataFolder.path)
        .entryInfoList({QStringLiteral("dx_*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
}

}  // namespace

std::vector<OwnChangeFile> FindOwnChangeFiles(CoreSession& session, const QString& kinds,
                                              const QString& month) {
    if (session.dataFolder.path.isEmpty()) return {};
    const QString user = UserPart(session);
    std::vector<FoundFile> files;
    for (const QFileInfo& info : ChangeFileEntries(session)) {
        const QString name = info.fileName();
        if (!IsOwnChangeFile(name, kinds, month, user)) continue;
        const int number = QStringView(name).mid(3, 4).toInt();
        files.push_back({info, name, number, kUserAt + user.size() + 1});
    }
    return InLayingOrder(files);
}

std::vector<OwnChangeFile> FindChangeFilesToFold(CoreSession& session) {
    if (session.dataFolder.path.isEmpty()) return {};
    const QString user = UserPart(session);
    std::vector<FoundFile> own, others;
    for (const QFileInfo& info : ChangeFileEntries(session)) {
        const QString name = info.fileName();
        if (IsOwnChangeFile(name, QString(), QString(), user)) {
            own.push_back({info, name, QStringView(name).mid(3, 4).toInt(), kUserAt + user.size() + 1});
            continue;
        }
        const qsizetype userEnd = name.indexOf(u'_', kUserAt);
        if (userEnd < 0 || !IsOwnChangeFile(name, QString(), QString(), name.mid(kUserAt, userEnd - kUserAt)))
            continue;
        others.push_back({info, name, QStringView(name).mid(3, 4).toInt(), userEnd + 1});
    }
    std::vector<OwnChangeFile> found = InLayingOrder(own);
    for (OwnChangeFile& f : InLayingOrder(others)) found.push_back(std::move(f));
    return found;
}

void NoteChangeFileRead(CoreSession& session, int number) {
    RaiseTo(session.changeFiles.lastRead, number);
}

bool FolderInCloudMode(CoreSession& session) {
    return FolderSwitch(session, session.folderSettings.cloudMode);
}

QStringList ChangeFilesInFolder(CoreSession& session) {
    QStringList names;
    if (session.dataFolder.path.isEmpty()) return names;
    const QStringList entries =
        QDir(session.dataFolder.path)
            .entryList({QStringLiteral("dx_*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : entries)
        if (name.size() > 8 && name[7] == u'_' && QStringView(name).mid(3, 4).toInt() > 0) names << name;
    return names;
}

namespace {

// "liegt noch eine Änderungsdatei (name)" / "liegen noch 3 Änderungsdateien (name, …)".
QString WaitingChangeFiles(const QStringList& changeFiles) {
    const qsizetype n = changeFiles.size();
    return QStringLiteral("%1 noch %2 (%3%4)")
        .arg(n == 1 ? QStringLiteral("liegt") : QStringLiteral("liegen"),
             n == 1 ? QStringLiteral("eine Änderungsdatei")
                    : QString::number(n) + QStringLiteral(" Änderungsdateien"),
             changeFiles.value(0), n > 1 ? QStringLiteral(", …") : QString());
}

}  // namespace

QString CloudModeInUseText(const QStringList& changeFiles) {
    return QStringLiteral(
               "Der Cloud-Modus kann im Moment nicht ausgeschaltet werden!\n\n"
               "Im VELORIN-Ordner %1, die das Synchronisierungsprogramm am Hauptstandort "
               "noch nicht in die gemeinsamen Dateien übernommen hat. Ohne Cloud-Modus liest sie kein "
               "Arbeitsplatz mehr, und ihre Änderungen gingen verloren.\n\n"
               "Bitte an allen anderen Arbeitsplätzen nichts mehr speichern, warten, bis das Programm am "
               "Hauptstandort alle Änderungsdateien übernommen und entfernt hat, und den Cloud-Modus dann "
               "erneut ausschalten.")
        .arg(WaitingChangeFiles(changeFiles));
}

QString RestoreWaitsForChangeFilesText(const QStringList& changeFiles) {
    return QStringLiteral(
               "Die Dateien können im Moment nicht wiederhergestellt werden!\n\n"
               "Im VELORIN-Ordner %1, die das Synchronisierungsprogramm am Hauptstandort "
               "noch nicht in die gemeinsamen Dateien übernommen hat. Sie enthalten Änderungen von vor der "
               "Wiederherstellung und würden das Wiederhergestellte an allen Arbeitsplätzen wieder "
               "überschreiben.\n\n"
               "Bitte an allen anderen Arbeitsplätzen nichts mehr speichern, warten, bis das Programm am "
               "Hauptstandort alle Änderungsdateien übernommen und entfernt hat, und dann erneut "
               "wiederherstellen.")
        .arg(WaitingChangeFiles(changeFiles));
}

QString RestoreInCloudModeText() {
    return QStringLiteral(
        "Die Dateien können im Cloud-Modus nicht wiederhergestellt werden!\n\n"
        "Im Cloud-Modus schreibt nur das Synchronisierungsprogramm am Hauptstandort die gemeinsamen Dateien. "
        "Was dieser Arbeitsplatz in seinem VELORIN-Ordner wiederherstellte, käme bei den anderen "
        "Arbeitsplätzen nur zum Teil an: Was dort inzwischen gespeichert wird, ginge verloren, oder das "
        "Wiederhergestellte würde wieder überschrieben.\n\n"
        "Bitte schalten Sie den Cloud-Modus im Fenster \"Optionen, Zeiträume, Terminarten\" aus und "
        "stellen Sie die Dateien dann wieder her. Speichern Sie an den anderen Arbeitsplätzen erst wieder, "
        "wenn die wiederhergestellten Dateien dort angekommen sind; danach können Sie den Cloud-Modus wieder "
        "einschalten.");
}

QString CloudModeLeftText() {
    return QStringLiteral(
        "Der Cloud-Modus wurde soeben an einem anderen Arbeitsplatz ausgeschaltet.\n"
        "Die Änderung wurde nicht gespeichert.\n\n"
        "Der VELORIN-Ordner wird jetzt ohne Cloud-Modus geöffnet. Bitte danach erneut speichern.");
}

QString HistoriesAtSwitch(CoreSession& session) {
    const QFileInfoList histories =
        QDir(session.dataFolder.path)
            .entryInfoList({QStringLiteral("gv??????.vld")}, QDir::Files | QDir::Hidden, QDir::Time);
    if (histories.isEmpty()) return {};
    // The copier keeps the writers' times: measured from the latest one, not
    // by this computer's clock.
    const QDateTime since = histories.front().lastModified().addMonths(-2);
    QStringList lengths;
    for (const QFileInfo& history : histories) {
        if (history.lastModified() < since) break;
        lengths << history.fileName() + u':' + QString::number(history.size());
    }
    return lengths.join(u';');
}

Refusal CopyBehindTheSwitch(CoreSession& session) {
    StringList settings;
    if (!LoadTextFileOnce(session.catalogue.ConfigFilePath, settings)) return {};
    const QString atSwitch = SettingsReader(settings).Text(kHistoriesAtSwitchKey);
    if (atSwitch.isEmpty()) return {};
    QStringList behind;
    for (const QString& entry : atSwitch.split(u';', Qt::SkipEmptyParts)) {
        const QString name = FileNamePart(entry.section(u':', 0, 0));
        if (QFileInfo(session.dataFolder.path + name).size() < entry.section(u':', 1).toLongLong())
            behind << name;
    }
    if (behind.isEmpty()) return {};
    return Refusal::Stated(
        QStringLiteral(
            "Termin kann im Moment nicht gespeichert werden!\n\n"
            "Der VELORIN-Ordner dieses Computers hat noch nicht alle Änderungen erhalten, die vor dem "
            "Ausschalten des Cloud-Modus gespeichert wurden (%1 ist hier kürzer). Gespeichert, würde dieser "
            "Stand die Änderungen der anderen Arbeitsplätze überschreiben.\n\n"
            "Bitte warten Sie, bis der Cloud-Dienst den VELORIN-Ordner dieses Computers abgeglichen hat, und "
            "speichern Sie dann erneut.")
            .arg(behind.join(QStringLiteral(", "))));
}

int SynchronisationActive(CoreSession& session) {
    ChangeFileState& state = session.changeFiles;
    // One stat at every poll; a missing file has no valid time.
    const QFileInfo counter(session.catalogue.ChangeCounterFilePath);
    const QDateTime written = counter.lastModified();
    const QDateTime now = Clock::Now();
    const bool firstLook = !state.counterTimeSeen.isValid();
    // A counter written again since the last look shows the synchronisation
    // running, whatever clock stamped it (a copier may keep the main site's).
    if (written.isValid() && !firstLook && written > state.counterTimeSeen) state.counterMovedAt = now;
    state.counterTimeSeen = written;
    if (!written.isValid()) return 0;
    const auto fresh = [&now](const QDateTime& at) {
        return at.isValid() && at.secsTo(now) >= 0 && at.secsTo(now) <= kSyncFreshSeconds;
    };
    if (fresh(state.counterMovedAt)) return 1;
    // How far the folder's clock is from this one is read once a minute (a
    // small write) and kept meanwhile; without it this computer's clock stands in.
    const qint64 sinceRead = state.folderClockReadAt.isValid() ? state.folderClockReadAt.secsTo(now) : -1;
    if (sinceRead < 0 || sinceRead > kFolderClockReadSeconds) {
        const QDateTime folderNow = ShareNow(session.dataFolder.path);
        state.folderClockAheadMs = folderNow.isValid() ? now.msecsTo(folderNow) : 0;
        state.folderClockReadAt = now;
    }
    // A folder with a clock of its own (a file server's) stamps the main
    // site's writes too: the counter's age is measured on it.
    if (qAbs(state.folderClockAheadMs) > kOwnClockToleranceMs)
        return written.secsTo(now.addMSecs(state.folderClockAheadMs)) <= kSyncFreshSeconds ? 1 : 0;
    // The folder runs on this computer's clock, and the counter's time may be
    // another computer's, kept by a copier: it says nothing of its age here.
    // What does is when the folder took it in (its change time, which no
    // copier keeps), up to the first look; from then on only what this
    // computer saw, so a copier touching it again without a new time moves
    // nothing and a counter watched for ten minutes without moving is stopped.
    if (firstLook) {
        const QDateTime arrived = counter.metadataChangeTime();
        state.counterMovedAt = arrived.isValid() && arrived < now ? arrived : now;
    }
    return fresh(state.counterMovedAt) ? 1 : 0;
}

void CheckSynchronisation(CoreSession& session) {
    session.changeFiles.synchronisationNotRunning = SynchronisationActive(session) ? 0 : 1;
}

bool SyncroImageShown(CoreSession& session) {
    return session.folderSettings.cloudMode && session.changeFiles.synchronisationNotRunning == 1;
}
