#pragma once
// The FTP upload of the web site's new and changed files beside the window
// thread. Every touch of the web window's state runs on the window thread
// while the worker waits; a way out of the program cancels a running upload
// and waits a bounded time for it.
#include <QSet>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "office/transfer.h"
#include "webpublish/intakemarker.h"
#include "webpublish/webupload.h"

class FtpConnection;

class TFtpUploadThread : public QThread {
    Q_OBJECT
  public:
    // Works from its own copy of the upload list; state is the web window's
    // part it reports to, on the window thread only. siteMarker, when given,
    // is renewed while files go up and released once the run was recorded.
    TFtpUploadThread(const QStringList& uploadList, WebUploadState& state, const TransferBounds& bounds,
                     const WebUploadStepsSlot& owners, std::unique_ptr<RunMarkerFile> siteMarker = nullptr);
    ~TFtpUploadThread() override;

    // Asks the run to stop: a transfer or pause under way ends soon, the rest
    // of the list goes to the failures, and FinishUpload still ends the run.
    void Cancel();
    // Runs the window-thread call the worker waits for, if any.
    void RunPendingCall();
    // On the window thread: waits until the run ended, serving its calls
    // meanwhile; false when it still runs after timeoutMs.
    bool WaitServing(int timeoutMs);

  protected:
    void run() override;  // Execute

  private:
    int FtpThreadConnect();
    int FtpEnsureFolder(const QString& folder);
    void FtpThreadUploadFiles();
    void FtpThreadDisconnect();
    // The worker's part: hands call to the window thread and waits for it.
    void Sync(std::function<void()> call);
    enum class LogStyle { Line, Spaced, Error, Success, Red };
    void SyncLog(const QString& message, LogStyle style);
    void SyncLogLine(const QString& message) { SyncLog(message, LogStyle::Line); }
    void SyncLogLineSpaced(const QString& message) { SyncLog(message, LogStyle::Spaced); }
    void SyncLogError(const QString& message) { SyncLog(message, LogStyle::Error); }
    void SyncLogSuccess(const QString& message) { SyncLog(message, LogStyle::Success); }
    void SyncShowFailedUploads();
    void SyncFinishUpload();
    // Sleeps, unless a cancel comes first; false when cancelled.
    bool Pause(int milliseconds);
    bool Put(const QString& localFile, const QString& remotePath);
    // The site's .htaccess merged with the server's copy; false when it did not go up.
    bool PutAccessFile(const QString& localFile, const QString& remotePath);

    QStringList JobList;
    QStringList FailedUploads;
    int position_ = 0;            // the first line of JobList the file step has not finished
    QStringList later_;           // the "dat=" lines the file step sends after the list, not sent yet
    QSet<QString> recorded_;      // the files the web database held as sent when the run began
    QSet<QString> foldersThere_;  // the folders of "dir=" lines found or made
    bool connectionOpen_ = false;
    WebUploadState& state_;
    TransferBounds bounds_;
    const WebUploadStepsSlot& owners_;  // the session's, which outlives its runs
    std::unique_ptr<FtpConnection> connection_;
    std::unique_ptr<RunMarkerFile> siteMarker_;  // touched by the worker only, once started
    std::atomic_bool cancel_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> pending_;
    bool pendingDone_ = true;
};

// The upload runs of one open data folder.
class UploadRuns {
  public:
    UploadRuns() = default;
    ~UploadRuns();
    // A session is replaced when another folder opens: the runs of the old
    // one are cancelled and waited for, none is carried over.
    UploadRuns(UploadRuns&& other) noexcept;
    UploadRuns& operator=(UploadRuns&& other) noexcept;

    // Starts a run on its own copy of uploadList.
    TFtpUploadThread& Start(const QStringList& uploadList, WebUploadState& state,
                            const TransferBounds& bounds, const WebUploadStepsSlot& owners,
                            std::unique_ptr<RunMarkerFile> siteMarker = nullptr);
    [[nodiscard]] int Running() const { return int(runs_.size()); }
    // Cancels every run and waits up to timeoutMs for each; true when all ended.
    bool CancelAll(int timeoutMs = 10000);
    // Waits for every run without cancelling it; true when all ended.
    bool WaitAll(int timeoutMs);

  private:
    void Forget(TFtpUploadThread* run);
    std::vector<std::unique_ptr<TFtpUploadThread>> runs_;
};
