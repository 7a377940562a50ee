#include "webpublish/webdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <chrono>
#include <thread>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/changejournal.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/textcut.h"
#include "platform/clock.h"
#include "webpublish/uploadlinks.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentryphp.h"
#include "website/onlineentrysite.h"

QString WebStampText() {
    const QDateTime now = Clock::Now();
    return QString::asprintf("%2.2i.%2.2i.%4.4i  %2.2d:%2.2d:%2.2d", now.date().day(), now.date().month(),
                             now.date().year(), now.time().hour(), now.time().minute(), now.time().second());
}

QString WebStampLine(const QString& what) {
    return QStringLiteral("  ") + WebStampText() + QStringLiteral("  -> ") + what;
}

QString WebLogRule() {
    return u' ' + QString(50, u'=');
}

WebDatabase::WebDatabase(const StringList& lines) : lines_(lines) {
    for (int i = 0; i < lines_.Count(); ++i)
        if (const QString name = lines_.Name(i); !index_.contains(name)) index_.insert(name, i);
}

QString WebDatabase::Value(const QString& name) const {
    const auto it = index_.constFind(name);
    return it == index_.cend() ? QString() : lines_.ValueFromIndex(*it);
}

void WebDatabase::Set(const QString& name, const QString& value) {
    const auto it = index_.constFind(name);
    if (it == index_.cend()) {
        index_.insert(name, lines_.Count());
        lines_.Add(name + u'=' + value);
    } else {
        lines_[*it] = lines_.Name(*it) + u'=' + value;
    }
}

namespace {
QString FileTimeText(const QDateTime& t) {
    return QString::asprintf("%04u_%02u_%02u__%02u_%02u_%02u", t.date().year(), t.date().month(),
                             t.date().day(), t.time().hour(), t.time().minute(), t.time().second());
}

// A file's entry: its time text and, where it was recorded in the second
// it was written, its size and content hash.
struct RecordedFile {
    QString time;
    qint64 size = -1;  // -1: only the time was recorded
    QByteArray hash;
};
RecordedFile ReadRecorded(const QString& value) {
    const QStringList parts = value.split(u' ');
    RecordedFile out{parts.value(0)};
    bool ok = false;
    if (parts.size() == 3 && !parts[2].isEmpty()) {
        out.size = parts[1].toLongLong(&ok);
        out.hash = parts[2].toLatin1();
    }
    if (!ok) out.size = -1;
    return out;
}

QByteArray ContentHash(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return QByteArray();
    return hash.result().toHex();
}

// Whether a known file differs from what its entry recorded. Only a file of
// the recorded second and size is read: a later write that time cannot tell
// may lie in that second.
bool ChangedSince(const QFileInfo& info, const QString& time, const RecordedFile& recorded) {
    if (time > recorded.time) return true;
    if (recorded.size < 0) return false;
    if (info.size() != recorded.size) return true;
    return time == recorded.time && ContentHash(info.filePath()) != recorded.hash;
}

// The second of the folder's file system clock, which stamps the site's
// files: a file made there now tells it. The computer's clock stands in,
// a second early, where none can be made.
qint64 FolderSecondNow(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("/.uhr_XXXXXX"));
    if (probe.open())
        if (const QDateTime stamped = QFileInfo(probe.fileName()).lastModified(); stamped.isValid())
            return stamped.toSecsSinceEpoch();
    return QDateTime::currentSecsSinceEpoch() - 1;
}

struct Collecting {
    WebDatabase& db;
    QStringList& uploadLines;
    WebDbEntries& entries;
    UploadCounters& counters;
    qint64 present = 0;       // the file system's second the collection runs in
    bool keepHashes = false;  // record size and hash of the files of that second
    bool writtenNow = false;  // a file it took was written in that second (or later)
};

void CollectInto(const QString& localFolder, const QString& remoteFolder, Collecting& c) {
    const QDir dir(localFolder);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& info : infos) {
        const QString name = info.fileName();
        if ((name.startsWith(u'.') && name != kAccessFileName) || info.isSymLink()) continue;
        if (info.isDir()) {
            // Only the site's own folders go up.
            if (!name.startsWith(QLatin1String("dir"))) continue;
            const QString remote = remoteFolder + u'/' + name;
            if (!c.db.Has(remote) || c.db.Value(remote) == QLatin1String("0")) {
                ++c.counters.newFolders;
                const QString value = QStringLiteral("1 Remote-Ordner erstellt");
                c.db.Set(remote, value);
                c.entries.append({remote, value});
                c.uploadLines << QStringLiteral("dir=") + remote;
            } else {
                ++c.counters.knownFolders;
                const QString value = QStringLiteral("2 Remote-Ordner war vorhanden");
                c.db.Set(remote, value);
                c.entries.append({remote, value});
            }
            CollectInto(info.filePath(), remote, c);
            continue;
        }
        // The server writes these itself; a copy from here would undo its records.
        if (!info.isFile() || name == kAttemptFileName || name.startsWith(QLatin1String("otermin_")))
            continue;
        const QDateTime written = info.lastModified();
        const bool ofThisSecond = written.toSecsSinceEpoch() >= c.present;
        c.writtenNow = c.writtenNow || ofThisSecond;
        const QString time = FileTimeText(written);
        const bool known = c.db.Has(name);
        if (known) ++c.counters.knownFiles;
        if (known) {
            const RecordedFile recorded = ReadRecorded(c.db.Value(name));
            if (!ChangedSince(info, time, recorded)) {
                // Its second is over: a later write shows a later time, the bytes need no second look.
                if (recorded.size >= 0 && !ofThisSecond) {
                    c.db.Set(name, time);
                    c.entries.append({name, time});
                }
                continue;
            }
        }
        c.uploadLines << QStringLiteral("dat=") + remoteFolder + u'/' + name;
        c.counters.bytes += double(info.size());
        if (known)
            ++c.counters.changedFiles;
        else
            ++c.counters.newFiles;
        QString value = time;
        if (ofThisSecond && c.keepHashes)
            value += u' ' + QString::number(info.size()) + u' ' +
                     QString::fromLatin1(ContentHash(info.filePath()));
        c.db.Set(name, value);
        c.entries.append({name, value});
    }
}

}  // namespace

void CollectChangedFiles(const QString& localFolder, const QString& remoteFolder, WebDatabase& db,
                         QStringList& uploadLines, WebDbEntries& entries, UploadCounters& counters) {
    // Times are recorded to the second, and a file recorded in the second it
    // was written may be written again within it: such a file is recorded
    // with its size and content hash as well, which the next collection
    // compares when it finds the same time. So that few files need them,
    // the collection waits out a second that files were written in and takes
    // the folder again.
    const WebDatabase dbBefore = db;
    const QStringList linesBefore = uploadLines;
    const WebDbEntries entriesBefore = entries;
    const UploadCounters countersBefore = counters;
    Collecting first{db, uploadLines, entries, counters, FolderSecondNow(localFolder)};
    CollectInto(localFolder, remoteFolder, first);
    if (!first.writtenNow) return;
    std::this_thread::sleep_until(
        std::chrono::system_clock::time_point(std::chrono::seconds(QDateTime::currentSecsSinceEpoch() + 1)));
    db = dbBefore;
    uploadLines = linesBefore;
    entries = entriesBefore;
    counters = countersBefore;
    Collecting second{db, uploadLines, entries, counters, FolderSecondNow(localFolder), true};
    CollectInto(localFolder, remoteFolder, second);
}

void OrderForUpload(QStringList& uploadLines, const WebDatabase& sent) {
    // In a folder: the files no page, the new pages, the pages the server
    // holds, the start page last.
    const auto fileRank = [&sent](const QString& line) {
        const QString path = line.mid(4);
        if (!path.endsWith(QLatin1String(".html"))) return 0;
        if (path == kNavigationFile) return 3;
        return sent.Has(path.mid(path.lastIndexOf(u'/') + 1)) ? 2 : 1;
    };
    // Folder by folder as collected, so that the files of one folder still go
    // up one after another: the new month folders, the start folder's new
    // files, the folders the server holds, the start folder's other pages.
    QStringList head, folderOrder;
    QHash<QString, QStringList> blocks;
    QHash<QString, QString> folderLines;
    for (const QString& line : uploadLines) {
        const QString path = line.mid(4);
        if (line.startsWith(QLatin1String("dir="))) {
            folderLines.insert(path, line);
            if (!folderOrder.contains(path)) folderOrder << path;
            continue;
        }
        if (!line.startsWith(QLatin1String("dat="))) {
            head << line;
            continue;
        }
        QString folder = path.left(path.lastIndexOf(u'/'));
        const bool root = !folder.section(u'/', -1).startsWith(QLatin1String("dir_"));
        if (root && fileRank(line) >= 2) folder += QStringLiteral("/*");  // the start folder's second part
        if (!folderOrder.contains(folder)) folderOrder << folder;
        blocks[folder] << line;
    }
    const auto folderRank = [&](const QString& folder) {
        if (folder.endsWith(QLatin1String("/*"))) return 3;
        if (!folder.section(u'/', -1).startsWith(QLatin1String("dir_"))) return 1;
        return sent.Has(folder) && sent.Value(folder) != QLatin1String("0") ? 2 : 0;
    };
    std::stable_sort(folderOrder.begin(), folderOrder.end(),
                     [&](const QString& a, const QString& b) { return folderRank(a) < folderRank(b); });
    const QString base = UploadListValue(head, QStringLiteral("velorindir"));
    QStringList ordered = head;
    for (const QString& folder : folderOrder) {
        if (folderLines.contains(folder)) ordered << folderLines.value(folder);
        QStringList files = blocks.value(folder);
        std::stable_sort(files.begin(), files.end(), [&fileRank](const QString& a, const QString& b) {
            return fileRank(a) < fileRank(b);
        });
        // Among the receivers, one that another sends on to or posts to goes
        // first: a refused one then holds the others back before they are sent.
        const auto pages = std::find_if(files.begin(), files.end(),
                                        [&fileRank](const QString& line) { return fileRank(line) > 0; });
        QStringList first(files.begin(), pages);
        OrderByLinks(first, base);
        ordered << first << QStringList(pages, files.end());
    }
    uploadLines = ordered;
}

WebDbLoad LoadWebDatabase(WebPublishLayer& session, StringList& lines) {
    const QString path = session.catalogue.WebDataFilePath;
    if (!QFile::exists(path)) return WebDbLoad::Missing;
    StringList read;
    if (LoadTextFileOnce(path, read) != 1) return WebDbLoad::Failed;
    lines = read;
    return WebDbLoad::Loaded;
}

namespace {
template <typename Change>
WebDbSaving SaveUnderLock(WebPublishLayer& session, bool createMissing, Change change) {
    const DataFolderCatalogue& cat = session.catalogue;
    // Every way of not saving says why: the file then keeps its former entries.
    QuietDataLock lock(session, cat.WebDataLockName);
    if (!lock.Held())
        return {lock.Taken() == MarkerFile::Held ? WebDbSave::LockHeld : WebDbSave::Failed,
                LockRefusalIn(session.dataFolder.path, cat.WebDataLockName, lock.Taken())};
    const bool exists = QFile::exists(cat.WebDataFilePath);
    if (!exists && !createMissing) return {WebDbSave::Saved};
    StringList lines;
    if (exists)
        if (Refusal refusal = RereadTextOnce(session, cat.WebDataFilePath, lines)) {
            // A text not decoded is told as a failed read, as the polled files are.
            if (refusal.reason == RefusalReason::Damaged)
                refusal = Refusal::Of(RefusalReason::ReadFailed, cat.WebDataFilePath);
            return {WebDbSave::Failed, refusal};
        }
    change(lines);
    if (Refusal refusal = SaveList(session, cat.WebDataFilePath, lines)) return {WebDbSave::Failed, refusal};
    return {WebDbSave::Saved};
}
}  // namespace

WebDbSaving SaveWebDbEntries(WebPublishLayer& session, const WebDbEntries& entries, bool createMissing) {
    return SaveUnderLock(session, createMissing, [&](StringList& lines) {
        WebDatabase db(lines);
        for (const auto& [name, value] : entries) db.Set(name, value);
        lines = db.Lines();
    });
}

WebDbSaving ClearWebDatabase(WebPublishLayer& session) {
    return SaveUnderLock(session, true, [](StringList& lines) { lines.Clear(); });
}

WebDbSaving ForgetRemoved(WebPublishLayer& session, const QStringList& keys) {
    const QSet<QString> removed(keys.cbegin(), keys.cend());
    return SaveUnderLock(session, false, [&removed](StringList& lines) {
        for (int i = lines.Count() - 1; i >= 0; --i)
            if (removed.contains(lines.Name(i))) lines.Delete(i);
    });
}

double ReadSpeed(const QString& speedText) {
    const QByteArray text = speedText.toLatin1();
    return std::max(0.0, std::strtod(text.constData(), nullptr));
}

UploadEstimate EstimateUpload(double bytes, const QString& speedText) {
    UploadEstimate out;
    double speed = ReadSpeed(speedText);
    out.assumed = !(speed > 0);
    if (out.assumed) speed = 512;
    out.seconds = bytes / 1024 / (speed * 0.125);
    const bool minutes = out.seconds / 60 > 1;
    const QString amount = QString::asprintf("%6.3f", minutes ? out.seconds / 60 : out.seconds);
    const QString unit = minutes ? QStringLiteral("min") : QStringLiteral("sec");
    if (speedText.trimmed().isEmpty())
        out.line = QStringLiteral("  Upload-Dauer = ca. %1 %2 (bei 512 kbit/sec)").arg(amount, unit);
    else if (out.assumed)
        out.line =
            QStringLiteral("  Upload-Dauer = ca. %1 %2 (bei 512 kbit/sec) (Annahme)").arg(amount, unit);
    else
        out.line =
            QStringLiteral("  Upload-Dauer = ca. %1 %2 (bei %3 kbit/sec) ").arg(amount, unit, speedText);
    return out;
}

bool RecordFinishedUpload(WebPublishLayer& session, WebUploadState& state, const QStringList& uploadList,
                          WebTransferKind kind) {
    PendingUpload& run = state.pending;
    const UploadCounters& c = run.counters;
    if (uploadList.size() > 4) {
        const QDateTime now = Clock::Now();
        AppendWebLog(state, QStringLiteral("  ") + now.toString(QStringLiteral("HH:mm:ss")) +
                                QStringLiteral("  Upload ist beendet"));
        AppendWebLog(state, QString());
        const double d = run.startTime.isValid() ? run.startTime.msecsTo(now) / 1000.0 : 0;
        AppendWebLog(state, d / 60 > 1 ? QString::asprintf("  Upload-Dauer : %6.2f min", d / 60)
                                       : QString::asprintf("  Upload-Dauer : %6.1f sec", d));
        if (d > 0)
            AppendWebLog(state, QString::asprintf(
                                    "  Upload-Geschwindigkeit netto : %6.0f kbit/sec  oder %6.2f Mbit/sec",
                                    c.bytes * 8 / 1024 / d, c.bytes * 8 / 1048576 / d));
    }
    // What failed goes back to "0", so that the next collection sends it again.
    WebDbEntries entries = run.entries;
    entries.append({QStringLiteral("lastupdateftp"), WebStampText()});
    int failedFolders = 0, failedFiles = 0;
    QSet<QString> runFolders;
    for (const QString& line : uploadList)
        if (line.startsWith(QLatin1String("dir="))) runFolders.insert(line.mid(4));
    for (const QString& line : state.failedUploads) {
        QString key;
        if (line.startsWith(QLatin1String("dir="))) {
            // Only a folder of the run that it did not find or make failed: the
            // others are named for the files in them, and the server holds them.
            if (!runFolders.contains(line.mid(4)) || run.foldersThere.contains(line.mid(4))) continue;
            ++failedFolders;
            key = MidCharacters(line, 4, 346);
        } else if (line.startsWith(QLatin1String("dat="))) {
            ++failedFiles;
            key = line.mid(line.lastIndexOf(u'/') + 1);
        }
        if (!key.isEmpty()) entries.append({key, QStringLiteral("0")});
    }
    const WebDbSaving saved = SaveWebDbEntries(session, entries, !state.failedUploads.isEmpty());
    AppendWebLog(state, QString());
    AppendWebLog(state,
                 QString::asprintf(
                     "\tInsgesamt sind %i Web-Ordner vorhanden\n\n\t\t %i Web-Ordner wurde(n) neu "
                     "erstellt\n\t\t %i Web-Ordner war(en) vorhanden\n\n\tInsgesamt sind %i "
                     "Web-Dateien vorhanden\n\n\t\t %i Web-Datei(en) war(en) aktuell\n\t\t %i "
                     "Web-Datei(en) wurde(n) aktualisiert\n\t\t %i Web-Datei(en) war(en) neu",
                     c.newFolders + c.knownFolders, c.newFolders, c.knownFolders, c.newFiles + c.knownFiles,
                     c.knownFiles - c.changedFiles, c.changedFiles, c.newFiles),
                 LogColour::Green);
    if (failedFolders + failedFiles > 0) {
        AppendWebLog(state, QString());
        AppendWebLog(state,
                     kind == WebTransferKind::Sftp ? QStringLiteral("  SFTP-Verbindungsprobleme :")
                                                   : QStringLiteral("  FTP-Verbindungsprobleme :"),
                     LogColour::Red);
        AppendWebLog(state, QString());
        if (failedFolders > 0)
            AppendWebLog(
                state,
                failedFolders == 1
                    ? QStringLiteral("    %1 Remote-Ordner konnte nicht erstellt werden").arg(failedFolders)
                    : QStringLiteral("    %1 Remote-Ordner konnten nicht erstellt werden").arg(failedFolders),
                LogColour::Red);
        if (failedFiles > 0)
            AppendWebLog(
                state,
                failedFiles == 1
                    ? QStringLiteral("    %1 Datei konnte nicht hochgeladen werden").arg(failedFiles)
                    : QStringLiteral("    %1 Dateien konnten nicht hochgeladen werden").arg(failedFiles),
                LogColour::Red);
        AppendWebLog(state, QStringLiteral("    Erneuter Versuch erfolgt bei nächster Aktualisierung"),
                     LogColour::Red);
    }
    if (saved.result != WebDbSave::Saved) {
        AppendWebLog(state, QString());
        LogRefusal(state, saved.refusal);
        AppendWebLog(state, QStringLiteral("  WEB-Datenbank konnte nicht gespeichert werden !"),
                     LogColour::Red);
    }
    AppendWebLog(state, QString());
    AppendWebLog(state, WebStampLine(QStringLiteral("Upload von Dateien beendet")));
    AppendWebLog(state, QString());
    AppendWebLog(state, WebLogRule());
    state.failedUploads.clear();
    run.entries.clear();
    return saved.result == WebDbSave::Saved;
}

WebDbReset ResetWebDatabase(WebPublishLayer& session, WebUploadState& state, int& webBusy,
                            const WebQuestion& confirm) {
    const WebBusyScope guard(webBusy);
    if (!guard.Taken()) return WebDbReset::Busy;
    StringList lines;
    (void)LoadWebDatabase(session, lines);
    if (lines.IsEmpty()) {
        KeepRefusalToShow(
            state, Refusal::Stated(QStringLiteral(
                       "Es sind keine Eintragungen in der WEB-Datenbank vorhanden !\n\nZurücksetzen ist "
                       "nicht erforderlich.")));
        return WebDbReset::NothingToReset;
    }
    if (!confirm(QStringLiteral("Wollen Sie den Inhalt der WEB-Datenbank wirklich löschen ? ( %1 Einträge "
                                ")\n\nDies hat zur Folge, dass bei der nächsten Synchronisierung mit dem "
                                "Remote-Ordner ein kompletter Datei-Upload stattfindet!")
                     .arg(lines.Count())))
        return WebDbReset::Declined;
    AppendWebLog(state, QString());
    AppendWebLog(state, QStringLiteral("  > Schalter 'WEB - Datenbank zurücksetzen' wurde betätigt <"));
    AppendWebLog(state, QString());
    AppendWebLog(state, WebStampLine(QStringLiteral("Zurücksetzen gestartet")));
    AppendWebLog(state, QString());
    if (const WebDbSaving cleared = ClearWebDatabase(session); cleared.result != WebDbSave::Saved) {
        LogRefusal(state, cleared.refusal);
        AppendWebLog(state, QStringLiteral("  WEB-Datenbank konnte nicht gespeichert werden !"),
                     LogColour::Red);
        return WebDbReset::Failed;
    }
    AppendWebLog(state, QString());
    AppendWebLog(
        state,
        QStringLiteral("  WEB-Datenbank ist zurückgesetzt, d.h. es sind keine Eintragungen mehr vorhanden"));
    AppendWebLog(state, QStringLiteral("  Der nächste Datei-Upload erfolgt vollständig"));
    AppendWebLog(state, QString());
    AppendWebLog(state, WebStampLine(QStringLiteral("Zurücksetzen beendet")));
    AppendWebLog(state, QString());
    AppendWebLog(state, WebLogRule());
    return WebDbReset::Reset;
}
