// The week's printout and PDF, read back with pdftotext and qpdf, and the
// PDF's delivery to a real FTP server.
#include "printing/weekreport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/mainform.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/officesession.h"
#include "planner/clickdispatch.h"
#include "planner/plannerstate.h"
#include "printing/forms/weekoverviewform.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"

namespace {

// Runs a command-line tool and returns what it wrote to standard output. If the tool doesn't start
// or finds no file, the result is an empty string, so a check that a text is present fails, but a
// check that a text is absent would pass.
QString Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(TestWait(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Header(const QString& date, const char* weekday) {
    return date + QString(25, u' ') + QString::fromLatin1(weekday);
}

// A week list of one Tuesday appointment and seven day headers.
QStringList TuesdayWeek(const QString& description) {
    // The tests rely on the positions: 0 is Monday's header, 1 Tuesday's header, 2 the appointment
    // and 3 Wednesday's header. Inserting at 3 therefore adds a line at the end of Tuesday.
    return {Header("2024.03.04.", "Montag"),
            Header("2024.03.05.", "Dienstag"),
            QStringLiteral("2024.03.05. Di u08:00 - 09:00 E     ") + description,
            Header("2024.03.06.", "Mittwoch"),
            Header("2024.03.07.", "Donnerstag"),
            Header("2024.03.08.", "Freitag"),
            Header("2024.03.09.", "Samstag"),
            Header("2024.03.10.", "Sonntag")};
}

// Fixture for the printed list and the rows of the PDF. Printout() builds the input by hand, so no
// month has to be loaded, and Print() sends it through a real QPrinter and hands back the text of
// the resulting PDF.
class WeekReport : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        // A test that needs a different password state replaces this whole list.
        session().staff.passwords.passwordLines = StringList{QStringLiteral("LN=mivo")};
    }
    // The titles are fixed to week 10 of 2024 whatever lines are passed, so the lines should stay
    // within 4 to 10 March. The month descriptions are left empty, and a test that wants extended
    // lines adds them itself.
    WeekPrintout Printout(const QStringList& lines) {
        WeekPrintout out;
        out.lines = lines;
        out.employee = QStringLiteral("LN");
        out.titles = {QStringLiteral("VELORIN"), WeekCaption(QStringLiteral("10")),
                      QStringLiteral("im März 2024"), QStringLiteral("Lager Nord"),
                      QStringLiteral("Mo, 04.03. - So, 10.03.")};
        out.printedAt = fixedNow;
        return out;
    }
    // Each call writes the same woche.pdf, so a test may inspect the file further after the call
    // but sees just the latest print. The text is read while the printer object still exists,
    // which works only if PrintWeekList has finished the document by the time it returns.
    QString Print(const WeekPrintout& out, WeekPrintResult* result = nullptr) {
        const QString path = dataFolder + QStringLiteral("woche.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        const WeekPrintResult r = PrintWeekList(session(), printer, out);
        if (result) *result = r;
        // With -layout the columns of one printed row stay on one text line, which the patterns
        // for date, time and description count on. The final dash sends the text to standard
        // output.
        return Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    }
};

TEST_F(WeekReport, ExtendedDescriptionLines) {
    const QString line = QStringLiteral("2024.03.05. Di u08:00 - 09:00 E     Kunde");
    // The key is put together from the line and the employee: 2024.03.05. gives 20240305, then LN,
    // then 08:00 - 09:00 as 08000900, then --- for an appointment without a rule, and the type
    // letter E.
    const QString key = QStringLiteral("20240305LN08000900---E");
    struct Case {
        QString stored;
        QStringList lines;
    } cases[] = {
        {"Halle 3$§Tor links", {"Halle 3", "Tor links"}},
        {"$§Tor links", {"Tor links"}},
        {"Halle 3$§", {"Halle 3"}},
        {"ab", {}},
        {"a$§b$§c", {"a", "b", "c"}},
    };
    // The stored text is split at $§, and an empty piece at the start or the end gives no line.
    // The two characters of "ab" give nothing at all, while the three of "Kur" below do count as a
    // line.
    for (const Case& c : cases)
        EXPECT_EQ(WeekExtendedLines(line, QStringLiteral("LN"), StringList{key + u'=' + c.stored}, {}),
                  c.lines)
            << c.stored.toStdString();
    // An all-day one under its stored times, a recurring one under its rule.
    EXPECT_EQ(WeekExtendedLines(QStringLiteral("2024.03.05. Di  ganztags      U     "), QStringLiteral("LN"),
                                StringList{QStringLiteral("20240305LN01150130---U=Kur")}, {}),
              QStringList{QStringLiteral("Kur")});
    // The key of a recurring appointment has no date: LN_erw, the times 08000900, the rule W21
    // where a single one has ---, and the type E. One stored text thus serves each day the rule
    // falls on. It is looked up in the second list, not among the month's descriptions.
    EXPECT_EQ(
        WeekExtendedLines(QStringLiteral("2024.03.05. Di u08:00 - 09:00WE W21 Team"), QStringLiteral("LN"),
                          {}, StringList{QStringLiteral("LN_erw08000900W21E=Raum 2")}),
        QStringList{QStringLiteral("Raum 2")});
    // At most 270 characters are read.
    const QStringList cut =
        WeekExtendedLines(line, QStringLiteral("LN"), StringList{key + u'=' + QString(300, u'x')}, {});
    // The pieces are joined first, so the check holds however the text is divided into lines.
    EXPECT_EQ(cut.join(QString()).size(), 270);
}

TEST_F(WeekReport, ATuesdayOnlyWeekPrintsEveryDayAndTheAppointmentOnTheDatesLine) {
    WeekPrintout out = Printout(TuesdayWeek(QStringLiteral("Kunde Meier")));
    // Date, employee, times and type have to match the appointment's line exactly, or the two
    // extended lines would be missing from the print.
    out.monthDescriptions = StringList{QStringLiteral("20240305LN08000900---E=Halle 3$§Tor links")};
    const QString text = Print(out);
    for (const char* day : {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(day))) << day;
    // Nothing but white space may stand between the date, the time and the description, so an
    // appointment printed under some other day's date doesn't match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("05\\.03\\.\\s+08:00 - 09:00\\s+Kunde Meier"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    // The second extended line has to follow directly below the first, with no other text between
    // them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Halle 3\\s*\\n\\s*Tor links")).match(text).hasMatch());
    EXPECT_TRUE(text.contains(QStringLiteral("KW 10")));
    EXPECT_TRUE(text.contains(QStringLiteral("im März 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Mo, 04.03. - So, 10.03.")));
    // The word boundaries keep a page mark such as 1/12 or 11/1 from passing as 1/1.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b1 ?/ ?1\\b"))));
}

TEST_F(WeekReport, APrivateDescriptionIsHiddenWithItsExtendedLines) {
    // The fixture's line is dropped, and LN gets a password written by the program's own function,
    // so that the leading ~ of the description below takes effect.
    session().staff.passwords.passwordLines = StringList{};
    ASSERT_TRUE(WriteStoredPassword(session().staff.passwords.passwordLines, QStringLiteral("LN"),
                                    QStringLiteral("geheim")));
    // The ~ marks the description as private. The print then shows "ausgeblendet" in its place.
    WeekPrintout out = Printout(TuesdayWeek(QStringLiteral("~Arzt")));
    out.monthDescriptions = StringList{QStringLiteral("20240305LN08000900---E=Praxis$§Zimmer 4")};
    const QString text = Print(out);
    EXPECT_TRUE(text.contains(QStringLiteral("ausgeblendet")));
    EXPECT_FALSE(text.contains(QStringLiteral("Arzt")));
    EXPECT_FALSE(text.contains(QStringLiteral("Praxis")));
    // Seven rows means one for each day: the hidden appointment keeps its own row on Tuesday, but
    // Praxis and Zimmer 4 add none. Shown openly, two extended lines would make it nine, as in the
    // Wednesday test below.
    const QVector<WeekReportRow> rows = WeekReportRows(session(), out);
    EXPECT_EQ(rows.size(), 7);
}

TEST_F(WeekReport, ThePageTotalIsThePagesPrinted) {
    // Just over one page: an estimate would announce one page.
    for (int n : {40, 62, 120}) {
        // TuesdayWeek brings the first appointment and the loop adds n - 1 more, so n is the
        // number of appointments. For 62 that makes 69 lines with the seven headers.
        QStringList lines = TuesdayWeek(QStringLiteral("eins"));
        // Each line goes in at position 3, so the latest stands on top, below "eins". The minutes
        // wrap at 60 to stay valid times: number 61 starts at 10:01.
        for (int i = 1; i < n; ++i)
            lines.insert(3, QString::asprintf("2024.03.05. Di u10:%02i - 11:00 E     Termin %i", i % 60, i));
        WeekPrintResult result;
        const QString text = Print(Printout(lines), &result);
        // The total has to be known before the first page is printed, so the result reports both
        // numbers for comparison.
        EXPECT_EQ(result.pageTotal, result.pagesPrinted);
        // pdfinfo counts the pages in the file itself, independently of what PrintWeekList
        // reports.
        const QString info = Tool(QStringLiteral("pdfinfo"), {dataFolder + QStringLiteral("woche.pdf")});
        EXPECT_TRUE(
            info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(result.pagesPrinted))))
            << n;
        // Filled in twice with the number of pages, this is the mark on the last page: 3/3 for a
        // print of three pages.
        const QString total = QStringLiteral("\\b%1 ?/ ?%2\\b");
        EXPECT_TRUE(
            text.contains(QRegularExpression(total.arg(result.pagesPrinted).arg(result.pagesPrinted))))
            << n;
        // A total that is one too small would show on the last page as 3/2, for example.
        EXPECT_FALSE(
            text.contains(QRegularExpression(total.arg(result.pagesPrinted).arg(result.pagesPrinted - 1))));
    }
}

TEST_F(WeekReport, PdfRowsOfAWednesdayOnlyWeek) {
    QStringList lines = TuesdayWeek(QString());
    // Once Tuesday's appointment is gone, Wednesday's header moves up to position 2, so the
    // insertion at 3 lands directly below it.
    lines.removeAt(2);
    lines.insert(3, QStringLiteral("2024.03.06. Mi u08:00 - 09:00 E     Kunde"));
    WeekPrintout out = Printout(lines);
    out.monthDescriptions = StringList{QStringLiteral("20240306LN08000900---E=Halle$§Tor")};
    const QVector<WeekReportRow> rows = WeekReportRows(session(), out);
    QStringList shown;
    for (const WeekReportRow& r : rows)
        shown << r.c_tagnamelang + u'|' + r.c_tagnr + u'|' + r.c_tzeit + u'|' + r.c_bes;
    // A day without appointments gets one row with --- as its time. Extended lines become rows of
    // their own that repeat the day and date but leave the time empty, so six free days and three
    // rows for Wednesday make nine.
    EXPECT_EQ(shown, QStringList({"Montag|04.03.|---|", "Dienstag|05.03.|---|",
                                  "Mittwoch|06.03.|08:00 - 09:00|Kunde", "Mittwoch|06.03.||Halle",
                                  "Mittwoch|06.03.||Tor", "Donnerstag|07.03.|---|", "Freitag|08.03.|---|",
                                  "Samstag|09.03.|---|", "Sonntag|10.03.|---|"}));

    // The PDF for export is rendered from the rows and arrives as bytes, without a QPrinter. The
    // print time is passed in as finished text.
    const QByteArray pdf = RenderWeekPdf(out.titles, QStringLiteral("12.03.2024 10:30"), rows);
    const QString path = dataFolder + QStringLiteral("w.pdf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    // Closing flushes Qt's write buffer; otherwise pdftotext could read an incomplete file.
    f.close();
    const QString text =
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // One --- for each of the six free days. An extended line must not print one, although its
    // time is empty too.
    EXPECT_EQ(text.count(QStringLiteral("---")), 6) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Termine in")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b1 ?/ ?1\\b"))));
}

TEST_F(WeekReport, AWeekWithoutAppointmentsIsRefusedAndWritesNothing) {
    WeekPdfRequest request;
    request.weekTitle = QStringLiteral("2024 KW 11");
    request.folder = dataFolder + QStringLiteral("pdf-dateien/");
    // The function that writes the file is passed in as an argument. With no appointment in the
    // week the export has to stop before it gets that far.
    const ReportPdfResult r = ExportWeekPdf(session(), request, WriteWholePdfFile);
    EXPECT_EQ(r.outcome, ReportPdfOutcome::NothingToWrite);
    EXPECT_EQ(RefusalText(r.refusal), kNoWeekAppointments);
    // The refusal is handed back in the result, and it's left to the caller to show it.
    EXPECT_TRUE(messages.Shown().empty());
    // Even the folder must not be created, so the check for appointments has to come before any
    // preparation on disk.
    EXPECT_FALSE(QDir(request.folder).exists());
}

TEST(WeekPdfName, TheWeeksFileName) {
    const QDateTime click(QDate(2024, 3, 12), QTime(9, 5));
    // The title and the name are put in lower case and spaces become hyphens. With false the click
    // time is left out, so exporting the same week again gives the same name.
    EXPECT_EQ(WeekPdfFileName(QStringLiteral("2024 KW 11"), QStringLiteral("Lager Nord"), false, click),
              QStringLiteral("wochentermine-2024-kw-11-lager-nord.pdf"));
    // The slash becomes an underscore, since it would otherwise split the name into a folder and a
    // file. With true the click time is appended as day, month, year and time: 12 March 2024, 9:05
    // gives 12032024-0905.
    EXPECT_EQ(WeekPdfFileName(QStringLiteral("2024 KW 11"), QStringLiteral("A/B"), true, click),
              QStringLiteral("wochentermine-2024-kw-11-a_b-12032024-0905.pdf"));
}

// The PDF button of the real window, with the upload-and-link action.
class WeekPdfWindow : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        BuildCatalogue(session());
        session().staff.passwords.passwordLines = StringList{QStringLiteral("LN=mivo")};
        session().employeeLists.longNames = StringList{QStringLiteral("LN=Lager Nord")};
        session().planner.view.monthCaption = QStringLiteral("März");
        // Year, month and day are set before ComputeMonthLayout, which works on the shown date.
        session().view.shownYear = 2024;
        session().view.shownMonth = 3;
        session().view.shownDay = 5;
        ComputeMonthLayout(session(), DateCaptions::Keep);
        session().planner.weekOverview.EmployeeKey = QStringLiteral("LN");
        // An entry holds date and employee before the equals sign, then the type E, start 0800,
        // end 0900 and the description, closed by #. It falls on the shown day, so the week has
        // something to export.
        session().shownMonth.monthEntries = StringList{QStringLiteral("20240305LN=E08000900Kunde#")};
    }
};

TEST_F(WeekPdfWindow, ARefusedUploadIsTriedThreeTimesAndSendsNoLink) {
    QTemporaryDir root;
    PeerProcess server;
    ASSERT_TRUE(server.StartScript(QStringLiteral("ftp_server.py"), {root.path()}))
        << server.error().toStdString();
    QDir(root.path()).mkpath(QStringLiteral("wochen"));
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("feiertag=0")});
    // The settings are read before the connection is filled in below, so reading them cannot
    // replace the values set by hand.
    ASSERT_FALSE(ReloadSettings(session()));
    OfficeSession& office = session().office;
    office.transferBounds.connectSeconds = 3;
    office.transferBounds.stallSeconds = 3;
    UploadConnectionState& upload = office.uploadConnection;
    upload.server = QStringLiteral("127.0.0.1:%1").arg(server.port());
    // The connection state takes the password in the form InvertWideChars gives, not as plain
    // text.
    upload.storedPassword = InvertWideChars(QStringLiteral("Geheim9"));
    upload.folder = QStringLiteral("wochen");
    upload.webAddress = QStringLiteral("http://127.0.0.1");
    upload.pdfUploadEnabled = true;
    session().workstation.pdfAction = PdfAction::UplNachricht2;
    TMaWocheForm* form = mainWindow->maWocheForm();
    form->FormShow();
    MessageRecorder recorder;  // over the program's message box
    // Both users click in the same window, one after the other. The server refuses files from the
    // first and accepts those of the second.
    for (const char* user : {"lesen", "planer"}) {
        upload.user = QString::fromLatin1(user);
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) { shown << d.objectName(); });
        recorder.Clear();
        form->ExportPdfBtnClick();
        // The PDF counts as built even when its upload failed, and it still does after the second
        // click.
        EXPECT_EQ(form->PdfBuilt, 1);
        if (upload.user == QLatin1String("lesen")) {
            // value() gives an empty string for an index out of range, so with no message at all
            // this check fails instead of crashing.
            EXPECT_EQ(recorder.Texts().value(recorder.Texts().size() - 1),
                      QStringLiteral("Die Datei konnte nicht hochgeladen werden!"));
            QFile log(root.path() + QStringLiteral("/stor_refused.log"));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            // The server's log has one line for each refused attempt.
            EXPECT_EQ(log.readAll().count('\n'), 3);
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u',').toStdString();
        } else {
            EXPECT_TRUE(recorder.Texts().contains(QStringLiteral("Die pdf-Datei wurde hochgeladen!")));
            EXPECT_FALSE(shown.isEmpty());  // the mail with the link
        }
    }
    EXPECT_TRUE(
        QFile::exists(dataFolder + QStringLiteral("pdf-dateien/wochentermine-2024-kw-10-lager-nord.pdf")));
    // Another week builds its PDF anew.
    form->KW_STextClick(2);
    EXPECT_EQ(form->PdfBuilt, 0);
}

TEST_F(WeekPdfWindow, AWeekAtTheYearsTurnIsNamedByTheYearItsNumberBelongsTo) {
    session().workstation.pdfAction = PdfAction::NoAction2;
    TMaWocheForm* form = mainWindow->maWocheForm();
    MessageRecorder recorder;  // over the program's message box
    ScopedModalHook hook([](QDialog&) {});
    struct Case {
        int year, month, day;
        const char* file;
    };
    // A week belongs to the year that its Thursday falls in. For 30.12.2024 that is 2 January
    // 2025, hence week 01 of 2025; for 1.1.2021 it is 31 December 2020, hence week 53 of 2020.
    const Case cases[] = {
        {2024, 12, 30, "wochentermine-2025-kw-01-lager-nord.pdf"},  // 30.12.2024 - 05.01.2025
        {2024, 1, 2, "wochentermine-2024-kw-01-lager-nord.pdf"},
        {2021, 1, 1, "wochentermine-2020-kw-53-lager-nord.pdf"},  // 28.12.2020 - 03.01.2021
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        session().view.shownYear = c.year;
        session().view.shownMonth = c.month;
        session().view.shownDay = c.day;
        ComputeMonthLayout(session(), DateCaptions::Keep);
        // The number formats pad with zeros, so 2 January 2024 gives 20240102. Without the padding
        // the entry's date would be too short.
        session().shownMonth.monthEntries =
            StringList{QString::asprintf("%4.4i%2.2i%2.2iLN=E08000900Kunde#", c.year, c.month, c.day)};
        // The window is the same for all three cases, so it is shown again after each change of
        // date.
        form->FormShow();
        form->ExportPdfBtnClick();
        EXPECT_EQ(form->PdfFileName, QString::fromLatin1(c.file));
        EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("pdf-dateien/") + QString::fromLatin1(c.file)));
    }
}

TEST_F(WeekPdfWindow, KwDruckenPrintsThroughThePrintDialog) {
    const QString path = dataFolder + QStringLiteral("kw.pdf");
    TMaWocheForm* form = mainWindow->maWocheForm();
    form->FormShow();
    QString shownDialog;
    // The hook runs while the button's click is still waiting for the dialog. It turns the
    // dialog's printer into one that writes a PDF before accepting, so the print goes to a file
    // and needs no real printer.
    ScopedModalHook hook([&](QDialog& d) {
        shownDialog = d.objectName();
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        // Inside the hook a failed ASSERT leaves only the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        // Closed as accepted without the dialog's own page settings taking over the printer.
        d.QDialog::done(QDialog::Accepted);
    });
    form->DruckenBtn->click();
    EXPECT_EQ(shownDialog, QStringLiteral("PrintDialog1"));
    const QString text =
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Kunde"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lager Nord")));
    // The program's name has to appear in the document information, which pdfinfo prints.
    EXPECT_TRUE(Tool(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("velorin")));
}

TEST_F(WeekPdfWindow, AFailedSftpTransferIsAFailedUploadWithoutLink) {
    if (geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/sbin/sshd")))
        GTEST_SKIP() << "sshd with a test user needs root and openssh-server";
    QTemporaryDir serverFolder;
    PeerProcess server;
    ASSERT_TRUE(server.StartScript(QStringLiteral("sftp_server.py"),
                                   {serverFolder.path(), "ed25519", "0", "velorinwoche"}))
        << server.error().toStdString();
    // The PDF folder exists but its user may not write into it.
    const QString remote = serverFolder.path() + QStringLiteral("/home/wochen");
    ASSERT_TRUE(QDir().mkpath(remote));
    // Read and execute without write lets the server's user enter and list the folder but not
    // create a file in it. The login therefore succeeds and the failure comes at the transfer
    // itself.
    ASSERT_TRUE(QFile::setPermissions(remote, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("feiertag=0")});
    ASSERT_FALSE(ReloadSettings(session()));
    OfficeSession& office = session().office;
    office.transferBounds.connectSeconds = 5;
    UploadConnectionState& upload = office.uploadConnection;
    upload.protocol = UploadProtocol::Sftp;
    upload.server = QStringLiteral("127.0.0.1:%1").arg(server.port());
    upload.user = QStringLiteral("velorinwoche");
    upload.storedPassword = InvertWideChars(QStringLiteral("Geheim9"));
    upload.folder = QStringLiteral("wochen");
    upload.pdfUploadEnabled = true;
    session().workstation.pdfAction = PdfAction::UplNachricht2;
    TMaWocheForm* form = mainWindow->maWocheForm();
    form->FormShow();
    MessageRecorder recorder;
    QStringList shown;
    ScopedModalHook hook([&](QDialog& d) { shown << d.objectName(); });
    form->ExportPdfBtnClick();
    const QStringList texts = recorder.Texts();
    // The check below reads the last message but one, so there must be at least two.
    ASSERT_GE(texts.size(), 2);
    // The cause is told first and the general failure after it. Only the start is compared,
    // because the rest depends on the error reported by the connection.
    EXPECT_TRUE(texts[texts.size() - 2].startsWith(QStringLiteral("  Fehler W4-SFTP\n\n  ")))
        << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Die Datei konnte nicht hochgeladen werden!"));
    // The mail with the link would appear here as a dialog, and it must not offer a file that
    // never arrived.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QDir(remote).entryList(QDir::Files).isEmpty());
}

}  // namespace
