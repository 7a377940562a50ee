// A whole small site made by the run through the real main window, read back
// as a checker and a browser read it, and the web window's buttons reaching
// their operations.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <thread>
#include <tuple>

#include "app/mainform.h"
#include "core/catalogue.h"
#include "core/datafolderchoice.h"
#include "core/filestore.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/storetelling.h"
#include "core/opening.h"
#include "core/refresh.h"
#include "planner/navigation.h"
#include "support/childprocess.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "support/tidycheck.h"
#include "webpublish/forms/webwindowform.h"
#include "webpublish/onlinepins.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/webbuttonpress.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/websettings.h"
#include "webpublish/webwindow.h"

namespace {

// A JPEG keeps its colours only nearly.
bool Shows(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                    std::abs(qBlue(p) - qBlue(colour)) <
                40)
                return true;
        }
    return false;
}

class WholeSite : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        WriteDataFile("dvconfig.vld", {"dbversion=13081"});
        WriteDataFile("dvma3.vld", Employees());
        WriteFolderData();
        ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);
        ShowMonthAt(session(), 2024, 3);
        WebSettingsState& w = session().webPublish.webSettings;
        w.localWebFolder = dataFolder + "web/";
        w.CBoxVormonat = 0;
        w.CBoxFolmonat = 0;  // March 2024 alone
        w.backgroundColour = kStandardBackground;
        w.buttonColour = kStandardButton;
        root = LocalWebRoot(w);
    }
    virtual QStringList Employees() const { return {"Meier", "Günther-La", "Schulz"}; }
    // Files of the data folder written before it is opened.
    virtual void WriteFolderData() {}
    WebUploadState& web() { return session().webPublish.webUpload; }
    QString Text(const QString& file) const {
        QFile f(root + "/" + file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The web account of the web window on a pyftpdlib server serving folder.
    void UseFtpServer(PeerProcess& ftp, const QTemporaryDir& folder) {
        ASSERT_TRUE(ftp.StartScript(QStringLiteral("ftp_server.py"), {folder.path()}))
            << ftp.error().toStdString();
        WebSettingsState& w = session().webPublish.webSettings;
        w.ftpServer = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
        w.ftpUser = QStringLiteral("planer");
        SetWebPassword(w, QStringLiteral("Geheim9"));
        session().office.transferBounds.connectSeconds = 3;
        session().office.transferBounds.stallSeconds = 5;
    }
    // "Alle Dateien erstellen" into the prepared local web folder.
    void GenerateTheWholeSite() {
        ASSERT_EQ(PrepareLocalWebFolder(session(), session().webPublish.webSettings,
                                        TWebAnsichtForm::SiteIcon(), [](const QString&) {}),
                  1);
        ASSERT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy,
                                    WebSiteOf(session().webPublish.webSettings, fixedNow.date())),
                  SiteRun::Done);
    }
    TWebAnsichtForm& Form() { return *mainWindow->webAnsichtForm(); }
    // What the user was told by the message box and the log's red lines.
    struct Told {
        QStringList boxes;
        QStringList redLines;
    };
    // Presses button in the shown web window while another workstation holds lock, a user
    // answering each message box, until the action and its uploads ended and
    // the main window had its idle moments. Nothing is left for it to tell.
    Told PressWhileLockHeld(QPushButton* button, const QString& lock, bool young = true) {
        WriteDataFile(lock, {});
        // Its holder is alive: the lock stays young however slowly the run goes,
        // also while the window thread waits for the upload's. A lock left by a
        // holder gone an hour ago stays old.
        if (!young) SetModified(lock, QDateTime::currentDateTime().addSecs(-3600));
        std::jthread holder([this, lock, young](const std::stop_token& stop) {
            while (young && !stop.stop_requested()) {
                SetModified(lock, QDateTime::currentDateTime());
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        Form().show();
        web().log.clear();
        Told told;
        {
            const MessageBoxAnswerer user;
            button->click();
            EXPECT_TRUE(session().webPublish.uploads.WaitAll(TestWait(30000)));
            IdleFor(500);  // the window follows the upload's thread every 250 ms
            told.boxes = user.Texts();
        }
        holder.request_stop();
        holder.join();
        QFile::remove(DataPath(lock));
        Form().hide();
        EXPECT_EQ(session().webPublish.webBusy, 0);
        EXPECT_TRUE(session().refusalsMet.Empty());
        for (const WebLogLine& line : web().log)
            if (line.colour == LogColour::Red) told.redLines << line.text;
        return told;
    }
    QStringList Pages() const {
        QStringList out;
        QDirIterator it(root, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next().mid(root.size() + 1);
        out.sort();
        return out;
    }
    QString root;
};

}  // namespace

TEST_F(WholeSite, TheRunMakesEveryPageAndPictureThatACheckerAndABrowserAccept) {
    GenerateTheWholeSite();
    for (const WebLogLine& line : web().log)
        EXPECT_NE(line.colour, LogColour::Red) << line.text.toStdString();

    // Every view of the month as a picture with its page, the employees' months
    // with their choice pages, the navigation, the online entry and the stamp.
    const QString march = root + "/dir_2024_03/";
    for (const QString& file :
         {march + "x2024_03__monatue_am1.jpg", march + "x2024_03__monatue_am1.html",
          march + "x2024_03_12_tague_am1.jpg", march + "x2024_03_31_tague_am1.html",
          march + "x2024_03_kw10_wochenue_am1.jpg", march + "x2024_03_monatue_Meier.jpg",
          march + "x2024_03_monatue_Meier_kt.html", march + "x2024_03_monatue_Guenther-La.html",
          root + "/index.html", root + "/x2024__03_monat_e1.html", root + "/termin_senden.php",
          root + "/akt_stand.jpg", root + "/dir_bilder/gdi_vor.png"})
        EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();

    // The month picture: the standard size, the name buttons in the button colour.
    const QImage month(march + "x2024_03__monatue_am1.jpg");
    EXPECT_EQ(month.size(), QSize(832, 446));
    EXPECT_TRUE(Shows(month, qRgb(0x5F, 0xBA, 0x7D)));
    // Each row links to its employee's month; the hyphen keeps its place in the name.
    QFile page(march + "x2024_03__monatue_am1.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("href=\"x2024_03_monatue_Meier.html\"><rect x=\""));
    EXPECT_TRUE(text.contains("href=\"x2024_03_monatue_Guenther-La.html\""));
    EXPECT_FALSE(text.contains("y=\"0\" opacity")) << "the rows' links lie over the name buttons";

    if (!QStandardPaths::findExecutable("tidy").isEmpty()) {
        // Tables carry no summary, and the link map's rectangles are SVG links,
        // which an HTML 4.01 checker does not know; the online entry's pages are
        // held to markup errors only, as their own tests hold them.
        const QStringList allowed{"lacks \"summary\" attribute", "<a> proprietary attribute \"href\""};
        for (const QString& p : Pages()) {
            const TidyReport report = CheckWithTidy(root + "/" + p, allowed);
            ASSERT_TRUE(report.ran);
            if (p.startsWith("termin") || p.endsWith("_kt.html")) {
                EXPECT_LT(report.exitCode, 2) << p.toStdString() << report.output.toStdString();
                continue;
            }
            const QStringList& faults = report.faults;
            EXPECT_TRUE(faults.isEmpty()) << p.toStdString() << ":\n" << faults.join('\n').toStdString();
        }
    }

    if (!QStandardPaths::findExecutable("chromium").isEmpty()) {
        const auto chromium = [&](const QStringList& args, const QString& p) {
            QProcess c;
            c.start("chromium",
                    QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                "--user-data-dir=" + tempRoot.path() + "/chromium"} +
                        args + QStringList{"file://" + root + "/" + p});
            EXPECT_TRUE(c.waitForFinished(TestWait(60000)));
            return QString::fromUtf8(c.readAllStandardOutput());
        };
        const QString dom = chromium({"--dump-dom"}, "dir_2024_03/x2024_03__monatue_am1.html");
        EXPECT_TRUE(dom.contains("<image href=\"x2024_03__monatue_am1.jpg\"")) << dom.left(400).toStdString();
        const QString png = tempRoot.path() + "/shot.png";
        (void)chromium({"--screenshot=" + png, "--window-size=1000,700"},
                       "dir_2024_03/x2024_03__monatue_am1.html");
        const QImage shot(png);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(Shows(shot, qRgb(0x00, 0x40, 0x80))) << "the frame in the background colour";
        EXPECT_TRUE(Shows(shot, qRgb(0x5F, 0xBA, 0x7D))) << "the picture with its name buttons";
    }
}

namespace {
// "Müller" and "Mueller" share the file-name form "Mueller"; each has
// appointments of its own.
class CollidingKeysSite : public WholeSite {
  protected:
    QStringList Employees() const override { return {"Müller", "Meier", "Mueller"}; }
    void WriteFolderData() override {
        WriteDataFile("dv202403.vld", {"20240305Müller=I08000930Termin von Müller#",
                                       "20240305Mueller=I10001100Termin von Mueller#"});
    }
};
}  // namespace

// Each is named in red before a file is written; the later one's pages get a
// name of their own, and every link of the site leads to the right one's.
TEST_F(CollidingKeysSite, GetPagesOfTheirOwnAndTheLogSaysSoFirst) {
    GenerateTheWholeSite();
    QStringList log;
    for (const WebLogLine& line : web().log) log << line.text;
    const QString collision =
        "  Mitarbeiter 'Müller' und 'Mueller' ergeben denselben Dateinamen 'Mueller' - die Seiten von "
        "'Mueller' "
        "erhalten den Dateinamen 'Mueller_2'";
    const qsizetype at = log.indexOf(collision);
    ASSERT_GE(at, 0) << log.join('\n').toStdString();
    EXPECT_EQ(web().log[at].colour, LogColour::Red);
    EXPECT_LT(at, log.indexOf("    WEB-Dateien für Monat 03 / 2024 erstellt"));

    const QString march = "dir_2024_03/";
    for (const auto& [name, own, other] :
         {std::tuple{"Mueller", "Termin von Müller", "Termin von Mueller"},
          std::tuple{"Mueller_2", "Termin von Mueller", "Termin von Müller"}}) {
        const QString choice = Text(march + "x2024_03_monatue_" + name + "_kt.html");
        EXPECT_TRUE(choice.contains(own)) << name;
        EXPECT_FALSE(choice.contains(other)) << name;
        EXPECT_TRUE(QFileInfo(root + "/" + march + "x2024_03_monatue_" + name + ".jpg").size() > 0) << name;
        EXPECT_TRUE(Text(march + "x2024_03_monatue_" + name + ".html")
                        .contains("x2024_03_monatue_" + QString(name) + ".jpg"))
            << name;
    }
    // The rows of the overview, the group page and the entry scripts name each one's own files.
    const QString overview = Text(march + "x2024_03__monatue_am1.html");
    const qsizetype first = overview.indexOf("href=\"x2024_03_monatue_Mueller.html\"");
    const qsizetype later = overview.indexOf("href=\"x2024_03_monatue_Mueller_2.html\"");
    EXPECT_GE(first, 0);
    EXPECT_GT(later, overview.indexOf("href=\"x2024_03_monatue_Meier.html\""));
    EXPECT_GT(overview.indexOf("href=\"x2024_03_monatue_Meier.html\""), first);
    const QString group = Text("x2024__03_monat_e1.html");
    EXPECT_TRUE(group.contains(QRegularExpression("x2024_03_monatue_Mueller\\.html\"[^<]*>Müller<")))
        << group.toStdString();
    EXPECT_TRUE(group.contains(QRegularExpression("x2024_03_monatue_Mueller_2\\.html\"[^<]*>Mueller<")));
    const QString receiver = Text("termin_senden.php");
    EXPECT_TRUE(receiver.contains("'Müller' => ['Mueller', ")) << receiver.left(600).toStdString();
    EXPECT_TRUE(receiver.contains("'Mueller' => ['Mueller_2', "));
}

// The test page of the online entry sends each key to its own pages.
TEST_F(CollidingKeysSite, TheEntryTestPageSendsEachKeyToItsOwnPages) {
    Form().Button3->click();
    const QString receiver = Text("termin_senden.php");
    EXPECT_TRUE(receiver.contains("'Müller' => ['Mueller', ")) << receiver.left(600).toStdString();
    EXPECT_TRUE(receiver.contains("'Mueller' => ['Mueller_2', "));
}

// The update run regenerates twice; its log names the pair once.
TEST_F(CollidingKeysSite, AreNamedOnceByTheUpdateRun) {
    GenerateTheWholeSite();
    web().log.clear();
    WebPublishContext ctx = WebPublishContextOf(session());
    ASSERT_EQ(RunWebUpdate(ctx, true), UpdateRunOutcome::LocalOnly);
    int named = 0;
    for (const WebLogLine& line : web().log) named += line.text.contains("ergeben denselben Dateinamen");
    EXPECT_EQ(named, 1);
}

namespace {
// Keys whose pages would differ only in letter case: "Jörg" and "JOERG" by
// their month pages, "Anna" and "ANNA_KT" by Anna's choice page.
class CaseOnlyKeysSite : public WholeSite {
  protected:
    QStringList Employees() const override { return {"Jörg", "JOERG", "Anna", "ANNA_KT"}; }
    void WriteFolderData() override {
        WriteDataFile("dv202403.vld",
                      {"20240305Jörg=I08000930Termin von Jörg#", "20240305JOERG=I10001100Termin von JOERG#"});
    }
};
// The files below folder that the upload sends, by their path there: not
// hidden ones, nor the one the server keeps for itself, nor the protection
// script that the connection test sends.
QMap<QString, QByteArray> SiteFilesBelow(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(folder.size() + 1);
        if (path.startsWith(u'.') || path.contains("/.") || path == "termin_sperren.php" ||
            path == "zerederade.php")
            continue;
        QFile file(it.filePath());
        if (file.open(QIODevice::ReadOnly)) out.insert(path, file.readAll());
    }
    return out;
}
}  // namespace

// "Alle Dateien uploaden" to a server that tells letter case apart: no two
// files of the site are one when case is ignored, each pair is named in red
// once, and every file goes up; the next upload finds nothing to send.
TEST_F(CaseOnlyKeysSite, EveryFileGoesUpAndNoNamesMeetWhenCaseIsIgnored) {
    QTemporaryDir server;
    PeerProcess ftp;
    UseFtpServer(ftp, server);
    Press(session(), Form().AllesErstellenBtn);
    QStringList named;
    for (const WebLogLine& line : web().log)
        if (line.text.contains("ergeben denselben Dateinamen")) named << line.text;
    EXPECT_EQ(named, (QStringList{
                         "  Mitarbeiter 'Jörg' und 'JOERG' ergeben denselben Dateinamen 'JOERG' - die Seiten "
                         "von 'JOERG' erhalten den Dateinamen 'JOERG_2'",
                         "  Mitarbeiter 'Anna' und 'ANNA_KT' ergeben denselben Dateinamen 'ANNA_KT' - die "
                         "Seiten von 'ANNA_KT' erhalten den Dateinamen 'ANNA_KT_2'"}));
    const QMap<QString, QByteArray> local = SiteFilesBelow(root);
    QMap<QString, QString> folded;
    for (const QString& path : local.keys()) {
        const QString name = path.section(u'/', -1).toCaseFolded();
        EXPECT_FALSE(folded.contains(name)) << path.toStdString() << " / " << folded[name].toStdString();
        folded.insert(name, path);
    }
    EXPECT_TRUE(Text("dir_2024_03/x2024_03_monatue_JOERG_2_kt.html").contains("Termin von JOERG"));

    Press(session(), Form().RemoteVerbindungTestenBtn);
    Press(session(), Form().AllesUploadBtn);
    const QMap<QString, QByteArray> sent = SiteFilesBelow(server.path() + "/rararidova");
    for (auto it = local.begin(); it != local.end(); ++it)
        EXPECT_EQ(sent.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_GE(sent.size(), local.size());
    Press(session(), Form().NeuUploadBtn);
    bool nothing = false;
    for (const WebLogLine& line : web().log)
        nothing = nothing || line.text == "  kein Upload , da keine Änderungen vorhanden sind";
    EXPECT_TRUE(nothing);
}

// The tab "Infos zu WEB-Seite" counts the site each time it is entered: after
// a generation and an upload it shows the site's size, folders and files, the
// time a complete upload takes at the speed given, and when the site was last
// made and sent. "Infos  aktualiseren" is offered again by a change of the speed.
TEST_F(WholeSite, TheInfoTabShowsTheSiteEachTimeItIsEntered) {
    QTemporaryDir server;
    PeerProcess ftp;
    UseFtpServer(ftp, server);
    session().webPublish.webSettings.uploadSpeed = QStringLiteral("1024");
    Press(session(), Form().AllesErstellenBtn);
    Press(session(), Form().RemoteVerbindungTestenBtn);
    Press(session(), Form().AllesUploadBtn);
    // The site as a file manager counts it: hidden names aside.
    const auto count = [this] {
        int folders = 0, files = 0;
        double bytes = 0;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (info.filePath().mid(root.size()).contains("/.")) continue;
            if (info.isDir()) ++folders;
            if (info.isFile()) ++files, bytes += double(info.size());
        }
        return std::tuple{folders, files, bytes};
    };
    TWebAnsichtForm& form = Form();
    form.show();
    const auto [folders, files, bytes] = count();
    ASSERT_GT(files, 30);
    form.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(form.Label33->text(), QString::asprintf("%i  ", folders));
    EXPECT_EQ(form.Label34->text(), QString::asprintf("%i  ", files));
    EXPECT_EQ(form.Label25->text(), QString::asprintf("%.3f  ", bytes / 1048576));
    EXPECT_EQ(form.Label31->text(), QString::asprintf("%.2f  ", bytes * 8 / 1024 / 60 / 1024));
    EXPECT_EQ(form.Label48->text(), "12.03.2024  10:30:00");
    EXPECT_EQ(form.Label49->text(), "12.03.2024  10:30:00");
    EXPECT_EQ(form.Label36->text(), "03/2024");
    EXPECT_FALSE(form.InfoAktBtn->isEnabled());

    form.GeschwUploadEdit->setText(QStringLiteral("2048"));
    ASSERT_TRUE(form.InfoAktBtn->isEnabled());
    form.InfoAktBtn->click();
    EXPECT_EQ(form.Label31->text(), QString::asprintf("%.2f  ", bytes * 8 / 1024 / 60 / 2048));
    EXPECT_FALSE(form.InfoAktBtn->isEnabled());

    // Entered again, the tab counts what the site holds now.
    ASSERT_TRUE(QFile::remove(root + "/index.html"));
    form.PageControl1->setCurrentIndex(0);
    form.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(form.Label34->text(), QString::asprintf("%i  ", files - 1));
    form.hide();
}

TEST_F(WholeSite, TheWindowsButtonsRunTheirOperationsAgainstAnFtpServer) {
    QTemporaryDir server;
    PeerProcess ftp;
    UseFtpServer(ftp, server);
    MessageRecorder answers;  // "Ja" to every question, in place of the program's message window
    TWebAnsichtForm form(session(), nullptr);
    const auto logHas = [this](const QString& text) {
        for (const WebLogLine& line : web().log)
            if (line.text.contains(text)) return true;
        return false;
    };
    const auto press = [this](QPushButton* button) { Press(session(), button); };
    const QString remote = server.path() + "/rararidova/";

    press(form.AllesErstellenBtn);
    EXPECT_TRUE(logHas("Schalter 'Alle Dateien erstellen"));
    EXPECT_TRUE(QFileInfo::exists(root + "/dir_2024_03/x2024_03__monatue_am1.jpg"));
    EXPECT_TRUE(form.ProtokollREdit->toPlainText().contains("Alle Dateien erstellen"))
        << "the window shows the log";

    press(form.RemoteVerbindungTestenBtn);
    EXPECT_TRUE(QFileInfo(remote).isDir());
    // The upload's thread writes its lines while the window shows: the view follows them.
    form.show();
    press(form.AllesUploadBtn);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.ProtokollREdit->toPlainText().contains("Upload ist beendet"); }, TestWait(5000)))
        << form.ProtokollREdit->toPlainText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(remote + "dir_2024_03/x2024_03__monatue_am1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(remote + "index.html"));
    press(form.NeuUploadBtn);
    EXPECT_TRUE(logHas("kein Upload , da keine Änderungen vorhanden sind"));

    // A folder outside the period on the server: listed, then deleted alone.
    ASSERT_TRUE(QDir().mkpath(remote + "dir_2023_01"));
    press(form.RemoteOrdnerErmittelnBtn);
    EXPECT_TRUE(web().remoteFoldersListed);
    press(form.RemoteOrdnerLoeschenBtn);
    EXPECT_FALSE(QFileInfo::exists(remote + "dir_2023_01"));
    EXPECT_TRUE(QFileInfo::exists(remote + "dir_2024_03"));

    form.InfoAktBtn->setEnabled(true);
    form.InfoAktBtn->click();
    EXPECT_NE(form.Label34->text().trimmed().toInt(), 0);
    EXPECT_EQ(form.Label48->text(), "12.03.2024  10:30:00");
    EXPECT_NE(form.Label49->text(), "kein Eintrag");

    QFile::remove(root + "/termin_erfassen.html");
    form.Button3->click();
    EXPECT_TRUE(QFileInfo::exists(root + "/termin_erfassen.html"));

    press(form.ZeitraumAenderungBtn);
    EXPECT_TRUE(logHas("0 neue(n) Monat(e) mit Dateien erstellt"));
    press(form.TerminAenderungBtn);
    EXPECT_TRUE(logHas("Datei(en) neu erstellt infolge Terminänderungen"));
    press(form.ManuellAktualisierenBtn);
    EXPECT_TRUE(logHas("Remote-Ordner synchronisieren mit lokalem WEB-Ordner"));
    press(form.OnlineTermineDownladenBtn);
    EXPECT_TRUE(logHas("-> 'Termine downloaden' wurde beendet"));
    press(form.WebDbResetBtn);
    StringList db;
    (void)LoadDataFile(session(), session().catalogue.WebDataFilePath, db);
    EXPECT_FALSE(db.Lines().join('\n').contains("x2024_03__monatue_am1.jpg="));

    press(form.AlleRemOrdnerLoeschenBtn);
    // Each deletion needs a fresh listing.
    EXPECT_EQ(answers.Texts().last(),
              "Ermitteln Sie zuerst die vorhandenen Remote-Ordner auf dem WEB-Server");
    EXPECT_TRUE(QFileInfo::exists(remote + "dir_2024_03"));
    press(form.RemoteOrdnerErmittelnBtn);
    press(form.AlleRemOrdnerLoeschenBtn);
    EXPECT_FALSE(QFileInfo::exists(remote + "dir_2024_03"));
}

// "Alle Dateien erstellen" over a month that cannot be read, with the web
// database's lock left behind: the log names both in red, the window tells
// each once when the run ended, and nothing is left for the main window.
TEST_F(WholeSite, AGenerationLogsWhatItMetAndTheWindowTellsEachOnce) {
    QFile damaged(DataPath("dv202403.vld"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write("\xEF\xBB\xBF=\xFF\xFE#") > 0);
    damaged.close();
    ForgetPolledFiles(session());
    const Told told = PressWhileLockHeld(Form().AllesErstellenBtn, QStringLiteral("~dvwebdb.vld"));
    const QString lockText = QStringLiteral(
        "Datei ist momentan gesperrt ! ( ~dvwebdb.vld )\n\nBitte versuchen Sie es gleich noch einmal.");
    EXPECT_EQ(told.boxes, (QStringList{DamagedFileNotice("dv202403.vld"), lockText}));
    // The run met the damaged month many times: one line says how often; one box.
    const QStringList damagedLines =
        told.redLines.filter("Datei dv202403.vld ist beschädigt und kann nicht gelesen werden.");
    ASSERT_EQ(damagedLines.size(), 1) << told.redLines.join('\n').toStdString();
    EXPECT_TRUE(QRegularExpression(" \\(\\d+×\\)$").match(damagedLines[0]).hasMatch())
        << damagedLines[0].toStdString();
    EXPECT_EQ(told.redLines.count("  " + lockText.simplified()), 1);
}

// The web database's lock held, by a live holder or left behind: the run that
// stamps the database names the lock with the advice for its age, and does not
// say that the file, which is there, is missing.
TEST_F(WholeSite, AHeldWebDatabaseLockIsToldAsTheLockNotAsAMissingFile) {
    const QString held = QStringLiteral("Datei ist momentan gesperrt ! ( ~dvwebdb.vld )\n\n");
    const std::pair<bool, QString> cases[] = {
        {true, held + "Bitte versuchen Sie es gleich noch einmal."},
        {false, held + "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den "
                       "System-Einstellungen wieder freigegeben werden."},
    };
    WriteDataFile("dvwebdb.vld", {"lastupdatelocal=01.03.2024  08:00:00"});
    for (const auto& [young, text] : cases) {
        SCOPED_TRACE(young ? "young" : "old");
        const Told told = PressWhileLockHeld(Form().AllesErstellenBtn, QStringLiteral("~dvwebdb.vld"), young);
        EXPECT_EQ(told.boxes, QStringList{text});
        EXPECT_EQ(told.redLines, QStringList{"  " + text.simplified()});
        EXPECT_EQ(ReadRaw("dvwebdb.vld"), Utf8FileBytes({"lastupdatelocal=01.03.2024  08:00:00"}));
    }
}

// An FTP upload ends on its own thread, after the action that started it: a
// web database that cannot be saved then is told by the web window once the
// upload ended, as the SFTP upload's is at the end of its action.
TEST_F(WholeSite, AnFtpUploadTellsTheWebDatabaseItCouldNotSaveWhenItEnds) {
    QTemporaryDir server;
    PeerProcess ftp;
    UseFtpServer(ftp, server);
    Press(session(), Form().AllesErstellenBtn);
    Press(session(), Form().RemoteVerbindungTestenBtn);
    const Told told = PressWhileLockHeld(Form().AllesUploadBtn, QStringLiteral("~dvwebdb.vld"));
    EXPECT_EQ(
        told.boxes,
        QStringList{
            "Datei ist momentan gesperrt ! ( ~dvwebdb.vld )\n\nBitte versuchen Sie es gleich noch einmal."});
    EXPECT_TRUE(told.redLines.contains("  WEB-Datenbank konnte nicht gespeichert werden !"));
}

// "Termine downloaden" with the event log's lock left behind: every entry
// taken in meets it. Each is stored all the same, the log names the lock in
// one line with how often, and the window tells it once.
TEST_F(WholeSite, AnIntakeLogsALeftEventLogLockForEachEntryAndTheWindowTellsItOnce) {
    QTemporaryDir server;
    PeerProcess ftp;
    UseFtpServer(ftp, server);
    WriteDataFile("dvmawebid.vld", {"Meier=1234"});
    session().webPublish.webSettings.intakeEmployeeKey = QStringLiteral("Meier");
    session().eventLogSwitches.CBoxTermProto = true;
    QDir().mkpath(dataFolder + "online-termine");
    for (const char* start : {"09", "11", "13"}) {
        QFile entry(dataFolder + "online-termine/otermin_20240312_1015" + start + "_Meier.vld");
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(Utf8FileBytes({"VelWebTerminErfassung=Online", "VelWebTerminAktion=N  Neu",
                                   "VelWebTerminOnlineCode=1234", "VelWebTerminMitarbeiter=Meier",
                                   "VelWebTerminDatum=2024-03-15", "VelWebTerminTerminart=E  Extern",
                                   QStringLiteral("VelWebTerminUzVonStd=") + start, "VelWebTerminUzVonMin=00",
                                   QStringLiteral("VelWebTerminUzBisStd=") + start, "VelWebTerminUzBisMin=30",
                                   "VelWebTerminBeschreibung=Besuch"}));
    }
    const Told told = PressWhileLockHeld(Form().OnlineTermineDownladenBtn, QStringLiteral("~dvtproto.vld"));
    const QString lockText = QStringLiteral(
        "Datei ist momentan gesperrt ! ( ~dvtproto.vld )\n\nBitte versuchen Sie es gleich noch einmal.");
    EXPECT_EQ(told.boxes, QStringList{lockText});
    // One line for the lock, with how often the entries met it.
    const QStringList lockLines = told.redLines.filter(lockText.simplified());
    ASSERT_EQ(lockLines.size(), 1) << told.redLines.join('\n').toStdString();
    const QRegularExpressionMatch times =
        QRegularExpression("^  " + QRegularExpression::escape(lockText.simplified()) + " \\((\\d+)×\\)$")
            .match(lockLines[0]);
    ASSERT_TRUE(times.hasMatch()) << lockLines[0].toStdString();
    EXPECT_GE(times.captured(1).toInt(), 3);
    EXPECT_EQ(QString::fromUtf8(ReadRaw("dv202403.vld")).count("20240315Meier"), 1);
    EXPECT_EQ(QDir(dataFolder + "online-termine").entryList({"*.bkp"}, QDir::Files).size(), 3)
        << "each entry was taken in";
}

namespace {
// Every file below folder (hidden ones too) by its path there, with its bytes.
QMap<QString, QByteArray> FilesBelow(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) out.insert(it.filePath().mid(folder.size() + 1), file.readAll());
    }
    return out;
}
// Sets the time of every file below folder to when.
void SetFileTimes(const QString& folder, const QDateTime& when) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(when, QFileDevice::FileModificationTime))
            << it.filePath().toStdString();
    }
}
// The files below folder written after when.
QStringList WrittenAfter(const QString& folder, const QDateTime& when) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (QFileInfo(it.next()).lastModified() > when) out << it.filePath().mid(folder.size() + 1);
    out.sort();
    return out;
}
}  // namespace

// A second run over the same data writes nothing again, so that the upload of
// changes sends what a changed PIN really changed and nothing more.
TEST_F(WholeSite, AChangedPinRewritesAndUploadsOnlyTheFilesWhoseBytesChanged) {
    WriteDataFile("dvmawebid.vld", {"Meier=1234", "Schulz=9876"});
    QTemporaryDir server;
    PeerProcess ftp;
    UseFtpServer(ftp, server);
    MessageRecorder answers;  // "Ja" to every question, in place of the program's message window
    TWebAnsichtForm form(session(), nullptr);
    const QString remote = server.path() + "/rararidova";

    Press(session(), form.AllesErstellenBtn);
    Press(session(), form.RemoteVerbindungTestenBtn);
    // Made and sent an hour ago: whatever is written again shows a later time.
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    SetFileTimes(root, earlier);
    Press(session(), form.AllesUploadBtn);
    SetFileTimes(remote, earlier);
    const QMap<QString, QByteArray> before = FilesBelow(root);
    ASSERT_GT(before.size(), 40);
    ASSERT_TRUE(before.contains("termin_pins.php"));

    PinEditor pins;
    ASSERT_EQ(LoadPinEditor(session(), pins), PinEditorLoad::Loaded);
    ChoosePinEmployee(pins, "Meier", false, QString());
    StorePin(pins, true, "4711");
    ASSERT_EQ(SavePins(session(), pins, root), PinSave::Saved);
    Press(session(), form.AllesErstellenBtn);

    const QMap<QString, QByteArray> after = FilesBelow(root);
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value()) changed << it.key();
    EXPECT_EQ(after.keys(), before.keys()) << "the same files, none left aside";
    EXPECT_TRUE(changed.contains("termin_pins.php"));
    EXPECT_LE(changed.size(), 2) << changed.join(' ').toStdString();
    EXPECT_EQ(WrittenAfter(root, earlier.addSecs(60)), changed);

    Press(session(), form.NeuUploadBtn);
    EXPECT_EQ(WrittenAfter(remote, earlier.addSecs(60)), changed);
    const QMap<QString, QByteArray> sent = FilesBelow(remote);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.key() != "termin_sperren.php")  // the server keeps its own
            EXPECT_EQ(sent.value(it.key()), it.value()) << it.key().toStdString();
}

namespace {
// The links of page (below folder) to files of the site, as the page's
// folder resolves them, each with the path it names: where a visitor goes by
// a link or picture, by sending a form, or sent on by a receiver's header.
// Links to another site, a mail address or a script are no files of it.
QList<std::pair<QString, QString>> SiteLinksOf(const QString& folder, const QString& page) {
    static const QRegularExpression link(
        QStringLiteral("\\b(?:href|src|action)\\s*=\\s*[\"']([^\"']*)[\"']|"
                       "\\bheader\\s*\\(\\s*[\"']Location:\\s*([^\"']*)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<QString, QString>> out;
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) return out;
    const QString text = QString::fromUtf8(file.readAll());
    for (QRegularExpressionMatchIterator m = link.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        const QString named = found.captured(1) + found.captured(2);
        const QString target = named.section(u'#', 0, 0).section(u'?', 0, 0);
        if (target.isEmpty() || target.contains(u':') || target.contains(u'$')) continue;
        const QString path =
            target.startsWith(u'/') ? folder + target : QFileInfo(page).absolutePath() + u'/' + target;
        out.append({target, QDir::cleanPath(path)});
    }
    return out;
}

// The links of the pages and receivers below folder that lead to no file:
// each reference of every one (hidden folders aside).
QStringList BrokenLinks(const QString& folder) {
    QStringList broken;
    QDirIterator it(folder, {"*.html", "*.php"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        if (page.mid(folder.size()).contains("/.")) continue;
        if (!QFileInfo(page).isReadable()) {
            broken << page + " (unreadable)";
            continue;
        }
        for (const auto& [target, path] : SiteLinksOf(folder, page))
            if (!QFileInfo(path).isFile()) broken << page.mid(folder.size() + 1) + " -> " + target;
    }
    return broken;
}

// The broken links of the pages a visitor reaches below folder from the
// pages named by from (relative to folder) that are there, link by link.
QStringList BrokenLinksReachedFrom(const QString& folder, const QStringList& from) {
    QStringList broken, queue;
    QSet<QString> seen;
    for (const QString& page : from)
        if (QFileInfo(folder + u'/' + page).isFile()) queue << QDir::cleanPath(folder + u'/' + page);
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        if (seen.contains(page)) continue;
        seen.insert(page);
        for (const auto& [target, path] : SiteLinksOf(folder, page)) {
            if (!QFileInfo(path).isFile())
                broken << page.mid(folder.size() + 1) + " -> " + target;
            else if (path.endsWith(".html") || path.endsWith(".php"))
                queue << path;
        }
    }
    return broken;
}

// What one list of files lacks of the other, and holds beyond it; empty when
// both name the same files.
std::string FilesDiffer(const QStringList& expected, const QStringList& actual) {
    QStringList lines;
    for (const QString& name : expected)
        if (!actual.contains(name)) lines << "missing " + name;
    for (const QString& name : actual)
        if (!expected.contains(name)) lines << "extra " + name;
    return lines.join('\n').toStdString();
}

// The pages below folder that hold only the placeholder a run writes ahead
// of a page, so that links to it can be written.
QStringList Placeholders(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile page(it.next());
        if (it.filePath().mid(folder.size()).contains("/.") || !page.open(QIODevice::ReadOnly)) continue;
        if (page.readAll().trimmed().endsWith("<html></html>")) out << it.filePath().mid(folder.size() + 1);
    }
    return out;
}

// The site's pictures as the program draws them, until the view to stop at:
// there the drawing process marks that it got there and waits to be killed,
// or, given go, until that file is there.
class PicturesStoppingAt : public SitePictureWriter {
  public:
    PicturesStoppingAt(SitePictureWriter& drawer, std::function<bool()> stopHere, QString reached,
                       QString go = {})
        : drawer_(drawer), stopHere_(std::move(stopHere)), reached_(std::move(reached)), go_(std::move(go)) {}
    bool RenderOverviewImages(const SiteContext& site, int page) override {
        if (stopHere_()) {
            QFile(reached_).open(QIODevice::WriteOnly);
            while (go_.isEmpty() || !QFile::exists(go_)) usleep(20000);
        }
        return drawer_.RenderOverviewImages(site, page);
    }
    bool RenderEmployeeMonthImages(const SiteContext& site, const QString& employeeKey, int group) override {
        return drawer_.RenderEmployeeMonthImages(site, employeeKey, group);
    }

  private:
    SitePictureWriter& drawer_;
    std::function<bool()> stopHere_;
    QString reached_, go_;
};

// March and April 2024, with every page sent to a pyftpdlib server.
class StoppedSiteRuns : public WholeSite {
  protected:
    void SetUp() override {
        WholeSite::SetUp();
        session().webPublish.webSettings.CBoxFolmonat = 1;
    }
    // A run of the site in another process, killed when it is to draw the
    // day view of day/month; temporary (below the root), when given, is a
    // picture's temporary file the killed write left.
    void KillRunAt(int month, int day, const std::function<void()>& run, const QString& temporary = {}) {
        const QString reached = tempRoot.path() + "/angekommen";
        QFile::remove(reached);
        const pid_t killed = RunInChild([&] {
            const ViewState& v = session().view;
            PicturesStoppingAt stopping(
                *session().webPublish.siteWriters,
                [&] {
                    const bool here =
                        v.viewMode == ViewMode::Day && v.shownMonth == month && v.shownDay == day;
                    if (here && !temporary.isEmpty()) WriteRawFile(root + u'/' + temporary, "halb");
                    return here;
                },
                reached);
            session().webPublish.siteWriters.Connect(stopping);
            run();
            return 0;
        });
        for (int i = 0; i < TestWait(60000) / 20 && !QFile::exists(reached); ++i) usleep(20000);
        EXPECT_TRUE(QFile::exists(reached));
        kill(killed, SIGKILL);
        EXPECT_EQ(ExitCodeOf(killed), -1);
    }
    void KillWholeRunAt(int month, int day, const QString& temporary = {}) {
        KillRunAt(
            month, day,
            [this] {
                (void)GenerateWholeSite(session(), web(), session().webPublish.webBusy,
                                        CurrentSite(WebPublishContextOf(session())));
            },
            temporary);
    }
    // The employee list saved, as the program holds it once it read the file again.
    void UseEmployees(const QStringList& keys) {
        WriteDataFile("dvma3.vld", keys);
        session().employeeLists.allEmployees = session().employeeLists.shownEmployees = StringList(keys);
    }
    // The server's lines are read after each press, so that it never waits for the test.
    void press(QPushButton* button) {
        Press(session(), button);
        QCoreApplication::processEvents();
    }
    // A run in another process that kills itself the moment there holds: a
    // point no picture marks, such as a page of the navigation.
    static void KillRunWhen(const std::function<bool()>& there, const std::function<void()>& run) {
        const pid_t killed = RunInChild([&] {
            std::thread([&there] {
                while (!there()) std::this_thread::yield();
                kill(getpid(), SIGKILL);
            }).detach();
            run();
            return 0;
        });
        EXPECT_EQ(ExitCodeOf(killed), -1) << "the run ended before the point";
    }
    void PeriodRun() {
        (void)RegenerateForPeriodChangeButton(session(), web(), session().webPublish.webBusy,
                                              CurrentSite(WebPublishContextOf(session())));
    }
    void UpdateRun() {
        WebPublishContext ctx = WebPublishContextOf(session());
        (void)RunWebUpdate(ctx, false);
    }
    // The period around March 2024.
    void UsePeriod(int monthsBefore, int monthsAfter) {
        session().webPublish.webSettings.CBoxVormonat = monthsBefore;
        session().webPublish.webSettings.CBoxFolmonat = monthsAfter;
    }
    // A server of its own holding the whole site the period makes.
    void SendAWholeSite(PeerProcess& ftp, const QTemporaryDir& server) {
        UseFtpServer(ftp, server);
        {
            const MessageRecorder answers;  // "Ja": the new server holds nothing the database names
            press(Form().WebDbResetBtn);
        }
        press(Form().AllesErstellenBtn);
        press(Form().RemoteVerbindungTestenBtn);
        press(Form().AllesUploadBtn);
        ASSERT_EQ(
            FilesDiffer(SiteFilesBelow(root).keys(), SiteFilesBelow(server.path() + "/rararidova").keys()),
            "");
    }
    // March and April sent to a server of its own: what it then holds.
    QMap<QString, QByteArray> SendMarchAndApril(PeerProcess& ftp, const QTemporaryDir& server) {
        UsePeriod(0, 1);
        SendAWholeSite(ftp, server);
        return SiteFilesBelow(server.path() + "/rararidova");
    }
    // The server holds no broken link nor placeholder, and every file a whole
    // run makes now with the same bytes, and nothing beyond.
    void ExpectServerHoldsAFreshSite(const QString& remote) {
        EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();
        EXPECT_EQ(Placeholders(remote), QStringList());
        const QMap<QString, QByteArray> sent = SiteFilesBelow(remote);
        press(Form().AllesErstellenBtn);
        const QMap<QString, QByteArray> fresh = SiteFilesBelow(root);
        EXPECT_EQ(FilesDiffer(fresh.keys(), sent.keys()), "");
        QStringList differing;
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
            if (sent.contains(it.key()) && sent.value(it.key()) != it.value()) differing << it.key();
        EXPECT_EQ(differing, QStringList()) << differing.join(" ").toStdString();
    }
    static QByteArray ReadRawFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteRawFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    // Starts an upload against a server that answers nothing more once the
    // site's file arrived, as a lost connection, and waits for that: the
    // upload's thread is then held, whatever else it had to send.
    enum class Upload { Changes, AllFiles, OfUpdateRun };
    void StartUploadStallingAfter(const QTemporaryDir& server, const QString& file, Upload upload) {
        const QString stalled = server.path() + "/stor_stalled";
        QFile::remove(stalled);
        WriteRawFile(server.path() + "/stor_stall.txt", ("rararidova/" + file).toUtf8());
        session().webPublish.webSettings.ftpUser = QStringLiteral("stockt");
        WebPublishContext ctx = WebPublishContextOf(session());
        if (upload == Upload::OfUpdateRun)
            ASSERT_EQ(RunWebUpdate(ctx, false), UpdateRunOutcome::Uploaded);
        else
            ASSERT_EQ(upload == Upload::AllFiles ? UploadAllFilesButton(ctx) : UploadChangedFilesButton(ctx),
                      UploadOutcome::Started);
        for (int i = 0; i < TestWait(60000) && !QFile::exists(stalled); ++i) {
            QCoreApplication::processEvents();
            usleep(1000);
        }
        ASSERT_TRUE(QFile::exists(stalled)) << "the file never arrived";
    }
    QStringList RedLines() {
        QStringList out;
        for (const WebLogLine& line : web().log)
            if (line.colour == LogColour::Red) out << line.text;
        return out;
    }
    QStringList LogTexts() {
        QStringList out;
        for (const WebLogLine& line : web().log) out << line.text;
        return out;
    }
    // "Alle Dateien erstellen" of another workstation (H, a process of its
    // own; exit code 0 when it ended done), offsetMs after it began to work,
    // however slowly its process started.
    pid_t StartWholeRunElsewhere(int offsetMs) {
        const pid_t h = RunInChild([&] {
            return GenerateWholeSite(session(), web(), session().webPublish.webBusy,
                                     CurrentSite(WebPublishContextOf(session()))) == SiteRun::Done
                       ? 0
                       : 1;
        });
        for (int i = 0; i < TestWait(5000) / 10 && !QFileInfo::exists(root + "/.erstellung_laeuft"); ++i)
            usleep(10000);
        usleep(offsetMs * 1000);
        return h;
    }
    // The server accepts every file again (from user): the next upload of
    // changes sends what stayed back, and the server holds a fresh site.
    void SendWhatStayedBack(const QString& remote, const QString& user = QStringLiteral("planer")) {
        session().webPublish.webSettings.ftpUser = user;
        web().log.clear();
        press(Form().NeuUploadBtn);
        EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
        // The folders the refusing upload found or made are still recorded as there.
        EXPECT_TRUE(LogTexts().contains("\t\t 0 Web-Ordner wurde(n) neu erstellt"))
            << LogTexts().join('\n').toStdString();
        ExpectServerHoldsAFreshSite(remote);
    }
    // An upload by button to a server refusing the file refused (below the
    // site), checked as below and by also; then the upload of changes to the
    // server accepting every file.
    void UploadRefusingAndThenAccepting(
        const QTemporaryDir& server, const QString& refused, const QMap<QString, QByteArray>& before,
        QPushButton* button = nullptr, const std::function<void()>& also = [] {}) {
        const QString remote = server.path() + "/rararidova";
        WriteRawFile(server.path() + "/stor_refuse.txt", QFileInfo(refused).fileName().toUtf8());
        session().webPublish.webSettings.ftpUser = QStringLiteral("teils");
        web().log.clear();
        press(button ? button : Form().NeuUploadBtn);
        also();
        ExpectRefusedFileHeldBackWithThePagesLeadingToIt(remote, refused, before);

        SendWhatStayedBack(remote);
    }
    // After an upload the server refused the file refused of: no page on the
    // server links to a file it lacks, the red lines name exactly the files
    // the server lacks or holds otherwise (the refused one and the pages that
    // lead to it), and those the server held keep their former bytes. The
    // summary counts those files, and no folder: each was found or made.
    void ExpectRefusedFileHeldBackWithThePagesLeadingToIt(const QString& remote, const QString& refused,
                                                          const QMap<QString, QByteArray>& before) {
        EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();
        static const QRegularExpression named("^  Datei /rararidova/(\\S+) ");
        QStringList told;
        for (const QString& line : RedLines())
            if (const QRegularExpressionMatch m = named.match(line); m.hasMatch()) told << m.captured(1);
        told.sort();
        told.removeDuplicates();
        const QMap<QString, QByteArray> local = SiteFilesBelow(root), sent = SiteFilesBelow(remote);
        QStringList unsent;
        for (auto it = local.cbegin(); it != local.cend(); ++it)
            if (sent.value(it.key()) != it.value()) unsent << it.key();
        EXPECT_EQ(told, unsent) << LogTexts().join('\n').toStdString();
        EXPECT_TRUE(RedLines().contains(
            QStringLiteral("    %1 Dateien konnten nicht hochgeladen werden").arg(unsent.size())))
            << LogTexts().join('\n').toStdString();
        EXPECT_EQ(RedLines().filter("Remote-Ordner"), QStringList());
        EXPECT_TRUE(unsent.contains(refused));
        EXPECT_GT(unsent.size(), 1) << "no page leads to the refused file";
        for (const QString& page : unsent)
            if (sent.contains(page)) EXPECT_EQ(sent.value(page), before.value(page)) << page.toStdString();
    }
};

const QString kIncomplete =
    "  Die lokalen WEB-Dateien sind unvollständig, da 'Alle Dateien erstellen' abgebrochen wurde. Bitte "
    "'Alle Dateien erstellen' ausführen.";
const QString kPeriodIncomplete =
    "  Die lokalen WEB-Dateien sind unvollständig, da 'Nur Dateien infolge Änderung Zeitraum erstellen' "
    "abgebrochen wurde. Bitte 'Nur Dateien infolge Änderung Zeitraum erstellen' ausführen.";
const QString kNoUpload = "  kein Upload , da die lokalen WEB-Dateien unvollständig sind";
}  // namespace

// "Alle Dateien erstellen" killed at a day of April, then again at a day of
// March: the changes run after them gives back a site with every page and
// picture of the whole run, and no page links to one that is not there.
TEST_F(StoppedSiteRuns, TwoWholeRunsKilledInARowLeaveEveryFormerPage) {
    press(Form().AllesErstellenBtn);
    const QStringList whole = SiteFilesBelow(root).keys();
    ASSERT_GT(whole.filter(QRegularExpression("^dir_2024_04/x2024_04_2\\d_tague_am1\\.html$")).size(), 5);
    ASSERT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();

    KillWholeRunAt(4, 10);
    KillWholeRunAt(3, 20);
    ASSERT_LT(SiteFilesBelow(root).size(), whole.size());

    press(Form().TerminAenderungBtn);
    EXPECT_EQ(FilesDiffer(whole, SiteFilesBelow(root).keys()), "");
    EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();
    EXPECT_EQ(RedLines(), QStringList{kIncomplete});
}

// After a whole run killed part way, no upload sends the site, over FTP or
// SFTP, by button or by the update run: each says why in red and nothing
// claims a file was sent; the server keeps its whole site. A whole run that
// ends lets the upload send it again. A changes run killed part way left a
// picture's temporary file: the upload mends the site and sends it without.
TEST_F(StoppedSiteRuns, AnIncompleteSiteNeverReachesTheServer) {
    QTemporaryDir server;
    PeerProcess ftp;
    UseFtpServer(ftp, server);
    const QString remote = server.path() + "/rararidova";
    // What the web database records of uploads: all but the local stamp.
    const auto uploadRecords = [this] {
        return QString::fromUtf8(ReadRaw("dvwebdb.vld"))
            .split("\r\n")
            .filter(QRegularExpression("^(?!lastupdatelocal=)"));
    };
    press(Form().AllesErstellenBtn);
    press(Form().RemoteVerbindungTestenBtn);
    press(Form().AllesUploadBtn);
    const QMap<QString, QByteArray> sent = SiteFilesBelow(remote);
    ASSERT_EQ(FilesDiffer(SiteFilesBelow(root).keys(), sent.keys()), "");

    const QString temporary = "dir_2024_03/x2024_03_20_tague_am1.jpg.~5eed";
    KillWholeRunAt(3, 20, temporary);
    ASSERT_TRUE(QFile::exists(root + u'/' + temporary));
    const QStringList recorded = uploadRecords();
    ASSERT_GT(recorded.size(), 50);
    const struct {
        QPushButton* button;
        int transferKind;
    } presses[] = {{Form().AllesUploadBtn, 0},
                   {Form().NeuUploadBtn, 0},
                   {Form().AllesUploadBtn, 1},
                   {Form().NeuUploadBtn, 1},
                   {Form().ManuellAktualisierenBtn, 0}};
    for (const auto& [button, kind] : presses) {
        SCOPED_TRACE(button->objectName().toStdString() + (kind ? " SFTP" : " FTP"));
        session().webPublish.webSettings.transferKind = kind;
        press(button);
        EXPECT_EQ(RedLines(), (QStringList{kIncomplete,
                                           "  kein Upload , da die lokalen WEB-Dateien "
                                           "unvollständig sind"}))
            << LogTexts().join('\n').toStdString();
        for (const QString& claim : {"Upload beginnt", "Upload ist beendet", "Web-Datei(en)"})
            EXPECT_TRUE(LogTexts().filter(claim).isEmpty()) << claim.toStdString();
        EXPECT_EQ(FilesDiffer(sent.keys(), SiteFilesBelow(remote).keys()), "");
        EXPECT_TRUE(SiteFilesBelow(remote) == sent);
        EXPECT_EQ(uploadRecords(), recorded);
    }
    EXPECT_FALSE(QFile::exists(root + u'/' + temporary));
    EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();

    session().webPublish.webSettings.transferKind = 0;
    press(Form().AllesErstellenBtn);
    press(Form().AllesUploadBtn);
    EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
    EXPECT_EQ(FilesDiffer(SiteFilesBelow(root).keys(), SiteFilesBelow(remote).keys()), "");
    EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();

    WriteDataFile("zureride.vld", {"20240315Meier=1"});
    const QString changing = "dir_2024_03/x2024_03_15_tague_am1.jpg.~beef";
    KillRunAt(
        3, 15,
        [this] {
            const WebPublishContext ctx = WebPublishContextOf(session());
            (void)RegenerateForChangesButton(session(), web(), session().webPublish.webBusy,
                                             CurrentSite(ctx));
        },
        changing);
    ASSERT_TRUE(QFile::exists(root + u'/' + changing));
    press(Form().NeuUploadBtn);
    EXPECT_TRUE(RedLines().isEmpty()) << RedLines().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(root + u'/' + changing));
    EXPECT_EQ(QDir(remote + "/dir_2024_03").entryList({"*.~*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(FilesDiffer(SiteFilesBelow(root).keys(), SiteFilesBelow(remote).keys()), "");
}

// "Nur Dateien infolge Änderung Zeitraum erstellen" and the update run with
// its upload, each killed while May enters the period: in the navigation
// pages and on a day of May. Until a run mends the site, every upload refuses
// in red and the server keeps its whole former site; the run that mends it
// makes May whole with the navigation, and the server then holds a fresh site.
TEST_F(StoppedSiteRuns, AStoppedPeriodRunIsMendedBeforeTheServerSeesIt) {
    const struct {
        const char* name;
        bool update;
        bool inNavigation;
    } kills[] = {{"period run in the navigation", false, true},
                 {"period run on 10 May", false, false},
                 {"update run in the navigation", true, true},
                 {"update run on 10 May", true, false}};
    for (const auto& k : kills) {
        SCOPED_TRACE(k.name);
        QTemporaryDir server;
        PeerProcess ftp;
        const QString remote = server.path() + "/rararidova";
        const QMap<QString, QByteArray> before = SendMarchAndApril(ftp, server);
        ASSERT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();

        UsePeriod(0, 2);
        const auto run = [this, &k] { k.update ? UpdateRun() : PeriodRun(); };
        if (k.inNavigation)
            KillRunWhen([this] { return QFileInfo::exists(root + "/x2024__05_monat_a.html"); }, run);
        else
            KillRunAt(5, 10, run);
        for (QPushButton* button : {Form().NeuUploadBtn, Form().AllesUploadBtn}) {
            press(button);
            EXPECT_EQ(RedLines(), (QStringList{kPeriodIncomplete, kNoUpload}))
                << LogTexts().join('\n').toStdString();
            EXPECT_TRUE(SiteFilesBelow(remote) == before);
        }

        if (k.update) {
            press(Form().ManuellAktualisierenBtn);
        } else {
            press(Form().ZeitraumAenderungBtn);
            EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
            press(Form().NeuUploadBtn);
        }
        EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
        EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();
        EXPECT_EQ(Placeholders(root), QStringList());
        ExpectServerHoldsAFreshSite(remote);
    }
}

// A whole run killed while it writes its navigation pages anew (the design's
// colour changed, so that every page changes): no complete former page was
// given up for a placeholder, and none is one after the next run.
TEST_F(StoppedSiteRuns, AWholeRunKilledInItsNavigationLeavesNoPlaceholder) {
    press(Form().AllesErstellenBtn);
    const QStringList navigation = QDir(root).entryList({"x2024__0*.html"}, QDir::Files);
    ASSERT_EQ(navigation.size(), 4);
    const QString marchGroup = root + "/x2024__03_monat_e1.html";
    const QByteArray former = ReadRawFile(marchGroup);
    session().webPublish.webSettings.backgroundColour = 0x008000;
    KillRunWhen(
        [&] {
            const QByteArray now = ReadRawFile(marchGroup);
            return !now.isEmpty() && now != former;
        },
        [this] {
            (void)GenerateWholeSite(session(), web(), session().webPublish.webBusy,
                                    CurrentSite(WebPublishContextOf(session())));
        });
    for (QPushButton* button : {Form().TerminAenderungBtn, Form().ZeitraumAenderungBtn}) {
        press(button);
        EXPECT_EQ(QDir(root).entryList({"x2024__0*.html"}, QDir::Files), navigation);
        EXPECT_EQ(Placeholders(root), QStringList());
        EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();
        EXPECT_EQ(RedLines(), QStringList{kIncomplete});
    }
}

// The period moved on: February-May to March-May, and March-June to
// March-May. The month that fell out leaves the site with its navigation
// pages and every link to it, locally at once, and on the server with the
// upload of changes and the deletion of the folders outside the period.
TEST_F(StoppedSiteRuns, AMonthThatLeavesThePeriodLeavesNoLinkToIt) {
    const struct {
        int before, after;
        const char* gone;
    } moves[] = {{1, 2, "2024_02"}, {0, 3, "2024_06"}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.gone);
        QTemporaryDir server;
        PeerProcess ftp;
        const QString remote = server.path() + "/rararidova";
        UsePeriod(move.before, move.after);
        SendAWholeSite(ftp, server);
        const QString month = move.gone;
        const QString navigation = "x" + QString(month).replace("_", "__") + "_monat_";
        ASSERT_FALSE(SiteFilesBelow(remote).keys().filter(navigation).isEmpty());
        const auto ofTheMonth = [&](const QString& folder) {
            const QStringList files = SiteFilesBelow(folder).keys();
            return files.filter("dir_" + month + "/") + files.filter(QRegularExpression("^" + navigation));
        };

        UsePeriod(0, 2);
        press(Form().ZeitraumAenderungBtn);
        EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
        EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();
        EXPECT_EQ(ofTheMonth(root), QStringList());

        press(Form().NeuUploadBtn);
        EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();
        press(Form().RemoteOrdnerErmittelnBtn);
        {
            const MessageRecorder answers;  // "Ja" to the deletion's question
            press(Form().RemoteOrdnerLoeschenBtn);
        }
        EXPECT_EQ(ofTheMonth(remote), QStringList());
        ExpectServerHoldsAFreshSite(remote);
    }
}

// A period run killed while it writes the web database under its lock (the
// file grows past the process's size limit), at the run's stamp and at the
// button's second one: the next period run ends the dead run, gives back the
// lock it left, however young, and stamps the site.
TEST_F(StoppedSiteRuns, AKilledPeriodRunsDatabaseLockIsGivenBackByTheNextRun) {
    press(Form().AllesErstellenBtn);
    // Long enough that the second stamp still reads the database when its lock is seen.
    QStringList padding;
    for (int i = 0; i < 100000; ++i)
        padding << QStringLiteral("rararidova/dir_2020_01/seite%1.html=1").arg(i);
    const QString database = DataPath("dvwebdb.vld"), lock = DataPath("~dvwebdb.vld");
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "killed at the second stamp" : "killed at the run's stamp");
        WriteDataFile("dvwebdb.vld", padding);
        const qint64 unstamped = QFileInfo(database).size();
        const pid_t killed = RunInChild([&] {
            const rlimit noCore{0, 0}, limit{16384, 16384};
            if (setrlimit(RLIMIT_CORE, &noCore) != 0) return 99;
            if (!second && setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
            if (second)
                std::thread([database, lock, unstamped, limit] {
                    // The second stamp's lock: taken after the run's stamp was written.
                    for (;;) {
                        const QFileInfo written(database), taken(lock);
                        if (written.size() != unstamped && taken.exists() &&
                            taken.lastModified() >= written.lastModified())
                            break;
                        std::this_thread::yield();
                    }
                    (void)setrlimit(RLIMIT_FSIZE, &limit);
                }).detach();
            PeriodRun();
            return 0;
        });
        EXPECT_EQ(ExitCodeOf(killed), -1);
        ASSERT_TRUE(QFile::exists(lock));
        EXPECT_EQ(QFileInfo(database).size() > unstamped, second);

        web().log.clear();
        press(Form().ZeitraumAenderungBtn);
        EXPECT_TRUE(LogTexts().contains(
            "  Die Sperrdatei '~dvwebdb.vld' der abgebrochenen Erstellung wurde aufgehoben"))
            << LogTexts().join('\n').toStdString();
        EXPECT_TRUE(RedLines().isEmpty()) << RedLines().join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(lock));
        EXPECT_TRUE(QString::fromUtf8(ReadRaw("dvwebdb.vld")).contains("lastupdatelocal="));
        EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();
    }
}

// May entered the period (March-April on the server), and each upload that
// sends it stopped when a chosen file reached the server: every page the
// server held before, and every page a visitor reaches from them, links only
// to files that are there; new pages not yet reached may still lack their
// neighbours. The next upload of changes makes the server a fresh site.
TEST_F(StoppedSiteRuns, AnUploadStoppedPartWayLeavesNoReachablePageWithABrokenLink) {
    QTemporaryDir server;
    PeerProcess ftp;
    const QString remote = server.path() + "/rararidova";
    UsePeriod(0, 1);
    SendAWholeSite(ftp, server);
    const QMap<QString, QByteArray> before = SiteFilesBelow(remote);
    const QStringList formerPages = before.keys().filter(QRegularExpression("\\.html$"));
    UsePeriod(0, 2);
    press(Form().ZeitraumAenderungBtn);
    ASSERT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
    // The server as the upload found it.
    const auto restoreServer = [&] {
        QDir(remote).removeRecursively();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QDir().mkpath(QFileInfo(remote + u'/' + it.key()).absolutePath());
            WriteRawFile(remote + u'/' + it.key(), it.value());
        }
    };
    // Each stop: the upload, and the file whose arrival stops it (a changed
    // file arrives with other bytes than before).
    const struct {
        bool allFiles;
        const char* file;
    } stops[] = {{false, "dir_2024_05/x2024_05__monatue_am1.html"},
                 {false, "dir_2024_05/x2024_05_20_tague_am1.html"},
                 {false, "x2024__05_monat_a.html"},
                 {false, "dir_2024_04/x2024_04__monatue_am1.html"},
                 {false, "x2024__04_monat_a.html"},
                 {true, "dir_2024_05/x2024_05_02_tague_am1.html"},
                 {true, "x2024__03_monat_e1.html"}};
    const QByteArray records = ReadRaw("dvwebdb.vld");
    for (const auto& stop : stops) {
        SCOPED_TRACE(std::string(stop.allFiles ? "all files" : "changes") + " stopped at " + stop.file);
        restoreServer();
        WriteRawFile(DataPath("dvwebdb.vld"), records);  // what the stopped upload recorded
        const QString arrived = remote + u'/' + stop.file;
        ASSERT_NE(ReadRawFile(root + u'/' + stop.file), before.value(stop.file)) << "the file is not sent";
        // Held at the server however fast it runs, the upload sends nothing after the file.
        StartUploadStallingAfter(server, stop.file, stop.allFiles ? Upload::AllFiles : Upload::Changes);
        EXPECT_TRUE(session().webPublish.uploads.CancelAll(TestWait(30000)));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(SiteFilesBelow(remote) == SiteFilesBelow(root))
            << "the upload ended before the file arrived";
        const QStringList broken = BrokenLinksReachedFrom(remote, formerPages);
        EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
        EXPECT_EQ(Placeholders(remote), QStringList());
    }
    session().webPublish.webSettings.ftpUser = QStringLiteral("planer");
    press(Form().NeuUploadBtn);
    EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
    ExpectServerHoldsAFreshSite(remote);
}

namespace {
const QString kWorkedOnElsewhere =
    "  Die lokalen WEB-Dateien werden gerade an einem anderen Arbeitsplatz bearbeitet";
}  // namespace

// Two workstations on one web folder. H's "Alle Dateien erstellen" lets
// February go and adds May; while H draws a day of March, a picture of it
// half written, G presses every upload and every run: each is refused in red
// and neither sends nor mends anything, so H's half-written picture and the
// former folders it keeps aside stay where H left them. H ends with its mark
// gone and no page lost, and G's next upload sends it without a broken link.
TEST_F(StoppedSiteRuns, AnotherWorkstationLeavesALiveWholeRunsFilesAlone) {
    QTemporaryDir server;
    PeerProcess ftp;
    const QString remote = server.path() + "/rararidova";
    UsePeriod(1, 1);
    SendAWholeSite(ftp, server);
    const QMap<QString, QByteArray> sent = SiteFilesBelow(remote);
    UsePeriod(0, 2);

    const QString reached = tempRoot.path() + "/angekommen", go = tempRoot.path() + "/weiter";
    const QString temporary = root + "/dir_2024_03/x2024_03_20_tague_am1.jpg.~5eed";
    const pid_t h = RunInChild([&] {
        const ViewState& v = session().view;
        PicturesStoppingAt holding(
            *session().webPublish.siteWriters,
            [&] {
                const bool here = v.viewMode == ViewMode::Day && v.shownMonth == 3 && v.shownDay == 20;
                if (here) WriteRawFile(temporary, "halb");
                return here;
            },
            reached, go);
        session().webPublish.siteWriters.Connect(holding);
        (void)GenerateWholeSite(session(), web(), session().webPublish.webBusy,
                                CurrentSite(WebPublishContextOf(session())));
        // What its writer would have renamed.
        return QFile::remove(temporary) ? 0 : 1;
    });
    for (int i = 0; i < TestWait(60000) / 20 && !QFile::exists(reached); ++i) usleep(20000);
    ASSERT_TRUE(QFile::exists(reached));
    const QStringList aside = QDir(root + "/.vorher_monate").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_TRUE(aside.contains("dir_2024_02")) << aside.join(' ').toStdString();
    for (QPushButton* button :
         {Form().AllesUploadBtn, Form().NeuUploadBtn, Form().ManuellAktualisierenBtn,
          Form().ZeitraumAenderungBtn, Form().TerminAenderungBtn, Form().AllesErstellenBtn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        press(button);
        EXPECT_TRUE(RedLines().contains(kWorkedOnElsewhere)) << LogTexts().join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(temporary));
        EXPECT_EQ(QDir(root + "/.vorher_monate").entryList(QDir::Dirs | QDir::NoDotAndDotDot), aside);
        EXPECT_TRUE(SiteFilesBelow(remote) == sent);
    }
    WriteRawFile(go, {});
    EXPECT_EQ(ExitCodeOf(h), 0);

    EXPECT_EQ(QDir(root).entryList({".*_unvollstaendig", ".vorher_*", ".erstellung*"},
                                   QDir::Files | QDir::Dirs | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(QFileInfo::exists(root + "/dir_2024_02"));
    EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();
    const QMap<QString, QByteArray> made = SiteFilesBelow(root);
    press(Form().AllesUploadBtn);
    EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
    // February stays on the server until its remote folder is deleted.
    const QMap<QString, QByteArray> onServer = SiteFilesBelow(remote);
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        EXPECT_EQ(onServer.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();
}

// The same at a user's pace, round after round: G presses "Alle Dateien
// uploaden" 0.1 to 0.5 s after H started "Alle Dateien erstellen", the period
// growing and shrinking by a month. Each round H's site is whole, with no
// broken link, and the server never holds one; G's upload is refused while H
// works and sends the site once H has ended.
TEST_F(StoppedSiteRuns, AnUploadSoonAfterAnotherWorkstationsWholeRunLosesNoPage) {
    QTemporaryDir server;
    PeerProcess ftp;
    const QString remote = server.path() + "/rararidova";
    QMap<int, QStringList> whole;  // the files of a whole run, by the months after March
    for (const int after : {2, 1}) {
        UsePeriod(0, after);
        press(Form().AllesErstellenBtn);
        whole[after] = SiteFilesBelow(root).keys();
    }
    SendAWholeSite(ftp, server);
    int refused = 0;
    for (int round = 0; round < 6; ++round) {
        const int after = round % 2 ? 1 : 2, offsetMs = 100 + 80 * round;
        SCOPED_TRACE(QString("round %1, %2 ms").arg(round).arg(offsetMs).toStdString());
        UsePeriod(0, after);
        const pid_t h = StartWholeRunElsewhere(offsetMs);
        press(Form().AllesUploadBtn);
        if (RedLines().isEmpty())
            EXPECT_TRUE(LogTexts().filter("Upload ist beendet").size() == 1)
                << LogTexts().join('\n').toStdString();
        else
            EXPECT_EQ(RedLines(), (QStringList{kWorkedOnElsewhere, kNoUpload}))
                << LogTexts().join('\n').toStdString();
        refused += RedLines().isEmpty() ? 0 : 1;
        EXPECT_EQ(ExitCodeOf(h), 0);
        EXPECT_EQ(FilesDiffer(whole[after], SiteFilesBelow(root).keys()), "");
        EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();
        EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();
    }
    EXPECT_GT(refused, 0) << "no upload met a whole run at work";
    press(Form().AllesUploadBtn);
    EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
    // May stays on the server where an upload came after H's run had added
    // it: a month that left the period goes with the deletion of its folder.
    const std::string differ = FilesDiffer(SiteFilesBelow(root).keys(), SiteFilesBelow(remote).keys());
    EXPECT_EQ(differ.find("missing "), std::string::npos) << differ;
    EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();
}

// G's upload of changes, alone or as the end of the update run, is still
// sending (its server went quiet after a file) when H starts "Alle Dateien
// erstellen": H is refused in red and writes nothing, so that no page G
// sends can lead to one H has not written yet. Once G's upload ended, H's
// run goes through.
TEST_F(StoppedSiteRuns, AWholeRunWaitsForAnotherWorkstationsUploadToEnd) {
    for (const Upload upload : {Upload::Changes, Upload::OfUpdateRun}) {
        SCOPED_TRACE(upload == Upload::Changes ? "upload of changes" : "update run");
        QTemporaryDir server;
        PeerProcess ftp;
        const QString remote = server.path() + "/rararidova";
        UsePeriod(0, 1);
        SendAWholeSite(ftp, server);
        UsePeriod(0, 2);
        if (upload == Upload::Changes) press(Form().ZeitraumAenderungBtn);
        StartUploadStallingAfter(server, "dir_2024_05/x2024_05__monatue_am1.html", upload);
        ASSERT_FALSE(HasFatalFailure());
        const QMap<QString, QByteArray> local = SiteFilesBelow(root);
        const auto wholeRunOfH = [&] {
            return RunInChild([&] {
                session().webPublish.webBusy = 0;  // G's guard is G's own
                web().log.clear();
                const SiteRun run = GenerateWholeSite(session(), web(), session().webPublish.webBusy,
                                                      CurrentSite(WebPublishContextOf(session())));
                if (run == SiteRun::Done) return 0;
                return run == SiteRun::Busy && RedLines() == QStringList{kWorkedOnElsewhere} ? 1 : 2;
            });
        };
        EXPECT_EQ(ExitCodeOf(wholeRunOfH()), 1);
        EXPECT_TRUE(SiteFilesBelow(root) == local) << "H wrote while G was sending";

        EXPECT_TRUE(session().webPublish.uploads.CancelAll(TestWait(30000)));
        EXPECT_FALSE(QFile::exists(root + "/.erstellung_laeuft"));
        EXPECT_EQ(ExitCodeOf(wholeRunOfH()), 0);
        session().webPublish.webSettings.ftpUser = QStringLiteral("planer");
        press(Form().NeuUploadBtn);
        EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
        ExpectServerHoldsAFreshSite(remote);
    }
}

// May entered the period (March-April on the server) and the server refuses
// one new file of it: its navigation page, a day page, a picture. No page on
// the server links to a file it lacks; the refused file and the pages that
// would have led to it are named in red, those the server held keep their
// former version, and every other file goes up. The next upload, the server
// accepting again, sends what stayed back.
TEST_F(StoppedSiteRuns, AFileTheServerRefusesHoldsBackThePagesLeadingToIt) {
    for (const QString refused : {"x2024__05_monat_a.html", "dir_2024_05/x2024_05_10_tague_am1.html",
                                  "dir_2024_05/x2024_05_15_tague_am1.jpg"}) {
        SCOPED_TRACE(refused.toStdString());
        QTemporaryDir server;
        PeerProcess ftp;
        const QString remote = server.path() + "/rararidova";
        const QMap<QString, QByteArray> before = SendMarchAndApril(ftp, server);
        UsePeriod(0, 2);
        press(Form().ZeitraumAenderungBtn);
        ASSERT_TRUE(QFile::exists(root + u'/' + refused));
        UploadRefusingAndThenAccepting(server, refused, before);
    }
}

// All at once: H's whole run adding May is killed part way, G's server
// refuses one of May's files, and H runs again while G presses the upload.
// The server never holds a broken link: G's upload after the kill is
// refused, the one beside H's run is refused or comes after it, and once
// the site is whole the refused file and the pages leading to it stay back,
// named in red, until the server accepts them.
TEST_F(StoppedSiteRuns, AKilledRunARefusingServerAndAnotherWorkstationLeaveNoBrokenLink) {
    UsePeriod(0, 2);
    press(Form().AllesErstellenBtn);
    const QStringList whole = SiteFilesBelow(root).keys();
    int refusedBeside = 0;
    for (const QString refused : {"x2024__05_monat_a.html", "dir_2024_05/x2024_05_10_tague_am1.html"}) {
        SCOPED_TRACE(refused.toStdString());
        QTemporaryDir server;
        PeerProcess ftp;
        const QString remote = server.path() + "/rararidova";
        const QMap<QString, QByteArray> before = SendMarchAndApril(ftp, server);
        UsePeriod(0, 2);
        WriteRawFile(server.path() + "/stor_refuse.txt", QFileInfo(refused).fileName().toUtf8());
        session().webPublish.webSettings.ftpUser = QStringLiteral("teils");

        KillWholeRunAt(5, 20);
        web().log.clear();
        press(Form().NeuUploadBtn);
        EXPECT_EQ(RedLines(), (QStringList{kIncomplete, kNoUpload})) << LogTexts().join('\n').toStdString();
        EXPECT_TRUE(SiteFilesBelow(remote) == before) << "the upload after the kill sent something";

        const pid_t h = StartWholeRunElsewhere(200);
        web().log.clear();
        press(Form().NeuUploadBtn);
        if (RedLines() == QStringList{kWorkedOnElsewhere, kNoUpload}) ++refusedBeside;
        EXPECT_EQ(ExitCodeOf(h), 0);
        EXPECT_TRUE(BrokenLinks(remote).isEmpty()) << BrokenLinks(remote).join('\n').toStdString();
        EXPECT_EQ(FilesDiffer(whole, SiteFilesBelow(root).keys()), "");
        EXPECT_TRUE(BrokenLinks(root).isEmpty()) << BrokenLinks(root).join('\n').toStdString();

        // Whichever way that went, the upload after H's run holds the refused file back.
        web().log.clear();
        press(Form().NeuUploadBtn);
        ExpectRefusedFileHeldBackWithThePagesLeadingToIt(remote, refused, before);

        SendWhatStayedBack(remote);
    }
    EXPECT_GT(refusedBeside, 0) << "no upload met H's run at work";
}

// June left the period and its folder was deleted on the server, alone or
// with every other folder; then June came back. The upload of changes makes
// the folder again and sends every file: nothing fails and no link breaks.
TEST_F(StoppedSiteRuns, AMonthBackAfterItsRemoteFolderWentIsUploadedWhole) {
    for (const bool everything : {false, true}) {
        SCOPED_TRACE(everything ? "all remote folders deleted" : "the folders outside the period deleted");
        QTemporaryDir server;
        PeerProcess ftp;
        const QString remote = server.path() + "/rararidova";
        UsePeriod(0, 3);
        SendAWholeSite(ftp, server);
        UsePeriod(0, 2);
        press(Form().ZeitraumAenderungBtn);
        press(Form().NeuUploadBtn);
        press(Form().RemoteOrdnerErmittelnBtn);
        {
            const MessageRecorder answers;  // "Ja" to the deletion's question
            press(everything ? Form().AlleRemOrdnerLoeschenBtn : Form().RemoteOrdnerLoeschenBtn);
        }
        ASSERT_FALSE(QDir(remote + "/dir_2024_06").exists());

        UsePeriod(0, 3);
        press(Form().AllesErstellenBtn);
        web().log.clear();
        press(Form().NeuUploadBtn);
        EXPECT_TRUE(LogTexts().contains("  Remote-Ordner /rararidova/dir_2024_06 wurde erstellt"))
            << LogTexts().join('\n').toStdString();
        EXPECT_TRUE(RedLines().isEmpty()) << LogTexts().join('\n').toStdString();
        ExpectServerHoldsAFreshSite(remote);
    }
}

// A second writer rewrites a page within the second the upload recorded it
// (its stamp from a clock a little ahead): the next upload sends it again,
// and the server holds its last bytes.
TEST_F(StoppedSiteRuns, APageRewrittenWithinTheRecordedSecondReachesTheServer) {
    QTemporaryDir server;
    PeerProcess ftp;
    const QString remote = server.path() + "/rararidova";
    SendAWholeSite(ftp, server);
    const QString page = "dir_2024_03/x2024_03_20_tague_am1.html";
    const QByteArray former = ReadRawFile(root + u'/' + page);
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 30);
    for (const QByteArray& bytes : {former + "<!-- 1 -->", former + "<!-- 2 -->"}) {
        WriteRawFile(root + u'/' + page, bytes);
        QFile stamped(root + u'/' + page);
        ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stamped.setFileTime(stamp, QFileDevice::FileModificationTime));
        stamped.close();
        press(Form().NeuUploadBtn);
        EXPECT_EQ(ReadRawFile(remote + u'/' + page), bytes);
    }
}

namespace {
// Meier has an appointment in March: his choice page sends a form.
class SiteWithAnAppointment : public StoppedSiteRuns {
  protected:
    void WriteFolderData() override { WriteDataFile("dv202403.vld", {"20240315Meier=I09001000Besuch#"}); }
};
}  // namespace

// The first upload of a site meets a server that refuses one receiver: the
// one every entry form posts to, the one the choice pages post to, the one
// the latter sends the browser on to. No page or receiver on the server
// leads by link, form or redirect to a file the server lacks (a visitor's
// appointment would be lost), what stayed back is named in red, and the next
// upload sends it.
TEST_F(SiteWithAnAppointment, ARefusedReceiverHoldsBackThePagesWhoseFormsOrRedirectsLeadToIt) {
    press(Form().AllesErstellenBtn);
    ASSERT_TRUE(
        Text("dir_2024_03/x2024_03_monatue_Meier_kt.html").contains("action=\"../termin_chgdel.php\""));
    const struct {
        const char* refused;
        const char* leading;  // a page or receiver leading to it by form or redirect
    } cases[] = {{"termin_senden.php", "termin_erfassen.html"},
                 {"termin_chgdel.php", "dir_2024_03/x2024_03_monatue_Meier_kt.html"},
                 {"termin_aendern.php", "termin_chgdel.php"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        ASSERT_TRUE(QFile::exists(root + u'/' + c.leading));
        QTemporaryDir server;
        PeerProcess ftp;
        const QString remote = server.path() + "/rararidova";
        UseFtpServer(ftp, server);
        {
            const MessageRecorder answers;  // "Ja": the new server holds nothing the database names
            press(Form().WebDbResetBtn);
        }
        press(Form().RemoteVerbindungTestenBtn);
        UploadRefusingAndThenAccepting(server, c.refused, {}, Form().AllesUploadBtn, [&] {
            EXPECT_FALSE(QFile::exists(remote + u'/' + c.leading));
            EXPECT_TRUE(QFile::exists(remote + "/dir_2024_03/x2024_03_15_tague_am1.jpg"))
                << "nothing went up";
        });
    }
}

// March to May are on the server; an employee is added and a whole run
// writes its pages; the server refuses its May month page or its May
// picture. Neither the new pages of March and April nor the pages the server
// held that would lead to them stay on the server, so that no page there
// leads to a file it lacks; the next upload sends them.
TEST_F(StoppedSiteRuns, ANewEmployeeWithARefusedFileLeavesNoBrokenLink) {
    for (const char* refused :
         {"dir_2024_05/x2024_05_monatue_Neumann.html", "dir_2024_05/x2024_05_monatue_Neumann.jpg"}) {
        SCOPED_TRACE(refused);
        UseEmployees(Employees());
        UsePeriod(0, 2);
        QTemporaryDir server;
        PeerProcess ftp;
        SendAWholeSite(ftp, server);
        const QMap<QString, QByteArray> before = SiteFilesBelow(server.path() + "/rararidova");

        UseEmployees(Employees() << "Neumann");
        press(Form().AllesErstellenBtn);
        ASSERT_TRUE(QFile::exists(root + u'/' + refused));
        UploadRefusingAndThenAccepting(server, refused, before);
    }
}

// The same over SFTP: the server holds May's folder as one the user may
// write no new file into, so that every new file of May is refused. The pages
// of March and April leading to them stay back, and the next upload, the
// folder open again, sends them.
TEST_F(StoppedSiteRuns, ANewEmployeesRefusedFilesOverSftpLeaveNoBrokenLink) {
    if (geteuid() != 0 || !QFile::exists("/usr/sbin/sshd"))
        GTEST_SKIP() << "sshd with a test user needs root";
    QTemporaryDir server;
    PeerProcess sshd;
    const QString user = "velorinsite";
    ASSERT_TRUE(sshd.StartScript("sftp_server.py", {server.path(), "ed25519", "0", user}))
        << sshd.error().toStdString();
    const QString remote = server.path() + "/home/rararidova";
    WebSettingsState& w = session().webPublish.webSettings;
    w.ftpServer = QStringLiteral("127.0.0.1:%1").arg(sshd.port());
    w.ftpUser = user;
    SetWebPassword(w, QStringLiteral("Geheim9"));
    w.transferKind = 1;
    UsePeriod(0, 2);
    {
        const MessageRecorder answers;  // "Ja" to the reset and to the server's new key
        press(Form().WebDbResetBtn);
        press(Form().AllesErstellenBtn);
        press(Form().AllesUploadBtn);
    }
    ASSERT_EQ(FilesDiffer(SiteFilesBelow(root).keys(), SiteFilesBelow(remote).keys()), "");
    const QMap<QString, QByteArray> before = SiteFilesBelow(remote);

    const QByteArray may = (remote + "/dir_2024_05").toUtf8();
    struct stat owner {};
    ASSERT_EQ(stat(may.constData(), &owner), 0);
    ASSERT_EQ(chown(may.constData(), 0, 0), 0);
    ASSERT_EQ(chmod(may.constData(), 0755), 0);
    UseEmployees(Employees() << "Neumann");
    press(Form().AllesErstellenBtn);
    web().log.clear();
    press(Form().NeuUploadBtn);
    ExpectRefusedFileHeldBackWithThePagesLeadingToIt(remote, "dir_2024_05/x2024_05_monatue_Neumann.html",
                                                     before);
    EXPECT_EQ(SiteFilesBelow(remote).keys().filter(QRegularExpression("Neumann\\.html$")), QStringList());

    ASSERT_EQ(chown(may.constData(), owner.st_uid, owner.st_gid), 0);
    SendWhatStayedBack(remote, user);
}
