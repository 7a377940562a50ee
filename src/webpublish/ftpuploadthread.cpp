/*
 * Uploads a job list of folders and files over FTP on a worker thread and reports to the web
 * window as it goes. The worker never touches the window's state itself: it hands over one call at
 * a time and blocks until the window thread has run it, either from the event loop or while that
 * thread waits for the run to end. A run connects, works the list in two passes, disconnects,
 * hands over what did not go up, and then lets the closing step record the result. The owner of
 * the runs keeps them alive until they finish, and cancels them when it is destroyed or replaced.
 */
#include "webpublish/ftpuploadthread.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/textcut.h"
#include "office/ftptransfer.h"
#include "webpublish/intakemarker.h"
#include "webpublish/uploadlinks.h"
#include "webpublish/webftp.h"
#include "webpublish/webupload.h"
#include "website/onlineentryphp.h"

namespace {
const QString kClosed = QStringLiteral("  FTP-Verbindung geschlossen");
}

// The set of recorded files is copied here, before the worker starts, so the worker reads a
// snapshot and not the live state. state and owners are kept as references and must outlive the
// run.
TFtpUploadThread::TFtpUploadThread(const QStringList& uploadList, WebUploadState& state,
                                   const TransferBounds& bounds, const WebUploadStepsSlot& owners,
                                   std::unique_ptr<RunMarkerFile> siteMarker)
    : JobList(uploadList),
      recorded_(state.pending.recorded),
      state_(state),
      bounds_(bounds),
      owners_(owners),
      siteMarker_(std::move(siteMarker)) {}

TFtpUploadThread::~TFtpUploadThread() {
    Cancel();
    WaitServing(10000);
}

// The flag is set before the mutex is taken. A pause that has just tested the flag still holds the
// mutex until it sleeps, so the notification cannot fall between its test and its sleep. A worker
// waiting in Sync() wakes too, but goes back to waiting because its call is not done.
void TFtpUploadThread::Cancel() {
    cancel_ = true;
    std::lock_guard lock(mutex_);
    wake_.notify_all();
}

void TFtpUploadThread::Sync(std::function<void()> call) {
    std::unique_lock lock(mutex_);
    pending_ = std::move(call);
    pendingDone_ = false;
    // The thread object lives in the thread that created it, so the queued call is delivered there
    // and not in the worker. Posting under the lock does not block, and the wait below gives the
    // mutex up.
    QMetaObject::invokeMethod(
        this, [this] { RunPendingCall(); }, Qt::QueuedConnection);
    // A cancel does not end this wait. The calls capture this and read the worker's members, which
    // stay unchanged only while the worker stands still here.
    wake_.wait(lock, [this] { return pendingDone_; });
}

// Reached both from the queued event and from WaitServing(). Whichever comes first takes the call,
// and the other finds pending_ empty and returns.
void TFtpUploadThread::RunPendingCall() {
    std::function<void()> call;
    {
        std::lock_guard lock(mutex_);
        call = std::move(pending_);
        pending_ = nullptr;
    }
    if (!call) return;
    // Run with the mutex released, because Cancel() takes the same mutex and would deadlock if the
    // call led to it.
    call();
    std::lock_guard lock(mutex_);
    pendingDone_ = true;
    wake_.notify_all();
}

// While the window thread blocks here its event loop delivers nothing, so a worker waiting in
// Sync() would never end. The wait is therefore cut into slices of 20 ms with a pending call
// served after each. Even a timeout of 0 gives one slice and serves one call.
bool TFtpUploadThread::WaitServing(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!wait(QDeadlineTimer(20))) {
        RunPendingCall();
        // A run that ended just after the slice is not reported as still running: the loop goes
        // round once more and wait() returns true.
        if (deadline.hasExpired() && !isFinished()) return false;
    }
    return true;
}

// The flag is tested before sleeping, so a cancel that came earlier returns false at once.
bool TFtpUploadThread::Pause(int milliseconds) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return cancel_.load(); });
}

void TFtpUploadThread::SyncLog(const QString& message, LogStyle style) {
    // Cut before the hand-over, so the limit of 199 characters holds for the whole message,
    // including its line breaks.
    const QString text = LeftCharacters(message, 199);
    Sync([this, text, style] {
        switch (style) {
            case LogStyle::Line:
                AppendWebLog(state_, text);
                break;
            case LogStyle::Spaced:
                AppendWebLog(state_, text);
                AppendWebLog(state_, QString());
                break;
            case LogStyle::Red:
                AppendWebLog(state_, text, LogColour::Red);
                break;
            // These two put the blank line before the text, while Spaced puts it after.
            case LogStyle::Error:
            case LogStyle::Success:
                AppendWebLog(state_, QString());
                AppendWebLog(state_, text, style == LogStyle::Error ? LogColour::Red : LogColour::Green);
                break;
        }
    });
}

// Hands over the folders found or made together with the failures. run() calls it only when
// something failed, and before the closing step, which therefore finds both in the state.
void TFtpUploadThread::SyncShowFailedUploads() {
    Sync([this] {
        state_.failedUploads = FailedUploads;
        state_.pending.foldersThere = foldersThere_;
    });
}

void TFtpUploadThread::SyncFinishUpload() {
    Sync([this] { owners_->FinishUpload(state_, JobList, WebTransferKind::Ftp); });
}

void TFtpUploadThread::run() {
    // A list of four lines or fewer opens no connection but still goes through the closing step
    // below.
    if (JobList.size() > 4) {
        if (FtpThreadConnect() == 1) FtpThreadUploadFiles();
        FtpThreadDisconnect();
        // Whatever the run did not reach stays for the next one, so that the
        // closing step never takes it for uploaded: after a refused
        // connection, a folder that could not be made, or a cancel.
        AddUntransferred(FailedUploads, JobList, position_);
        AddUntransferred(FailedUploads, later_, 0);
        if (!FailedUploads.isEmpty()) SyncShowFailedUploads();
    }
    SyncFinishUpload();
    // Released last, after the result was recorded. The connection's working callback uses this
    // marker, so the connection has to be gone by now, which FtpThreadDisconnect() saw to.
    siteMarker_.reset();
}

// Returns 1 when run() may go on to the files and 0 when it may not. The steps logged as T50 and
// T45 appear as errors but still return 1.
int TFtpUploadThread::FtpThreadConnect() {
    const QString server = UploadListValue(JobList, QStringLiteral("ftpserver"));
    const QString user = UploadListValue(JobList, QStringLiteral("ftpbenutzer"));
    const QString password = UploadListValue(JobList, QStringLiteral("ftppasswort"));
    if (server.isEmpty() || user.isEmpty() || password.isEmpty()) {
        SyncLogError(
            QStringLiteral("  T00: Eingabe Adresse FTP-Server, Benutzername oder Passwort fehlen\n"
                           "    FTP-Verbindung kann nicht hergestellt werden!"));
        return 0;
    }
    StartFolderOpened opened = OpenStartFolder(UploadFields{0, server, user, password, {}, {}},
                                               kRemoteStartFolder, bounds_, &cancel_);
    // Taken over before the step is looked at, so that FtpThreadDisconnect() also closes a
    // connection whose start folder failed.
    connection_ = std::move(opened.connection);
    // Its age tells another workstation that the upload still works, also
    // while one large file takes minutes.
    if (connection_ && siteMarker_) connection_->SetWorking([this] { siteMarker_->RenewWhileWorking(); });
    connectionOpen_ = connection_ != nullptr;
    const auto fail = [this](const QString& message) {
        SyncLogError(message);
        SyncLogLineSpaced(kClosed);
        return 0;
    };
    switch (opened.step) {
        case StartFolderStep::NoInternet:
            SyncLogError(QStringLiteral("  T60: Keine Internetverbindung möglich (Open = NULL)"));
            return 0;
        case StartFolderStep::NoConnection:
            SyncLogError(
                QStringLiteral("  T55: Eine Internetverbindung besteht, jedoch ist\n"
                               "  keine Verbindung zum FTP-Server möglich (Connection = NULL)"));
            return 0;
        case StartFolderStep::NoCurrentFolder:
            SyncLogError(
                QStringLiteral("  T50: Verbindung zum FTP-Server besteht, jedoch konnte\n"
                               "  der aktuelle WEB-Ordner nicht ermittelt werden"));
            return 1;
        case StartFolderStep::NotRoot:
            SyncLogError(
                QStringLiteral("  T45: Verbindung zum FTP-Server besteht, jedoch ist der\n"
                               "  aktuelle WEB-Ordner nicht Root-Ordner"));
            return 1;
        case StartFolderStep::ExistedNotEntered:
            return fail(
                QStringLiteral("  T35: FTP-Verbindung hergestellt, Remote-Ordner 'velorinweb' war bereits "
                               "vorhanden\n  konnte aber nicht zum aktuellen Ordner gemacht werden"));
        case StartFolderStep::Existed:
            SyncLogLineSpaced(
                QStringLiteral("  FTP-Verbindung hergestellt, Remote-Ordner 'velorinweb' war bereits "
                               "vorhanden\n  und ist jetzt aktueller Ordner"));
            return 1;
        case StartFolderStep::NotCreated:
            return fail(
                QStringLiteral(" T05: Verbindung zum FTP-Server besteht jedoch konnte der WEB-Startordner "
                               "'velorinweb' nicht erstellt werden"));
        case StartFolderStep::CreatedNotEntered:
            return fail(
                QStringLiteral("  T20: Verbindung zum FTP-Server besteht, WEB-Startordner 'velorinweb' wurde "
                               "erstellt, konnte aber nicht zum aktuellen Ordner gemacht werden"));
        // The only step that leaves the switch: a newly made start folder gets the green success
        // line, one that was already there a plain line.
        case StartFolderStep::Created:
            break;
    }
    SyncLogSuccess(
        QStringLiteral("  Verbindung zum FTP-Server besteht, WEB-Startordner 'velorinweb' wurde erstellt "
                       "und ist aktueller Ordner"));
    return 1;
}

// Tries to enter the folder before making it, so an existing one is not mistaken for a failed MKD.
// Returns 1 when it was there, 2 when it was made, 0 when neither command succeeded.
int TFtpUploadThread::FtpEnsureFolder(const QString& folder) {
    if (connection_->Commands({QStringLiteral("CWD ") + folder})) return 1;
    if (connection_->Commands({QStringLiteral("MKD ") + folder})) return 2;
    return 0;
}

// Makes up to three attempts with a second before the second and the third, so a file that keeps
// failing costs two seconds of pauses. A cancel returns false without a log line; only the third
// failure logs its reason.
bool TFtpUploadThread::Put(const QString& localFile, const QString& remotePath) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0 && !Pause(1000)) return false;
        if (connection_->Put(localFile, remotePath)) return true;
        if (cancel_) return false;
    }
    // Why, so that a link too slow is told from a file the server refused.
    const QString why = PutFailureText(connection_->LastPutFailure(), remotePath,
                                       connection_->LastErrorReply(), connection_->StallSeconds());
    if (!why.isEmpty()) SyncLog(why, LogStyle::Red);
    return false;
}

bool TFtpUploadThread::PutAccessFile(const QString& localFile, const QString& remotePath) {
    QByteArray serverCopy;
    // A copy that exists but could not be read is never written over: it may hold the password protection.
    if (!connection_->Get(remotePath, serverCopy)) {
        // Get() fails both for a missing file and for an unreadable one. A successful MDTM shows
        // that the file exists, and the upload is then given up.
        if (connection_->Commands({QStringLiteral("MDTM ") + remotePath})) return false;
        serverCopy.clear();
    }
    // Removes itself with its contents at the end of the method, so the merged file exists until
    // Put() has returned.
    QTemporaryDir merged;
    const QString path = merged.filePath(kAccessFileName);
    return merged.isValid() && WriteMergedAccessFile(localFile, serverCopy, path) && Put(path, remotePath);
}

void TFtpUploadThread::FtpThreadUploadFiles() {
    bool found = false;
    const QString base = UploadListValue(JobList, QStringLiteral("velorindir"), &found);
    // position_ is still 0 here, so run() carries the whole list over to the failures.
    if (!found) {
        SyncLogError(QStringLiteral("  T65: VELORIN-WEB-Ordner %1 nicht bekannt").arg(QString()));
        return;
    }
    bool navigation = false;
    UploadProgress progress(JobList);
    UploadLinkGate gate(base, JobList, recorded_,
                        [this](const QString& folder) -> std::optional<QStringList> {
                            QStringList names;
                            // A failed listing gives no value rather than an empty list, so the
                            // gate can tell it from an empty folder.
                            if (!connection_->List(folder, names)) return std::nullopt;
                            return names;
                        });
    const GatedUploader uploader{
        [this](const QString& local, const QString& path) {
            // Access files take the merging way; every other file is sent as it is.
            return IsAccessFilePath(path) ? PutAccessFile(local, path) : Put(local, path);
        },
        [this](const QString& path) { return connection_->Commands({QStringLiteral("DELE ") + path}); },
        [this](const QString& text) { SyncLog(text, LogStyle::Red); }, [this] { return cancel_.load(); }};
    // false when the run was asked to stop
    const auto send = [&](const QString& line, UploadLinkGate::Step step) {
        const GatedSend sent = SendThroughGate(gate, step, base, line, uploader, FailedUploads);
        if (sent == GatedSend::Cancelled) return false;
        // Called for files that failed as well, so the progress counts each file handled and not
        // just those sent.
        if (const QString done = progress.FileHandled(sent == GatedSend::Sent); !done.isEmpty())
            SyncLogLine(done);
        return true;
    };
    // The index is a member, so each return below leaves it on the unfinished line for run() to
    // pick up.
    for (; position_ < JobList.size(); ++position_) {
        if (cancel_) return;
        const QString& line = JobList[position_];
        // Both prefixes are four characters long: "dir=bilder" gives "bilder".
        const QString value = line.mid(4);
        if (line.startsWith(QLatin1String("dir="))) {
            const int made = FtpEnsureFolder(value);
            if (made == 0) {
                // After a cancel the failed command says nothing about the folder, so no folder
                // error is logged.
                if (cancel_) return;
                SyncLogLine(QStringLiteral("  Remote-Ordner %1 konnte nicht erstellt werden").arg(value));
                return;  // the run passes this line and the rest on
            }
            // The gate is told whether the folder was newly made (2) or already there (1).
            gate.FolderEntered(value, made == 2);
            foldersThere_.insert(value);
            SyncLogLine((made == 2 ? QStringLiteral("  Remote-Ordner %1 wurde erstellt")
                                   : QStringLiteral("  Remote-Ordner %1 war vorhanden"))
                            .arg(value));
            SyncLogLineSpaced(QStringLiteral("  Dateien werden hochgeladen ..."));
        } else if (line.startsWith(QLatin1String("dat="))) {
            if (value == kNavigationFile) navigation = true;
            const UploadLinkGate::Step step = gate.Before(value);
            if (step == UploadLinkGate::Step::Later)
                later_ << line;
            else if (!send(line, step))
                return;
        }
    }
    // A line is removed only after it was handled, so a cancel leaves the current one in later_
    // and run() counts it as not transferred.
    while (!later_.isEmpty()) {
        if (cancel_ || !send(later_.first(), gate.Before(later_.first().mid(4), true))) return;
        later_.removeFirst();
    }
    if (navigation) SyncLogLineSpaced(QStringLiteral("  WEB-Dateien für Navigation werden hochgeladen ..."));
}

void TFtpUploadThread::FtpThreadDisconnect() {
    if (connection_) {
        connection_.reset();
        if (connectionOpen_) SyncLogLineSpaced(kClosed);
        connectionOpen_ = false;
    }
    // Runs even when no connection came about, so the cursor is restored after a refused start
    // too. The cursor belongs to the window thread, hence the hand-over.
    Sync([] {
        if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    });
}

UploadRuns::~UploadRuns() {
    CancelAll();
}

// Takes nothing over: the runs hold references to the old session's state, so they are ended and
// the new object starts empty.
UploadRuns::UploadRuns(UploadRuns&& other) noexcept {
    other.CancelAll();
}

UploadRuns& UploadRuns::operator=(UploadRuns&& other) noexcept {
    CancelAll();
    other.CancelAll();
    return *this;
}

TFtpUploadThread& UploadRuns::Start(const QStringList& uploadList, WebUploadState& state,
                                    const TransferBounds& bounds, const WebUploadStepsSlot& owners,
                                    std::unique_ptr<RunMarkerFile> siteMarker) {
    auto run = std::make_unique<TFtpUploadThread>(uploadList, state, bounds, owners, std::move(siteMarker));
    TFtpUploadThread* started = run.get();
    // Connected before start(), so a very short run cannot finish unnoticed. With the thread
    // object as context, Forget() runs in the thread that object lives in, not in the worker.
    QObject::connect(started, &QThread::finished, started, [this, started] { Forget(started); });
    runs_.push_back(std::move(run));
    started->start();
    return *started;
}

void UploadRuns::Forget(TFtpUploadThread* run) {
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        if (it->get() != run) continue;
        // finished is emitted from the ending thread itself, so wait() makes sure it has really
        // ended before its object goes.
        run->wait();
        // Forget() is called from a slot of this very object, so it is deleted later from the
        // event loop and not here. After WaitAll() has taken the list, the loop finds nothing and
        // does nothing.
        it->release()->deleteLater();
        runs_.erase(it);
        return;
    }
}

bool UploadRuns::CancelAll(int timeoutMs) {
    // All runs are flagged before the first is waited for, so they wind down at the same time.
    for (auto& run : runs_) run->Cancel();
    return WaitAll(timeoutMs);
}

bool UploadRuns::WaitAll(int timeoutMs) {
    // One deadline for all runs together: of 10000 ms, a first run that takes 7000 leaves 3000 for
    // the second.
    const QDeadlineTimer deadline(timeoutMs);
    bool allEnded = true;
    // Moved out first, because a call served during the wait could start or forget a run and
    // change the vector under the loop.
    std::vector<std::unique_ptr<TFtpUploadThread>> runs = std::move(runs_);
    runs_.clear();
    for (auto& run : runs) {
        if (run->WaitServing(int(std::max<qint64>(0, deadline.remainingTime())))) continue;
        // Still blocked past the bound: it is left to end on its own rather
        // than hold the way out; its object stays alive for it.
        allEnded = false;
        QObject::connect(run.get(), &QThread::finished, run.get(), &QObject::deleteLater);
        // Given up so that the unique_ptr does not destroy a QThread that is still running, which
        // Qt treats as fatal.
        run.release();
    }
    return allEnded;
}
