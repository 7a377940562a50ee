#include "webpublish/webdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Sets writtenThisSecond where a file it took was written in the second the
// collection runs in (or later, by a clock ahead).
void CollectInto(const QString& localFolder, const QString& remoteFolder, WebDatabase& db,
                 QStringList& uploadLines, WebDbEntries& entries, UploadCounters& counters,
                 bool& writtenThisSecond) {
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
            if (!db.Has(remote) || db.Value(remote) == QLatin1String("0")) {
                ++counters.newFolders;
                const QString value = QStringLiteral("1 Remote-Ordner erstellt");
                db.Set(remote, value);
                entries.append({remote, value});
                uploadLines << QStringLiteral("dir=") + remote;
            } else {
                ++counters.knownFolders;
                const QString value = QStringLiteral("2 Remote-Ordner war vorhanden");
                db.Set(remote, value);
                entries.append({remote, value});
            }
            CollectInto(info.filePath(), remote, db, uploadLines, entries, counters, writtenThisSecond);
            continue;
        }
        // The server writes these itself; a copy from here would undo its records.
        if (!info.isFile() || name == kAttemptFileName || name.startsWith(QLatin1String("otermin_")))
            continue;
        const QDateTime written = info.lastModified();
        if (written.toSecsSinceEpoch() >= QDateTime::currentSecsSinceEpoch()) writtenThisSecond = true;
        const QString time = FileTimeText(written);
        const bool known = db.Has(name);
        if (known) ++counters.knownFiles;
        if (known && !(time > db.Value(name))) continue;
        uploadLines << QStringLiteral("dat=") + remoteFolder + u'/' + name;
        counters.bytes += double(info.size());
        if (known)
            ++counters.changedFiles;
        else
            ++counters.newFiles;
        db.Set(name, time);
        entries.append({name, time});
    }
}

}  // namespace

void CollectChangedFiles(const QString& localFolder, const QString& remoteFolder, WebDatabase& db,
                         QStringList& uploadLines, WebDbEntries& entries, UploadCounters& counters) {
    // Times are recorded to the second: a file recorded in the second it was
    // written could be written again within that second and then look
    // unchanged to the next upload. The second is waited out and the folder
    // taken again, so that every later write falls in a later second.
    const WebDatabase dbBefore = db;
    const QStringList linesBefore = uploadLines;
    const WebDbEntries entriesBefore = entries;
    const UploadCounters countersBefore = counters;
    bool writtenThisSecond = false;
    CollectInto(localFolder, remoteFolder, db, uploadLines, entries, counters, writtenThisSecond);
    if (!writtenThisSecond) return;
    std::this_thread::sleep_until(
        std::chrono::system_clock::time_point(std::chrono::seconds(QDateTime::currentSecsSinceEpoch() + 1)));
    db = dbBefore;
    uploadLines = linesBefore;
    entries = entriesBefore;
    counters = countersBefore;
    CollectInto(localFolder, remoteFolder, db, uploadLines, entries, counters, writtenThisSecond);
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
    QStringList ordered = head;
    for (const QString& folder : folderOrder) {
        if (folderLines.contains(folder)) ordered << folderLines.value(folder);
        QStringList files = blocks.value(folder);
        std::stable_sort(files.begin(), files.end(), [&fileRank](const QString& a, const QString& b) {
            return fileRank(a) < fileRank(b);
        });
        ordered << files;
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
    for (const QString& line : state.failedUploads) {
        QString key;
        if (line.startsWith(QLatin1String("dir="))) {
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
