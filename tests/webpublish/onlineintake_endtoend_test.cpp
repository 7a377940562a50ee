// An online entry the whole way: the PIN set in its dialog, the generated site
// uploaded to pyftpdlib and served from the server's folder by PHP, an entry
// made in headless Chromium, fetched by FTP and by SFTP and taken into the plan.
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/mainform.h"
#include "core/catalogue.h"
#include "core/datafolderchoice.h"
#include "core/filestore.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/opening.h"
#include "planner/navigation.h"
#include "support/cdpbrowser.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "webpublish/forms/pincodeform.h"
#include "webpublish/forms/webwindowform.h"
#include "webpublish/onlineintake.h"
#include "webpublish/webbuttonpress.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/websettings.h"
#include "webpublish/webwindow.h"
#include "website/activesite.h"
#include "website/onlineentryphp.h"
#include "website/pinhash.h"
#include "website/sitelayout.h"

namespace {

constexpr QFileDevice::Permissions kEveryone =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;

class OnlineIntakeEndToEnd : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        if (QStandardPaths::findExecutable("chromium").isEmpty() ||
            QStandardPaths::findExecutable("php").isEmpty())
            GTEST_SKIP() << "chromium and php are needed";
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        WriteDataFile("dvconfig.vld", {"dbversion=13081"});
        WriteDataFile("dvma3.vld", QStringList{"Meier", "Schulz"} + ExtraEmployees());
        WriteDataFile("dvmawebid.vld", {});
        WriteFolderData();
        ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);
        ShowMonthAt(session(), 2024, 3);
        WebSettingsState& w = session().webPublish.webSettings;
        w.localWebFolder = dataFolder + "web/";
        w.CBoxVormonat = 0;
        w.CBoxFolmonat = 0;
        w.backgroundColour = kStandardBackground;
        w.buttonColour = kStandardButton;
        w.intakeEmployeeKey = "Meier";
        session().office.transferBounds.connectSeconds = 5;
        session().office.transferBounds.stallSeconds = 5;
        // The FTP root and the SFTP user's login folder are one folder, as at a host.
        home = serverDir.path() + "/home";
        ASSERT_TRUE(QDir().mkpath(home));
        QFile::setPermissions(home, kEveryone);
        remote = home + kRemoteStartFolder + "/";
        window = mainWindow->webAnsichtForm();
        ASSERT_NE(window, nullptr);
    }
    virtual QStringList ExtraEmployees() const { return {}; }
    // Files of the data folder written before it is opened.
    virtual void WriteFolderData() {}
    // The PIN 4711 for Meier and for each of keys.
    void WritePinsFor(const QStringList& keys) {
        QStringList pins{"Meier=4711"};
        for (const QString& key : keys) pins << key + "=4711";
        WriteDataFile("dvmawebid.vld", pins);
    }
    WebUploadState& web() { return session().webPublish.webUpload; }
    QStringList LogTexts() {
        QStringList out;
        for (const WebLogLine& l : web().log) out << l.text;
        return out;
    }
    void Account(int port, const QString& user, int kind) {
        WebSettingsState& w = session().webPublish.webSettings;
        w.ftpServer = QStringLiteral("127.0.0.1:%1").arg(port);
        w.ftpUser = user;
        SetWebPassword(w, QStringLiteral("Geheim9"));
        w.transferKind = kind;
    }
    QString Url(const QString& file) const {
        return QString("http://127.0.0.1:%1/%2").arg(php.port()).arg(file);
    }
    QStringList ServerEntries() const { return QDir(remote).entryList({"otermin_*"}, QDir::Files); }

    // A new entry sent from the site's entry page; the name of the file it left on the server.
    QString EnterInBrowser(const QString& date, const QString& from, const QString& to, const QString& text,
                           QString& kindValue) {
        const QStringList before = ServerEntries();
        const QString fill =
            QString(
                "var f = document.forms[0]; f.VelWebTerminMitarbeiter.value = 'Meier';"
                "f.VelWebTerminOnlineCode.value = '4711'; f.VelWebTerminDatum.value = '%1';"
                "f.VelWebTerminTerminart.selectedIndex = 1; f.VelWebTerminBeschreibung.value = '%4';"
                "f.VelWebTerminUzVonStd.value = '%2'; f.VelWebTerminUzVonMin.value = '00';"
                "f.VelWebTerminUzBisStd.value = '%3'; f.VelWebTerminUzBisMin.value = '00';"
                "f.VelWebTerminTerminart.value")
                .arg(date, from, to, text);
        const QJsonObject o = Browse(Steps({
            Step("goto", Url("termin_erfassen.html")),
            Step("eval", fill),
            Step("submit", "document.getElementById('button_1').click()", "termin_senden.php"),
            Step("eval", "document.body.innerText"),
        }));
        const QJsonArray r = o["results"].toArray();
        EXPECT_EQ(r.size(), 4);
        kindValue = r[1].toString();
        EXPECT_TRUE(r[3].toString().contains("Der Termin wurde an die Datenbank gesendet."))
            << r[3].toString().toStdString();
        QStringList added = ServerEntries();
        for (const QString& name : before) added.removeAll(name);
        EXPECT_EQ(added.size(), 1);
        return added.value(0);
    }

    // The entry page filled for a visit from 9 to 10 on date, after pick has
    // chosen the employee in s, and sent; the results are the page's text
    // after the value of result.
    QJsonArray SendEntry(const QString& pick, const QString& date, const QString& result,
                         const QString& pin = "4711") {
        const QString fill =
            "var f = document.forms[0], s = f.VelWebTerminMitarbeiter;" + pick +
            "f.VelWebTerminOnlineCode.value = '" + pin + "'; f.VelWebTerminDatum.value = '" + date +
            "'; f.VelWebTerminTerminart.selectedIndex = 1; f.VelWebTerminBeschreibung.value = 'Besuch';"
            "f.VelWebTerminUzVonStd.value = '9'; f.VelWebTerminUzVonMin.value = '00';"
            "f.VelWebTerminUzBisStd.value = '10'; f.VelWebTerminUzBisMin.value = '00';" +
            result;
        return Browse(Steps({
            Step("goto", Url("termin_erfassen.html")),
            Step("eval", fill),
            Step("submit", "document.getElementById('button_1').click()", "termin_senden.php"),
            Step("eval", "document.body.innerText"),
        }))["results"]
            .toArray();
    }

    // Everything one taken-in entry leaves behind.
    void ExpectTakenIn(const QString& name, const QString& dayKey, const QString& value,
                       const QString& historyTail) {
        SCOPED_TRACE(name.toStdString());
        StringList month, history, intakeLog;
        ASSERT_EQ(LoadDataFile(session(), MonthFilePath(session(), 2024, 3), month), 1);
        EXPECT_EQ(month.Value(dayKey), value);
        (void)LoadDataFile(session(), HistoryFilePath(session(), 2024, 3), history);
        EXPECT_EQ(history.Lines()
                      .filter(QRegularExpression("^200000#.*#WE#" + QRegularExpression::escape(historyTail)))
                      .size(),
                  1)
            << history.Lines().join('\n').toStdString();
        (void)LoadDataFile(session(), DataPath("webprotokoll_20240312.vld"), intakeLog);
        const QStringList log = intakeLog.Lines();
        const qsizetype at =
            log.indexOf(QRegularExpression(".*" + QRegularExpression::escape(name.left(40)) + ".*"));
        ASSERT_GE(at, 0) << log.join('\n').toStdString();
        qsizetype end = at;
        while (end < log.size() && !log[end].startsWith("---")) ++end;
        const QStringList block = log.mid(at, end - at);
        EXPECT_EQ(block.filter(QRegularExpression("^.{18}\\(T1\\) Meier ")).size(), 1)
            << block.join('\n').toStdString();
        EXPECT_EQ(block.filter("# Termin wurde in Datenbank eingetragen").size(), 1)
            << block.join('\n').toStdString();
        const QString local = dataFolder + "online-termine/" + name;
        EXPECT_FALSE(QFile::exists(local));
        const QByteArray twin = FileBytes(local.chopped(3) + "bkp");
        EXPECT_TRUE(twin.contains("VelWebTerminOnlineCode=****")) << twin.toStdString();
        EXPECT_FALSE(twin.contains("4711"));
        EXPECT_FALSE(QFile::exists(remote + name));
    }

    QTemporaryDir serverDir, mails;
    QString home, remote;
    PeerProcess ftp, sftp, php;
    TWebAnsichtForm* window = nullptr;
};

}  // namespace

TEST_F(OnlineIntakeEndToEnd, PinSiteBrowserEntryAndBothFetchesReachThePlan) {
    MessageRecorder answers;  // "Ja" to every question (the SFTP host key), in place of the message window
    Press(session(), window->AllesErstellenBtn);
    ASSERT_TRUE(QFileInfo::exists(LocalWebRoot(session().webPublish.webSettings) + "/termin_senden.php"));

    // The PIN, set through the web window's button in the program's own dialog.
    {
        bool shown = false;
        ScopedModalHook hook([&](QDialog& dialog) {
            auto* pins = qobject_cast<TMaWebIDForm*>(&dialog);
            ASSERT_NE(pins, nullptr);
            shown = true;
            const QList<QListWidgetItem*> meier = pins->MaOnlineIDLBox->findItems("Meier", Qt::MatchExactly);
            ASSERT_EQ(meier.size(), 1);
            QTest::mouseClick(pins->MaOnlineIDLBox->viewport(), Qt::LeftButton, {},
                              pins->MaOnlineIDLBox->visualItemRect(meier[0]).center());
            EXPECT_EQ(pins->MaOnlineIDSText->text(), "Meier");
            QTest::keyClicks(pins->MaOnlineIDEdit, "4711");
            QTest::mouseClick(pins->SaveBtn, Qt::LeftButton);
        });
        window->VerwOnlineIdBtn->click();
        ASSERT_TRUE(shown);
    }
    StringList pins;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.WebPinFilePath, pins), 1);
    EXPECT_EQ(pins.Value("Meier"), "4711");
    const QByteArray pinFile = FileBytes(LocalWebRoot(session().webPublish.webSettings) + "/termin_pins.php");
    const QRegularExpressionMatch hash =
        QRegularExpression("'Meier' => '([^']+)'").match(QString::fromUtf8(pinFile));
    ASSERT_TRUE(hash.hasMatch()) << pinFile.toStdString();
    EXPECT_TRUE(OnlinePinMatches("4711", hash.captured(1)));

    // The site on the FTP server, served from there.
    ASSERT_TRUE(ftp.StartScript("ftp_server.py", {home})) << ftp.error().toStdString();
    Account(ftp.port(), "planer", 0);
    Press(session(), window->AllesUploadBtn);
    ASSERT_TRUE(QFileInfo::exists(remote + "termin_erfassen.html")) << LogTexts().join('\n').toStdString();
    EXPECT_EQ(FileBytes(remote + "termin_pins.php"), pinFile);
    ASSERT_TRUE(php.StartScript("php_server.py", {remote, mails.path()})) << php.error().toStdString();

    QString kind;
    const QString byFtp = EnterInBrowser("2024-03-15", "9", "10", "Besuch", kind);
    ASSERT_FALSE(byFtp.isEmpty());
    ASSERT_EQ(kind.size() > 3, true) << kind.toStdString();
    Press(session(), window->OnlineTermineDownladenBtn);
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains("  1 Datei(en) mit online erfassten Terminen wurde(n) heruntergeladen"))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("  1 Termin(e) wurde(n) in die Datenbank übernommen"))
        << log.join('\n').toStdString();
    ExpectTakenIn(byFtp, "20240315Meier", kind.left(1) + "09001000Besuch#", "Meier#15.03.24#");

    // The same site fetched by SFTP.
    if (geteuid() != 0 || !QFile::exists("/usr/sbin/sshd"))
        GTEST_SKIP() << "sshd with a test user needs root";
    const QString user = "velorine2e";
    ASSERT_TRUE(sftp.StartScript("sftp_server.py", {serverDir.path(), "ed25519", "0", user}))
        << sftp.error().toStdString();
    // The web server and the SFTP user share the site's folder, as at a host.
    QFile::setPermissions(remote, kEveryone);
    const QString bySftp = EnterInBrowser("2024-03-18", "11", "12", "Kunde", kind);
    ASSERT_FALSE(bySftp.isEmpty());
    Account(sftp.port(), user, 1);
    Press(session(), window->OnlineTermineDownladenBtn);
    EXPECT_TRUE(LogTexts().contains("  1 Termin(e) wurde(n) in die Datenbank übernommen"))
        << LogTexts().join('\n').toStdString();
    ExpectTakenIn(bySftp, "20240318Meier", kind.left(1) + "11001200Kunde#", "Meier#18.03.24#");
    ExpectTakenIn(byFtp, "20240315Meier", kind.left(1) + "09001000Besuch#", "Meier#15.03.24#");
}

// Keys that percent-encoding, the record's bar, the file name's dots and the
// cut at ten characters can break, the whole way: the generated site on the
// server, every link of every page followed in the browser, a change and a
// delete through each key's choice page, no PIN left on the server, and the
// fetch taking both into the plan. A full upload leaves the server's wrong-PIN
// counts alone.
namespace {
// A bar, two dots, characters that percent-encoding makes placeholders of, and
// an emoji whose pair the tenth character would split.
const QStringList kHostileKeys{"A<B>", "Q?x;:",  "P|ipe%3C",
                               "A..B", "[Z]^\\", QString("ABCDEFGHI") + QString::fromUcs4(U"\U0001F600")};

class HostileKeysEndToEnd : public OnlineIntakeEndToEnd {
  protected:
    QStringList ExtraEmployees() const override { return kHostileKeys; }
    void WriteFolderData() override {
        QStringList pins{"Meier=4711"}, month;
        for (const QString& key : kHostileKeys) {
            pins << key + "=4711";
            month << "20240305" + key + "=I08000930Besprechung#"
                  << "20240306" + key + "=I10001100Termin#";
        }
        WriteDataFile("dvmawebid.vld", pins);
        WriteDataFile("dv202403.vld", month);
    }
};
}  // namespace

TEST_F(HostileKeysEndToEnd, SurviveTheSiteTheLinksAndAChangeAndADelete) {
    MessageRecorder answers;
    const QStringList& keys = kHostileKeys;
    Press(session(), window->AllesErstellenBtn);
    for (const WebLogLine& line : web().log)
        EXPECT_NE(line.colour, LogColour::Red) << line.text.toStdString();

    ASSERT_TRUE(QDir().mkpath(remote));
    const QByteArray counts = "<?php exit; ?>\n{\"Meier\":[1700000000]}";
    {
        QFile f(remote + "termin_sperren.php");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(counts);
    }
    ASSERT_TRUE(ftp.StartScript("ftp_server.py", {home})) << ftp.error().toStdString();
    Account(ftp.port(), "planer", 0);
    Press(session(), window->AllesUploadBtn);
    ASSERT_TRUE(QFileInfo::exists(remote + "termin_erfassen.html")) << LogTexts().join('\n').toStdString();
    EXPECT_EQ(FileBytes(remote + "termin_sperren.php"), counts);
    EXPECT_EQ(FileBytes(remote + ".htaccess"), kSiteAccessRules.toUtf8());
    ASSERT_TRUE(php.StartScript("php_server.py", {remote, mails.path()})) << php.error().toStdString();

    // Every page's links, pictures and forms, resolved and fetched by the browser.
    QStringList pages;
    QDirIterator it(remote, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << Url(QString::fromLatin1(QUrl::toPercentEncoding(it.next().mid(remote.size()), "/")));
    const QString check =
        QStringLiteral(R"JS(
(function (pages) {
  var bad = [], links = 0, seen = {};
  function get(u) { var x = new XMLHttpRequest(); x.open('GET', u, false); x.send(); return x; }
  pages.forEach(function (p) {
    var r = get(p);
    if (r.status !== 200) { bad.push(r.status + ' ' + p); return; }
    var doc = new DOMParser().parseFromString(r.responseText, 'text/html');
    doc.querySelectorAll('a, img, image, area, form').forEach(function (e) {
      var v = e.getAttribute('href') || e.getAttribute('src') || e.getAttribute('action');
      if (!v || /^(javascript:|mailto:|#)/.test(v)) return;
      var u = new URL(v, p).href;
      links++;
      if (seen[u]) return;
      seen[u] = 1;
      var s = get(u).status;
      if (s !== 200) bad.push(s + ' ' + decodeURI(u) + ' in ' + decodeURI(p));
    });
  });
  return [pages.length, links, bad];
})(%1))JS")
            .arg(QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(pages)).toJson(QJsonDocument::Compact)));
    const QJsonArray followed =
        Browse(Steps({Step("goto", Url("index.html")), Step("eval", check)}))["results"].toArray();
    ASSERT_EQ(followed.size(), 2);
    const QJsonArray seen = followed[1].toArray();
    EXPECT_GT(seen[0].toInt(), 40);
    EXPECT_GT(seen[1].toInt(), 400);
    EXPECT_TRUE(seen[2].toArray().isEmpty()) << QJsonDocument(seen[2].toArray()).toJson().toStdString();

    // Each key changes its first appointment and deletes its second on its choice page.
    for (const QString& key : keys) {
        for (const char* button : {"change", "delete"}) {
            const QString fill = QString(button) == "change" ? "f.VelWebTerminUzBisStd.value = '11';" : "";
            const QJsonArray r = Browse(Steps({
                Step("goto",
                     Url("dir_2024_03/x2024_03_monatue_" +
                         QString::fromLatin1(QUrl::toPercentEncoding(EmployeeWebName(key))) + "_kt.html")),
                Step("submit",
                     QString(
                         "document.getElementById('%1').click(); document.getElementsByName('%2')[0].click()")
                         .arg(QString(button) == "change" ? "idrb1" : "idrb2", button),
                     QString(button) == "change" ? "termin_aendern.php" : "termin_loeschen.php"),
                Step("submit",
                     "var f = document.forms[0]; f.VelWebTerminOnlineCode.value = '4711';" + fill +
                         " f.querySelector('input[type=submit]').click()",
                     "termin_senden.php"),
                Step("eval", "document.body.innerText"),
            }))["results"]
                                     .toArray();
            ASSERT_EQ(r.size(), 4);
            EXPECT_TRUE(r[3].toString().contains("Der Termin wurde an die Datenbank gesendet."))
                << key.toStdString() << " " << button << ": " << QJsonDocument(r).toJson().toStdString();
        }
    }
    ASSERT_EQ(ServerEntries().size(), 2 * keys.size());
    QDirIterator all(remote, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString file = all.next();
        // Salts and hashes are long hex runs that hold any four digits now and
        // then: the PIN must not stand outside them.
        QString text = QString::fromLatin1(FileBytes(file));
        text.remove(QRegularExpression("[0-9a-f]{32,}"));
        EXPECT_FALSE(text.contains("4711")) << file.toStdString();
    }

    Press(session(), window->OnlineTermineDownladenBtn);
    EXPECT_TRUE(LogTexts().contains(
        QString("  %1 Termin(e) wurde(n) in die Datenbank übernommen").arg(2 * keys.size())))
        << LogTexts().join('\n').toStdString();
    StringList stored;
    ASSERT_EQ(LoadDataFile(session(), MonthFilePath(session(), 2024, 3), stored), 1);
    for (const QString& key : keys) {
        EXPECT_EQ(stored.Value("20240305" + key), "I08001130Besprechung#") << key.toStdString();
        EXPECT_EQ(stored.IndexOfName("20240306" + key), -1) << key.toStdString();
    }
    EXPECT_TRUE(ServerEntries().isEmpty());
}

// Keys that an older employee list may still hold with blanks at an end (the
// editor refuses them now): the site offers each as it stands, the receiver
// confirms the entry, and the intake takes it in under that key, not under
// the key with its blanks cut.
namespace {
const QStringList kBlankKeys{" Lea", "Tom ", "   "};

// The employee list holds keys besides Meier and Schulz, each with the PIN 4711.
template <const QStringList* Keys>
class ExtraKeysEndToEnd : public OnlineIntakeEndToEnd {
  protected:
    QStringList ExtraEmployees() const override { return *Keys; }
    void WriteFolderData() override { WritePinsFor(*Keys); }
};
using BlankKeysEndToEnd = ExtraKeysEndToEnd<&kBlankKeys>;
}  // namespace

TEST_F(BlankKeysEndToEnd, AreOfferedConfirmedAndTakenIn) {
    MessageRecorder answers;
    Press(session(), window->AllesErstellenBtn);
    const QString root = LocalWebRoot(session().webPublish.webSettings);
    ASSERT_TRUE(php.StartScript("php_server.py", {root, mails.path()})) << php.error().toStdString();

    QString kind;
    for (int i = 0; i < kBlankKeys.size(); ++i) {
        const QString key =
            QString::fromUtf8(QJsonDocument(QJsonArray{kBlankKeys[i]}).toJson(QJsonDocument::Compact));
        const QJsonArray r = SendEntry(
            QString("var key = %1[0], offered = Array.prototype.some.call(s.options, function (o) { return "
                    "o.value === key; }); s.value = key;")
                .arg(key),
            QString("2024-03-1%1").arg(i + 4), "[offered, f.VelWebTerminTerminart.value]");
        ASSERT_EQ(r.size(), 4);
        EXPECT_TRUE(r[1].toArray()[0].toBool()) << kBlankKeys[i].toStdString();
        kind = r[1].toArray()[1].toString();
        EXPECT_TRUE(r[3].toString().contains("Der Termin wurde an die Datenbank gesendet."))
            << r[3].toString().toStdString();
    }

    // The entries into the intake's folder, as the fetch leaves them there.
    const QString inbox = dataFolder + "online-termine/";
    ASSERT_TRUE(QDir().mkpath(inbox));
    const QStringList sent = QDir(root).entryList({"otermin_*.vld"}, QDir::Files);
    ASSERT_EQ(sent.size(), kBlankKeys.size());
    for (const QString& name : sent) ASSERT_TRUE(QFile::rename(root + "/" + name, inbox + name));
    IntakeRun run;
    const ImportCounts counts = ImportOnlineEntryFiles(session(), web(), run);
    EXPECT_EQ(counts.stored, kBlankKeys.size()) << LogTexts().join('\n').toStdString();
    EXPECT_EQ(counts.refused, 0);
    StringList month;
    ASSERT_EQ(LoadDataFile(session(), MonthFilePath(session(), 2024, 3), month), 1);
    for (int i = 0; i < kBlankKeys.size(); ++i)
        EXPECT_EQ(month.Value(QString("2024031%1").arg(i + 4) + kBlankKeys[i]),
                  kind.left(1) + "09001000Besuch#")
            << '"' << kBlankKeys[i].toStdString() << '"';
    EXPECT_TRUE(QDir(inbox).entryList({"*.bkp"}, QDir::Files).size() == kBlankKeys.size());
}

// Keys of a hand-edited list that no day line or name=value file keeps whole:
// eleven characters, an "=". The run says in red why it offers neither; the
// entry and chooser pages list neither, no page offers their appointments for
// change, and the receiver stores no entry posted for one of them. A key
// behind an invisible U+FEFF is read with it, as its day lines keep it, and is
// refused alike.
namespace {
const QStringList kUnstorableKeys{"Wolfgang-Am", "A=B", QString(QChar(0xFEFF)) + "Lea"};
using UnstorableKeysEndToEnd = ExtraKeysEndToEnd<&kUnstorableKeys>;
}  // namespace

TEST_F(UnstorableKeysEndToEnd, AreNeitherOfferedNorReceived) {
    MessageRecorder answers;
    Press(session(), window->AllesErstellenBtn);
    const QStringList reasons{"Der Name darf max. 10 Zeichen lang sein!",
                              "Das Zeichen '=' darf nicht verwendet werden!",
                              "Das unsichtbare Zeichen U+FEFF darf nicht verwendet werden!"};
    const QString root = LocalWebRoot(session().webPublish.webSettings);
    EXPECT_TRUE(session().employeeLists.allEmployees.Lines().contains(kUnstorableKeys[2]));
    for (int i = 0; i < reasons.size(); ++i) {
        const QString& key = kUnstorableKeys[i];
        const QString line =
            "  Mitarbeiter '" + key + "' wird für online erfasste Termine nicht angeboten: " + reasons[i];
        EXPECT_TRUE(
            std::any_of(web().log.begin(), web().log.end(),
                        [&](const WebLogLine& l) { return l.text == line && l.colour == LogColour::Red; }))
            << line.toStdString() << "\n"
            << LogTexts().join('\n').toStdString();
        const QString month = root + "/dir_2024_03/x2024_03_monatue_" + EmployeeWebName(key);
        EXPECT_TRUE(QFileInfo::exists(month + ".html")) << key.toStdString();
        EXPECT_FALSE(QFileInfo::exists(month + "_kt.html")) << key.toStdString();
        EXPECT_FALSE(FileBytes(month + ".html").contains("_kt.html")) << key.toStdString();
    }
    ASSERT_TRUE(php.StartScript("php_server.py", {root, mails.path()})) << php.error().toStdString();

    const QString options =
        "Array.prototype.map.call(document.querySelector('select[name=%1]').options, function (o) { return "
        "o.%2; }).filter(function (v) { return v !== ''; })";
    const QJsonArray lists = Browse(Steps({
        Step("goto", Url("termin_erfassen.html")),
        Step("eval", options.arg("VelWebTerminMitarbeiter", "value")),
        Step("goto", Url("termine_anzeigen.html")),
        Step("eval", options.arg("CMitarbeiter", "text")),
    }))["results"]
                                 .toArray();
    ASSERT_EQ(lists.size(), 4);
    for (const int i : {1, 3})
        EXPECT_EQ(lists[i].toArray(), QJsonArray({"Meier", "Schulz"}))
            << QJsonDocument(lists).toJson().toStdString();

    // A form sent with one of them all the same, as a hand-made page would.
    for (const QString& key : kUnstorableKeys) {
        const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact));
        const QJsonArray r = SendEntry(QString("var o = document.createElement('option'); o.value = o.text = "
                                               "%1[0]; s.add(o); s.value = o.value;")
                                           .arg(json),
                                       "2024-03-14", "s.value");
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[1].toString(), key);
        EXPECT_TRUE(r[3].toString().contains("Der Termin wurde nicht gesendet."))
            << r[3].toString().toStdString();
    }
    EXPECT_TRUE(QDir(root).entryList({"otermin_*"}, QDir::Files).isEmpty());
}

// A hand-edited list whose twin MEIER (refused: it differs from Meier only in
// case) stands above Meier in the long-name, recurring, contact and PIN files.
// Meier's PIN set in the dialog is his own, his pages show his own long name
// and recurring appointment, and his entry through the receiver is taken with
// that PIN, copied to his address and stored under his key.
namespace {
class CaseTwinEndToEnd : public OnlineIntakeEndToEnd {
  protected:
    QStringList ExtraEmployees() const override { return {"MEIER"}; }
    void WriteFolderData() override {
        WriteDataFile("dvlbez.vld", {"MEIER=Max Gross", "Meier=Maria Meier"});
        WriteDataFile("dvmatelef.vld", {"e_MEIER=gross@example.org", "e_Meier=maria@example.org"});
        // Each twin skips another Monday of its weekly round.
        WriteDataFile("dvwtermin.vld", {"MEIER=W100103202431032024E08001000Grossrunde#", "_MEIER=04032024#",
                                        "Meier=W100103202431032024E08001000Mariarunde#", "_Meier=11032024#"});
        WriteDataFile("dvmawebid.vld", {"MEIER=1111"});
    }
};
}  // namespace

TEST_F(CaseTwinEndToEnd, LendsNothingAndMeierEntersWithTheDialogsPin) {
    MessageRecorder answers;
    {
        ScopedModalHook hook([&](QDialog& dialog) {
            auto* pins = qobject_cast<TMaWebIDForm*>(&dialog);
            ASSERT_NE(pins, nullptr);
            const QList<QListWidgetItem*> meier =
                pins->MaOnlineIDLBox->findItems("Meier", Qt::MatchExactly | Qt::MatchCaseSensitive);
            ASSERT_EQ(meier.size(), 1);
            QTest::mouseClick(pins->MaOnlineIDLBox->viewport(), Qt::LeftButton, {},
                              pins->MaOnlineIDLBox->visualItemRect(meier[0]).center());
            QTest::keyClicks(pins->MaOnlineIDEdit, "5678");
            QTest::mouseClick(pins->SaveBtn, Qt::LeftButton);
        });
        window->VerwOnlineIdBtn->click();
    }
    StringList pins;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.WebPinFilePath, pins), 1);
    EXPECT_EQ(pins.Lines(), QStringList({"MEIER=1111", "Meier=5678"}));

    Press(session(), window->AllesErstellenBtn);
    const EmployeeMonthInputs drawn = EmployeeMonthInputsOf(session(), "Meier");
    EXPECT_EQ(drawn.displayName, "Maria Meier");
    const QString rounds = drawn.monthList.filter("runde").join('\n');
    for (const char* day : {"04.03.", "18.03.", "25.03."}) EXPECT_TRUE(rounds.contains(day)) << day;
    EXPECT_FALSE(rounds.contains("11.03."));
    EXPECT_EQ(rounds.count("Mariarunde"), 3) << rounds.toStdString();
    const QString root = LocalWebRoot(session().webPublish.webSettings);
    const QByteArray choice =
        FileBytes(root + "/dir_2024_03/x2024_03_monatue_" + EmployeeWebName("Meier") + "_kt.html");
    EXPECT_TRUE(choice.contains("Maria Meier")) << choice.toStdString();
    EXPECT_FALSE(choice.contains("Max Gross"));

    ASSERT_TRUE(php.StartScript("php_server.py", {root, mails.path()})) << php.error().toStdString();
    const QJsonArray r = SendEntry("s.value = 'Meier';", "2024-03-15", "s.value", "5678");
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1].toString(), "Meier");
    const QString reply = r[3].toString();
    EXPECT_TRUE(reply.contains("Der Termin wurde an die Datenbank gesendet.")) << reply.toStdString();
    EXPECT_TRUE(reply.contains("(maria@example.org)")) << reply.toStdString();
    const QStringList sentMails = QDir(mails.path()).entryList({"*.eml"}, QDir::Files);
    ASSERT_EQ(sentMails.size(), 1);
    const QByteArray mail = FileBytes(mails.path() + "/" + sentMails[0]);
    EXPECT_TRUE(mail.contains("To: maria@example.org")) << mail.toStdString();

    const QString inbox = dataFolder + "online-termine/";
    ASSERT_TRUE(QDir().mkpath(inbox));
    const QStringList sent = QDir(root).entryList({"otermin_*.vld"}, QDir::Files);
    ASSERT_EQ(sent.size(), 1);
    ASSERT_TRUE(QFile::rename(root + "/" + sent[0], inbox + sent[0]));
    IntakeRun run;
    const ImportCounts counts = ImportOnlineEntryFiles(session(), web(), run);
    EXPECT_EQ(counts.stored, 1) << LogTexts().join('\n').toStdString();
    StringList month;
    ASSERT_EQ(LoadDataFile(session(), MonthFilePath(session(), 2024, 3), month), 1);
    EXPECT_EQ(month.Lines().filter("20240315").size(), 1);
    EXPECT_EQ(month.Value("20240315Meier").mid(1), "09001000Besuch#");
    EXPECT_EQ(month.IndexOfExactName("20240315Meier"), month.IndexOfName("20240315Meier"));
}
