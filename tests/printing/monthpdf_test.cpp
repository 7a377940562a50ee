// The month PDF's file name and its rows.
#include "printing/monthpdf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include "printing/monthpdfdelivery.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"

namespace {

// Follows a month's list into a PDF file and on to its recipient. A MonthPdfRequest goes into
// ExportMonthPdf, which hands path and bytes to a writer function given by the caller; the result
// carries the outcome, the page count and the text for success or refusal. File names and report
// rows are checked first, then whole exports read back with pdfinfo and pdftotext, and last the
// choice of delivery, the recipient's address and the mail texts, which depend on their arguments
// alone.
class MonthPdf : public VelorinTest {};

TEST_F(MonthPdf, FileNames) {
    // The stamp is day, month, year and the time to the minute: 14:07:33 becomes 1407, so two
    // clicks within one minute give the same name.
    const QDateTime click(QDate(2024, 3, 5), QTime(14, 7, 33));
    struct Case {
        QString name;
        bool stamp;
        QString expected;
    } cases[] = {
        {"Lager Nord 2", false, "monatstermine-2024-03-lager-nord-2.pdf"},
        {"Lager Nord 2", true, "monatstermine-2024-03-lager-nord-2-05032024-1407.pdf"},
        {"Ein/Aus\\Lager", false, "monatstermine-2024-03-ein_aus_lager.pdf"},
        {"Zeile\nzwei", false, "monatstermine-2024-03-zeile_zwei.pdf"},
    };
    // Blanks turn into hyphens and capitals into lower case, while slash, backslash and line break
    // become underscores, so an employee's name cannot add a folder to the path.
    for (const Case& c : cases)
        EXPECT_EQ(MonthPdfFileName(2024, 3, c.name, c.stamp, click), c.expected) << c.name.toStdString();
}

TEST_F(MonthPdf, RowsCarryTheirWeekAndMaskPrivateTexts) {
    session().staff.passwords.passwordLines = StringList{};
    ASSERT_TRUE(WriteStoredPassword(session().staff.passwords.passwordLines, QStringLiteral("MA1"),
                                    QStringLiteral("geheim")));
    // One row comes back per line, the band included, and the rows after the band take over its
    // week number. A week line therefore has to stand before its appointments.
    const QVector<MonthReportRow> rows =
        MonthReportRows(session(),
                        {QStringLiteral("04.03.  KW 10") + QString(38, u' '),
                         QStringLiteral("05.03. Di u08:00 - 09:00WE ~Arzt"),
                         QStringLiteral("05.03. Di u08:00e0709:00WE Zimmer"),
                         QStringLiteral("05.03. Di u10:00 - 11:00-X ") + QString(75, u'y')},
                        QStringLiteral("MA1"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].c_kw, QStringLiteral("KW 10"));
    EXPECT_TRUE(rows[0].c_tagnr.isEmpty());
    EXPECT_EQ(rows[1].c_kw, QStringLiteral("KW 10"));
    EXPECT_EQ(rows[1].c_tagname, QStringLiteral("Di,"));
    EXPECT_EQ(rows[1].c_tagnr, QStringLiteral("05.03."));
    EXPECT_EQ(rows[1].c_tzeit, QStringLiteral("08:00 - 09:00"));
    EXPECT_EQ(rows[1].c_bes, QStringLiteral("ausgeblendet"));
    EXPECT_TRUE(rows[1].recurring);
    EXPECT_EQ(rows[2].c_bes, QStringLiteral("Zimmer"));
    EXPECT_EQ(rows[3].c_arttext, QStringLiteral("???"));
    EXPECT_EQ(rows[3].colour, clLime);
    EXPECT_EQ(rows[3].c_bes.size(), 60);
}

}  // namespace

namespace {

class MonthPdfExport : public VelorinTest {
  protected:
    // Builds a request from week bands and numbered appointments. Start times rise by 5 minutes
    // with i, and i % 5 deals the entries out to day numbers seven apart: i = 5 is the 5th again,
    // at 06:25, with the text Termin 6. With 70 appointments the 5th gets 14, which gives the
    // check that a day shows once its substance.
    MonthPdfRequest Request(int appointments) {
        MonthPdfRequest r;
        for (int w = 0; w < 5; ++w)
            r.monthList << QString::asprintf("%02i.03.  KW %02i", 4 + 7 * w, 10 + w) + QString(38, u' ');
        for (int i = 0; i < appointments; ++i)
            r.monthList << QString::asprintf("%02i.03. Di u%02i:%02i - %02i:%02i-E Termin %i",
                                             5 + 7 * (i % 5), 6 + i / 12, i % 12 * 5, 6 + i / 12,
                                             i % 12 * 5 + 4, i + 1);
        // The bands were added first and the days alternate, so the list is out of order until
        // this sort. Text order works because each line starts with its two-digit day.
        std::stable_sort(r.monthList.begin(), r.monthList.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        r.employee = QStringLiteral("LN");
        r.longName = QStringLiteral("Lager Nord 2");
        r.monthYear = QStringLiteral("März 2024");
        r.programTitle = QStringLiteral("VELORIN");
        r.year = 2024;
        r.month = 3;
        r.clickTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        r.folder = dataFolder + QStringLiteral("pdf-dateien/");
        return r;
    }
    static QString Run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(TestWait(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(MonthPdfExport, WeeksAreBandsPagesAreCountedAndADayShowsOnce) {
    const ReportPdfResult r = ExportMonthPdf(session(), Request(70), WriteWholePdfFile);
    ASSERT_EQ(r.outcome, ReportPdfOutcome::Written);
    const QString path = r.folder + r.fileName;
    EXPECT_EQ(r.fileName, QStringLiteral("monatstermine-2024-03-lager-nord-2.pdf"));
    // The export shows no message itself: the texts for success and refusal come back in the
    // result, and showing them is left to the caller.
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(r.refusal.Refused());
    EXPECT_EQ(r.savedText,
              QStringLiteral(
                  "Die PDF-Datei wurde gespeichert.\n\nDateiname -> monatstermine-2024-03-lager-nord-2.pdf"
                  "\n\nOrdner -> ") +
                  r.folder + QStringLiteral("\n"));
    ASSERT_GE(r.pages, 2);
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QString::asprintf("Pages:\\s+%i\\n", r.pages))))
        << info.toStdString();
    for (const char* field :
         {"Creator:\\s+VELORIN\n", "Author:\\s+VELORIN\n", "Subject:\\s+VELORIN PDF-Export\n"})
        EXPECT_TRUE(info.contains(QRegularExpression(QString::fromLatin1(field)))) << info.toStdString();
    const QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (int page = 1; page <= r.pages; ++page)
        EXPECT_TRUE(
            text.contains(QRegularExpression(QString::asprintf("\\b%i\\s*/\\s*%i\\b", page, r.pages))))
            << page;
    // A band must be printed exactly once, so a page break may not repeat it.
    for (int w = 10; w < 15; ++w) EXPECT_EQ(text.count(QString::asprintf("KW %i", w)), 1) << w;
    // The header's date and time 05.03.2024 aside, the day shows once.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("05\\.03\\.(?!\\d)"))), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Termin 70")));
}

TEST_F(MonthPdfExport, AFailedWriteKeepsTheOlderFileAndSaysSo) {
    MonthPdfRequest request = Request(3);
    // The first export leaves a real file, so that the second one meets an older file of the same
    // name.
    ASSERT_EQ(ExportMonthPdf(session(), request, WriteWholePdfFile).outcome, ReportPdfOutcome::Written);
    const QString path = request.folder + QStringLiteral("monatstermine-2024-03-lager-nord-2.pdf");
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    messages.Clear();
    // Gives the second export other content than the first, so that equal bytes afterwards mean
    // the old file was kept.
    request.monthList << QStringLiteral("30.03. Sa u08:00 - 09:00-E Neu");
    // The writer's answer decides, not whether a file of that name exists.
    const ReportPdfResult r =
        ExportMonthPdf(session(), request, [](const QString&, const QByteArray&) { return false; });
    EXPECT_EQ(r.outcome, ReportPdfOutcome::NotSaved);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(r.savedText.isEmpty());
    EXPECT_TRUE(
        RefusalText(r.refusal).startsWith(QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden!")));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
}

TEST_F(MonthPdfExport, AnEmptyListWritesNothing) {
    MonthPdfRequest request = Request(0);
    // Request(0) still contains the five week bands, so the list has to be emptied here.
    request.monthList.clear();
    const ReportPdfResult r = ExportMonthPdf(session(), request, WriteWholePdfFile);
    EXPECT_EQ(r.outcome, ReportPdfOutcome::NothingToWrite);
    EXPECT_FALSE(r.refusal.Refused());
    EXPECT_FALSE(
        QFileInfo::exists(request.folder + QStringLiteral("monatstermine-2024-03-lager-nord-2.pdf")));
}

}  // namespace

namespace {

TEST(MonthPdfDeliveryTexts, ActionRecipientAndMails) {
    // Of the two flags, Email needs the first and UplNachricht2 the second, and the other flag
    // does not stand in for a missing one. NoAction2 gives None even with both set.
    EXPECT_EQ(DeliveryFor(PdfAction::Email, true, true), MonthPdfDelivery::Mail);
    EXPECT_EQ(DeliveryFor(PdfAction::Email, false, true), MonthPdfDelivery::None);
    EXPECT_EQ(DeliveryFor(PdfAction::UplNachricht2, true, false), MonthPdfDelivery::None);
    EXPECT_EQ(DeliveryFor(PdfAction::UplNachricht2, false, true), MonthPdfDelivery::UploadAndLinkMail);
    EXPECT_EQ(DeliveryFor(PdfAction::NoAction2, true, true), MonthPdfDelivery::None);

    // Mail addresses are stored under e_ and the employee. LN= without the prefix and e_LNX= with
    // a longer name come before the right entry, so a loose match would return one of them. The
    // address found is cut from 60 to 50 characters.
    const StringList contacts{QStringLiteral("LN=0711"), QStringLiteral("e_LNX=x@example.org"),
                              QStringLiteral("e_LN=") + QString(60, u'a')};
    EXPECT_EQ(MonthPdfRecipient(contacts, QStringLiteral("LN")), QString(50, u'a'));
    // An employee without an entry yields this text and not an empty string, so testing the result
    // for emptiness would not detect a missing address.
    EXPECT_EQ(MonthPdfRecipient(contacts, QStringLiteral("AB")), QStringLiteral("keine Adresse gefunden"));

    const MonthPdfMailInput in{QStringLiteral("März 2024"), QStringLiteral("Lager Nord 2"),
                               QStringLiteral("monatstermine-2024-03-lager-nord-2-05032024-1407.pdf"),
                               QDateTime(QDate(2024, 3, 5), QTime(14, 7))};
    const MonthPdfMail attached = MonthPdfAttachedMail(in);
    EXPECT_EQ(attached.subject,
              QStringLiteral("Terminplaner VELORIN PRO - Aktuelle Monatsübersicht März 2024"));
    EXPECT_EQ(
        attached.body,
        QStringLiteral("Angefügt ist die aktuelle Monatsübersicht März 2024 - Stand 05.03.2024 - 14:07\n\n"
                       "für Mitarbeiter Lager Nord 2\n\nPDF-Dateiname : "
                       "monatstermine-2024-03-lager-nord-2-05032024-1407.pdf\n\n"
                       "Diese E-Mail wurde in Terminplaner VELORIN PRO erstellt.\n\n") +
            QString(69, u'-') + u'\n');
    // The link mail is built from the same input as the attached one, with the download address as
    // an additional argument.
    const MonthPdfMail link = MonthPdfLinkMail(in, QStringLiteral("https://example.org/pdf/x.pdf"));
    EXPECT_EQ(link.subject, QStringLiteral("Terminplaner VELORIN PRO - Neue Monatsübersicht März 2024"));
    EXPECT_TRUE(link.body.contains(
        QStringLiteral("im Internet bereitgestellt.\n\nDownload-Link : https://example.org/pdf/x.pdf\n\n")));
    EXPECT_TRUE(link.body.endsWith(QString(69, u'-') + u'\n'));
}

}  // namespace
