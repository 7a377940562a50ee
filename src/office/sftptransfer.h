#pragma once
// The PDF upload connection over SFTP (libssh): the connection test and the
// opening of the PDF folder, with the server keys kept per host and port in
// "sftp_known_hosts" of the data folder (OpenSSH format).
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/refusal.h"
#include "office/ftptransfer.h"

inline const QString kKnownHostsFileName = QStringLiteral("sftp_known_hosts");

struct SftpServerKeyQuestions;

// An open SSH session with SFTP, logged in.
class SftpConnection {
  public:
    ~SftpConnection();
    SftpConnection(const SftpConnection&) = delete;
    SftpConnection& operator=(const SftpConnection&) = delete;

    // Finds folder among the sub-folders of the login folder (letter case
    // ignored); its name as the server spells it, or empty.
    QString FindFolder(const QString& folder);
    // 0 when made, else the SFTP error code.
    int MakeFolder(const QString& path);
    // Writes the local file at remotePath, replacing it; 0 when complete, else
    // the SFTP error code (-1 for a local or short write). It goes up under a
    // temporary name and is renamed over the former one once complete, so
    // that the server never holds a cut copy under its name; a failed try
    // removes what it wrote.
    int Upload(const QString& localPath, const QString& remotePath);
    // Called again and again while a file goes up, however long it takes (a
    // run's marker renewed there stays fresh).
    void SetWorking(std::function<void()> working) { working_ = std::move(working); }

    struct Entry {
        QString name;
        bool folder = false;
    };
    // The entries of a remote folder without "." and ".."; error is 0 when the
    // whole folder was read, else what the server said (what was read is kept).
    std::vector<Entry> List(const QString& path, int* error = nullptr);
    // 0 when done, else the SFTP error code (at least 1).
    int RemoveFile(const QString& path);
    int RemoveFolder(const QString& path);
    // Copies the remote file into localPath; 0 only when the whole file arrived.
    int Download(const QString& remotePath, const QString& localPath);
    // The SSH connection broke: what an SFTP code cannot tell.
    bool Broken() const;
    QString SshError() const;

  private:
    // Renames from over to: the server's rename that replaces (OpenSSH's
    // extension), else a rename to a free name, the former file moved aside
    // for the moment between. 0, or the SFTP error code.
    int RenameOver(const QString& from, const QString& to);
    // OpenSSH's "posix-rename@openssh.com": -2 when the server lacks it.
    int PosixRename(const QString& from, const QString& to);
    friend struct SftpOpening OpenSftp(const UploadFields&, const QString&, const TransferBounds&,
                                       const SftpServerKeyQuestions&);
    SftpConnection() = default;
    void* session_ = nullptr;
    void* sftp_ = nullptr;
    int stallMs_ = 30000;
    std::function<void()> working_;
};

enum class SftpStage { Open, NotConnected, KeyRefused, LoginRefused, SftpRefused };
struct SftpOpening {
    SftpStage stage = SftpStage::NotConnected;
    QString error;  // what the library or the key rule said
    std::unique_ptr<SftpConnection> connection;
};
// What the connection asks and tells about the server's key while it waits
// for the user: whether a key not seen before is taken (the question names
// its fingerprint and length), and why a key was refused before the
// connection gives up (a changed key, a store that cannot be written). The
// window implements it with its question and its message box; left empty, a
// new key is not taken and nothing is told.
struct SftpServerKeyQuestions {
    std::function<bool(const QString& question)> acceptNewKey;
    std::function<void(const Refusal& refusal)> tellRefused;
};
// Connects, applies the host key rule (asking keys about a new key), logs in
// and starts SFTP. knownHostsPath is the key store.
[[nodiscard]] SftpOpening OpenSftp(const UploadFields& fields, const QString& knownHostsPath,
                                   const TransferBounds& bounds, const SftpServerKeyQuestions& keys);

struct OfficeSession;

// Opens the PDF folder ("./" and the folder, made when missing) for the PDF
// senders; on failure the message that tells why, and no connection.
struct SftpPdfOpened {
    QString message;
    std::unique_ptr<SftpConnection> connection;
};
[[nodiscard]] SftpPdfOpened SftpOpenPdfFolder(const UploadFields& fields, const QString& knownHostsPath,
                                              const TransferBounds& bounds,
                                              const SftpServerKeyQuestions& keys);
// The PDF senders' upload over SFTP: opens the folder (refused with its
// message when it cannot), writes the file at "/folder/name" and records
// lastPutOk; the value is whether the file is on the server.
[[nodiscard]] Outcome<bool> SftpUploadPdf(OfficeSession& office, const QString& knownHostsPath,
                                          const QString& localPath, const SftpServerKeyQuestions& keys);

struct SftpTestOutcome {
    TestLog log;
    bool reachedEnd = false;
    bool uploaded = false;
};
[[nodiscard]] SftpTestOutcome SftpTestPdf(const UploadFields& fields, const QString& localTestFile,
                                          const QString& knownHostsPath, const TransferBounds& bounds,
                                          const SftpServerKeyQuestions& keys);
