// The web site's FTP upload thread against pyftpdlib on 127.0.0.1.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

#include "core/waysout.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "webpublish/intakemarker.h"
#include "webpublish/webpublishsession.h"

namespace {
struct Finished {
    QStringList uploadList;
    QStringList failedUploads;
    WebTransferKind kind = WebTransferKind::Sftp;
};

// The run's end as the test sees it; nothing else of the web side takes part.
struct RecordedFinish : IdleWebUploadSteps {
    void FinishUpload(WebUploadState& state, const QStringList& list, WebTransferKind kind) override {
        finished.push_back({list, state.failedUploads, kind});
    }
    std::vector<Finished> finished;
};

class FtpUploadThreadTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().office.transferBounds.connectSeconds = 3;
        session().office.transferBounds.stallSeconds = 3;
        session().webPublish.uploadOwners.Connect(steps);
        site = local.path() + QStringLiteral("/site/");
        QDir().mkpath(site + "rararidova/dir01");
    }
    void TearDown() override {
        session().webPublish.uploads.CancelAll();
        session().webPublish.uploadOwners.Release(steps);
        VelorinTest::TearDown();
    }
    bool StartServer() { return server.StartScript(QStringLiteral("ftp_server.py"), {root.path()}); }
    void Write(const QString& relative, const QByteArray& bytes) {
        QFile f(site + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList Header(const QString& user, const QString& password = QStringLiteral("Geheim9")) const {
        return {"ftpserver=127.0.0.1:" + QString::number(server.port()), "ftpbenutzer=" + user,
                "ftppasswort=" + password, "velorindir=" + site};
    }
    QStringList Texts() {
        QStringList out;
        for (const WebLogLine& l : session().webPublish.webUpload.log) out << l.text;
        return out;
    }
    void Run(const QStringList& list) {
        WebPublishSession& web = session().webPublish;
        web.uploads.Start(list, web.webUpload, session().office.transferBounds, web.uploadOwners);
        ASSERT_TRUE(web.uploads.WaitAll(TestWait(30000)));
    }
    QString OnServer(const QString& path) const { return root.path() + path; }
    // The temporary files of uploads in a folder of the server.
    QStringList TemporariesOnServer(const QString& folder) const {
        return QDir(OnServer(folder)).entryList({"velorin-neu-*"}, QDir::Files);
    }
    // Serves the run's window-thread calls until done() or ms (stretched) passed.
    static bool ServeUntil(const std::function<bool()>& done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < TestWait(ms)) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return done();
    }

    QTemporaryDir root, local;
    QString site;
    PeerProcess server;
    RecordedFinish steps;
    std::vector<Finished>& finished = steps.finished;
};

TEST_F(FtpUploadThreadTest, UploadsInOrderLogsOnTheWindowThreadAndEndsWithFinishUpload) {
    ASSERT_TRUE(StartServer()) << server.error().toStdString();
    Write("rararidova/dir01/a.htm", "<p>Termine Mai</p>");
    Write("rararidova/index.html", QByteArray(70000, 'x'));
    const QStringList list =
        Header("planer") + QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/a.htm",
                                       "dat=/rararidova/dir01/fehlt.htm", "dat=/rararidova/index.html"};
    Run(list);
    EXPECT_EQ(
        Texts(),
        QStringList(
            {"",
             "  Verbindung zum FTP-Server besteht, WEB-Startordner 'velorinweb' wurde erstellt "
             "und ist aktueller Ordner",
             "  Remote-Ordner /rararidova/dir01 wurde erstellt", "  Dateien werden hochgeladen ...", "",
             // The missing file goes up in nobody's count.
             "  1 von 3 Dateien hochgeladen", "  2 von 3 Dateien hochgeladen",
             "  WEB-Dateien für Navigation werden hochgeladen ...", "", "  FTP-Verbindung geschlossen", ""}));
    EXPECT_EQ(session().webPublish.webUpload.log[1].colour, LogColour::Green);
    EXPECT_EQ(FileBytes(OnServer("/rararidova/dir01/a.htm")), "<p>Termine Mai</p>");
    EXPECT_EQ(FileBytes(OnServer("/rararidova/index.html")), QByteArray(70000, 'x'));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].uploadList, list);
    EXPECT_TRUE(finished[0].failedUploads.isEmpty());
    EXPECT_EQ(finished[0].kind, WebTransferKind::Ftp);

    // A second run finds the folders; a login folder other than "/" gives T45
    // and the files still go to their absolute paths.
    session().webPublish.webUpload.log.clear();
    Write("rararidova/dir01/a.htm", "neu");
    Run(Header("unten") + QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/a.htm"});
    EXPECT_EQ(Texts().mid(0, 6), QStringList({"", "  T45: Verbindung zum FTP-Server besteht, jedoch ist der",
                                              "  aktuelle WEB-Ordner nicht Root-Ordner",
                                              "  Remote-Ordner /rararidova/dir01 war vorhanden",
                                              "  Dateien werden hochgeladen ...", ""}));
    EXPECT_EQ(session().webPublish.webUpload.log[1].colour, LogColour::Red);
    EXPECT_EQ(FileBytes(OnServer("/rararidova/dir01/a.htm")), "neu");
}

TEST_F(FtpUploadThreadTest, ShortListsAndMissingValuesConnectNothingAndStillFinish) {
    // No server runs: nothing may be reached.
    Run(QStringList{"ftpserver=127.0.0.1:9", "ftpbenutzer=planer", "ftppasswort=x", "velorindir=" + site});
    EXPECT_TRUE(Texts().isEmpty());
    ASSERT_EQ(finished.size(), 1u);

    const QStringList list{"ftpserver=127.0.0.1:9", "ftpbenutzer=planer",    "ftppasswort=",
                           "velorindir=" + site,    "dir=/rararidova/dir01", "dat=/rararidova/dir01/a.htm"};
    Run(list);
    EXPECT_EQ(Texts(),
              QStringList({"", "  T00: Eingabe Adresse FTP-Server, Benutzername oder Passwort fehlen",
                           "    FTP-Verbindung kann nicht hergestellt werden!"}));
    ASSERT_EQ(finished.size(), 2u);
    // Nothing went up, so nothing may be taken for uploaded.
    EXPECT_EQ(finished[1].failedUploads, list.mid(4));
}

TEST_F(FtpUploadThreadTest, AFailingFolderPassesItselfAndTheRestOn) {
    ASSERT_TRUE(StartServer()) << server.error().toStdString();
    Write("rararidova/dir01/a.htm", "a");
    const QStringList list =
        Header("planer") + QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/a.htm",
                                       "dir=/rararidova/fehlt/tief", "dat=/rararidova/fehlt/tief/b.htm",
                                       "dir=/rararidova/dir02"};
    Run(list);
    EXPECT_TRUE(Texts().contains("  Remote-Ordner /rararidova/fehlt/tief konnte nicht erstellt werden"));
    EXPECT_EQ(session().webPublish.webUpload.failedUploads, list.mid(6));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].failedUploads, list.mid(6));
    EXPECT_TRUE(QFile::exists(OnServer("/rararidova/dir01/a.htm")));
    EXPECT_FALSE(QDir(OnServer("/rararidova/dir02")).exists());
}

TEST_F(FtpUploadThreadTest, AWayOutCancelsAThrottledUploadWithinTheBound) {
    ASSERT_TRUE(StartServer()) << server.error().toStdString();
    Write("rararidova/dir01/gross.htm", QByteArray(400000, 'g'));
    Write("rararidova/dir01/b.htm", "b");
    const QStringList list =
        Header("langsam") + QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/gross.htm",
                                        "dat=/rararidova/dir01/b.htm"};
    WebPublishSession& web = session().webPublish;
    web.uploads.Start(list, web.webUpload, session().office.transferBounds, web.uploadOwners);
    // Serve the run's window-thread calls until the big file is on its way.
    ASSERT_TRUE(ServeUntil([&] { return !TemporariesOnServer("/rararidova/dir01").isEmpty(); }, 10000));

    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(SaveSettingsOnClose(session(), 0, 0, QStringLiteral("Windows")).empty());
    EXPECT_LT(closing.elapsed(), TestWait(10000));
    EXPECT_EQ(web.uploads.Running(), 0);
    ASSERT_EQ(finished.size(), 1u);
    // What did not go up is handed to the closing step.
    EXPECT_EQ(finished[0].failedUploads, list.mid(5));
    // Cut off, it never took the file's name.
    EXPECT_FALSE(QFile::exists(OnServer("/rararidova/dir01/gross.htm")));
}

// Another workstation judges the site's marker by its age: one file that
// takes long to go up keeps it fresh while it is on its way, and the marker
// goes with the run's end.
TEST_F(FtpUploadThreadTest, TheSiteMarkerStaysFreshWhileOneFileTakesLongToGoUp) {
    ASSERT_TRUE(StartServer()) << server.error().toStdString();
    // Far more than the sockets hold while the server reads nothing.
    const QByteArray big(32 << 20, 'g');
    Write("rararidova/dir01/gross.jpg", big);
    const QString markerPath = site + ".erstellung_laeuft";
    auto marker = std::make_unique<RunMarkerFile>(markerPath);
    ASSERT_EQ(marker->Take(1, 0), MarkerFile::Created);
    session().office.transferBounds.stallSeconds = 20;
    WebPublishSession& web = session().webPublish;
    web.uploads.Start(
        Header("zaeh") + QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/gross.jpg"},
        web.webUpload, session().office.transferBounds, web.uploadOwners, std::move(marker));
    const auto serveUntil = &FtpUploadThreadTest::ServeUntil;
    const QString onServer = OnServer("/rararidova/dir01/gross.jpg");
    ASSERT_TRUE(serveUntil([&] { return !TemporariesOnServer("/rararidova/dir01").isEmpty(); }, 10000));
    // Made old as another workstation would find a forgotten one.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-300);
    {
        QFile f(markerPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(serveUntil([&] { return QFileInfo(markerPath).lastModified() > old.addSecs(60); }, 3000));
    EXPECT_FALSE(QFileInfo::exists(onServer)) << "the file had gone up before the marker was looked at";
    ASSERT_TRUE(web.uploads.WaitAll(TestWait(30000)));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].failedUploads.isEmpty());
    EXPECT_EQ(QFileInfo(onServer).size(), big.size());
    EXPECT_FALSE(QFileInfo::exists(markerPath));
}

// Over a link far slower than the system's buffers are large, the upload
// hands the file's tail to the system long before the server has read it:
// the run waits while the server still takes data, so the file arrives
// whole at the first try; and at every moment the server holds the former
// whole file or the new one under its name, never a cut one. No temporary
// stays. A file the server refuses is told as refused, a server that takes
// nothing more for the stall bound as a link that moves nothing.
TEST_F(FtpUploadThreadTest, AFileOverASlowLinkArrivesWholeAndTheServerNeverHoldsACutOne) {
    ASSERT_TRUE(StartServer()) << server.error().toStdString();
    // The server reads in bursts with pauses of up to 2 s, some 40 KiB a second:
    // the file takes about twice the stall bound, and the system takes all of
    // it at once.
    constexpr int kRate = 32 << 10;
    QFile rate(root.path() + "/throttle.txt");
    ASSERT_TRUE(rate.open(QIODevice::WriteOnly));
    rate.write(QByteArray::number(kRate));
    rate.close();
    const int stall = std::max(4, TestWait(4000) / 1000);
    session().office.transferBounds.stallSeconds = stall;
    QByteArray former(kRate * 3, 'a'), fresh;
    for (int i = 0; fresh.size() < kRate * stall * 5 / 2; ++i) fresh += QByteArray::number(i) + ' ';
    const QString onServer = OnServer("/rararidova/dir01/bild.jpg");
    QDir().mkpath(OnServer("/rararidova/dir01"));
    {
        QFile f(onServer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(former);
    }
    Write("rararidova/dir01/bild.jpg", fresh);
    WebPublishSession& web = session().webPublish;
    QElapsedTimer took;
    took.start();
    web.uploads.Start(
        Header("schmal") + QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/bild.jpg"},
        web.webUpload, session().office.transferBounds, web.uploadOwners);
    int looks = 0, cut = 0;
    bool sawTemporary = false;
    ASSERT_TRUE(ServeUntil(
        [&] {
            const QByteArray held = FileBytes(onServer);
            ++looks;
            if (held != former && held != fresh) ++cut;
            sawTemporary = sawTemporary || !TemporariesOnServer("/rararidova/dir01").isEmpty();
            return web.uploads.Running() == 0;
        },
        60000));
    EXPECT_EQ(cut, 0) << "of " << looks << " looks";
    EXPECT_TRUE(sawTemporary);
    EXPECT_GT(took.elapsed(), stall * 1000) << "the link was not slow";
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].failedUploads.isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(FileBytes(onServer), fresh);
    EXPECT_EQ(TemporariesOnServer("/rararidova/dir01"), QStringList());

    // Refused under its name: the former file stays, the log says refused.
    QFile refuse(root.path() + "/stor_refuse.txt");
    ASSERT_TRUE(refuse.open(QIODevice::WriteOnly));
    refuse.write("bild.jpg");
    refuse.close();
    QFile::remove(root.path() + "/throttle.txt");
    Write("rararidova/dir01/bild.jpg", "neu");
    session().webPublish.webUpload.log.clear();
    finished.clear();
    Run(Header("teils") + QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/bild.jpg"});
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].failedUploads.size(), 2);
    EXPECT_EQ(FileBytes(onServer), fresh);
    EXPECT_TRUE(
        Texts().contains("  Der Server hat die Datei /rararidova/dir01/bild.jpg abgelehnt: "
                         "550 Nicht erlaubt."))
        << Texts().join('\n').toStdString();
    EXPECT_EQ(TemporariesOnServer("/rararidova/dir01"), QStringList());
}

// A server that stops answering once a file arrived, as a connection lost
// without being closed: the run gives the connection up within the stall
// bound rather than curl's two minutes, and a way out ends it at once,
// without waiting for the server to answer its goodbye.
TEST_F(FtpUploadThreadTest, AServerThatStopsAnsweringHoldsTheRunNoLongerThanItsBounds) {
    ASSERT_TRUE(StartServer()) << server.error().toStdString();
    Write("rararidova/dir01/a.htm", "a");
    Write("rararidova/dir01/b.htm", "b");
    QFile stall(root.path() + "/stor_stall.txt");
    ASSERT_TRUE(stall.open(QIODevice::WriteOnly));
    stall.write("rararidova/dir01/a.htm");
    stall.close();
    const QStringList list =
        Header("stockt") +
        QStringList{"dir=/rararidova/dir01", "dat=/rararidova/dir01/a.htm", "dat=/rararidova/dir01/b.htm"};
    WebPublishSession& web = session().webPublish;
    for (const bool wayOut : {false, true}) {
        SCOPED_TRACE(wayOut ? "a way out" : "no way out");
        QFile::remove(OnServer("/stor_stalled"));
        finished.clear();
        // With a way out the stall bound is far off, so that only the cancel can end the run.
        session().office.transferBounds.stallSeconds = wayOut ? 60 : 3;
        QElapsedTimer t;
        t.start();
        web.uploads.Start(list, web.webUpload, session().office.transferBounds, web.uploadOwners);
        if (wayOut) {
            while (!QFile::exists(OnServer("/stor_stalled")) && t.elapsed() < TestWait(10000)) {
                QCoreApplication::processEvents();
                QThread::msleep(20);
            }
            ASSERT_TRUE(QFile::exists(OnServer("/stor_stalled")));
            t.restart();
            EXPECT_TRUE(SaveSettingsOnClose(session(), 0, 0, QStringLiteral("Windows")).empty());
        } else {
            EXPECT_TRUE(web.uploads.WaitAll(TestWait(30000)));
        }
        EXPECT_LT(t.elapsed(), TestWait(15000));
        EXPECT_EQ(web.uploads.Running(), 0);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(FileBytes(OnServer("/rararidova/dir01/a.htm")), "a");
        // Given up, the next try opens a fresh connection; a way out tries nothing more.
        EXPECT_EQ(finished[0].failedUploads, wayOut ? list.mid(6) : QStringList());
        EXPECT_EQ(QFile::exists(OnServer("/rararidova/dir01/b.htm")), !wayOut);
        QFile::remove(OnServer("/rararidova/dir01/b.htm"));
    }
}

TEST_F(FtpUploadThreadTest, ASilentServerIsGivenUpWithinTheBound) {
    ASSERT_TRUE(StartServer()) << server.error().toStdString();
    QStringList list = Header("planer") + QStringList{"dir=/rararidova/dir01"};
    list[0] = "ftpserver=127.0.0.1:" + QString::number(server.port(2));
    QElapsedTimer t;
    t.start();
    Run(list);
    EXPECT_LT(t.elapsed(), TestWait(15000));
    EXPECT_EQ(Texts(), QStringList({"", "  T55: Eine Internetverbindung besteht, jedoch ist",
                                    "  keine Verbindung zum FTP-Server möglich (Connection = NULL)"}));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].failedUploads, list.mid(4));
}
}  // namespace
