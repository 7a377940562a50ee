#pragma once
// The PDF upload connection over SFTP (libssh): the connection test and the
// opening of the PDF folder, with the server keys kept per host and port in
// "sftp_known_hosts" of the data folder (OpenSSH format).
#include <QString>
#include <memory>

#include "office/ftptransfer.h"

inline const QString kKnownHostsFileName = QStringLiteral("sftp_known_hosts");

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
    // the SFTP error code (-1 for a local or short write).
    int Upload(const QString& localPath, const QString& remotePath);

private:
    friend struct SftpOpening OpenSftp(const UploadFields&, const QString&, const TransferBounds&);
    SftpConnection() = default;
    void* session_ = nullptr;
    void* sftp_ = nullptr;
};

enum class SftpStage { Open, NotConnected, KeyRefused, LoginRefused, SftpRefused };
struct SftpOpening {
    SftpStage stage = SftpStage::NotConnected;
    QString error;  // what the library or the key rule said
    std::unique_ptr<SftpConnection> connection;
};
// Connects, applies the host key rule (asking about a new key), logs in and
// starts SFTP. knownHostsPath is the key store.
[[nodiscard]] SftpOpening OpenSftp(const UploadFields& fields, const QString& knownHostsPath,
                                   const TransferBounds& bounds);

struct SftpTestOutcome {
    TestLog log;
    bool reachedEnd = false;
    bool uploaded = false;
};
[[nodiscard]] SftpTestOutcome SftpTestPdf(const UploadFields& fields, const QString& localTestFile,
                                          const QString& knownHostsPath, const TransferBounds& bounds);
