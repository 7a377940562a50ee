// Protecting the web start folder: the script goes up with the connection test
// over pyftpdlib, and Apache with mod_php serves the same folder.
#include "webpublish/webprotection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "staff/passwords.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "webpublish/forms/webprotectionform.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentryphp.h"

namespace {

// The protection keeps the receiver's rules at the head of the folder's .htaccess.
const QByteArray kDenyBlock = kSiteAccessRules.toUtf8();

// The HTTP status of a GET, with credentials "user:password" when given.
int Status(const QString& url, const QString& credentials = {}) {
    // With -o and -w the standard output holds nothing but the status code. When no answer comes,
    // curl prints 000, and when curl cannot start the output is empty; both end as 0, which none
    // of the expected codes equals.
    QProcess curl;
    // curl's own limit is in seconds and shorter than the wait below (20000 against 30000 before
    // TestWait), so curl gives up by itself before the process wait runs out.
    QStringList args{
        "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time", QString::number(TestWait(20000) / 1000)};
    if (!credentials.isEmpty()) args << "-u" << credentials;
    curl.start("curl", args << url);
    curl.waitForFinished(TestWait(30000));
    return curl.readAllStandardOutput().toInt();
}

// The value is hexadecimal because Qt keeps one hex digit each for owner, user, group and others:
// 0x7777 is read, write and execute for all four, mode 0777 on disk. The servers may run under
// another account than the test and still have to read, replace and delete here.
void MakeOpen(const QString& path) {
    QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
}

// One temporary folder is both the FTP root and the Apache document root, so whatever the
// connection test uploads can be requested over HTTP at once. The tests switch between the two
// views: the files on disk and the status a browser would get.
class WebProtectionTest : public VelorinTest {
  protected:
    // The order matters: the folder and its files exist before the servers start, and the account
    // and URLs come last because the ports are known only then. A failed ASSERT in here keeps the
    // test body from running.
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        session().office.transferBounds.connectSeconds = 3;
        // QTemporaryDir creates its folder for the owner alone; without this a server under
        // another account could not even enter it to reach the start folder.
        MakeOpen(server.path());
        folder = server.path() + "/rararidova/";
        QDir().mkpath(folder);
        MakeOpen(folder);
        QFile index(folder + "index.html");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("<html>Start</html>");
        index.close();
        // An online entry with readable content. The tests request it to see that it stays refused
        // whether the password protection is on or off.
        QFile entry(folder + "otermin_20240301_080000_Meier.vld");
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("geheim");
        entry.close();
        // The file starts as exactly the deny block, so the tests can compare it byte for byte
        // after a removal or a refused activation.
        QFile access(folder + ".htaccess");
        ASSERT_TRUE(access.open(QIODevice::WriteOnly));
        access.write(kDenyBlock);
        access.close();
        // QDir::Hidden is needed because .htaccess is a dot file and would be missing from the
        // list otherwise.
        for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden)) MakeOpen(folder + f);
        ASSERT_TRUE(ftp.StartScript(QStringLiteral("ftp_server.py"), {server.path()}))
            << ftp.error().toStdString();
        ASSERT_TRUE(apache.StartScript("apache_server.py", {server.path(), state.path()}))
            << apache.error().toStdString();
        WebSettingsState& w = session().webPublish.webSettings;
        w.ftpServer = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
        w.ftpUser = QStringLiteral("planer");
        SetWebPassword(w, QStringLiteral("Geheim9"));
        urls = ComposeProtectionUrls(QStringLiteral("http://127.0.0.1:%1/").arg(apache.port()), QString());
    }
    // The web window's connection test, which uploads the script.
    void ConnectionTest() {
        // The context works on the session's own state, so the token belonging to the uploaded
        // script is afterwards found in protection(). A failed ASSERT leaves only this helper, not
        // the calling test.
        WebPublishContext ctx{session(), session().webPublish, session().office.transferBounds,
                              session().webPublish.webBusy, dataFolder};
        ASSERT_TRUE(TestWebConnectionButton(ctx));
        ASSERT_TRUE(QFile::exists(Script()));
        MakeOpen(Script());
    }
    // An empty token means the session's current one, so only a test that wants a foreign or
    // outdated token passes one. For the same reason an empty token cannot be sent through this
    // helper.
    ProtectionAnswer Send(ProtectionRequest request, const QString& user = {}, const QString& password = {},
                          const QByteArray& token = {}) {
        return SendProtectionRequest(urls.script, request, token.isEmpty() ? protection().token : token, user,
                                     password, session().office.transferBounds);
    }
    QString Script() const { return folder + kProtectionScriptName; }
    // A missing file and an empty one both give an empty array; where the difference counts, the
    // tests ask QFile::exists as well.
    QByteArray Bytes(const QString& name) const {
        QFile f(folder + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    WebProtectionState& protection() { return session().webPublish.webProtection; }

    // Members are destroyed in reverse order, so the server processes below go before the folders
    // they work in.
    QTemporaryDir server, state;
    PeerProcess ftp, apache;
    QString folder;
    ProtectionUrls urls;
};

TEST_F(WebProtectionTest, ActivationProtectsTheSiteWithBcryptAndRemovalLeavesTheDenyBlock) {
    EXPECT_EQ(Status(urls.site), 200);
    ConnectionTest();
    EXPECT_EQ(Status(urls.script), 403);  // a GET carries no token: refused, and the script is gone
    EXPECT_FALSE(QFile::exists(Script()));

    ConnectionTest();
    // The script lies in the web folder and must not give away the token. It is built from the
    // token's SHA-256 hash, as the test of an outdated script below shows.
    EXPECT_FALSE(Bytes(kProtectionScriptName).contains(protection().token));
    const ProtectionLog checked = ReadProtectionAnswer(Send(ProtectionRequest::CheckUrl).body, false, {});
    EXPECT_TRUE(checked.verified);
    EXPECT_TRUE(checked.lines.contains("     Passwortschutz ist nicht aktiviert "))
        << checked.lines.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(Script()));  // a check leaves the script for the activation

    // An umlaut in the user and an empty password are refused with an answer of the script. The
    // try uses the script up, so a new connection test has to come before the next request.
    const ProtectionAnswer activated = Send(ProtectionRequest::Activate, "pläner.x@y", QString());
    EXPECT_TRUE(activated.body.contains("mhtstart Benutzername oder Passwort"));
    // Each character tests the encoding of the request: an unescaped & or = would split the form
    // field, and %20 or + would arrive as a space. A password altered on the way would show below
    // as 401 instead of 200.
    const QString password = QStringLiteral("ä&x=1%20+");
    ConnectionTest();
    EXPECT_TRUE(Send(ProtectionRequest::Activate, "team.web", password)
                    .body.contains("Passwortschutz wurde aktiviert"));
    EXPECT_FALSE(QFile::exists(Script()));
    const QByteArray passwd = Bytes(".htpasswd");
    // $2y$ is the prefix of a bcrypt hash as PHP writes it, and Apache checks it directly.
    EXPECT_TRUE(passwd.startsWith("team.web:$2y$")) << passwd.toStdString();
    EXPECT_FALSE(passwd.contains(password.toUtf8()));
    const QByteArray access = Bytes(".htaccess");
    EXPECT_TRUE(access.startsWith(kDenyBlock));
    // The path has to be absolute, since Apache resolves a relative AuthUserFile against its
    // server root and not against the folder of the .htaccess.
    EXPECT_TRUE(access.contains("AuthUserFile \"" + QDir(folder).absolutePath().toUtf8() + "/.htpasswd\""))
        << access.toStdString();
    EXPECT_EQ(Status(urls.site), 401);
    EXPECT_EQ(Status(urls.site, "team.web:falsch"), 401);
    EXPECT_EQ(Status(urls.site, "team.web:" + password), 200);
    // section up to -2 drops the last part, index.html, and leaves the folder's URL. The entry is
    // refused with 403 even for a valid login, so the deny rules still hold beside the password.
    const QString entry = urls.site.section(u'/', 0, -2) + "/otermin_20240301_080000_Meier.vld";
    EXPECT_EQ(Status(entry, "team.web:" + password), 403);

    // A second activation replaces the user without the former password.
    ConnectionTest();
    EXPECT_EQ(Status(urls.script), 403);  // the protected folder leaves the script to its token
    EXPECT_FALSE(QFile::exists(Script()));
    ConnectionTest();
    EXPECT_TRUE(Send(ProtectionRequest::Activate, "chef", "neu")
                    .body.contains("Passwortschutz war aktiviert, wurde aktualisiert"));
    EXPECT_TRUE(Bytes(".htpasswd").startsWith("chef:$2y$"));
    // One line is one user: the former user is replaced, not kept beside the new one.
    EXPECT_EQ(Bytes(".htpasswd").count('\n'), 1);

    ConnectionTest();
    EXPECT_TRUE(
        Send(ProtectionRequest::Remove, "chef", "neu").body.contains("Passwortschutz wurde deaktiviert"));
    // Equality, not just a matching start: no line of the authentication may stay behind, because
    // it would name a .htpasswd that is gone.
    EXPECT_EQ(Bytes(".htaccess"), kDenyBlock);
    EXPECT_FALSE(QFile::exists(folder + ".htpasswd"));
    EXPECT_FALSE(QFile::exists(Script()));
    EXPECT_EQ(Status(urls.site), 200);
    EXPECT_EQ(Status(entry), 403);
    // If PHP ran this file, the answer would be an empty page with 200; 403 shows that the rules
    // refuse it before that.
    QFile pins(folder + "termin_pins.php");
    ASSERT_TRUE(pins.open(QIODevice::WriteOnly));
    pins.write("<?php return ['Meier' => 'x'];\n");
    pins.close();
    EXPECT_EQ(Status(urls.site.section(u'/', 0, -2) + "/termin_pins.php"), 403);
}

TEST_F(WebProtectionTest, RequestsWithoutTheCurrentTokenOrAnInjectedUserChangeNothing) {
    ConnectionTest();
    // Each connection test renews the token, so the one kept here is outdated as soon as the loop
    // runs the next test.
    const QByteArray old = protection().token;
    // An empty token makes Send take the current one, so in that case the user alone can be the
    // reason for the refusal.
    struct Case {
        const char* what;
        QByteArray token;
        QString user;
    };
    const QVector<Case> cases = {
        {"an old token", old, "team"},
        {"a new line in the user", {}, "x\nAddType application/x-httpd-php .vld"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A try removes the script whatever its result, so each case needs its own upload.
        ConnectionTest();
        const ProtectionAnswer a = Send(ProtectionRequest::Activate, c.user, "pw", c.token);
        EXPECT_FALSE(a.body.contains("Passwortschutz wurde aktiviert")) << a.body.toStdString();
        EXPECT_EQ(Bytes(".htaccess"), kDenyBlock);
        EXPECT_FALSE(QFile::exists(folder + ".htpasswd"));
        EXPECT_FALSE(QFile::exists(Script()));  // gone after any try
    }
    // A script older than an hour refuses even its own token and removes itself.
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    // The test writes the script itself because the connection test would stamp it with the
    // present time. The hash matches the token sent below, so only the age can cause the refusal:
    // 3700 seconds is 100 more than the hour.
    QFile script(Script());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(ProtectionScriptText(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex(),
                                      QDateTime::currentSecsSinceEpoch() - 3700));
    script.close();
    MakeOpen(Script());
    EXPECT_EQ(Send(ProtectionRequest::CheckUrl, {}, {}, token).status, 403);
    EXPECT_FALSE(QFile::exists(Script()));
}

TEST_F(WebProtectionTest, WindowChecksActivatesAndSavesTheFieldsScrambled) {
    // The subfolder "weg" does not exist on the server. It is there to be cleared in the window,
    // so that the saved file can show whether the entry goes away.
    WriteDataFile(QStringLiteral("dvconfig.vld"),
                  {"pw_webdomain=" + QStringLiteral("http://127.0.0.1:%1").arg(apache.port()),
                   "pw_webuordner=weg", "pw_webbenutzer=team", "pw_webpasswd=" + InvertWideChars("alt")});
    ASSERT_FALSE(ReloadSettings(session()));
    ConnectionTest();
    TWebHtAccessForm form(session());
    form.show();
    EXPECT_TRUE(form.WebPasswdEdit->text().isEmpty());  // a stored password is never shown
    EXPECT_EQ(form.WebPasswdEdit->placeholderText(), "gesetzt");
    // The click comes before any check of the address, and the window refuses with a message
    // instead of sending a request.
    form.UrlPasswdAktivierenBtn->click();
    EXPECT_EQ(messages.Texts().value(0),
              "Vor Aktivieren des Passwortschutzes muss die URL-Adresse erfolgreich geprüft sein!");
    form.WebUnterordnerEdit->clear();
    form.UrlAdresseErstellenBtn->click();
    // section from 0 to 2 keeps "http:", the empty part between the slashes and the host with its
    // port, so the expected address has no subfolder left.
    EXPECT_EQ(form.Label6->text(), urls.site.section(u'/', 0, 2) + "/rararidova/index.html");
    messages.Clear();
    form.UrlAdressePruefenBtn->click();
    EXPECT_TRUE(form.HtAccessProtokollREdit->toPlainText().contains("Vorhandene PHP-Version"));
    form.WebPasswdEdit->setText("geheim1234");
    messages.Answer(0);  // plain http: the question comes first; "Nein" sends nothing
    form.UrlPasswdAktivierenBtn->click();
    EXPECT_EQ(messages.Shown().at(0).kind, 10);
    // Still open without credentials, so nothing was activated. This request goes to the page and
    // not to the script, which therefore remains for the next click.
    EXPECT_EQ(Status(urls.site), 200);
    form.UrlPasswdAktivierenBtn->click();  // answered "Ja"
    EXPECT_EQ(Status(urls.site, "team:geheim1234"), 200);
    EXPECT_EQ(Status(urls.site), 401);

    messages.Clear();
    messages.Answer(0);  // "Änderungen verwerfen ?" - "Nein": saved
    form.CloseBtn->click();
    EXPECT_EQ(messages.Texts().last(), "Änderungen wurden gespeichert");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(session().webPublish.webUpload.protectionUploaded);
    StringList saved;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.ConfigFilePath, saved), 1);
    // An emptied field removes its line from the file instead of saving an empty value.
    EXPECT_EQ(saved.IndexOfName("pw_webuordner"), -1);
    EXPECT_EQ(SettingsReader(saved).Text("pw_webpasswd"), InvertWideChars("geheim1234"));
    // Searching the whole file also catches a plain password saved under some other name.
    EXPECT_FALSE(saved.Lines().join('\n').contains("geheim"));
}

// Pure text functions, so no fixture and no servers are needed.
TEST(WebProtectionText, UrlsJoinWithSingleSlashesAndAnswersSetTheVerifiedState) {
    EXPECT_EQ(ComposeProtectionUrls("https://a.de", "").site, "https://a.de/rararidova/index.html");
    EXPECT_EQ(ComposeProtectionUrls("https://a.de/", "/web/").script,
              "https://a.de/web/rararidova/zerederade.php");
    struct Case {
        QString page;
        bool before, after;
        QString line;
    };
    // "ustart ok uend" confirms the address, but verified also needs a version between vstart and
    // vend: without it a former true turns false. A page with no marks leaves the state as it was.
    // In the first case the text between the marks begins with a space, so four spaces of indent
    // give the five expected.
    const QVector<Case> cases = {
        {"ustart ok uend vstart Vorhandene PHP-Version : 8.2 vend", false, true,
         "     Vorhandene PHP-Version : 8.2 "},
        {"ustart ok uend", true, false, "    PHP-Version konnte nicht ermittelt werden"},
        {"<html>404</html>", true, true, ""},
        {"<html>404</html>", false, false, "    dieser URL-Adresse nicht gefunden !"},
    };
    for (const Case& c : cases) {
        const ProtectionLog log =
            ReadProtectionAnswer(c.page, c.before, QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
        EXPECT_EQ(log.verified, c.after) << c.page.toStdString();
        EXPECT_EQ(log.lines[1], "  05.03.2024  09:07  - VELORIN WEB - Seite");
        // An empty line means that the case checks the state alone.
        if (!c.line.isEmpty()) EXPECT_TRUE(log.lines.contains(c.line)) << log.lines.join('|').toStdString();
    }
    EXPECT_TRUE(ValidProtectionUser("a.b_c@d-e"));
    EXPECT_FALSE(ValidProtectionUser("x\nAddType"));
    // 41 permitted letters, so the length alone is the reason for the refusal.
    EXPECT_FALSE(ValidProtectionUser(QString(41, u'a')));
    EXPECT_FALSE(ValidProtectionPassword("a\tb"));
}

}  // namespace
