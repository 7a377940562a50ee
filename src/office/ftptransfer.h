#pragma once
// The PDF upload connection over plain FTP (libcurl, passive): the connection
// test with its R codes, the address test over HTTP, and the upload of a PDF
// file into the remote folder.
#include <QByteArray>
#include <QElapsedTimer>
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

// Why a file did not go up: the server refused it (answered with an error),
// the connection moved nothing for the stall bound (a link too slow or
// broken off), it broke, the try was cancelled, or the local file could not
// be read.
enum class PutFailure { None, Refused, Stalled, Broken, Cancelled, Local };
// The log's line for a failed upload of path; empty for None and Cancelled.
[[nodiscard]] QString PutFailureText(PutFailure failure, const QString& path, const QString& serverReply,
                                     int stallSeconds);

// The sockets of a connection (curl_socket_t). One that curl closes while a
// request runs is only shut for writing and closed once the request ended,
// so that what the system still sends of it counts as moving.
struct NotedSockets {
    std::vector<int> open, closing;
    bool deferClose = false;
};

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
    // server confirmed the complete file. It goes up under a temporary name
    // and is renamed over the former one once complete, so that the server
    // holds the former whole file or the new one, never a cut one; a failed
    // try removes what it sent.
    bool Put(const QString& localPath, const QString& remotePath);
    // Why the last Put failed, and the server's last error reply then.
    PutFailure LastPutFailure() const { return lastFailure_; }
    const QString& LastErrorReply() const { return lastErrorReply_; }
    int StallSeconds() const { return stallSeconds_; }
    // Between the steps of a request: renews what the caller keeps fresh,
    // and false once the request is to end (cancelled, or nothing moved on
    // the connection for the stall bound).
    bool GoesOn();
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
    // Runs the request set on the handle to its end; its curl code. A
    // request during which nothing moves on any socket of the connection (no
    // byte acknowledged by the server, none received) for the stall bound is
    // cut: what was handed to the system but not yet taken by the server
    // never counts.
    int Perform();
    // The bytes the connection's sockets have had acknowledged or received.
    quint64 Moved() const;
    // The renames of a complete temporary upload over the file when the
    // server refused to rename over it: the former one aside first, put back
    // should the new one not take its name.
    bool RenameAside(const QString& folder, const QString& temporary, const QString& name);
    void* handle_ = nullptr;
    // Drives the handle's requests and keeps the logged-in connection between them.
    void* multi_ = nullptr;
    QByteArray base_;
    QByteArray replies_;
    UploadFields fields_;
    const std::atomic_bool* cancel_ = nullptr;
    std::function<void()> working_;
    NotedSockets sockets_;
    int stallSeconds_ = 30;
    bool stalled_ = false;  // the last request was cut for moving nothing
    quint64 moved_ = 0;     // what Moved() said when something last moved
    QElapsedTimer still_;   // since then
    // A request added the handle with the upload's long reply wait (curl
    // keeps it for the connection's goodbye).
    bool replyWaitLong_ = false;
    bool uploading_ = false;  // Put's request is under way
    PutFailure lastFailure_ = PutFailure::None;
    QString lastErrorReply_;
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
