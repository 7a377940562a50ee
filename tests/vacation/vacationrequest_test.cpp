// The vacation request: its entries, its report as a PDF, and its mail
// through a real aiosmtpd on 127.0.0.1.
#include "vacation/vacationrequest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/forms/modal.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/forms/mailform.h"
#include "office/officesession.h"
#include "staff/passwords.h"
#include "support/screensize.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "vacation/forms/vacationrequestform.h"

namespace {

// Runs pdftotext with "-" as the target, so the text arrives on standard output and no file is
// left behind. If the tool yields nothing, the result is an empty string; a check that some text
// is absent therefore needs a check beside it that other text is present.
QString PdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(TestWait(20000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Draws the PDF at 100 dots per inch into folder/page.png; -singlefile keeps a page number out of
// that name. A second call with the same folder overwrites the picture, which is harmless because
// QImage has already loaded the earlier one. The image is null if no file was produced.
QImage PdfPicture(const QString& path, const QString& folder) {
    QProcess p;
    p.start("pdftoppm", {"-r", "100", "-png", "-singlefile", path, folder + "/page"});
    p.waitForFinished(TestWait(20000));
    return QImage(folder + "/page.png");
}

// The baseline that passes every check of RequestRefusal, even for mailing. Tests change a copy of
// it, so a refusal can come only from their own change. Row 0 runs from Monday 4 March to Friday 8
// March 2024, which is five working days. A field added to the checks needs a valid value here
// too.
VacationRequest CompleteRequest() {
    VacationRequest q;
    q.applicantKey = "LAGER";
    q.applicantName = "Lager Nord";
    q.approverKey = "KOCH";
    q.approverName = "Koch";
    q.approverMail = "koch@example.org";
    q.rows[0] = {true, "04.03.2024", "08.03.2024", "5"};
    q.openedAt = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
    return q;
}

}  // namespace

// Comma and point both count as the decimal sign, and a missing digit on either side of it is
// accepted. Only whole and half days pass: "2,5" gives 2.5, while "2,3" is refused for its step
// and "1.25" already for its two decimals.
TEST(VacationRequestInput, DayCounts) {
    struct Case {
        const char* text;
        // No value means the text was not accepted. An empty entry is different: it counts as 0.0
        // days.
        std::optional<double> days;
        // Empty does not by itself mean accepted: "999" gives neither days nor a message, so
        // callers must look at days and not only at the refusal.
        const char* refusal;
    };
    const Case cases[] = {
        {"", 0.0, ""},
        {"2", 2.0, ""},
        {"2,5", 2.5, ""},
        {"2.", 2.0, ""},
        {"2.0", 2.0, ""},
        {",5", 0.5, ""},
        {"2,3", std::nullopt, "Tage könnem nur halbtags-genau eingegeben werden !"},
        {"1.25", std::nullopt, "Maximal 1 Nachkommastelle ist möglich !"},
        {"-", std::nullopt, "Negative Werte sind nicht möglich !"},
        {"1a", std::nullopt, "Eingebener Wert ist nicht nummerisch !"},
        {"1.5.", std::nullopt, "Eingebener Wert ist nicht nummerisch !"},
        {"999", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The expected messages contain umlauts, so both texts are converted from UTF-8.
        const DayCountInput in = ParseDayCount(QString::fromUtf8(c.text));
        EXPECT_EQ(in.days, c.days) << c.text;
        EXPECT_EQ(in.refusal, QString::fromUtf8(c.refusal)) << c.text;
    }
}

// Each case damages a fresh complete request, mostly in one place, and names the refusal that must
// come first. A mail needs the approver's address, while a preview of the same request goes
// through without one.
TEST(VacationRequestInput, ChecksInOrder) {
    struct Case {
        const char* what;
        std::function<void(VacationRequest&)> change;
        RequestUse use;
        const char* refusal;  // its beginning
    };
    const Case cases[] = {
        {"complete", [](VacationRequest&) {}, RequestUse::Mail, ""},
        {"no approver address", [](VacationRequest& q) { q.approverMail = kNoMailAddress; }, RequestUse::Mail,
         "Es fehlt die E-Mail-Adresse des genehmigenden Mitarbeiters !"},
        {"preview without address", [](VacationRequest& q) { q.approverMail.clear(); }, RequestUse::Preview,
         ""},
        {"no applicant", [](VacationRequest& q) { q.applicantKey.clear(); }, RequestUse::Preview,
         "Es sind keine Mitarbeiter-Stammdaten vorhanden !"},
        {"no kind", [](VacationRequest& q) { q.rows[0].checked = false; }, RequestUse::Preview,
         "Es fehlt der Urlaubszeitraum !"},
        {"BU order before UU missing",
         [](VacationRequest& q) {
             // 1 March lies before the row's start on 4 March, so row 0 has its dates in the wrong
             // order.
             q.rows[0].to = "01.03.2024";
             // Row 3 is ticked but has no dates or days, which is a second error in the same
             // request. Only the message for row 0 is expected, and this pins the order of the
             // checks.
             q.rows[3].checked = true;
         },
         RequestUse::Preview, "Bezahlter Urlaub : bis-Datum ist kleiner als von-Datum !"},
        {"UU missing",
         [](VacationRequest& q) {
             // The end date is missing although the start and the days are there; one gap is
             // enough for the refusal.
             q.rows[3] = {true, "01.04.2024", "", "1"};
         },
         RequestUse::Preview, "Es fehlen Angaben bei beantragtem unbezahlten Urlaub !"},
        {"SU days missing",
         [](VacationRequest& q) {
             // Both dates are given, so the empty day count alone must cause the refusal.
             q.rows[2] = {true, "01.04.2024", "02.04.2024", ""};
         },
         RequestUse::Preview, "Es fehlen Angaben bei beantragtem Sonderurlaub !"},
    };
    for (const Case& c : cases) {
        VacationRequest q = CompleteRequest();
        c.change(q);
        // Every text starts with the empty string, so this comparison would prove nothing for the
        // cases without a refusal. The emptiness check below covers those.
        if (*c.refusal)
            EXPECT_TRUE(RequestRefusal(q, c.use).startsWith(QString::fromUtf8(c.refusal)))
                << c.what << ": " << RequestRefusal(q, c.use).toStdString();
        EXPECT_EQ(RequestRefusal(q, c.use).isEmpty(), !*c.refusal) << c.what;
    }
}

// SingleMailAddress returns the address unchanged or an empty string. Lists, display names, line
// breaks, a second @ and an empty part before the @ all give the empty string; nothing is repaired
// or cut out.
TEST(VacationRequestInput, AddressesAndFileNames) {
    EXPECT_EQ(SingleMailAddress("koch@example.org"), "koch@example.org");
    for (const char* bad : {"a@x.de, b@y.de", "a@x.de;b@y.de", "Koch <k@x.de>", "k@x.de\r\nBcc: z@y.de",
                            "kx.de", "a@b@c", "", "@x.de"})
        EXPECT_TRUE(SingleMailAddress(QString::fromLatin1(bad)).isEmpty()) << bad;
    // 250 letters and the five characters of "@x.de" make 255, which is refused although the form
    // is otherwise that of a plain address.
    EXPECT_TRUE(SingleMailAddress(QString(250, u'a') + "@x.de").isEmpty());

    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7));
    // The name is built from the day, month and year, then hours and minutes with leading zeros,
    // then the applicant in lower case with the space turned into a hyphen.
    EXPECT_EQ(VacationRequestPdfName(at, "Lager Nord"), "urlaubsantrag-05032024-0907-lager-nord.pdf");
    // Leading blanks are dropped and do not become hyphens.
    EXPECT_EQ(VacationRequestPdfName(at, "  Lager Nord"), "urlaubsantrag-05032024-0907-lager-nord.pdf");
    // Dots and slashes each become one underscore: the six characters of "../../" give six, and
    // the slash before Koch gives one more. No separator survives, so the name cannot lead out of
    // its folder.
    EXPECT_EQ(VacationRequestPdfName(at, "../../etc/Koch").toStdString(),
              "urlaubsantrag-05032024-0907-______etc_koch.pdf");
    EXPECT_EQ(VacationRequestPdfName(at, "A/B\\C"), "urlaubsantrag-05032024-0907-a_b_c.pdf");
}

// Sets up two employees, LAGER as the applicant at this workstation and KOCH as an approver with a
// usable address, and the data files the form reads. A test that needs other data must rewrite the
// file before it opens the form.
class VacationRequestTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        // The year has to agree with the name of the account file written below, dvurl2024.vld.
        session().view.shownYear = 2024;
        BuildCatalogue(session());
        session().employeeLists.shownEmployees = StringList{"LAGER", "KOCH"};
        session().employeeLists.allEmployees = session().employeeLists.shownEmployees;
        session().workstation.workstationEmployee = "LAGER";
        session().workstation.workstationEmployeeName = "Lager Nord";
        // The three figures add up to the 10.0 days that the form shows before anything is
        // requested.
        WriteDataFile("dvurl2024.vld", {"LAGER=    0.0#    0.0#   10.0#"});
        // Longer than the form's label takes: the tests expect only "Versand und Logistik", the
        // first 20 characters.
        WriteDataFile("dvmaabt.vld", {"LAGER=Versand und Logistik Nordhalle"});
        // The prefix p_ marks a personnel number and e_ a mail address. BRAUN has two addresses in
        // one entry on purpose, for the test of refusals.
        WriteDataFile("dvmatelef.vld", {"p_LAGER=4711", "e_LAGER=lager@example.org",
                                        "e_KOCH=koch@example.org", "e_BRAUN=a@x.de, b@y.de"});
        WriteDataFile("dvurlgenehm.vld", {"KOCH", "BRAUN"});
    }
    // A complete request of LAGER for 4 to 8 March, to approver.
    void Fill(TUrlAntragForm& form, const QString& approver) {
        // Comes first because opening the form fills its labels from the data files; the entries
        // below are then made as a user would make them.
        form.FormShow();
        form.KindCBox[0]->setChecked(true);
        // setChecked does not send the clicked signal, so the handler is called by hand. Tests
        // that use click() get it without this call.
        form.KindCBoxClick(0);
        form.VonLabel[0]->setText("04.03.2024");
        form.BisLabel[0]->setText("08.03.2024");
        form.TageEdit[0]->setText("5");
        form.TakeApprover(approver);
    }
};

// The counts still on the form count again at the next opening.
TEST_F(VacationRequestTest, ReopeningCountsTheDaysStillShown) {
    TUrlAntragForm form(session(), nullptr);
    // Nothing is requested yet, so the whole account of 10.0 is available.
    form.FormShow();
    EXPECT_EQ(form.RvALabel->text(), " 10.0 ");
    EXPECT_EQ(form.AbtLabel->text(), "  Versand und Logistik");
    EXPECT_EQ(form.PersNrLabel->text(), "  4711");
    form.KindCBox[0]->click();
    form.TageEdit[0]->setText("3");
    form.KindCBox[3]->click();
    form.TageEdit[3]->setText("2");
    // 10.0 less 3 and 2 leaves 5.0; both ticked rows count together.
    EXPECT_EQ(form.RnALabel->text(), "  5.0 ");
    form.KindCBox[3]->click();  // unticked: its days go
    EXPECT_EQ(form.RnALabel->text(), "  7.0 ");
    // Opens the same form object again without clearing it. The 3 in row 0 must survive and still
    // be subtracted, giving 7.0 and not 10.0.
    form.FormShow();
    EXPECT_EQ(form.TageEdit[0]->text(), "3");
    EXPECT_EQ(form.RnALabel->text(), "  7.0 ");
    // An entry that is refused gives one message, empties the field and takes its days out of the
    // sum, so the remainder returns to 10.0. Comparing the whole message list also shows that the
    // steps before stayed silent.
    form.TageEdit[0]->setText("2,3");
    EXPECT_EQ(messages.Texts(), QStringList{"Tage könnem nur halbtags-genau eingegeben werden !"});
    EXPECT_TRUE(form.TageEdit[0]->text().isEmpty());
    EXPECT_EQ(form.RnALabel->text(), " 10.0 ");
}

TEST_F(VacationRequestTest, ReportShowsTheRequestAndTheBlankFormIsEmpty) {
    VacationRequest q = CompleteRequest();
    q.applicantName = "Lagerverwaltung Nordost";  // 23 characters: the field keeps 18 of them
    q.personnelNumber = "  4711";
    q.department = "  Versand";
    // The last figure, 8.0, is 10.0 less 2.0. With the 5 requested days below, the report must
    // arrive at 3.0, a figure that stands in none of these inputs.
    q.account = {" 10.0 ", "  0.0 ", " 10.0 ", " 10.0 ", "  2.0 ", "  8.0 "};
    q.requestedDays = {5, 0, 0, 0};
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.pdf";
    // The later checks read this file, so the test stops here if it could not be written.
    ASSERT_TRUE(WriteVacationRequestPdf(path, FillRequestDataset(q, "VELORIN")));
    const QString text = PdfText(path);
    for (const char* part :
         {"Urlaubsantrag", "VELORIN", "Lagerverwaltung No", "4711", "Versand", "04.03.2024", "08.03.2024",
          "05.03.2024", "Koch", "8.0", "3.0", "Resturlaub nach Antrag"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Lagerverwaltung Nordo"));

    const QString blank = dir.path() + "/b.pdf";
    ASSERT_TRUE(WriteVacationRequestPdf(blank, FillBlankDataset("VELORIN")));
    const QString blankText = PdfText(blank);
    // Shows that text was really read from the blank form; without it the two checks for absent
    // text would also pass on an empty result.
    EXPECT_TRUE(blankText.contains("VELORIN"));
    EXPECT_FALSE(blankText.contains("Koch"));
    EXPECT_FALSE(blankText.contains(QRegularExpression("[0-9]")));  // no date, no figure
    // The check squares: white inside on both, grey filled when ticked.
    const QImage page = PdfPicture(blank, dir.path());
    ASSERT_FALSE(page.isNull());
    // Pixels per millimetre, from the 210 mm width of an A4 page. At 100 dots per inch the page is
    // about 827 pixels wide, so this is about 3.94.
    const double dot = page.width() / 210.0;
    const auto centre = [&](int row) {
        // Aims at the inside of a check square, measured in millimetres from the page's corner:
        // 54.5 across and 112.5 down for row 0, then 10 more for each row. If the report's layout
        // moves, these numbers must move with it, here and in the preview test.
        return page.pixelColor(int((20 + 32 + 2.5) * dot), int((45 + 65 + 10 * row + 2.5) * dot));
    };
    for (int row = 0; row < 4; ++row) EXPECT_GE(centre(row).lightness(), 250) << row;
    // Replaces page.png in the same folder. The scale worked out from the blank page still holds,
    // as both reports have the same page size.
    const QImage filled = PdfPicture(path, dir.path());
    EXPECT_EQ(filled.pixelColor(int((20 + 32 + 2.5) * dot), int((45 + 65 + 2.5) * dot)),
              QColor(0x80, 0x80, 0x80));
}

// The print preview shrinks the page (here to 70 %): every side of the four
// empty check squares must still show as an unbroken line.
TEST(VacationRequestPreview, EmptyCheckSquaresKeepTheirOutlineWhenScaled) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Makes the painter's origin the corner of the paper and not that of the printable area, so
    // millimetre positions can be counted from the page's edge.
    printer.setFullPage(true);
    QPrintPreviewWidget preview(&printer);
    const VacationReportRecord blank = FillBlankDataset("VELORIN");
    // The preview widget paints nothing itself: it asks for the pages through this signal whenever
    // it is updated, and the report is drawn into the printer it hands over.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&blank](QPrinter* p) {
        QPainter painter(p);
        DrawVacationRequestReport(painter, blank);
    });
    preview.resize(700, 900);
    preview.setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview.setZoomFactor(0.7);
    preview.show();
    // The picture is taken from the widget as laid out on the screen, so the window must be
    // exposed before the pages are made and grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.updatePreview();
    QApplication::processEvents();
    const QImage shot = preview.grab().toImage();

    // The page: the white area across the middle of the view.
    const auto white = [&](int x, int y) { return shot.pixelColor(x, y).lightness() >= 250; };
    // Finds the page inside the grey surroundings: first its left edge at half height, then its
    // top edge 20 pixels further in, away from the page's corner. Both loops stop at the picture's
    // border if no white is found.
    int left = 0, top = 0;
    while (left < shot.width() && !white(left, shot.height() / 2)) ++left;
    while (top < shot.height() && !white(left + 20, top)) ++top;
    const double dot = 0.7 * preview.logicalDpiX() / 25.4;  // pixels per millimetre
    // The square's side is 10 pixels at 96 dots per inch, about 2.65 mm. On a screen with 96 dots
    // per inch, dot is about 2.65 as well, so the side comes to 7 pixels at 70 %.
    const int side = qRound(10 * 25.4 / 96 * dot);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // The expected centre of the square, from the same millimetre positions as in the PDF test
        // but shifted by the page's place in the view.
        const int cx = left + qRound((20 + 32 + 2.5) * dot),
                  cy = top + qRound((45 + 65 + 10 * row + 2.5) * dot);
        // A side is whole where some line near it is drawn along its whole inner length.
        const auto wholeLine = [&](bool horizontal, int near) {
            // Scaling and rounding may shift a side slightly, so two pixels either way are
            // searched.
            for (int at = near - 2; at <= near + 2; ++at) {
                bool whole = true;
                // Leaves out the corners, where the neighbouring sides meet. With a side of 7 the
                // run goes from -2 to 2, five pixels, and one white pixel ends it.
                for (int along = -side / 2 + 1; along <= side / 2 - 1 && whole; ++along)
                    whole = horizontal ? !white(cx + along, at) : !white(at, cy + along);
                // One unbroken line is enough; a side drawn in pieces over two neighbouring lines
                // does not count.
                if (whole) return true;
            }
            return false;
        };
        EXPECT_TRUE(wholeLine(true, cy - side / 2)) << "top";
        EXPECT_TRUE(wholeLine(true, cy + side / 2)) << "bottom";
        EXPECT_TRUE(wholeLine(false, cx - side / 2)) << "left";
        EXPECT_TRUE(wholeLine(false, cx + side / 2)) << "right";
        // A square filled all over would pass the four checks above, so its centre must be white
        // too.
        EXPECT_TRUE(white(cx, cy)) << "inside";
    }
}

// On a laptop's screen the preview opens wholly on the screen's free area,
// wherever the request form stands.
TEST_F(VacationRequestTest, ThePreviewLiesOnALaptopScreen) {
    // Without a screen of this size the test ends here and checks nothing.
    if (!OnScreenOfSize({1366, 768})) return;
    // The free area leaves out space the desktop reserves, such as a task bar.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    TUrlAntragForm form(session(), nullptr);
    Fill(form, "KOCH");
    QRect preview;
    const ScopedModalHook hook([&preview](QDialog& shown) {
        // The hook sees whichever modal dialog opens, so others are ignored and cannot supply the
        // rectangle.
        if (!qobject_cast<QPrintPreviewDialog*>(&shown)) return;
        // Lets the pending move and resize events run first, so that the final position is read.
        // The frame geometry includes the title bar and borders.
        QApplication::processEvents();
        preview = shown.frameGeometry();
    });
    // At the last position the form starts at the bottom right corner and hangs almost wholly off
    // the screen, so a preview placed simply by the form would fail.
    for (const QPoint& at : {free.topLeft(), free.center(), free.bottomRight()}) {
        SCOPED_TRACE(QStringLiteral("form at %1, %2").arg(at.x()).arg(at.y()).toStdString());
        form.move(at);
        form.show();
        QApplication::processEvents();
        // Forgets the last round's rectangle; otherwise a preview that failed to open would pass
        // with the old one.
        preview = {};
        form.PreviewBtn->click();
        ASSERT_TRUE(preview.isValid());
        EXPECT_TRUE(free.contains(preview)) << QStringLiteral("preview at %1, %2, %3 x %4")
                                                   .arg(preview.x())
                                                   .arg(preview.y())
                                                   .arg(preview.width())
                                                   .arg(preview.height())
                                                   .toStdString();
    }
}

// Adds a local mail server to the fixture. Server and spool folder live for the whole suite, so
// mails of earlier tests stay in the folder and a test must count from the number it found at its
// start.
class VacationRequestMail : public VacationRequestTest {
  protected:
    static void SetUpTestSuite() {
        spool = std::make_unique<QTemporaryDir>();
        smtp = std::make_unique<PeerProcess>();
        ASSERT_TRUE(smtp->StartScript("smtp_server.py", {"plain", spool->path()}))
            << smtp->error().toStdString();
    }
    static void TearDownTestSuite() {
        // The server goes before the folder it writes to.
        smtp.reset();
        spool.reset();
    }
    void SetUp() override {
        VacationRequestTest::SetUp();
        MailConnectionState& m = session().office.mailConnection;
        m.address = "planer@example.org";
        // The session holds the password in the form InvertWideChars produces, so the plain text
        // must pass through it here. The ß takes the password beyond ASCII.
        m.storedPassword = InvertWideChars(QString::fromUtf8("Geheim!ß9"));
        m.server = "127.0.0.1";
        // The port is known only once the server process runs, which SetUpTestSuite has seen to.
        m.port = QString::number(smtp->port());
        m.useTls = false;
        m.pdfMailEnabled = true;
    }
    // One .eml file stands for one received mail. The files are numbered from 1, so the next mail
    // after Count() has the number Count() + 1.
    static int Count() { return int(QDir(spool->path()).entryList({"*.eml"}).size()); }
    static QJsonObject Mail(int n) {
        QProcess p;
        p.start("/usr/bin/python3",
                {SupportScript("read_mail.py"), spool->path() + QString("/msg-%1.eml").arg(n)});
        p.waitForFinished(TestWait(20000));
        // Output that is not JSON gives an empty object, so a failed script shows up as missing
        // fields in the test.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    // Reads the recipients the server noted for the mail, one to a line. Trimming removes the
    // final line break, which would otherwise add an empty entry; a missing file gives an empty
    // list.
    static QStringList Recipients(int n) {
        QFile f(spool->path() + QString("/msg-%1.rcpt").arg(n));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed().split(u'\n')
                                           : QStringList();
    }
    static inline std::unique_ptr<QTemporaryDir> spool;
    static inline std::unique_ptr<PeerProcess> smtp;
};

TEST_F(VacationRequestMail, GoesToTheApproverWithTheCopyOnlyWhenTicked) {
    TUrlAntragForm form(session(), nullptr);
    Fill(form, "KOCH");
    EXPECT_EQ(form.GemehmiEmailLabel->text(), "koch@example.org");
    const int before = Count();
    int shown = 0;
    {
        // Answers the mail dialog while the button handler is still running. ASSERT_NE leaves only
        // this lambda, not the test, and keeps the code below from using a null pointer.
        ScopedModalHook hook([&](QDialog& d) {
            auto* mail = qobject_cast<TPdfEmailForm*>(&d);
            ASSERT_NE(mail, nullptr);
            ++shown;
            EXPECT_EQ(mail->BetreffEdit->text(), "Terminplaner VELORIN PRO - Urlaubsantrag von Lager Nord");
            EXPECT_EQ(mail->KopieCBox->text(), "  Kopie an   Lager Nord senden");
            EXPECT_TRUE(mail->KopieCBox->isEnabled());
            // Only the second mail gets the copy ticked, so the two recipient lists below differ
            // by that one address.
            if (shown == 2) mail->KopieCBox->setChecked(true);
            mail->SendSBtn->click();
        });
        form.PdfCreateSendBtnClick();
        form.PdfCreateSendBtnClick();
    }
    // Must hold before the files of both mails are read by number.
    ASSERT_EQ(Count(), before + 2);
    EXPECT_EQ(Recipients(before + 1), QStringList{"koch@example.org"});
    EXPECT_EQ(Recipients(before + 2), (QStringList{"koch@example.org", "lager@example.org"}));
    const QJsonObject mail = Mail(before + 1);
    // Built from the fixed test time, the same for both mails, so they share one file name.
    const QString name = "urlaubsantrag-" + fixedNow.toString("ddMMyyyy-HHmm") + "-lager-nord.pdf";
    EXPECT_EQ(mail["attachments"].toArray()[0].toObject()["name"].toString(), name);
    // The PDF stays in the data folder after sending and can be read there.
    EXPECT_TRUE(PdfText(DataPath("pdf-dateien/" + name)).contains("Lager Nord"));
}

TEST_F(VacationRequestMail, RefusalsOpenNoMailDialog) {
    TUrlAntragForm form(session(), nullptr);
    int shown = 0;
    // Counts dialogs over all three refusals; the check at the end covers them together.
    ScopedModalHook hook([&](QDialog&) { ++shown; });

    // Two addresses in one entry are no address: the approver counts as without one.
    Fill(form, "BRAUN");
    EXPECT_EQ(form.GemehmiEmailLabel->text(), kNoMailAddress);
    form.PdfCreateSendBtnClick();
    EXPECT_TRUE(
        messages.Texts().value(0).startsWith("Es fehlt die E-Mail-Adresse des genehmigenden Mitarbeiters !"));

    // PDF mailing off comes before every check of the request.
    messages.Clear();
    session().office.mailConnection.pdfMailEnabled = false;
    form.DelSBtnClick();
    form.PdfCreateSendBtnClick();
    // The approver so far had no usable address, which gave its own notice a moment ago. Now only
    // the notice about the switched-off mailing may appear.
    EXPECT_EQ(messages.Texts(), QStringList{"Der Versand von PDF-Dateien per E-Mail ist nicht aktiviert "
                                            "!\n\nInformieren Sie den Administrator."});

    // A PDF that cannot be written opens no mail dialog, even beside an older one.
    messages.Clear();
    session().office.mailConnection.pdfMailEnabled = true;
    // An approver with an address is enough to bring the request past its checks and on to writing
    // the PDF.
    form.TakeApprover("KOCH");
    const QString name = "urlaubsantrag-" + fixedNow.toString("ddMMyyyy-HHmm") + "-lager-nord.pdf";
    // The name must match the one the form will choose, down to the minute, or the write would
    // succeed.
    ASSERT_TRUE(QDir().mkpath(DataPath("pdf-dateien/" + name)));  // a folder where the file would go
    form.PdfCreateSendBtnClick();
    EXPECT_TRUE(messages.Texts().value(0).startsWith("Die PDF-Datei konnte nicht gespeichert werden!"))
        << messages.Texts().join('|').toStdString();
    EXPECT_EQ(shown, 0);
}

TEST_F(VacationRequestMail, ApplicantWithoutAddressGetsNoCopy) {
    // Replaces the fixture's file before the form is opened; only the approver keeps an address.
    WriteDataFile("dvmatelef.vld", {"e_KOCH=koch@example.org"});
    TUrlAntragForm form(session(), nullptr);
    Fill(form, "KOCH");
    ScopedModalHook hook([&](QDialog& d) {
        auto* mail = qobject_cast<TPdfEmailForm*>(&d);
        ASSERT_NE(mail, nullptr);
        // A question mark stands in place of the applicant's name, and the disabled box keeps the
        // copy from being ticked.
        EXPECT_EQ(mail->KopieCBox->text(), "  Kopie an ? senden");
        EXPECT_FALSE(mail->KopieCBox->isEnabled());
    });
    form.PdfCreateSendBtnClick();
}
