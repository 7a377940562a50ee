// Mail account and sending against a real aiosmtpd on 127.0.0.1.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "appointments/daystore.h"
#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/shownmonth.h"
#include "office/forms/mailform.h"
#include "office/mailaccount.h"
#include "office/mailsending.h"
#include "office/mailtext.h"
#include "office/officesession.h"
#include "staff/passwords.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"

namespace {
const QString kAddress = QStringLiteral("planer@example.org");
// The ß makes the password take more bytes in UTF-8 than it has characters, so login and storage
// are both tried with text beyond ASCII.
const QString kPassword = QString::fromUtf8("Geheim!ß9");

// One server script and the folder it writes into. The tests learn what the server received only
// from files there: msg-N.eml for the mail, msg-N.rcpt for its recipients and auth.log for logins.
// Members are destroyed in reverse order, so process goes before the folder it writes to; keep
// folder declared first.
struct SmtpPeer {
    QTemporaryDir folder;
    PeerProcess process;
    // Counts the stored mails. The tests rely on numbering from 1 without gaps: with a count of 4
    // before sending, the new mail is msg-5.eml.
    int MessageCount() const { return int(QDir(folder.path()).entryList({QStringLiteral("*.eml")}).size()); }
    QString MessagePath(int n) const { return folder.path() + QStringLiteral("/msg-%1.eml").arg(n); }
    // One entry per line of the file. A missing file gives an empty list, which differs from a
    // file that is there but empty, since split then yields one empty entry.
    QStringList Recipients(int n) const {
        QFile f(folder.path() + QStringLiteral("/msg-%1.rcpt").arg(n));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
    }
    // A missing log reads as an empty string, and the failure test takes that to mean that no
    // login reached the server.
    QString AuthLog() const {
        QFile f(folder.path() + QStringLiteral("/auth.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The text part as read, with its line ends as the tests write them.
QString Body(const QJsonObject& mail) {
    return mail["body"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

// Decodes the mail with Python rather than with the program's own code, so an encoding mistake
// cannot cancel itself out. If the script does not start or prints no valid JSON, the result is an
// empty object and the comparisons in the calling test fail.
QJsonObject ReadMail(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {SupportScript(QStringLiteral("read_mail.py")), path});
    p.waitForFinished(TestWait(20000));
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The certificates and the five servers are static, started once and shared by the tests of the
// suite. Mails and login logs therefore pile up from test to test, so a test must compare with a
// count taken at its own start and not with a fixed number.
class MailTest : public VelorinTest {
  protected:
    static void SetUpTestSuite() {
        // The certificate folder has to be filled before the servers start, because their command
        // lines name files in it.
        certs = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(MakeTestCertificates(certs->path()));
        const QString c = certs->path() + u'/';
        // Puts the peer's folder behind the mode word, where the script expects it: {"tls", pem,
        // key} becomes "tls", folder, pem, key, and {"plain"} becomes "plain", folder.
        const auto start = [&](std::unique_ptr<SmtpPeer>& peer, const QStringList& args) {
            peer = std::make_unique<SmtpPeer>();
            ASSERT_TRUE(peer->process.StartScript(QStringLiteral("smtp_server.py"),
                                                  QStringList{args[0], peer->folder.path()} + args.mid(1)))
                << peer->process.error().toStdString();
        };
        // The peers differ in one respect each, so a failed connection can be put down to it: tls
        // has the matching certificate, foreign one from another CA, wrongName one for another
        // host name, plain offers no TLS, and silent gives no usable answer.
        start(tls, {"tls", c + "server.pem", c + "server.key"});
        start(foreign, {"tls", c + "foreign.pem", c + "foreign.key"});
        start(wrongName, {"tls", c + "wrongname.pem", c + "wrongname.key"});
        start(plain, {"plain"});
        start(silent, {"silent"});
    }
    static void TearDownTestSuite() {
        // The servers end before the folder with their key files is removed. Without these resets
        // the static pointers would keep the processes until the test program exits.
        tls.reset(), foreign.reset(), wrongName.reset(), plain.reset(), silent.reset();
        certs.reset();
    }
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        // Makes the test CA the trust store for TLS. The certificate of tls is accepted through
        // it, while the one of foreign still fails because another CA issued it.
        qputenv("SSL_CERT_FILE", (certs->path() + QStringLiteral("/ca.pem")).toUtf8());
        // Short bounds let the silent server test finish within its 10 and 20 second limits. They
        // are set in every SetUp because the tests work on the session's own values.
        session().office.transferBounds.connectSeconds = 3;
        session().office.transferBounds.stallSeconds = 3;
    }
    void TearDown() override {
        // Removed again, since the path leads into a temporary folder that goes away with the
        // suite.
        qunsetenv("SSL_CERT_FILE");
        VelorinTest::TearDown();
    }
    // The account as typed into the window: the password is plain and the port is text, so a test
    // can also put an invalid port there. UseAccount builds the stored counterpart.
    static MailAccountFields Fields(const SmtpPeer& peer, bool tls = true,
                                    const QString& password = kPassword) {
        return {kAddress, password, QStringLiteral("127.0.0.1"), QString::number(peer.process.port()), tls};
    }
    // Fills the account that SendPreparedMail reads from the session. The password must go in
    // scrambled by InvertWideChars, because that is the form storedPassword holds; a plain one
    // would make the login fail.
    void UseAccount(const SmtpPeer& peer) {
        MailConnectionState& m = session().office.mailConnection;
        m.address = kAddress;
        m.storedPassword = InvertWideChars(kPassword);
        m.server = QStringLiteral("127.0.0.1");
        m.port = QString::number(peer.process.port());
        m.useTls = true;
    }
    const TransferBounds& Bounds() { return session().office.transferBounds; }

    static inline std::unique_ptr<QTemporaryDir> certs;
    static inline std::unique_ptr<SmtpPeer> tls, foreign, wrongName, plain, silent;
};

// The account test delivers a real mail, so success is judged by what the server stored as well as
// by the return value. The two ASSERT lines stop the test before it would read a file that does
// not exist.
TEST_F(MailTest, TestMailArrivesOverStartTlsWithItsUmlauts) {
    const int before = tls->MessageCount();
    ASSERT_EQ(TestMailAccount(Fields(*tls), Bounds()), MailTestResult::Passed);
    ASSERT_EQ(tls->MessageCount(), before + 1);
    const QJsonObject mail = ReadMail(tls->MessagePath(before + 1));
    EXPECT_EQ(mail["subject"].toString(), "E-Mail von email_test gesendet");
    EXPECT_EQ(Body(mail), QStringLiteral("Testversand : Diese E-Mail wurde von email_test gesendet\n\n"
                                         "Test Sonderzeichen: ÄÖÜ äüö ß"));
    EXPECT_EQ(mail["from"].toString(), "Terminplaner VELORIN PRO <planer@example.org>");
    EXPECT_FALSE(mail["date"].toString().isEmpty());
    EXPECT_FALSE(mail["message_id"].toString().isEmpty());
    EXPECT_TRUE(tls->AuthLog().contains("ok"));
}

TEST_F(MailTest, FailuresReportTheirStageAndTrustNoUnverifiedServer) {
    struct Case {
        const char* what;
        SmtpPeer* peer;
        bool tls;
        QString password;
        MailTestResult expected;
        // Tells whether auth.log may have content after the attempt. For the three peers that must
        // not be connected to, an empty log proves that the password was not sent. This holds only
        // while no other test logs in to them, as the logs are not cleared between tests.
        bool authSeen;
    };
    const Case cases[] = {
        {"wrong password", tls.get(), true, QStringLiteral("falsch"), MailTestResult::Refused, true},
        {"certificate of another CA", foreign.get(), true, kPassword, MailTestResult::NotConnected, false},
        {"certificate for another name", wrongName.get(), true, kPassword, MailTestResult::NotConnected,
         false},
        {"TLS required, server offers none", plain.get(), true, kPassword, MailTestResult::NotConnected,
         false},
    };
    // A refused login and a failed connection give different results, yet neither may leave a mail
    // behind. The text in what names the table row when a check fails.
    for (const Case& c : cases) {
        const int before = c.peer->MessageCount();
        EXPECT_EQ(TestMailAccount(Fields(*c.peer, c.tls, c.password), Bounds()), c.expected) << c.what;
        EXPECT_EQ(c.peer->MessageCount(), before) << c.what;
        EXPECT_EQ(!c.peer->AuthLog().isEmpty(), c.authSeen) << c.what;
    }
    EXPECT_EQ(MailTestMessage(MailTestResult::NotConnected, kAddress),
              "S0 - Die E-Mail - Verbindung konnte nicht hergestellt werden!");
}

TEST_F(MailTest, SilentServerAndBadPortGiveNoMailWithinTheBound) {
    QElapsedTimer t;
    // The timer runs through both attempts without a restart, so the 20 second limit further down
    // covers the account test and the sending together.
    t.start();
    EXPECT_EQ(TestMailAccount(Fields(*silent), Bounds()), MailTestResult::NotConnected);
    EXPECT_LT(t.elapsed(), TestWait(10000));
    UseAccount(*silent);
    // SendPreparedMail gives 0 when nothing was sent and 1 after a delivered mail, so a timeout
    // shows up as 0 here.
    EXPECT_EQ(SendPreparedMail(session().office, {kAddress, {}, "Betreff", "Text", {}}), 0);
    EXPECT_LT(t.elapsed(), TestWait(20000));

    // Empty, not a number, below the lowest port and above the highest one, 65535. The account
    // test uses the fields of the working tls server, so the port is the only thing that can stop
    // it.
    for (const char* port : {"", "abc", "0", "70000"}) {
        MailAccountFields f = Fields(*tls);
        f.port = QString::fromLatin1(port);
        EXPECT_EQ(TestMailAccount(f, Bounds()), MailTestResult::PortInvalid) << port;
        session().office.mailConnection.port = f.port;
        EXPECT_EQ(SendPreparedMail(session().office, {kAddress, {}, "Betreff", "Text", {}}), 0) << port;
    }
    EXPECT_EQ(MailTestMessage(MailTestResult::PortInvalid, {}), "Feld Port ist leer oder ungültig!");
}

TEST_F(MailTest, MailWithAttachmentArrivesWhole) {
    UseAccount(*tls);
    QByteArray bytes;
    // Since 7 and 256 share no factor, i * 7 % 256 runs through all 256 byte values before it
    // repeats: 0, 7, 14 up to 252, then 3. Zero bytes and lone line ends are thus among the 70000
    // bytes, and damage by text conversion would show.
    for (int i = 0; i < 70000; ++i) bytes += char(i * 7 % 256);
    const QString path = dataFolder + QStringLiteral("Übersicht März.pdf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out what is still buffered. Sent earlier, the attachment could be shorter
    // than bytes.
    f.close();

    const int before = tls->MessageCount();
    // One field holds two recipients parted by a semicolon. They make one mail with two envelope
    // recipients, so the result and the rise of the count are both 1, not 2.
    const OutgoingMail mail{QStringLiteral("chef@example.org; team@example.org"), QString(),
                            QStringLiteral("Tagesübersicht für Müller – März"),
                            QStringLiteral("Grüße\nZeile zwei"), path};
    ASSERT_EQ(SendPreparedMail(session().office, mail), 1);
    ASSERT_EQ(tls->MessageCount(), before + 1);
    EXPECT_EQ(tls->Recipients(before + 1), QStringList({"chef@example.org", "team@example.org"}));
    const QJsonObject read = ReadMail(tls->MessagePath(before + 1));
    EXPECT_EQ(read["subject"].toString(), mail.subject);
    EXPECT_EQ(Body(read), "Grüße\nZeile zwei");
    const QJsonArray attachments = read["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject()["name"].toString(), "Übersicht März.pdf");
    // The script hands over the attachment as hex, because raw bytes do not fit into JSON text.
    EXPECT_EQ(QByteArray::fromHex(attachments[0].toObject()["hex"].toString().toLatin1()), bytes);
}

TEST_F(MailTest, InjectedHeadersAndBadAddressesSendNothing) {
    UseAccount(*tls);
    const int before = tls->MessageCount();
    // Line breaks in the subject or in either address field would start a header of their own, so
    // such mail is refused. In the third row a single bad address stops the whole mail, including
    // the part for the good one.
    const OutgoingMail refused[] = {
        {kAddress, {}, QStringLiteral("Betreff\r\nBcc: fremd@example.org"), "Text", {}},
        {QStringLiteral("chef@example.org\r\nBcc: fremd@example.org"), {}, "Betreff", "Text", {}},
        {QStringLiteral("chef@example.org, kein adresse"), {}, "Betreff", "Text", {}},
        {QStringLiteral("keine Adresse gefunden"), {}, "Betreff", "Text", {}},
        {kAddress, QStringLiteral("kopie@example.org\nX-Evil: 1"), "Betreff", "Text", {}},
    };
    for (const OutgoingMail& m : refused)
        EXPECT_EQ(SendPreparedMail(session().office, m), 0) << m.to.toStdString();
    // Checked against the server after the loop, since a return value of 0 alone would not rule
    // out a mail that had gone out.
    EXPECT_EQ(tls->MessageCount(), before);
}

TEST_F(MailTest, SavingNeedsATestAndKeepsThePasswordScrambled) {
    // The file starts with an old password line, so the test can tell replacing a key from adding
    // a second one.
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "postausg_kennw=alt"});
    session().folderSettings.settingsLines = StringList{"dbversion=13081"};
    const MailAccountFields remembered = FieldsOf(session().office);
    const MailAccountFields typed = Fields(*tls);

    // Equal fields are reported as unchanged although no test has passed, so that comparison takes
    // precedence over the demand for a test.
    EXPECT_EQ(SaveMailAccount(session(), remembered, remembered, false), AccountStore::Unchanged);
    EXPECT_EQ(SaveMailAccount(session(), typed, remembered, false), AccountStore::NotTested);
    // The port is checked even when the account counts as tested, which the last argument states.
    MailAccountFields noPort = typed;
    noPort.port.clear();
    EXPECT_EQ(SaveMailAccount(session(), noPort, remembered, true), AccountStore::PortInvalid);
    // None of the three attempts above may have touched the file.
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081", "postausg_kennw=alt"}));

    ASSERT_EQ(SaveMailAccount(session(), typed, remembered, true), AccountStore::Stored);
    const QByteArray saved = ReadRaw("dvconfig.vld");
    // The new password stands in the second line in scrambled form, and the other four keys follow
    // it. The next check makes sure that the plain form is nowhere in the file.
    EXPECT_EQ(saved, Utf8FileBytes({"dbversion=13081", "postausg_kennw=" + InvertWideChars(kPassword),
                                    "postausg_adresse=planer@example.org", "postausg_server=127.0.0.1",
                                    "postausg_port=" + typed.port, "postausg_usetls=an"}));
    EXPECT_FALSE(saved.contains(kPassword.toUtf8()));
    EXPECT_EQ(ReadRaw("dvchange.vld"), Utf8FileBytes({"Änderung in Verbindungseinstellungen E-Mail"}));
    // A save updates the session too, so the account can be used without reading the file again.
    EXPECT_EQ(FieldsOf(session().office), typed);

    MailAccountFields cleared = typed;
    // An empty password removes its key from the file instead of leaving a key without a value.
    cleared.password.clear();
    ASSERT_EQ(SaveMailAccount(session(), cleared, typed, true), AccountStore::Stored);
    EXPECT_FALSE(ReadRaw("dvconfig.vld").contains("postausg_kennw"));
    // A missing key stays missing when the password is empty.
    ASSERT_EQ(DeleteMailAccount(session(), cleared), AccountStore::Stored);
    EXPECT_FALSE(ReadRaw("dvconfig.vld").contains("postausg_kennw"));
}

TEST_F(MailTest, SwitchingMailOnNeedsATestOffDoesNot) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081"});
    // The first pair holds the wanted switches, the second the present ones, and the last argument
    // says whether a test has passed. Switching PDF mail on without one is refused before anything
    // is written.
    EXPECT_EQ(StoreMailSwitches(session(), {true, false}, {false, false}, false), SwitchStore::NeedsTest);
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081"}));
    EXPECT_EQ(StoreMailSwitches(session(), {true, true}, {false, false}, true), SwitchStore::Stored);
    // Only the PDF switch changes here, from on to off. The appointment switch stays on, and that
    // needs no new test.
    EXPECT_EQ(StoreMailSwitches(session(), {false, true}, {true, true}, false), SwitchStore::Stored);
    EXPECT_EQ(ReadRaw("dvconfig.vld"),
              Utf8FileBytes({"dbversion=13081", "pdf_email_aktiviert=aus", "etermin_email_aktiviert=an"}));
    EXPECT_FALSE(session().office.mailConnection.pdfMailEnabled);
    EXPECT_TRUE(session().office.mailConnection.appointmentMailEnabled);
}

TEST_F(MailTest, MailFormSendsOnceAndAsksBeforeSendingAgain) {
    UseAccount(*tls);
    const QString path = dataFolder + QStringLiteral("Termin.ics");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    f.close();
    TPdfEmailForm form(session());
    form.AnMailadresseLabel->setText(QStringLiteral("chef@example.org"));
    form.BetreffEdit->setText(QStringLiteral("Termin geändert"));
    form.BodyREdit->setPlainText(
        QStringLiteral("Der folgende Termin wurde geändert oder neu erfasst!\nMo 10:00"));
    // Label, path and flag are set by hand and must agree: HasAttachment decides whether a file
    // goes along, and AttachmentPath says which one.
    form.AngefuegtLabel->setText(QStringLiteral("Termin.ics"));
    form.AttachmentPath = path;
    form.HasAttachment = 1;
    form.selectedEntryKind = QStringLiteral("-");
    const int before = tls->MessageCount();
    // The answer has to be queued before the form opens, because the question comes up inside the
    // hook while ShowModal is still running.
    messages.Answer(0);  // "Erneut senden ?" -> Nein
    // The hook runs while the form is shown modally, so its clicks meet the form as a user would.
    // It must be set up before ShowModal.
    ScopedModalHook hook([&](QDialog&) {
        EXPECT_EQ(form.ErrLabel->text(), "Die E-Mail wurde noch nicht gesendet.");
        form.SendSBtn->click();
        // The tag is 1 once a mail has gone out. The second click on the send button then brings
        // up the question, and the queued No keeps the count at one mail.
        EXPECT_EQ(form.ErrLabelTag, 1);
        EXPECT_EQ(form.ErrLabel->text(), "Die Übermittlung der E-Mail wurde normal beendet.");
        form.SendSBtn->click();
        // Deleted: the line says so and the calendar file goes.
        form.TerminGeloeschtCBox->click();
        EXPECT_TRUE(form.BodyREdit->toPlainText().startsWith("Der folgende Termin wurde gelöscht!"));
        EXPECT_EQ(form.HasAttachment, 0);
        // Unticking brings the calendar file back. The path was not lost while the flag was 0.
        form.TerminGeloeschtCBox->click();
        EXPECT_EQ(form.HasAttachment, 1);
        EXPECT_EQ(form.AttachmentPath, path);
    });
    ShowModal(form);
    EXPECT_EQ(messages.Texts(), QStringList({"Die E-Mail wurde bereits gesendet. Erneut senden ?"}));
    ASSERT_EQ(tls->MessageCount(), before + 1);
    const QJsonObject read = ReadMail(tls->MessagePath(before + 1));
    EXPECT_EQ(read["attachments"].toArray()[0].toObject()["name"].toString(), "Termin.ics");

    // A refused mail is not reported as sent.
    session().office.mailConnection.storedPassword = InvertWideChars(QStringLiteral("falsch"));
    ScopedModalHook failing([&](QDialog&) {
        form.SendSBtn->click();
        // The tag must be 0 after the failure; a 1 left from the first mail would make this one
        // look sent.
        EXPECT_EQ(form.ErrLabelTag, 0);
        EXPECT_EQ(form.ErrLabel->text(), "Die Übermittlung der E-Mail ist fehlgeschlagen!");
    });
    ShowModal(form);
}

TEST_F(MailTest, TruncatedMonthFileCopyIsMailedToTheAccount) {
    UseAccount(*tls);
    const QByteArray home = qgetenv("HOME");
    // The copy goes to Documents below HOME, so HOME points to the temporary folder during the
    // call and the real home folder stays untouched.
    qputenv("HOME", tempRoot.path().toUtf8());
    QFile month(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(month.open(QIODevice::WriteOnly));
    // The literal is split in two because a hex escape takes in every hex digit that follows;
    // joined, \xBF and 2024 would be read as one escape. The file holds a byte order mark and four
    // characters, cut off long before its entry ends.
    month.write(
        "\xEF\xBB\xBF"
        "2024");
    month.close();
    // The session still holds the complete entry that the file on disk has lost.
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240315AB=E08000900eins#")};
    const int before = tls->MessageCount();

    const TruncatedMonthCopy kept = KeepTruncatedMonthCopy(session(), session().shownMonth.monthEntries);
    qputenv("HOME", home);

    EXPECT_FALSE(kept.notWritten);
    // The outcome of the mail is part of the returned text. No message box appears, so showing the
    // text is left to the caller.
    EXPECT_TRUE(kept.text.endsWith("\n\nEine E-Mail an planer@example.org wurde versendet"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    ASSERT_EQ(tls->MessageCount(), before + 1);
    const QJsonObject read = ReadMail(tls->MessagePath(before + 1));
    EXPECT_EQ(read["subject"].toString(), "VELORIN PRO - Netzwerkfehler bei Speichern eines Termins");
    EXPECT_EQ(read["to"].toString(), "planer@example.org");
    // The expected name joins the month file's name with a date and time, 20240312 and 1030, so it
    // depends on the test clock standing at that minute.
    const QString copy = tempRoot.path() + QStringLiteral("/Documents/dv202403_20240312_1030.vld");
    EXPECT_EQ(QByteArray::fromHex(read["attachments"].toArray()[0].toObject()["hex"].toString().toLatin1()),
              [&] {
                  // A copy that cannot be opened gives "missing" instead of empty bytes; otherwise
                  // an absent copy would match an absent attachment.
                  QFile f(copy);
                  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
              }());
}

// These functions work on text alone, so the test uses neither a server nor the fixture.
TEST(MailText, AutomatedLinesAndChecks) {
    QString body = QStringLiteral("Hallo\nDer folgende wdk.Termin wurde geändert oder neu erfasst!\nMo");
    // Only the ending of the automated sentence is exchanged; the words before it and the lines
    // around it stay. The edited text below has no such sentence, so the call returns false for
    // it.
    ASSERT_TRUE(SwitchDeletedLine(body, true, false));
    EXPECT_EQ(body, "Hallo\nDer folgende wdk.Termin wurde gelöscht!\nMo");
    QString edited = QStringLiteral("Hallo\nDer Termin wurde verschoben");
    EXPECT_FALSE(SwitchDeletedLine(edited, true, true));

    // The name has 29 characters and is cut to its first 20, which end at the M of the last word.
    // A blank line separates the info line from the text.
    EXPECT_EQ(SwitchInfoLine(body, true, QStringLiteral("Müller, Hans-Peter Maximilian")),
              InfoLineChange::Inserted);
    EXPECT_TRUE(body.startsWith("Info von Müller, Hans-Peter M:\n\nHallo"));
    // An info line that is already there is kept even though another name is given. Removing it
    // needs no name, and afterwards a new one can be inserted.
    EXPECT_EQ(SwitchInfoLine(body, true, QStringLiteral("X")), InfoLineChange::AlreadyThere);
    EXPECT_EQ(SwitchInfoLine(body, false, QString()), InfoLineChange::Removed);
    EXPECT_TRUE(body.startsWith("Hallo"));
    EXPECT_EQ(SwitchInfoLine(body, true, QStringLiteral("X")), InfoLineChange::Inserted);

    const OutgoingMail mail{"a@example.org", {}, "Betreff", "Text", {}};
    // Each call lacks one thing, so the result names exactly that one. An attachment counts as
    // missing only when the flag asks for one and the path is empty.
    EXPECT_EQ(CheckMailForm(false, mail, false, {}), MailFormCheck::NoAccount);
    EXPECT_EQ(CheckMailForm(true, {"", {}, "B", "T", {}}, false, {}), MailFormCheck::NoRecipient);
    EXPECT_EQ(CheckMailForm(true, {"a@example.org", {}, "", "T", {}}, false, {}), MailFormCheck::NoSubject);
    EXPECT_EQ(CheckMailForm(true, mail, true, {}), MailFormCheck::NoAttachment);
    EXPECT_EQ(CheckMailForm(true, {"a@example.org", {}, "B", "", {}}, false, {}), MailFormCheck::NoText);
    EXPECT_EQ(CheckMailForm(true, mail, true, "x.pdf"), MailFormCheck::Ready);
}
}  // namespace
