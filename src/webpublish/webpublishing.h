#pragma once
// Publishing the local site: the upload of new or changed files (FTP in its
// own thread, SFTP on the window thread), the connection test, the remote
// folders, the site information and the update run. Each operation writes its
// block into the web action log; the web window shows it.
#include <QImage>
#include <QString>

#include "office/sftptransfer.h"
#include "office/transfer.h"
#include "webpublish/sitegeneration.h"

struct WebPublishLayer;
struct WebPublishSession;

// What an operation works on: the web publishing part of the session, the
// transfer bounds, the web guard (WebPublishSession::webBusy) and the data folder
// (ends with "/", holds the known SSH host keys).
struct WebPublishContext {
    WebPublishLayer& session;
    WebPublishSession& web;
    const TransferBounds& bounds;
    int& webBusy;
    QString dataFolder;
    QImage siteIcon;  // drawn into the button pictures when they are made
    // The window's answers about a server key the SFTP connection does not
    // know yet; left empty, such a key is not taken.
    SftpServerKeyQuestions serverKeys;
};
// The context of session.
[[nodiscard]] WebPublishContext WebPublishContextOf(WebPublishLayer& session);
// The site of the context's web settings on today.
[[nodiscard]] SiteContext CurrentSite(const WebPublishContext& ctx);

enum class UploadMode { ChangedFiles = 0, AllFiles = 1 };
enum class UploadOutcome {
    Busy,            // another web action runs
    NoWebDatabase,   // dvwebdb.vld could not be created
    SiteIncomplete,  // a whole run stopped part way: nothing sent, the log says why
    NothingChanged,  // recorded without a transfer
    Started,         // FTP: the thread runs; it records and frees the guard at its end
    Done,            // SFTP: uploaded and recorded
};
// UploadChanges under a guard it takes itself (the upload buttons) or that
// the caller holds (the update run: guardHeld). The site is mended first; one
// that a stopped whole run left incomplete is not sent at all.
[[nodiscard]] UploadOutcome UploadChanges(WebPublishContext& ctx, const SiteContext& site, UploadMode mode,
                                          bool guardHeld = false);
// "Alle Dateien uploaden" and "Neue oder geänderte Dateien uploaden".
[[nodiscard]] UploadOutcome UploadAllFilesButton(WebPublishContext& ctx);
[[nodiscard]] UploadOutcome UploadChangedFilesButton(WebPublishContext& ctx);
// The recording at the end of every upload (the FTP thread calls it through
// the session's uploadOwners); frees the web guard.
void FinishUpload(WebPublishLayer& session, WebUploadState& state, const QStringList& uploadList,
                  WebTransferKind kind, int& webBusy);

// The steps an upload run leaves to web publishing: the recording at its end,
// the protection script's upload and the fetch of the online entries.
class PublishingUploadSteps : public WebUploadSteps {
  public:
    explicit PublishingUploadSteps(WebPublishLayer& session) : session_(session) {}
    void FinishUpload(WebUploadState& state, const QStringList& uploadList, WebTransferKind kind) override;
    void UploadProtectionHelper(SftpConnection& connection) override;
    void UploadFtpProtectionHelper(FtpConnection& connection) override;
    void DownloadOnlineEntries(WebPublishContext& ctx) override;

  private:
    WebPublishLayer& session_;
};

// "Verbindung testen + WEB-Startordner erstellen": false when the account is incomplete.
bool TestWebConnectionButton(WebPublishContext& ctx);

// "Alle Remote-Ordner ermitteln".
void ListRemoteFoldersButton(WebPublishContext& ctx);
enum class RemoteDeletion { OutsidePeriod = 0, Everything = 1 };
enum class RemoteDeletionOutcome { Busy, NotListed, Declined, NothingToDelete, NoConnection, Done };
// "Einzelne Remote-Ordner löschen" / "Alle Remote-Ordner löschen": confirm
// asks before anything is deleted; without a listing the message waits in
// the web log's state for the window (refusalsToShow).
[[nodiscard]] RemoteDeletionOutcome DeleteRemoteFolders(WebPublishContext& ctx, RemoteDeletion mode,
                                                        const WebQuestion& confirm);
// The month folders of a listing to delete, as remote paths.
[[nodiscard]] QStringList FoldersToDelete(const QStringList& remoteFolders, const QString& startFolder,
                                          RemoteDeletion mode, const WebPeriod& period);

// "Infos aktualisieren": the local site's size and the estimate of a complete upload.
struct SiteInformation {
    bool siteFound = false;
    int folderCount = 0;
    int fileCount = 0;
    double byteTotal = 0;
    QString megabytes;      // "%.3f  "
    QString folders;        // "%i  "
    QString files;          // "%i  "
    QString uploadMinutes;  // "%.2f  "
    bool speedAssumed = false;
    QString lastLocalUpdate;  // or "kein Eintrag"
    QString lastUpload;
    QStringList messages;  // what the window tells, in order: no site, speed assumed
};
// Counts the local site (folders "dir..." and files below the root, no
// symbolic link followed, dot names skipped).
void SumFolderSizes(const QString& folder, SiteInformation& info);
[[nodiscard]] SiteInformation RefreshSiteInformation(WebPublishLayer& session, const SiteContext& site,
                                                     const QString& speedText);

// "Automat. Aktualisierung manuell starten".
// SiteIncomplete: made locally, not sent (a whole run stopped part way).
enum class UpdateRunOutcome { Busy, NotPrepared, LocalOnly, SiteIncomplete, Uploaded };
[[nodiscard]] UpdateRunOutcome RunWebUpdate(WebPublishContext& ctx, bool onlyLocal);
