#pragma once
// The PDF upload connection over plain FTP (libcurl, passive): the connection
// test with its R codes, the address test over HTTP, and the upload of a PDF
// file into the remote folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/refusal.h"
#include "office/transfer.h"
#include "office/uploadconnection.h"

struct OfficeLayer;

struct OfficeSession;

// One line of a test log; red lines report a failure.
struct LogLine {
    QString text;
    bool red = false;
};
using TestLog = std::vector<LogLine>;

// The connection as the dialog shows it (password in clear).
struct UploadFields {
    int protocol = 0;  // 0 FTP, 1 SFTP
    QString server;
    QString user;
    QString password;
    QString folder;
    QString webAddress;
    bool operator==(const UploadFields&) const = default;
};
[[nodiscard]] UploadFields FieldsOf(const UploadConnectionState& state);

inline const QString kTestFileName = QStringLiteral("velorin_remotetest.txt");
// The six lines of the test file.
[[nodiscard]] QStringList TestFileLines();
// Writes the test file into the data folder when it is missing; its path, or
// empty when it could not be written.
[[nodiscard]] QString WriteTestFile(OfficeLayer& session);

// The codes of opening the PDF folder; Opened covers R41 and R31.
enum class FtpOpenCode { Opened, R81, R71, R61, R51, R42, R32, R21 };
[[nodiscard]] QString FtpOpenMessage(FtpOpenCode code);

// An open FTP connection (logged in, PDF folder in place).
class FtpConnection {
  public:
    FtpConnection(const UploadFields& fields, const TransferBounds& bounds);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    bool valid() const { return handle_ != nullptr; }
    // Runs FTP commands; false when one was refused or the connection failed.
    // connectFailed tells the latter apart.
    bool Commands(const QStringList& commands, bool* connectFailed = nullptr);
    // The folder the last PWD named; empty when it could not be read.
    QString CurrentFolder();
    // Stores the local file at an absolute remote path; true only when the
    // server confirmed the complete file.
    bool Put(const QString& localPath, const QString& remotePath);
    // The names in a remote folder (NLST), read fresh from the server; false
    // when the folder could not be listed.
    bool List(const QString& folder, QStringList& names);
    // Reads the remote file byte for byte (binary); true only when the
    // transfer ended complete.
    bool Get(const QString& remotePath, QByteArray& bytes);
    // Any transfer, connecting included, ends soon after *cancel turns true.
    void SetCancel(const std::atomic_bool* cancel);
    // Called again and again while a request runs, however long one file
    // takes to go up (a run's marker renewed there stays fresh).
    void SetWorking(std::function<void()> working) { working_ = std::move(working); }

  private:
    void SetLogin();
    // The handle set for one binary transfer of remotePath (upload or download).
    void* BinaryTransfer(const QString& remotePath, bool upload);
    // Runs the request set on the handle to its end; its curl code.
    int Perform();
    void* handle_ = nullptr;
    // Drives the handle's requests and keeps the logged-in connection between them.
    void* multi_ = nullptr;
    QByteArray base_;
    QByteArray replies_;
    UploadFields fields_;
    const std::atomic_bool* cancel_ = nullptr;
    std::function<void()> working_;
    std::vector<int> sockets_;  // the open sockets of the connection (curl_socket_t)
};

// The remote path "/folder/name" used for every transfer, whatever the login folder.
[[nodiscard]] QString RemotePath(const QString& folder, const QString& fileName);

struct FtpTestOutcome {
    TestLog log;
    bool reachedEnd = false;  // FtpTestConnection's 1
    bool uploaded = false;    // the test file is on the server
};
[[nodiscard]] FtpTestOutcome FtpTestConnection(const UploadFields& fields, const QString& localTestFile,
                                               const TransferBounds& bounds);

// Opens the connection into the PDF folder as the test does, or says why not.
struct FtpOpened {
    FtpOpenCode code = FtpOpenCode::R81;
    std::unique_ptr<FtpConnection> connection;
};
[[nodiscard]] FtpOpened FtpOpenPdfFolder(const UploadFields& fields, const TransferBounds& bounds);

// Up to 3 tries with a second's pause after a failed one; sets lastPutOk.
[[nodiscard]] bool PutWithRetries(FtpConnection& connection, const QString& localPath,
                                  const QString& remotePath, bool& lastPutOk);

// The PDF senders' upload: opens the folder (refused with its R message when
// it cannot), puts the file and records lastPutOk. The value is whether the
// file is on the server.
[[nodiscard]] Outcome<bool> FtpUploadPdf(OfficeSession& office, const QString& localPath);

struct AddressTestOutcome {
    TestLog log;
    bool valid = false;
};
// Fetches the test file back over HTTP(S); valid only when the body is the test file.
[[nodiscard]] AddressTestOutcome TestInternetAddress(const UploadFields& fields, const QString& localTestFile,
                                                     const TransferBounds& bounds);
