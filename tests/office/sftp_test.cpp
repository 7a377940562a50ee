// The SFTP side of the PDF upload connection against OpenSSH on 127.0.0.1.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/catalogue.h"
#include "office/forms/serverkeyquestions.h"
#include "office/officesession.h"
#include "office/sftptransfer.h"
#include "staff/passwords.h"
#include "support/testenv.h"
#include "support/testservers.h"

namespace {
// The base class supplies the session, the data folder and the recorded messages. Each test starts
// its own server, because host keys and the stored known hosts are what is being tested.
class SftpTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        // Checked after the base SetUp. A skip in SetUp keeps the test body from running.
        if (geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/sbin/sshd")))
            GTEST_SKIP() << "sshd with a test user needs root and openssh-server";
        session().dataFolder.path = dataFolder;
        session().office.transferBounds.connectSeconds = 5;
    }
    // Port 0 leaves the argument out and the script finds a port itself. A given port lets a
    // restarted server take the place of an earlier one.
    bool Start(PeerProcess& server, const QString& folder, const char* keyType, int port = 0) {
        QStringList args{folder, QLatin1String(keyType)};
        if (port) args << QString::number(port);
        return server.StartScript(QStringLiteral("sftp_server.py"), args);
    }
    // The login name ends in the key type, so the default gives velorined25519, while a server
    // with an RSA key needs "rsa" as the third argument.
    UploadFields Fields(int port, const QString& folder, const QString& keyType = "ed25519") const {
        return {1, QStringLiteral("127.0.0.1:%1").arg(port), "velorin" + keyType, "Geheim9", folder, {}};
    }
    QString KnownHosts() const { return dataFolder + kKnownHostsFileName; }
    // The window's questions and message box, answered by the test's dialogs.
    const SftpServerKeyQuestions keys = AskingServerKeyQuestions();
};

TEST_F(SftpTest, HostKeysAreAskedOnceStoredAndAChangedOneIsRefused) {
    QTemporaryDir serverFolder;
    const QString home = serverFolder.path() + QStringLiteral("/home/");
    // Held by pointer so that the server can be stopped and replaced in the middle of the test.
    auto server = std::make_unique<PeerProcess>();
    ASSERT_TRUE(Start(*server, serverFolder.path(), "ed25519")) << server->error().toStdString();
    // Kept for the restart: a changed key is noticed only if host and port are the same as before.
    const int port = server->port();
    const QString testFile = WriteTestFile(session());
    const TransferBounds& bounds = session().office.transferBounds;

    // Nobody to ask: a new key is not taken, nothing is shown or stored.
    SftpTestOutcome out = SftpTestPdf(Fields(port, "pdf"), testFile, KnownHosts(), bounds, {});
    EXPECT_FALSE(out.reachedEnd);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(QFile::exists(KnownHosts()));

    // "Abbrechen" at the question: no connection, nothing stored.
    messages.Answer(0);
    out = SftpTestPdf(Fields(port, "pdf"), testFile, KnownHosts(), bounds, keys);
    EXPECT_FALSE(out.reachedEnd);
    ASSERT_FALSE(out.log.empty());
    EXPECT_TRUE(out.log[0].text.startsWith("  Keine SSH-Verbindung möglich! (exce)"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].contains("SHA256:"));
    EXPECT_TRUE(messages.Texts()[0].contains("Schlüssel-Länge: 256 Bits."));
    EXPECT_FALSE(QFile::exists(KnownHosts()));

    // "OK": stored; the folder is made below the login folder and takes the file.
    messages.Clear();
    out = SftpTestPdf(Fields(port, "pdf"), testFile, KnownHosts(), bounds, keys);
    EXPECT_TRUE(out.reachedEnd && out.uploaded);
    EXPECT_EQ(out.log[0].text, "  S03: SFTP-Verbindung hergestellt");
    EXPECT_EQ(FileBytes(home + "pdf/velorin_remotetest.txt"), FileBytes(testFile));
    // The known hosts format writes a host with a port of its own as [host]:port, so the entry is
    // tied to this port.
    EXPECT_TRUE(FileBytes(KnownHosts()).contains(QStringLiteral("[127.0.0.1]:%1").arg(port).toUtf8()));
    EXPECT_EQ(messages.Shown().size(), 1u);

    // Known now: nothing is asked; a folder in other letter case is found.
    messages.Clear();
    ASSERT_TRUE(QDir().mkpath(home + "Berichte"));
    // The test runs as root and owns the new folder, while the login is another user. Without
    // write and search rights for others the upload would fail for a reason not tested here.
    QFile::setPermissions(home + "Berichte", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther);
    out = SftpTestPdf(Fields(port, "berichte"), testFile, KnownHosts(), bounds, keys);
    EXPECT_TRUE(out.uploaded);
    // The log keeps the spelling that was typed, but the file lands in the existing folder
    // Berichte.
    EXPECT_EQ(out.log[1].text, "  S04: Remote-Ordner ./berichte war vorhanden");
    EXPECT_TRUE(QFile::exists(home + "Berichte/velorin_remotetest.txt"));
    EXPECT_TRUE(messages.Shown().empty());

    // The same host and port with a new key: refused, nothing sent.
    server.reset();
    // Both halves of the key pair go, so the restarted server comes up with a different key.
    QFile::remove(serverFolder.path() + "/hostkey-ed25519");
    QFile::remove(serverFolder.path() + "/hostkey-ed25519.pub");
    server = std::make_unique<PeerProcess>();
    ASSERT_TRUE(Start(*server, serverFolder.path(), "ed25519", port));
    // The file of the earlier upload is removed; only then does its absence at the end prove that
    // nothing was sent.
    QFile::remove(home + "pdf/velorin_remotetest.txt");
    out = SftpTestPdf(Fields(port, "pdf"), testFile, KnownHosts(), bounds, keys);
    EXPECT_FALSE(out.reachedEnd);
    // The whole list is compared: the warning is the only message, so there was no question
    // through which the new key could have been accepted.
    EXPECT_EQ(messages.Texts(),
              QStringList({QStringLiteral("Der SSH-Schlüssel des Servers 127.0.0.1:%1 hat sich "
                                          "geändert !\n\nDie Verbindung wird nicht hergestellt.")
                               .arg(port)}));
    EXPECT_FALSE(QFile::exists(home + "pdf/velorin_remotetest.txt"));
}

TEST_F(SftpTest, RsaOnlyServerWorksAndAnUnwritableKeyStoreRefuses) {
    QTemporaryDir serverFolder;
    PeerProcess server;
    ASSERT_TRUE(Start(server, serverFolder.path(), "rsa")) << server.error().toStdString();
    const QString testFile = WriteTestFile(session());
    const TransferBounds& bounds = session().office.transferBounds;

    ASSERT_TRUE(QDir().mkpath(KnownHosts()));  // a folder where the store should be
    SftpTestOutcome out =
        SftpTestPdf(Fields(server.port(), "pdf", "rsa"), testFile, KnownHosts(), bounds, keys);
    EXPECT_FALSE(out.reachedEnd);
    EXPECT_TRUE(messages.Texts().contains("Der SSH-Schlüssel des Servers konnte nicht gespeichert werden."));
    // The remote folder was not created either, so the refusal came before work on the server
    // began.
    EXPECT_FALSE(QDir(serverFolder.path() + "/home/pdf").exists());

    // With the folder out of the way the store can be written, and the same call succeeds.
    ASSERT_TRUE(QDir(KnownHosts()).removeRecursively());
    messages.Clear();
    out = SftpTestPdf(Fields(server.port(), "pdf", "rsa"), testFile, KnownHosts(), bounds, keys);
    EXPECT_TRUE(out.reachedEnd && out.uploaded);
    EXPECT_TRUE(messages.Texts()[0].contains("Schlüssel-Länge: 2048 Bits."));
}
}  // namespace

namespace {
TEST_F(SftpTest, PdfSendersUploadIntoTheFolderBelowTheLoginFolder) {
    QTemporaryDir serverFolder;
    PeerProcess server;
    // Started without the helper because this test passes a login name as a fourth argument; the 0
    // before it fills the place of the port.
    ASSERT_TRUE(server.StartScript(QStringLiteral("sftp_server.py"),
                                   {serverFolder.path(), "ed25519", "0", "velorinpdf"}))
        << server.error().toStdString();
    const QString pdf = dataFolder + QStringLiteral("Tag 12.05.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 Inhalt");
    f.close();
    // A reference into the session: the upload reads its settings here and leaves its result in
    // lastPutOk.
    UploadConnectionState& state = session().office.uploadConnection;
    state.protocol = UploadProtocol::Sftp;
    state.server = QStringLiteral("127.0.0.1:%1").arg(server.port());
    state.user = QStringLiteral("velorinpdf");
    state.folder = QStringLiteral("berichte");

    // A refused login: its message, nothing sent.
    state.storedPassword = InvertWideChars(QStringLiteral("Falsch"));
    const Outcome<bool> refused = SftpUploadPdf(session().office, KnownHosts(), pdf, keys);
    EXPECT_FALSE(refused.value);
    // The refusal is returned as text for the caller to show, and the state records the failure as
    // well.
    EXPECT_FALSE(state.lastPutOk);
    EXPECT_EQ(RefusalText(refused.refusal), "  S06: Keine SSH-Verbindung möglich!");

    state.storedPassword = InvertWideChars(QStringLiteral("Geheim9"));
    messages.Clear();
    const Outcome<bool> uploaded = SftpUploadPdf(session().office, KnownHosts(), pdf, keys);
    EXPECT_FALSE(uploaded.Refused());
    EXPECT_TRUE(uploaded.value);
    EXPECT_TRUE(state.lastPutOk);
    // The remote file keeps the local name, with its space and second dot, and lies below the
    // login folder.
    EXPECT_EQ(FileBytes(serverFolder.path() + "/home/berichte/Tag 12.05.pdf"), "%PDF-1.4 Inhalt");
    EXPECT_TRUE(messages.Texts().isEmpty());
}
}  // namespace
