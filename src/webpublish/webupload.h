#pragma once
// What the transfers of the web site share with the web settings window: its
// action log, the upload job list, the failure list of the last run, the
// counters of deletions and online entries, and the steps the window owns.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/refusal.h"
#include "core/upwardcalls.h"
#include "core/waysout.h"

struct WebPublishLayer;
struct WebPublishContext;

class SftpConnection;
class FtpConnection;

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

// What one collection found, for the summary after the upload.
struct UploadCounters {
    int newFolders = 0;
    int knownFolders = 0;
    int newFiles = 0;
    int knownFiles = 0;
    int changedFiles = 0;
    double bytes = 0;  // of every file put on the list
};

// The entries a collection set in the web database ("name", "value"), in
// order; saved into the re-read file once the upload ended.
using WebDbEntries = QList<QPair<QString, QString>>;

// The upload between its collection and its recording.
struct PendingUpload {
    WebDbEntries entries;
    UploadCounters counters;
    QDateTime startTime;
    WebTransferKind kind = WebTransferKind::Ftp;
    QSet<QString> recorded;  // the files the web database held as sent before the collection
    // The folders of the run's "dir=" lines it found on the server or made
    // there: a failure line naming one (beside a file that failed) is no
    // folder that failed.
    QSet<QString> foldersThere;
};

struct WebUploadState {
    std::vector<WebLogLine> log;  // the web action log
    QStringList uploadList;       // the upload job list of the next run
    QStringList failedUploads;    // the failed "dir=" and "dat=" lines of the last run with failures
    bool actionIdle = true;       // no web action runs
    int deletedFileCount = 0;
    int deletedFolderCount = 0;
    int entriesFoundCount = 0;  // online entry files of the current fetch
    int entriesDownloadedCount = 0;
    bool protectionUploaded = false;  // the protection button's tag: the script is on the server
    QString remoteStartFolder = kRemoteStartFolder;
    PendingUpload pending;             // the upload running or last run
    QStringList remoteFolders;         // the last listing, "./rararidova/<name>" each
    bool remoteFoldersListed = false;  // a listing allows one deletion run
    // A run meets the same refusal for many entries or pages: each one waits
    // here once for the web window to show it when the action ended.
    std::vector<Refusal> refusalsToShow;
    // The refusal lines of the block being written, by their text: the line
    // and how often the block met it, so that it says so in that one line.
    struct MetLine {
        size_t line = 0;
        int count = 0;
    };
    QHash<QString, MetLine> blockRefusals;
    int logEdits = 0;  // lines changed in place, for the window to show them anew
};

// Appends text to the log in colour; each "\n" starts a new line.
void AppendWebLog(WebUploadState& state, const QString& text, LogColour colour = LogColour::Black);
// Writes a refusal into the log in red, as one line, and keeps it for the
// window unless the action met it before. Met times in all, or again in the
// same block, it stays one line that says how often: "… (5×)".
void LogRefusal(WebUploadState& state, const Refusal& refusal, int times = 1);
// Keeps a refusal for the window without a log line (a button that cannot act).
void KeepRefusalToShow(WebUploadState& state, const Refusal& refusal);
// The refusals kept for the window, each once in the order met, taken out.
[[nodiscard]] std::vector<Refusal> TakeRefusalsToShow(WebUploadState& state);

// What a run's steps in other layers met and left in the session's
// RefusalsMet (the event log of a stored entry, a month read on the way to a
// page, a lock that could not be given back) goes into the run's log like
// its own refusals, for its lifetime; what waited there before the run stays
// for the main window.
class RunRefusalsIntoLog {
  public:
    RunRefusalsIntoLog(RefusalsMet& met, WebUploadState& state);
    ~RunRefusalsIntoLog();
    RunRefusalsIntoLog(const RunRefusalsIntoLog&) = delete;
    RunRefusalsIntoLog& operator=(const RunRefusalsIntoLog&) = delete;
    // Writes what was met so far, each refusal in its one line with how often.
    void Log();

  private:
    RefusalsMet& met_;
    WebUploadState& state_;
    std::vector<MetRefusal> before_;
};
// A question of a web action, answered by the window: true for "Ja".
using WebQuestion = std::function<bool(const QString& question)>;

// The log as plain text for its read-only copy; four empty lines and
// "               Keine Einträge vorhanden!" while it is empty.
[[nodiscard]] QString WebLogCopyText(const WebUploadState& state);

// The steps an upload run leaves to the rest of web publishing; the session
// holds their implementer in WebPublishSession::uploadOwners.
class WebUploadSteps {
  public:
    virtual ~WebUploadSteps() = default;
    // Ends an upload run on the window thread: records what went up, reports
    // the failures in state.failedUploads and marks them for the next run.
    virtual void FinishUpload(WebUploadState& state, const QStringList& uploadList, WebTransferKind kind) = 0;
    // Writes the web folder's protection script and uploads it into the web
    // start folder through the open connection.
    virtual void UploadProtectionHelper(SftpConnection& connection) = 0;
    // The same through the web window's open FTP connection.
    virtual void UploadFtpProtectionHelper(FtpConnection& connection) = 0;
    // Fetches and enters the online entries (the update run's first step).
    virtual void DownloadOnlineEntries(WebPublishContext& ctx) = 0;
};

// Unconnected: nothing is recorded, uploaded or fetched.
class IdleWebUploadSteps : public WebUploadSteps {
  public:
    void FinishUpload(WebUploadState&, const QStringList&, WebTransferKind) override {}
    void UploadProtectionHelper(SftpConnection&) override {}
    void UploadFtpProtectionHelper(FtpConnection&) override {}
    void DownloadOnlineEntries(WebPublishContext&) override {}
};

using WebUploadStepsSlot = UpwardSlot<WebUploadSteps, IdleWebUploadSteps>;
// The cancel of running uploads at every way out.
class WebTransferCancel : public RunningTransfers {
  public:
    explicit WebTransferCancel(WebPublishLayer& session) : session_(session) {}
    void CancelTransfers() override;

  private:
    WebPublishLayer& session_;
};

// The progress of an upload run in its log: after each tenth of the files to
// send and after the last, how many of them went up so far.
class UploadProgress {
  public:
    // The files to send are the "dat=" lines of uploadList.
    explicit UploadProgress(const QStringList& uploadList);
    // One file was handled (uploaded or not): the log line now due, else
    // empty. A count the log already shows is not written again.
    [[nodiscard]] QString FileHandled(bool uploaded);

  private:
    int total_ = 0, handled_ = 0, uploaded_ = 0, step_ = 1, shown_ = -1;
};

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
// True for the site's .htaccess, which goes up merged with the server's copy.
[[nodiscard]] bool IsAccessFilePath(const QString& remotePath);
// Writes the local .htaccess merged with what the server holds into target;
// false when it could not be written.
[[nodiscard]] bool WriteMergedAccessFile(const QString& localFile, const QByteArray& serverCopy,
                                         const QString& target);

// The web guard (WebPublishSession::webBusy) and the hourglass for one web action.
// Taken() is false when another web action holds the guard; then nothing is
// held. Keep() leaves the guard set past the scope, for the FTP upload whose
// recording frees it.
class WebBusyScope {
  public:
    explicit WebBusyScope(int& flag);
    ~WebBusyScope();
    WebBusyScope(const WebBusyScope&) = delete;
    WebBusyScope& operator=(const WebBusyScope&) = delete;
    [[nodiscard]] bool Taken() const { return taken_; }
    void Keep() { keep_ = true; }

  private:
    int& flag_;
    bool taken_ = false;
    bool keep_ = false;
};
