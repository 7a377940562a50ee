#pragma once
// What the transfers of the web site share with the web settings window: its
// action log, the upload job list, the failure list of the last run, the
// counters of deletions and online entries, and the steps the window owns.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/hooks.h"

class SftpConnection;

enum class LogColour { Black, Red, Green };
struct WebLogLine {
    QString text;
    LogColour colour = LogColour::Black;
    bool bold = false;  // the line that names the button of an action
};

inline const QString kRemoteStartFolder = QStringLiteral("/rararidova");
// Its presence in a run marks that the site's navigation files go up too.
inline const QString kNavigationFile = QStringLiteral("/rararidova/index.html");

enum class WebTransferKind { Ftp, Sftp };

struct WebUploadState {
    std::vector<WebLogLine> log;  // the web action log
    QStringList uploadList;       // the upload job list of the next run
    QStringList failedUploads;    // the failed "dir=" and "dat=" lines of the last run with failures
    bool actionIdle = true;       // no web action runs
    int deletedFileCount = 0;
    int deletedFolderCount = 0;
    int entriesFoundCount = 0;       // online entry files of the current fetch
    int entriesDownloadedCount = 0;
    bool protectionUploaded = false;  // the protection button's tag: the script is on the server
    QString remoteStartFolder = kRemoteStartFolder;
};

// Appends text to the log in colour; each "\n" starts a new line.
void AppendWebLog(WebUploadState& state, const QString& text, LogColour colour = LogColour::Black);

// The steps the web settings window owns; until it is built, interim owners
// log the end of a run and keep its failures for the next one.
struct WebUploadHooks {
    // Ends an upload run on the window thread: records what went up, reports
    // the failures in state.failedUploads and marks them for the next run.
    Hook<void(WebUploadState& state, const QStringList& uploadList, WebTransferKind kind)> FinishUpload{
        "WebUploadOwners().FinishUpload"};
    // Writes the web folder's protection script and uploads it into the web
    // start folder through the open connection.
    Hook<void(SftpConnection& connection)> UploadProtectionHelper{"WebUploadOwners().UploadProtectionHelper"};
};
WebUploadHooks& WebUploadOwners();
// Installs the interim owners and the cancel of running uploads at every way out.
void InstallWebUploadOwner();

// The upload job list's named lines ("ftpserver=" ...); found tells a missing
// line from an empty value.
[[nodiscard]] QString UploadListValue(const QStringList& list, const QString& name, bool* found = nullptr);
// A file that could not go up: its folder's "dir=" line (once) and its own line.
void AddFailedFile(QStringList& failed, const QString& datLine);
// The "dir=" and "dat=" lines from index from on, which a run did not reach.
void AddUntransferred(QStringList& failed, const QStringList& list, int from);
// The local file of a remote path below base, or empty when the path would
// leave base (a "..", a control character) and the line must not be used.
[[nodiscard]] QString LocalUploadPath(const QString& base, const QString& remotePath);
