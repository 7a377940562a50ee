#pragma once
// Real peers for the transfer tests: scripts of this folder started with
// Debian's python3 on 127.0.0.1 at a free port, ended with the object.
#include <gtest/gtest.h>

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class PeerProcess {
  public:
    PeerProcess() = default;
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Runs program with arguments and waits for the port it prints on its first line.
    bool Start(const QString& program, const QStringList& arguments);
    // A script of tests/support run by /usr/bin/python3.
    bool StartScript(const QString& script, const QStringList& arguments);
    int port() const { return port_; }
    // The further numbers of the first line (servers that open several ports).
    int port(int index) const { return ports_.value(index); }
    QString error() const { return error_; }

  private:
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QList<int> ports_;
    QString error_;
};

// The whole content of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// The folder of the support scripts.
QString SupportScript(const QString& name);
// Makes the test certificates in folder (see make_certs.sh); false when openssl failed.
bool MakeTestCertificates(const QString& folder);

// A test suite sharing one pyftpdlib server over a temporary root folder,
// started before the suite's first test and ended after its last.
template <typename Base>
class WithSuiteFtpServer : public Base {
  protected:
    static void SetUpTestSuite() {
        root = std::make_unique<QTemporaryDir>();
        server = std::make_unique<PeerProcess>();
        ASSERT_TRUE(server->StartScript(QStringLiteral("ftp_server.py"), {root->path()}))
            << server->error().toStdString();
    }
    static void TearDownTestSuite() {
        server.reset();
        root.reset();
    }
    static inline std::unique_ptr<QTemporaryDir> root;
    static inline std::unique_ptr<PeerProcess> server;
};
