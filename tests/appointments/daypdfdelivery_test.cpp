// The day PDF's mails and its upload into the web folder, against pyftpdlib on 127.0.0.1.
#include "recurring/daypdfdelivery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "core/viewdate.h"
#include "editorfixture.h"
#include "office/forms/pdfupload.h"
#include "office/officesession.h"
#include "office/pdfdelivery.h"
#include "staff/contacts.h"
#include "support/testservers.h"

namespace {

// The FTP server belongs to the suite and serves the folder root, so an upload can be compared on
// disk. Its second port stands in the download address.
class DayPdfDeliveryTest : public WithSuiteFtpServer<EditorTest> {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The settings are read back from this file, and an empty refusal shows that they loaded.
        WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("feiertag=0")});
        ASSERT_FALSE(ReloadSettings(session()));
        // Keeps a server that does not answer from holding up the test for longer than a few
        // seconds.
        session().office.transferBounds.connectSeconds = 3;
        session().office.transferBounds.stallSeconds = 3;
        UploadConnectionState& s = session().office.uploadConnection;
        s.server = QStringLiteral("127.0.0.1:%1").arg(server->port());
        s.user = QStringLiteral("planer");
        s.storedPassword = InvertWideChars(QStringLiteral("Geheim9"));
        s.folder = QStringLiteral("tage");
        s.webAddress = QStringLiteral("http://127.0.0.1:%1").arg(server->port(1));
        // The upload goes into this subfolder of the server's root; mkpath also succeeds when an
        // earlier test has made it.
        QDir(root->path()).mkpath(QStringLiteral("tage"));
        LoadDay(QStringLiteral("E08000930Kunde#"));
    }
    // The day dialog's upload of its PDF.
    QString Upload(const ReportPdfResult& exported) {
        // Gives the name on the server, or an empty string when the upload was declined or failed,
        // and the link mail depends on that name.
        return AskAndUploadPdf(session(), exported.folder, exported.fileName);
    }
    ReportPdfResult Exported() {
        // An empty folder selects the default one. Name and content take the same fixed time, so
        // repeated exports give the same name.
        return WriteDayPdf(session(), QString(), CurrentDayPdfFileName(session(), fixedNow), fixedNow);
    }
};

}  // namespace

TEST_F(DayPdfDeliveryTest, MailsCarryTheDayAndTheFile) {
    WriteDataFile(QStringLiteral("dvmatelef.vld"), {QStringLiteral("e_AB=anna@example.org")});
    session().staff.contacts.ContactLines = StringList{QStringLiteral("e_AB=anna@example.org")};
    const ReportPdfResult exported = Exported();
    const PreparedMail mail = DayPdfMail(session(), exported, QDateTime(QDate(2024, 3, 12), QTime(14, 5)));
    EXPECT_EQ(mail.subject, QStringLiteral("Terminplaner VELORIN PRO - Aktuelle Tagesübersicht 15.03.2024"));
    EXPECT_EQ(mail.attachmentPath, exported.path());
    ASSERT_EQ(mail.lines.size(), 9);
    EXPECT_TRUE(mail.lines[0].startsWith(
        QStringLiteral("Angefügt ist die aktuelle Tagesübersicht 15.03.2024 - Stand ")));
    EXPECT_TRUE(mail.lines[0].endsWith(QStringLiteral(" - 14:05")));
    EXPECT_EQ(mail.lines[2], QStringLiteral("für Mitarbeiter Anna Berg"));
    EXPECT_EQ(mail.lines[4], QStringLiteral("PDF-Dateiname : tagestermine-2024-03-15-anna-berg.pdf"));
    EXPECT_EQ(mail.lines[8], QString(69, u'-'));

    // "W" selects the wording for a recurring entry, both in the line for a change and in the
    // caption for a deletion. A notice carries no file.
    const PreparedMail notice = ChangeNoticeMail(session(), QStringLiteral(" 08:00 - 09:30  Kunde\nBesuch"),
                                                 QString(), QStringLiteral("W"), QString(), fixedNow);
    EXPECT_EQ(notice.lines[3], QStringLiteral("Der folgende wdk.Termin wurde geändert oder neu erfasst !"));
    EXPECT_EQ(notice.deletedCaption, QStringLiteral("  Text: ... wdk.Termin wurde gelöscht"));
    EXPECT_TRUE(notice.attachmentPath.isEmpty());
}

TEST_F(DayPdfDeliveryTest, UploadLandsUnderAnUnguessableNameOrIsRefused) {
    const ReportPdfResult exported = Exported();
    ASSERT_EQ(exported.outcome, ReportPdfOutcome::Written);
    messages.Clear();
    const QString remote = Upload(exported);
    // 32 hex digits are put between the local name and ".pdf".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tagestermine-2024-03-15-anna-berg-[0-9a-f]{32}\\.pdf$"))
                    .match(remote)
                    .hasMatch())
        << remote.toStdString();
    EXPECT_EQ(FileBytes(root->path() + QStringLiteral("/tage/") + remote), FileBytes(exported.path()));
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Die pdf-Datei wurde hochgeladen!"));
    // The same local name lands on the same remote name; the secret stays out of the name.
    EXPECT_EQ(Upload(exported), remote);
    const QString secret = PdfLinkSecret(session());
    EXPECT_FALSE(remote.contains(secret));
    // The digits depend on the secret as well as on the file name: another secret gives another
    // name for the same file.
    EXPECT_NE(PdfRemoteName(exported.fileName, QString(32, u'0')), remote);
    const PreparedMail link = DayPdfLinkMail(session(), remote, fixedNow);
    // Web address, folder and remote name joined by slashes.
    EXPECT_EQ(link.lines[4],
              QStringLiteral("Download-Link : http://127.0.0.1:%1/tage/%2").arg(server->port(1)).arg(remote));
    EXPECT_TRUE(link.attachmentPath.isEmpty());

    // Writes refused: three puts, the failure, no remote name for a link mail.
    session().office.uploadConnection.user = QStringLiteral("lesen");
    messages.Clear();
    EXPECT_TRUE(Upload(exported).isEmpty());
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Die Datei konnte nicht hochgeladen werden!"));
    // The server adds one line per refused write, so three lines mean three attempts before the
    // failure is told.
    EXPECT_EQ(FileBytes(root->path() + QStringLiteral("/stor_refused.log")).count('\n'), 3);

    // Not confirmed: nothing is sent.
    messages.Answer(2);
    // Empties only the texts shown so far; the answer set just before still has to reach the
    // question.
    messages.Clear();
    EXPECT_TRUE(Upload(exported).isEmpty());
    // The one message is the question itself, with neither success nor failure after it.
    EXPECT_EQ(messages.Texts().size(), 1);
}
