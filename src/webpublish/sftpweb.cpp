/*
 * Moves the web site's files to and from the server over one SFTP connection and reports each step
 * in the web log. SftpOpen comes first; without a connection the other methods log that or return
 * early. Folder listings pass through SftpListDirectory, which overwrites the shared RemoteFolders
 * and RemoteFiles, so a result has to be used or copied before the next listing. Paths from the
 * upload list are mapped by ServerPath onto the start folder as the server spells it. Upload lines
 * that did not go through are collected in FailedUploads and handed to web_ at the end.
 */
#include "webpublish/sftpweb.h"

#include <libssh/sftp.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/textcut.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/uploadlinks.h"
#include "webpublish/websettings.h"
#include "webpublish/webupload.h"
#include "website/onlineentry.h"
#include "website/onlineentryphp.h"

namespace {
QString Lower(const QString& s) {
    return s.toLower();
}

// The entry of list equal to target, letter case ignored; empty when none.
QString FindIn(const QStringList& list, const QString& target) {
    // The entry is returned in the list's own spelling, not the target's, so callers can go on
    // with the name the server really uses.
    for (const QString& entry : list)
        if (Lower(entry) == Lower(target)) return entry;
    return QString();
}

}  // namespace

TSshSftpForm::TSshSftpForm(WebUploadState& web, const WebSettingsState& settings, const QString& dataFolder,
                           const TransferBounds& bounds, SftpServerKeyQuestions keys)
    : web_(web), settings_(settings), dataFolder_(dataFolder), bounds_(bounds), keys_(std::move(keys)) {}

TSshSftpForm::~TSshSftpForm() = default;

// Texts are cut to 499 characters, so a long server error appended to a message can lose its end.
void TSshSftpForm::Log(const QString& text, bool red) {
    AppendWebLog(web_, LeftCharacters(text, 499), red ? LogColour::Red : LogColour::Black);
}

void TSshSftpForm::LogInactive() {
    Log(QString());
    Log(QStringLiteral("  SFTP-Client ist nicht aktiv"), true);
}

// The old connection is dropped first, so an attempt that fails before SFTP is open leaves none
// behind. If only the start folder cannot be created, the result is false although the connection
// stays open; SftpClose is therefore due after a failure as well.
bool TSshSftpForm::SftpOpen() {
    connection_.reset();
    const UploadFields fields{
        1, settings_.ftpServer, settings_.ftpUser, WebPassword(settings_), kRemoteStartFolder.mid(1), {}};
    SftpOpening opened = OpenSftp(fields, dataFolder_ + kKnownHostsFileName, bounds_, keys_);
    switch (opened.stage) {
        case SftpStage::Open:
            break;
        case SftpStage::NotConnected:
        case SftpStage::KeyRefused:
            Log(QStringLiteral("  Keine SSH-Verbindung möglich! (exce)\n\n  ") + opened.error, true);
            return false;
        case SftpStage::LoginRefused:
            Log(QStringLiteral("  Keine SSH-Verbindung möglich!"), true);
            Log(QString());
            return false;
        case SftpStage::SftpRefused:
            Log(QStringLiteral("  Eine SSH-Verbindung besteht, SFTP kann nicht aktiviert werden!"), true);
            Log(QString());
            return false;
    }
    connection_ = std::move(opened.connection);
    // The site's marker, held by the run this upload belongs to, stays fresh
    // while a file goes up, however long that takes.
    connection_->SetWorking([] { SiteRunMarker::RenewHeld(); });
    // The leading dot makes the path relative to the folder in which the login lands, not to the
    // server's root.
    const QString target = u'.' + kRemoteStartFolder;
    if (!FindStartFolder().isEmpty()) {
        Log(QStringLiteral("  SFTP-Verbindung hergestellt, Remote-Ordner %1 war vorhanden").arg(target));
        Log(QString());
        return true;
    }
    LastSftpError = connection_->MakeFolder(target);
    if (LastSftpError != 0) {
        // A broken connection has no useful server status, so it gets its own text; the error
        // number is shown only when the server itself answered with a failure.
        Log(connection_->Broken()
                ? QStringLiteral("  Fehler bei Erstellen von Remote-Ordner %1 (exce)").arg(target)
                : QStringLiteral("  Fehler %1 bei Erstellen von Remote-Ordner %2 (fail)")
                      .arg(QString::number(LastSftpError), target));
        Log(QString());
        return false;
    }
    Log(QStringLiteral("  SFTP-Verbindung hergestellt, Remote-Ordner %1 wurde erstellt").arg(target));
    Log(QString());
    return true;
}

void TSshSftpForm::SftpClose() {
    Log(QString());
    // The message depends on whether a connection exists, so it has to be written before the
    // reset.
    Log(connection_ ? QStringLiteral("  SFTP-Verbindung beendet")
                    : QStringLiteral("  Es bestand keine SSH-Verbindung"));
    connection_.reset();
}

void TSshSftpForm::TestWebConnection(const WebUploadStepsSlot& owners, const ViewState& view) {
    // Built anew at each call, so the first and last line of the block show different times. The
    // format pads with zeros: day 3, month 7, year 2024 gives "03.07.2024".
    const auto stamp = [&view] {
        const ViewState& v = view;
        return QString::asprintf("  %2.2i.%2.2i.%4.4i  ", v.todayDay, v.todayMonth, v.todayYear) +
               Clock::Now().toString(QStringLiteral("HH:mm:ss"));
    };
    Log(stamp() + QStringLiteral("  -> SFTP-Verbindung herstellen gestartet"));
    Log(QString());
    if (SftpOpen()) {
        owners->UploadProtectionHelper(*connection_);
        web_.protectionUploaded = true;
    }
    // Runs after a failed opening too, because SftpOpen can return false with the connection still
    // open.
    SftpClose();
    Log(QString());
    Log(stamp() + QStringLiteral("  -> SFTP-Verbindung herstellen beendet"));
    Log(QString());
    Log(u' ' + QString(50, u'='));
}

// Fills both lists with paths, not bare names: entry "a" of "./site" becomes "./site/a", which can
// be passed straight back to the connection. Both are emptied first, so without a connection they
// are empty and LastSftpError keeps its former value. After a listing, that field tells an empty
// folder from a failed one.
void TSshSftpForm::SftpListDirectory(const QString& remotePath) {
    RemoteFolders.clear();
    RemoteFiles.clear();
    if (!connection_) return;
    int error = 0;
    for (const SftpConnection::Entry& e : connection_->List(remotePath, &error))
        (e.folder ? RemoteFolders : RemoteFiles) << remotePath + u'/' + e.name;
    LastSftpError = error;
}

// Gives the start folder as spelled on the server, or an empty string when it is absent. As a side
// effect RemoteFolders and RemoteFiles now describe ".".
QString TSshSftpForm::FindStartFolder() {
    SftpListDirectory(QStringLiteral("."));
    return FindIn(RemoteFolders, u'.' + web_.remoteStartFolder);
}

// Swaps the configured start folder at the front of a path for the spelling found on the server,
// since server paths may be case-sensitive. With a start folder "/site" found as "./Site", the
// list path "/site/a.html" becomes "./site/a.html"; its first six characters are replaced, giving
// "./Site/a.html". With an empty startFolder, only the dot is put in front.
QString TSshSftpForm::ServerPath(const QString& listPath, const QString& startFolder) const {
    const QString start = u'.' + kRemoteStartFolder;
    const QString path = u'.' + listPath;
    if (!startFolder.isEmpty() && Lower(path).startsWith(Lower(start)))
        return startFolder + path.mid(start.size());
    return path;
}

void TSshSftpForm::SftpListWebFolders() {
    if (!connection_) {
        LogInactive();
        return;
    }
    const QString start = FindStartFolder();
    if (!start.isEmpty()) {
        // FindStartFolder left the listing of "." in the lists; this one replaces it with the
        // contents of the start folder.
        SftpListDirectory(start);
        if (RemoteFolders.isEmpty()) {
            Log(QString());
            Log(QStringLiteral("  Keine Remote-Ordner vorhanden!"));
        } else {
            Log(QStringLiteral("  auf Remote-Server vorhandene WEB-Ordner :"));
            Log(QString());
            for (const QString& folder : RemoteFolders) Log(QStringLiteral("  ") + folder);
        }
    }
    web_.actionIdle = true;
}

// Tells an existing folder from one just created, because SftpUploadWeb passes that difference on
// to its gate.
FolderEnsured TSshSftpForm::SftpEnsureFolder(const QString& folder) {
    if (!connection_) {
        LogInactive();
        return FolderEnsured::Failed;
    }
    const QString start = FindStartFolder();
    if (start.isEmpty()) {
        Log(QStringLiteral("  Remote-Ordner %1 ist nicht vorhanden!").arg(u'.' + kRemoteStartFolder));
        return FolderEnsured::Failed;
    }
    const QString target = ServerPath(folder, start);
    SftpListDirectory(start);
    if (!FindIn(RemoteFolders, target).isEmpty()) return FolderEnsured::Existed;
    LastSftpError = connection_->MakeFolder(target);
    if (LastSftpError == 0) return FolderEnsured::Created;
    Log(connection_->Broken()
            ? QStringLiteral("  Ausnahmefehler T3 - SFTP (exce)\n\n  ") + connection_->SshError()
            : QStringLiteral("  Fehler %1 bei Erstellen von Ordner (fail)").arg(LastSftpError));
    return FolderEnsured::Failed;
}

// With a filter, or when the target is the start folder itself, only files directly in the start
// folder are deleted and no folder is removed. In that case single files that could not be deleted
// do not make the result false; LastSftpError keeps the last such error. DeletedFiles receives
// bare names without the path.
bool TSshSftpForm::SftpDeleteFolder(const QString& folder, const std::function<bool(const QString&)>& which) {
    DeletedFiles.clear();
    if (!connection_) {
        LogInactive();
        return false;
    }
    web_.deletedFileCount = 0;
    const QString start = FindStartFolder();
    if (start.isEmpty()) {
        Log(QStringLiteral("  WEB-Startordner ist nicht vorhanden!"));
        return false;
    }
    const QString target = ServerPath(folder, start);
    const auto removeFilesOf = [this, &which](const QString& path) {
        SftpListDirectory(path);
        // Clears the status of the listing, so that afterwards a value other than 0 means a file
        // could not be deleted. The removal of the folder below depends on this.
        LastSftpError = 0;
        for (const QString& file : QStringList(RemoteFiles)) {
            // Online entries not fetched yet and the server's own dot files stay.
            const QString name = file.mid(file.lastIndexOf(u'/') + 1);
            if (name.startsWith(u'.') || name.startsWith(QLatin1String("otermin_")) ||
                (which && !which(name)))
                continue;
            const int error = connection_->RemoveFile(file);
            if (error == 0) {
                ++web_.deletedFileCount;
                DeletedFiles << name;
            } else {
                LastSftpError = error;
            }
        }
    };
    const auto exception = [this] {
        Log(QString());
        Log(QStringLiteral("  Ausnahmefehler 3 - SFTP\n  %1\n").arg(connection_->SshError()), true);
        return false;
    };
    if (Lower(target) == Lower(start) || which) {
        removeFilesOf(start);
        return connection_->Broken() ? exception() : true;
    }
    SftpListDirectory(start);
    const QString found = FindIn(RemoteFolders, target);
    if (found.isEmpty()) return false;
    removeFilesOf(found);
    // Tried only when no file deletion failed. Files skipped on purpose are still there, and a
    // server refuses to remove a folder that is not empty, so this step can fail although
    // LastSftpError was 0.
    if (LastSftpError == 0) LastSftpError = connection_->RemoveFolder(found);
    if (connection_->Broken()) return exception();
    if (LastSftpError == 0) {
        ++web_.deletedFolderCount;
        return true;
    }
    Log(QStringLiteral("  Remote-Ordner %1 konnte nicht gelöscht werden").arg(found));
    return false;
}

// Works through the upload list in order: a "dir=" line makes sure its folder exists, a "dat="
// line sends one file. The gate decides for each file whether it goes now or is put off until the
// list is through. Both prefixes have four characters, which is why mid(4) yields the value in
// either case.
void TSshSftpForm::SftpUploadWeb() {
    FailedUploads.clear();
    bool found = false;
    const QString base = UploadListValue(UploadList, QStringLiteral("velorindir"), &found);
    if (!found) {
        Log(QStringLiteral("  T65: VELORIN-WEB-Ordner %1 nicht bekannt").arg(QString()));
        // Without the base folder the loop below does not run, so the whole list is recorded as
        // not transferred here.
        AddUntransferred(FailedUploads, UploadList, 0);
    }
    const QString start = found && connection_ ? FindStartFolder() : QString();
    bool navigation = false;
    UploadProgress progress(UploadList);
    // The gate asks for folder contents through this callback. An empty optional means the folder
    // could not be listed, which must stay distinct from a list without names.
    UploadLinkGate gate(
        base, UploadList, web_.pending.recorded,
        [this, &start](const QString& folder) -> std::optional<QStringList> {
            int error = 0;
            QStringList names;
            if (connection_)
                for (const SftpConnection::Entry& e : connection_->List(ServerPath(folder, start), &error))
                    names << e.name;
            if (!connection_ || error != 0) return std::nullopt;
            return names;
        });
    const GatedUploader uploader{
        [this, &start](const QString& local, const QString& path) {
            // The value -1 marks a missing connection; 0 lets one of the two branches below run
            // and replace it with the real result. Access files are merged with the server's copy
            // instead of simply replacing it.
            LastSftpError = connection_ ? 0 : -1;
            if (LastSftpError == 0 && IsAccessFilePath(path))
                LastSftpError = UploadAccessFile(local, ServerPath(path, start));
            else if (LastSftpError == 0)
                LastSftpError = connection_->Upload(local, ServerPath(path, start));
            if (LastSftpError != 0)
                Log(connection_ && connection_->Broken()
                        ? QStringLiteral("  Ausnahmefehler T4-SFTP\n\n  ") + connection_->SshError()
                        : QStringLiteral("  Fehler bei Upload von Datei (fail)"));
            return LastSftpError == 0;
        },
        [this, &start](const QString& path) {
            return connection_ && connection_->RemoveFile(ServerPath(path, start)) == 0;
        },
        [this](const QString& text) { Log(text, true); }};
    const auto send = [&](const QString& line, UploadLinkGate::Step step) {
        const GatedSend sent = SendThroughGate(gate, step, base, line, uploader, FailedUploads);
        if (const QString done = progress.FileHandled(sent == GatedSend::Sent); !done.isEmpty()) Log(done);
    };
    QStringList later;
    for (int i = 0; found && i < UploadList.size(); ++i) {
        const QString& line = UploadList[i];
        const QString value = line.mid(4);
        if (line.startsWith(QLatin1String("dir="))) {
            const FolderEnsured made = SftpEnsureFolder(value);
            if (made == FolderEnsured::Failed) {
                Log(QStringLiteral("  Remote-Ordner %1 konnte nicht erstellt werden").arg(value));
                // Nothing after it went up: the line and the rest stay for the next run.
                AddUntransferred(FailedUploads, UploadList, i);
                AddUntransferred(FailedUploads, later, 0);
                // These lines have just been recorded as untransferred. Left in the list, they
                // would still be sent by the loop after this one.
                later.clear();
                break;
            }
            gate.FolderEntered(value, made == FolderEnsured::Created);
            web_.pending.foldersThere.insert(value);
            Log((made == FolderEnsured::Created ? QStringLiteral("  Remote-Ordner %1 wurde erstellt")
                                                : QStringLiteral("  Remote-Ordner %1 war vorhanden"))
                    .arg(value));
            Log(QStringLiteral("  Dateien werden hochgeladen ..."));
            Log(QString());
        } else if (line.startsWith(QLatin1String("dat="))) {
            if (value == kNavigationFile) navigation = true;
            const UploadLinkGate::Step step = gate.Before(value);
            if (step == UploadLinkGate::Step::Later)
                later << line;
            else
                send(line, step);
        }
    }
    // Files put off earlier go up now, after all others. The gate's answer is passed on as it is,
    // so nothing is put off a second time.
    for (const QString& line : later) send(line, gate.Before(line.mid(4), true));
    if (navigation) {
        Log(QStringLiteral("  WEB-Dateien für Navigation werden hochgeladen ..."));
        Log(QString());
    }
    if (!FailedUploads.isEmpty()) web_.failedUploads = FailedUploads;
}

// Fetches the server's access file, merges the local one with it and uploads the result. Both
// working files lie in a temporary folder that is deleted when the method returns. Local failures
// give -1, others the status of the transfer.
int TSshSftpForm::UploadAccessFile(const QString& local, const QString& remote) {
    QTemporaryDir work;
    if (!work.isValid()) return -1;
    const QString serverCopy = work.filePath(QStringLiteral("server")),
                  merged = work.filePath(kAccessFileName);
    // A copy that exists but could not be read is never written over: it may hold the password protection.
    const int read = connection_->Download(remote, serverCopy);
    // Only "no such file" counts as a server without an access file and leads to a merge with
    // empty content. Any other status goes back to the uploader, which logs the failure.
    if (read != 0 && read != SSH_FX_NO_SUCH_FILE) return read;
    QFile copy(serverCopy);
    const QByteArray bytes = read == 0 && copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    if (!WriteMergedAccessFile(local, bytes, merged)) return -1;
    return connection_->Upload(merged, remote);
}

// False means there was no connection, no web folder, or the connection broke on the way. A single
// file that fails is logged and stays on the server while the loop goes on, so true does not mean
// that every entry arrived; the two counters show the difference.
bool TSshSftpForm::SftpFetchOnlineEntries(const QString& webFolder,
                                          const std::function<void(const QString&)>& writing) {
    if (!connection_) {
        Log(QStringLiteral("  SFTP-Client ist nicht aktiv"), true);
        Log(QString());
        return false;
    }
    SftpListDirectory(QStringLiteral("."));
    const QString folder = FindIn(RemoteFolders, u'.' + webFolder);
    if (folder.isEmpty()) {
        Log(QStringLiteral("  WEB-Startordner ist nicht vorhanden!"));
        Log(QString());
        return false;
    }
    SftpListDirectory(folder);
    LastSftpError = 0;
    web_.entriesFoundCount = 0;
    web_.entriesDownloadedCount = 0;
    // Joined without a separator, so dataFolder_ has to end with one.
    const QString localFolder = dataFolder_ + QStringLiteral("online-termine/");
    for (const QString& remote : QStringList(RemoteFiles)) {
        // Skips the folder and the slash after it: with folder "./site", five characters are
        // "./sit" and the sixth completes it, so mid(7) of "./site/otermin_1" leaves "otermin_1".
        const QString name = remote.mid(folder.size() + 1);
        if (!name.startsWith(QLatin1String("otermin_"))) continue;
        ++web_.entriesFoundCount;
        // The server supplies the name and it becomes part of a local path, so it is checked
        // before that path is built. The entry has been counted as found by then.
        if (!IsFetchableEntryFileName(name)) {
            Log(QStringLiteral("  Datei mit ungültigem Namen wurde übersprungen"));
            Log(QString());
            continue;
        }
        // The whole-file writer keeps the copy under a name no reader takes
        // until it is complete; only a complete local copy lets the server's file go.
        const QString local = localFolder + name;
        if (writing) writing(local);
        LastSftpError = connection_->Download(remote, local);
        if (LastSftpError != 0) {
            if (connection_->Broken()) {
                Log(QStringLiteral("  Ausnahmefehler 3 - SFTP\n  %1\n").arg(connection_->SshError()), true);
                Log(QString());
                return false;
            }
            Log(QStringLiteral(" Datei '%1' konnte nicht heruntergeladen werden").arg(name));
            Log(QString());
            continue;
        }
        ++web_.entriesDownloadedCount;
        Clock::Wait(500);
        // The result of the deletion is not checked; a file that stays on the server is simply
        // listed again by the next fetch.
        if (QFile::exists(local)) connection_->RemoveFile(remote);
    }
    return true;
}
