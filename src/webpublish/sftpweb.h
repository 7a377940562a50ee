#pragma once
// The web site's SFTP operations on the window thread: open and close, the
// connection test, listing, making and deleting remote folders, the upload of
// the changed files and the fetch of online entry files. Lines go into the web
// window's log; the server keys are kept as for the PDF connection.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "office/sftptransfer.h"
#include "webpublish/webupload.h"

struct WebSettingsState;
struct ViewState;

enum class FolderEnsured { Failed, Existed, Created };

// The program's one SSH/SFTP connection of the web side (never shown).
class TSshSftpForm {
  public:
    // dataFolder ends with "/"; the key store and the online entry folder lie in it.
    // keys answers for a server key the store does not know yet.
    TSshSftpForm(WebUploadState& web, const WebSettingsState& settings, const QString& dataFolder,
                 const TransferBounds& bounds, SftpServerKeyQuestions keys);
    ~TSshSftpForm();

    QStringList UploadList;     // the web upload list, filled before SftpUploadWeb
    QStringList FailedUploads;  // the failed lines of the current upload run
    QStringList RemoteFolders;  // the last listing: "path/name" of each sub-folder
    QStringList RemoteFiles;    // ... and of each file
    QStringList DeletedFiles;   // the names of the files the last folder deletion removed
    int LastSftpError = 0;      // 0, or the code the server gave for the last failed step

    [[nodiscard]] bool SftpOpen();
    void SftpClose();
    // The stamp shows view's today; owners upload the protection script.
    void TestWebConnection(const WebUploadStepsSlot& owners, const ViewState& view);
    void SftpListDirectory(const QString& remotePath);
    void SftpListWebFolders();
    [[nodiscard]] FolderEnsured SftpEnsureFolder(const QString& folder);
    // With which, only the files of the start folder that it names go.
    [[nodiscard]] bool SftpDeleteFolder(const QString& folder,
                                        const std::function<bool(const QString&)>& which = {});
    void SftpUploadWeb();
    // writing is told each local entry file before it is written.
    [[nodiscard]] bool SftpFetchOnlineEntries(const QString& webFolder,
                                              const std::function<void(const QString&)>& writing = {});

    SftpConnection* connection() { return connection_.get(); }

  private:
    void Log(const QString& text, bool red = false);
    void LogInactive();
    // Lists "." and gives the web start folder as the server spells it ("./Name"), or empty.
    QString FindStartFolder();
    // A path of the upload list ("/rararidova/...") as the server spells the start folder.
    QString ServerPath(const QString& listPath, const QString& startFolder) const;
    // The site's .htaccess merged with the server's copy: 0, or the failure's code.
    int UploadAccessFile(const QString& local, const QString& remote);

    WebUploadState& web_;
    const WebSettingsState& settings_;
    QString dataFolder_;
    TransferBounds bounds_;
    SftpServerKeyQuestions keys_;
    std::unique_ptr<SftpConnection> connection_;
};
