// The web site's SFTP operations against OpenSSH on 127.0.0.1.
#include "webpublish/sftpweb.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "office/forms/serverkeyquestions.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "webpublish/webpublishsession.h"

namespace {
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder made by the test (as root) that the SSH user may write into.
void OpenFolder(const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

class SftpWebTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        if (geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/sbin/sshd")))
            GTEST_SKIP() << "sshd with a test user needs root and openssh-server";
        session().office.transferBounds.connectSeconds = 5;
        // A user per test (named by its line): CTest runs them side by side.
        const QString user = QStringLiteral("velorinweb%1")
                                 .arg(::testing::UnitTest::GetInstance()->current_test_info()->line());
        ASSERT_TRUE(
            server.StartScript(QStringLiteral("sftp_server.py"), {serverFolder.path(), "ed25519", "0", user}))
            << server.error().toStdString();
        home = serverFolder.path() + QStringLiteral("/home/");
        WebSettingsState& w = session().webPublish.webSettings;
        w.ftpServer = QStringLiteral("127.0.0.1:%1").arg(server.port());
        w.ftpUser = user;
        SetWebPassword(w, QStringLiteral("Geheim9"));
        // The window's question about the new server key, answered by the test's dialogs.
        sftp = std::make_unique<TSshSftpForm>(web(), w, dataFolder, session().office.transferBounds,
                                              AskingServerKeyQuestions());
    }
    WebUploadState& web() { return session().webPublish.webUpload; }
    QStringList Texts() {
        QStringList out;
        for (const WebLogLine& l : session().webPublish.webUpload.log) out << l.text;
        return out;
    }

    QTemporaryDir serverFolder, local;
    PeerProcess server;
    QString home;
    std::unique_ptr<TSshSftpForm> sftp;
};

TEST_F(SftpWebTest, StartFolderInOtherCaseIsFoundAndFailuresPassTheRestOn) {
    OpenFolder(home + "RaRaRiDoVa");
    OpenFolder(home + "RaRaRiDoVa/dir01");
    ASSERT_TRUE(sftp->SftpOpen());
    EXPECT_EQ(Texts().mid(0, 1),
              QStringList{"  SFTP-Verbindung hergestellt, Remote-Ordner ./rararidova war vorhanden"});
    EXPECT_FALSE(QDir(home + "rararidova").exists());
    EXPECT_TRUE(QFile::exists(dataFolder + "sftp_known_hosts"));

    // A folder the user cannot write into: both files fail, with one folder line.
    QDir().mkpath(home + "RaRaRiDoVa/zu");
    const QString site = local.path() + "/";
    WriteFile(site + "rararidova/dir01/a.htm", "<p>a</p>");
    WriteFile(site + "rararidova/zu/b.htm", "b");
    WriteFile(site + "rararidova/zu/c.htm", "c");
    WriteFile(site + "rararidova/index.html", "index");
    const QStringList header{"ftpserver=x", "ftpbenutzer=y", "ftppasswort=z", "velorindir=" + site};
    sftp->UploadList = header + QStringList{"dir=/rararidova/dir01",    "dat=/rararidova/dir01/a.htm",
                                            "dir=/rararidova/zu",       "dat=/rararidova/zu/b.htm",
                                            "dat=/rararidova/zu/c.htm", "dat=/rararidova/index.html"};
    sftp->SftpUploadWeb();
    EXPECT_EQ(sftp->FailedUploads,
              QStringList({"dir=/rararidova/zu", "dat=/rararidova/zu/b.htm", "dat=/rararidova/zu/c.htm"}));
    EXPECT_EQ(web().failedUploads, sftp->FailedUploads);
    EXPECT_EQ(FileBytes(home + "RaRaRiDoVa/dir01/a.htm"), "<p>a</p>");
    EXPECT_EQ(FileBytes(home + "RaRaRiDoVa/index.html"), "index");
    EXPECT_TRUE(Texts().contains("  Fehler bei Upload von Datei (fail)"));
    EXPECT_TRUE(Texts().contains("  WEB-Dateien für Navigation werden hochgeladen ..."));

    // A folder that cannot be made: it and every line after it are passed on.
    sftp->UploadList = header + QStringList{"dir=/rararidova/neu", "dat=/rararidova/dir01/a.htm",
                                            "dir=/rararidova/fehlt/tief", "dat=/rararidova/fehlt/tief/d.htm",
                                            "dir=/rararidova/dir03"};
    sftp->SftpUploadWeb();
    EXPECT_EQ(sftp->FailedUploads, sftp->UploadList.mid(6));
    EXPECT_EQ(web().failedUploads, sftp->UploadList.mid(6));
    EXPECT_TRUE(QDir(home + "RaRaRiDoVa/neu").exists());
    EXPECT_FALSE(QDir(home + "RaRaRiDoVa/dir03").exists());

    // A run without failures leaves the window's list as it was.
    sftp->UploadList = header + QStringList{"dat=/rararidova/dir01/a.htm"};
    sftp->SftpUploadWeb();
    EXPECT_TRUE(sftp->FailedUploads.isEmpty());
    EXPECT_EQ(web().failedUploads.size(), 3);

    web().log.clear();
    sftp->SftpClose();
    EXPECT_EQ(Texts(), QStringList({"", "  SFTP-Verbindung beendet"}));
}

TEST_F(SftpWebTest, OnlyOnlineEntriesAreFetchedAndRemovedOnlyAfterTheCompleteCopy) {
    const QString start = home + "rararidova/";
    OpenFolder(start);
    WriteFile(start + "otermin_20240312_101500_AB.vld", "Eintrag 1\r\n");
    WriteFile(start + "index.html", "index");
    WriteFile(start + "oterm_1.txt", "no entry name");
    WriteFile(start + "otermin_20240312_101500_A\nB.vld", "bad");
    WriteFile(start + "otermin_20240312_101600_AB.vld", "locked");
    QFile::setPermissions(start + "otermin_20240312_101600_AB.vld", QFileDevice::Permissions());
    ASSERT_TRUE(QDir().mkpath(dataFolder + "online-termine"));
    // Another workstation's copy of the same file, still being written, is not
    // in the way of this one.
    ASSERT_TRUE(QDir().mkpath(dataFolder + "online-termine/.otermin_20240312_101500_AB.vld.teil"));

    ASSERT_TRUE(sftp->SftpOpen());
    EXPECT_TRUE(sftp->SftpFetchOnlineEntries(kRemoteStartFolder));
    EXPECT_EQ(web().entriesFoundCount, 3);
    EXPECT_EQ(web().entriesDownloadedCount, 1);
    EXPECT_EQ(FileBytes(dataFolder + "online-termine/otermin_20240312_101500_AB.vld"), "Eintrag 1\r\n");
    EXPECT_FALSE(QFile::exists(start + "otermin_20240312_101500_AB.vld"));
    EXPECT_TRUE(QFile::exists(start + "index.html"));
    EXPECT_TRUE(QFile::exists(start + "oterm_1.txt"));
    EXPECT_TRUE(QFile::exists(start + "otermin_20240312_101500_A\nB.vld"));
    EXPECT_TRUE(Texts().contains("  Datei mit ungültigem Namen wurde übersprungen"));
    // A copy that could not be made leaves the server's file and no part of it here.
    EXPECT_TRUE(QFile::exists(start + "otermin_20240312_101600_AB.vld"));
    EXPECT_TRUE(
        Texts().contains(" Datei 'otermin_20240312_101600_AB.vld' konnte nicht heruntergeladen werden"));
    EXPECT_EQ(QDir(dataFolder + "online-termine").entryList(QDir::Files | QDir::Hidden),
              QStringList{"otermin_20240312_101500_AB.vld"});
}

TEST_F(SftpWebTest, FoldersAreListedMadeAndDeleted) {
    OpenFolder(home + "rararidova");
    ASSERT_TRUE(sftp->SftpOpen());
    EXPECT_EQ(sftp->SftpEnsureFolder("/rararidova/dir01"), FolderEnsured::Created);
    EXPECT_EQ(sftp->SftpEnsureFolder("/rararidova/DIR01"), FolderEnsured::Existed);
    WriteFile(home + "rararidova/dir01/a.htm", "a");
    WriteFile(home + "rararidova/dir01/b.htm", "b");
    QFile::setPermissions(home + "rararidova/dir01", QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                         QFileDevice::ExeOther | QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteFile(home + "rararidova/top.htm", "t");
    OpenFolder(home + "rararidova/dir02");

    web().log.clear();
    sftp->SftpListWebFolders();
    EXPECT_EQ(Texts().mid(0, 2), QStringList({"  auf Remote-Server vorhandene WEB-Ordner :", ""}));
    EXPECT_EQ(Texts().size(), 4);

    // The start folder itself: only the files directly in it go.
    EXPECT_TRUE(sftp->SftpDeleteFolder(kRemoteStartFolder));
    EXPECT_EQ(web().deletedFileCount, 1);
    EXPECT_FALSE(QFile::exists(home + "rararidova/top.htm"));
    EXPECT_TRUE(QDir(home + "rararidova/dir01").exists());

    EXPECT_TRUE(sftp->SftpDeleteFolder("/rararidova/dir01"));
    EXPECT_EQ(web().deletedFileCount, 2);
    EXPECT_EQ(web().deletedFolderCount, 1);
    EXPECT_FALSE(QDir(home + "rararidova/dir01").exists());
    EXPECT_FALSE(sftp->SftpDeleteFolder("/rararidova/gibtsnicht"));
}
// A file replaces its former copy on the server only whole: it goes up under
// a temporary name and is renamed over the former one, so that a look at
// the server at any moment finds the former whole file or the new one. No
// temporary stays, neither of a file that went up nor of one that failed.
TEST_F(SftpWebTest, AFileReplacesItsFormerCopyOnlyWhole) {
    const QString folder = home + "rararidova/dir01/";
    OpenFolder(folder);
    const QByteArray former(1 << 20, 'a');
    QByteArray fresh;
    for (int i = 0; fresh.size() < (4 << 20); ++i) fresh += QByteArray::number(i) + ' ';
    WriteFile(folder + "bild.jpg", former);
    const QString site = local.path() + "/";
    WriteFile(site + "rararidova/dir01/bild.jpg", fresh);
    ASSERT_TRUE(sftp->SftpOpen());
    sftp->UploadList =
        QStringList{"ftpserver=x",        "ftpbenutzer=y",         "ftppasswort=z",
                    "velorindir=" + site, "dir=/rararidova/dir01", "dat=/rararidova/dir01/bild.jpg"};
    std::atomic_bool done{false};
    int looks = 0, cut = 0;
    bool sawTemporary = false;
    std::thread looker([&] {
        while (!done) {
            const QByteArray held = FileBytes(folder + "bild.jpg");
            ++looks;
            if (held != former && held != fresh) ++cut;
            sawTemporary = sawTemporary || !QDir(folder).entryList({"velorin-neu-*"}, QDir::Files).isEmpty();
        }
    });
    sftp->SftpUploadWeb();
    done = true;
    looker.join();
    EXPECT_TRUE(sftp->FailedUploads.isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(cut, 0) << "of " << looks << " looks";
    EXPECT_TRUE(sawTemporary);
    EXPECT_EQ(FileBytes(folder + "bild.jpg"), fresh);
    EXPECT_EQ(QDir(folder).entryList({"velorin-neu-*"}, QDir::Files), QStringList());

    // A file that cannot take its name (a folder has it): the former stays, no temporary.
    QDir().mkpath(folder + "ordner.htm");
    WriteFile(site + "rararidova/dir01/ordner.htm", "neu");
    sftp->UploadList = sftp->UploadList.mid(0, 5) + QStringList{"dat=/rararidova/dir01/ordner.htm"};
    sftp->SftpUploadWeb();
    EXPECT_FALSE(sftp->FailedUploads.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + "ordner.htm").isDir());
    EXPECT_EQ(QDir(folder).entryList({"velorin-neu-*"}, QDir::Files), QStringList());
}

}  // namespace
