// The month overview window and the print preview as the user reaches them.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/officesession.h"
#include "planner/displaylist.h"
#include "planner/plannerstate.h"
#include "printing/forms/monthoverviewform.h"
#include "printing/forms/printpreviewform.h"
#include "printing/printingsession.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"

namespace {

// Sets up a session for March 2024, drives the month overview window and the print preview through
// it, and checks the widgets, the month list and the PDF files that come out. An employee key
// chosen in the session decides whose appointments FormShow collects, so entries and key must be
// set before it runs. The printing tests hand in their own printer, while the export tests click
// the button and look for the file below the data folder. Finished PDFs are judged from outside by
// pdfinfo and qpdf, and the upload goes to a local server script.
class PrintingForms : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().view.shownYear = 2024;
        session().view.shownMonth = 3;
        // Holds the bare month name; the window joins it with shownYear, which gives the "März
        // 2024" expected below.
        session().planner.view.monthCaption = QStringLiteral("März");
        session().staff.passwords.passwordLines = StringList{QStringLiteral("LN=mivo")};
        // The long name for key LN turns up twice later: as written in the window, and as
        // lager-nord-2 in the exported file names.
        session().employeeLists.longNames = StringList{QStringLiteral("LN=Lager Nord 2")};
    }
    // If pdfinfo cannot start or runs out of time, the text stays empty or incomplete, so the
    // callers' contains checks fail instead of the test hanging.
    QString PdfInfo(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(TestWait(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // QPrinter refuses a new format or file name while a painter is active on it, so this has to
    // run before PrintMonthTo or PrintPageTo.
    static void ToPdf(QPrinter& printer, const QString& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
};

TEST_F(PrintingForms, MonthOverviewShowsTheEmployeesMonthAndPrintsIt) {
    // The second key, LNX, starts with the chosen key LN. Its entry Fremd must stay out of the
    // list, which fails if keys are compared by their beginning alone.
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240305LN=E08000900Kunde#"),
                                                   QStringLiteral("20240305LNX=E10001100Fremd#")};
    session().view.currentEmployeeKey = QStringLiteral("LN");
    TMonatDruckForm form(session(), nullptr);
    form.FormShow();
    EXPECT_EQ(form.ZeigMonatJahrSText->text(), QStringLiteral("März 2024"));
    EXPECT_EQ(form.StaticText6->text(), QStringLiteral("Lager Nord 2"));
    EXPECT_TRUE(form.PrintBtn->isEnabled());
    EXPECT_TRUE(form.ExportPdfBtn->isEnabled());
    const QStringList& list = session().printing.monthList;
    // E08000900Kunde on 20240305 becomes this row: day and month, weekday, 08:00 to 09:00, the
    // kind E and the text.
    EXPECT_TRUE(list.contains(QStringLiteral("05.03. Di u08:00 - 09:00-E Kunde")));
    EXPECT_TRUE(list.filter(QStringLiteral("Fremd")).isEmpty());
    EXPECT_EQ(form.ReportRowCount, 1 + 3 * 5);

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dataFolder + "monat.pdf";
    ToPdf(printer, pdf);
    form.PrintMonthTo(printer);
    // pdfinfo pads its labels with blanks, hence the \s+; the line break after velorin makes sure
    // that nothing follows the title.
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Title:\\s+velorin\\n"))));

    // An employee without appointments: nothing to print.
    session().view.currentEmployeeKey = QStringLiteral("AB");
    // The same window is shown a second time, so FormShow has to empty the list LN left behind and
    // switch both buttons off again.
    form.FormShow();
    EXPECT_TRUE(session().printing.monthList.isEmpty());
    EXPECT_FALSE(form.PrintBtn->isEnabled());
    EXPECT_FALSE(form.ExportPdfBtn->isEnabled());
}

// Runs qpdf on pdf; its exit code and what it printed.
std::pair<int, QString> Qpdf(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("qpdf"), args);
    p.waitForFinished(TestWait(30000));
    // qpdf reports its errors on the error channel, so both outputs are joined and a failing
    // expectation can print the reason.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST_F(PrintingForms, PasswordSwitchWritesTheMonthPdfProtected) {
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240305LN=E08000900Kunde#")};
    session().view.currentEmployeeKey = QStringLiteral("LN");
    // Drops the line from SetUp, so that the password written next is the one entry LN has.
    session().staff.passwords.passwordLines = StringList{};
    ASSERT_TRUE(WriteStoredPassword(session().staff.passwords.passwordLines, QStringLiteral("LN"),
                                    QStringLiteral("geheim7")));
    // With this switch on, the export encrypts the file with the employee's stored password, here
    // geheim7.
    session().workstation.pdfPassword = true;
    TMonatDruckForm form(session(), nullptr);
    form.FormShow();
    ASSERT_TRUE(form.ExportPdfBtn->isEnabled());
    form.ExportPdfBtnClick();
    // The name is built from year, two-digit month and the long name in lower case with hyphens
    // for blanks: Lager Nord 2 gives lager-nord-2.
    const QString pdf = dataFolder + QStringLiteral("pdf-dateien/monatstermine-2024-03-lager-nord-2.pdf");
    const auto [openCode, opened] =
        Qpdf({QStringLiteral("--show-encryption"), QStringLiteral("--password=geheim7"), pdf});
    EXPECT_EQ(openCode, 0) << opened.toStdString();
    // Revision 6 together with AESv3 is how qpdf describes 256-bit AES, so an older and weaker
    // scheme would fail here.
    EXPECT_TRUE(opened.contains(QStringLiteral("R = 6"))) << opened.toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("AESv3"))) << opened.toStdString();
    // A wrong password must not open the file. The next check gives none, which also rules out a
    // file that opens with an empty user password.
    EXPECT_NE(Qpdf({QStringLiteral("--check"), QStringLiteral("--password=falsch"), pdf}).first, 0);
    EXPECT_NE(Qpdf({QStringLiteral("--check"), pdf}).first, 0);
}

TEST_F(PrintingForms, UploadActionPutsTheMonthPdfIntoTheWebFolder) {
    QTemporaryDir root;
    PeerProcess server;
    // The ports used below come from the running script, so the test ends here if it does not
    // start.
    ASSERT_TRUE(server.StartScript(QStringLiteral("ftp_server.py"), {root.path()}))
        << server.error().toStdString();
    QDir(root.path()).mkpath(QStringLiteral("monate"));
    BuildCatalogue(session());  // the link secret is made under the settings lock
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("feiertag=0")});
    ASSERT_FALSE(ReloadSettings(session()));
    // The upload fields are filled after the reload above, so it cannot replace them.
    OfficeSession& office = session().office;
    // Three seconds each for connecting and for a stalled transfer keep a server that stops
    // answering from holding up the test run.
    office.transferBounds.connectSeconds = 3;
    office.transferBounds.stallSeconds = 3;
    UploadConnectionState& upload = office.uploadConnection;
    upload.server = QStringLiteral("127.0.0.1:%1").arg(server.port());
    upload.user = QStringLiteral("planer");
    // The field keeps the password in the form InvertWideChars produces, not as it was typed.
    upload.storedPassword = InvertWideChars(QStringLiteral("Geheim9"));
    upload.folder = QStringLiteral("monate");
    // The script serves two ports: the first takes the upload, the second stands in the web
    // address.
    upload.webAddress = QStringLiteral("http://127.0.0.1:%1").arg(server.port(1));
    upload.pdfUploadEnabled = true;
    // Selects what the export button does after writing the file; the local copy is still made, as
    // the last comparison shows.
    session().workstation.pdfAction = PdfAction::UplNachricht2;
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240305LN=E08000900Kunde#")};
    session().view.currentEmployeeKey = QStringLiteral("LN");
    TMonatDruckForm form(session(), nullptr);
    form.FormShow();
    form.ExportPdfBtnClick();
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Die pdf-Datei wurde hochgeladen!"))
        << messages.Texts().join(u'|').toStdString();
    const QStringList landed = QDir(root.path() + QStringLiteral("/monate")).entryList(QDir::Files);
    // Exactly one file may lie in the folder, so a leftover partial or second upload fails here,
    // and landed[0] exists for the checks below.
    ASSERT_EQ(landed.size(), 1);
    // The uploaded name is the local one with a hyphen and 32 hex digits before the ending.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^monatstermine-2024-03-lager-nord-2-[0-9a-f]{32}\\.pdf$"))
                    .match(landed[0])
                    .hasMatch())
        << landed[0].toStdString();
    // Only the name differs on the server; the content has to match the local file byte for byte.
    EXPECT_EQ(FileBytes(root.path() + QStringLiteral("/monate/") + landed[0]),
              FileBytes(dataFolder + QStringLiteral("pdf-dateien/monatstermine-2024-03-lager-nord-2.pdf")));
}

TEST_F(PrintingForms, PreviewPrintsTheRecordedPageAsVelorin) {
    // The steps are recorded first because the preview draws from the session's display list and
    // not from the main window.
    RecordDisplayList(session(), [this] {
        RecordStep(session(), 'f', 40, 250, 200, 270, 999, 999, QStringLiteral("Lager Nord 2"));
        RecordStep(session(), 'c', 300, 230, 17, 0, 999, 999, QStringLiteral("nnn"));
    });
    TUeDruckForm form(session(), nullptr);
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dataFolder + "vorschau.pdf";
    ToPdf(printer, pdf);
    form.PrintPageTo(printer);
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Title:\\s+velorin\\n"))));
    // The recorded steps must fit on a single sheet.
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // The page is the window's client area without its buttons.
    const QImage page = form.PageImage();
    EXPECT_EQ(page.size(), form.size());
}

}  // namespace
