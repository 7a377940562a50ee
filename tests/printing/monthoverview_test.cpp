// The month overview's list with its extended descriptions, its picture and
// its printout into a PDF file.
#include "printing/monthoverview.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "planner/canvas.h"
#include "printing/monthpdf.h"
#include "printing/printingsession.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"

namespace {

// Builds the March 2024 list of one employee from stored entry, description and recurring strings,
// then follows such lines into the picture, the PDF rows and the printed pages. A list line has
// fixed columns: date and weekday, start time, then at column 16 either a blank or an e that marks
// a line of the extended description, whose number follows. Those numbers decide the order in the
// sorted list, which is why several tests are about them alone. Printed results are read back
// through the external programs pdftotext and pdfinfo.
class MonthOverview : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().view.shownYear = 2024;
        session().view.shownMonth = 3;
        session().staff.passwords.passwordLines = StringList{QStringLiteral("MA1=mivo")};
    }
    // Returns a reference to a list that outlives the call, so a test that builds again should
    // hold a copy of the earlier result.
    const QStringList& Build(bool extended = true) {
        return BuildMonthOverview(session(), {QStringLiteral("MA1"), 2024, 3, extended});
    }
    // Options go before the file name, and the closing dash sends the text to standard output;
    // -layout keeps what stands in one printed row on one text line. If the program cannot run,
    // the result is an empty string and the checks for expected text fail.
    static QString Pdftotext(const QString& pdf, const QStringList& extra = {}) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                QStringList{QStringLiteral("-layout")} + extra + QStringList{pdf, QStringLiteral("-")});
        p.waitForFinished(TestWait(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString PdfInfo(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(TestWait(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

QString Text(int n, QChar c) {
    return QString(n, c);
}

TEST_F(MonthOverview, ExtendedLinesFollowTheirAppointmentNumberedByTheFirstLine) {
    // 80 characters without a break wrap in the 440 pixel field; the first
    // line carries the text's length, the wrapped rest 71 on.
    const QString words80 =
        QStringLiteral("Besprechung mit dem Kunden ueber die neuen Vertraege und die Lieferung im April.");
    ASSERT_EQ(words80.size(), 80);
    QString words200;
    while (words200.size() < 200) words200 += QStringLiteral("Lager Nord pruefen ");
    words200 = words200.left(200);
    // One string holds a day of one employee: kind letter, start, end and text, each appointment
    // closed by #. The descriptions below repeat the date, employee, times and kind of their
    // appointment, which is how the two lists belong together.
    session().shownMonth.monthEntries =
        StringList{QStringLiteral("20240305MA1=E08000900Kunde#E10001100Lager#")};
    session().shownMonth.monthDescriptions = StringList{
        QStringLiteral("20240305MA108000900---E=") + words80,
        QStringLiteral("20240305MA110001100---E=Halle 3$§") + words200,
    };
    const QStringList& lines = Build();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0].left(12), QStringLiteral("01.03.  KW 0"));
    const int kunde = lines.indexOf(QStringLiteral("05.03. Di u08:00 - 09:00-E Kunde"));
    const int lager = lines.indexOf(QStringLiteral("05.03. Di u10:00 - 11:00-E Lager"));
    ASSERT_GE(kunde, 0);
    ASSERT_GT(lager, kunde);
    // The 80 characters: line 0 carries 80; whether the rest wraps depends on
    // the face's widths, a second line carries 71 and so sorts before it.
    const QStringList kundeLines = lines.mid(kunde + 1, lager - kunde - 1);
    ASSERT_FALSE(kundeLines.isEmpty());
    EXPECT_TRUE(kundeLines.last().startsWith(QStringLiteral("05.03. Di u08:00e8009:00-E Besprechung")))
        << kundeLines.join('\n').toStdString();
    if (kundeLines.size() > 1)
        EXPECT_TRUE(kundeLines.first().startsWith(QStringLiteral("05.03. Di u08:00e7109:00-E ")))
            << kundeLines.first().toStdString();
    // The place ends at 7: line 0 carries 07, the detail's lines 71, 72 ...
    EXPECT_EQ(lines[lager + 1], QStringLiteral("05.03. Di u10:00e0711:00-E Halle 3"));
    // 200 characters do not fit one line of the field, so at least two detail lines follow. The
    // loop ends at the first line without an e in column 16. Reading two digits is enough as long
    // as the numbers stay below 100.
    int detailLines = 0;
    for (int i = lager + 2; i < lines.size() && lines[i].mid(16, 1) == QLatin1String("e"); ++i, ++detailLines)
        EXPECT_EQ(lines[i].mid(17, 2).toInt(), 71 + detailLines) << lines[i].toStdString();
    EXPECT_GE(detailLines, 2);
    // Every line keeps its columns.
    for (const QString& l : lines)
        EXPECT_TRUE(l.mid(8, 2) == QLatin1String("KW") || l.mid(24, 1) == QLatin1String("-"))
            << l.toStdString();
}

// Places and lengths in characters: a character outside the basic plane is one.
TEST(ExtendedLineNumber, PlaceOfTheFirstBreakOrLengthInCharacters) {
    // QString stores this character as two QChars, so size() would count it twice: 59 x and this
    // one are 61 QChars but 60 characters, and the expected number is 60.
    const QString smile = QStringLiteral("\U0001F600");
    const struct {
        QString text;
        int number;
    } cases[] = {
        {QStringLiteral("$§Ort$§Text"), 5},  // a break at the start is skipped
        {QStringLiteral("$§Ort"), 5},        // and then counts as text
        {Text(59, u'x') + smile + QStringLiteral("$§Text"), 60},
        {Text(60, u'x') + smile + QStringLiteral("$§Text"), 70},  // beyond 60: 70
        {Text(100, u'x') + QStringLiteral("$§y"), 70},
        {QStringLiteral("Raum ") + smile + QStringLiteral(" drei"), 11},
        {Text(30, u'x'), 30},
        {Text(80, u'x'), 80},  // without a break the length, above 70 too
        {Text(120, u'x'), 120},
        {Text(268, u'x') + smile + QStringLiteral("yz"), 270},  // only the first 270 are scanned
        {Text(269, u'x') + QStringLiteral("$§"), 270},          // a break beyond them is none
        {Text(150, u'x').replace(u'x', smile), 150},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstExtendedLineNumber(c.text), c.number) << c.text.toStdString();
}

// "Z01$§Z02$§ … Z40": the 31st line on carries a number of three digits.
QString FortyLines() {
    QStringList z;
    for (int i = 1; i <= 40; ++i) z << QString::asprintf("Z%02i", i);
    return z.join(QStringLiteral("$§"));
}

QStringList FortyLineTexts() {
    return FortyLines().split(QStringLiteral("$§"));
}

// A number of three digits pushes the rest of its line one column on; the
// readers find its number and its text all the same.
TEST(ExtendedLineNumber, ThreeDigitsKeepTheirLine) {
    const QString owner = QStringLiteral("05.03. Di u08:00 - 09:00-E Kunde");
    const QStringList lines = ExtendedDescriptionLines(owner, FortyLines());
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines[29], QStringLiteral("05.03. Di u08:00e9909:00-E Z30"));
    EXPECT_EQ(lines[30], QStringLiteral("05.03. Di u08:00e10009:00-E Z31"));
    const struct {
        int index, number;
        QString text;
    } cases[] = {{0, 3, "Z01"}, {1, 71, "Z02"}, {29, 99, "Z30"}, {30, 100, "Z31"}, {39, 109, "Z40"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExtendedLineNumber(lines[c.index]), c.number) << c.index;
        EXPECT_EQ(MonthListText(lines[c.index]), c.text) << c.index;
    }
    EXPECT_EQ(MonthListText(owner), QStringLiteral("Kunde"));
}

// The list orders a description's lines by their numbers: a long first line
// that wraps must still come first, and the hundredth line after the 99th.
TEST(ExtendedLineNumber, ALongFirstLineAndTheHundredthLineKeepTheirPlaces) {
    const QString owner = QStringLiteral("05.03. Di u08:00 - 09:00-E Kunde");
    for (const QString& text :
         {Text(80, u'x'), Text(99, u'x'), Text(120, u'x'), Text(200, u'x'), FortyLines()}) {
        const QStringList lines = ExtendedDescriptionLines(owner, text);
        ASSERT_GE(lines.size(), 2) << text.size();
        QStringList sorted = lines;
        // Starting from the reverse order makes the comparison do the work: as the sort is stable,
        // two different lines that compared as equal would stay reversed and the test would fail.
        // The owner is put last for the same reason.
        std::reverse(sorted.begin(), sorted.end());
        sorted << owner;
        std::stable_sort(sorted.begin(), sorted.end(), MonthListLess);
        EXPECT_EQ(sorted, QStringList{owner} + lines) << text.size() << ": " << lines.join('|').toStdString();
        // Wrapping may neither drop nor double a character. The owner and the column prefixes
        // contain no x, and FortyLines gives 0 on both sides.
        int xs = 0;
        for (const QString& l : lines) xs += l.count(u'x');
        EXPECT_EQ(xs, text.count(u'x'));
    }
}

TEST_F(MonthOverview, PrivateExtendedLinesOnlyWithoutAPasswordAndOnlyWhenSwitchedOn) {
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240305MA1=E08000900~Arzt#")};
    session().shownMonth.monthDescriptions =
        StringList{QStringLiteral("20240305MA108000900---E=Praxis$§Zimmer 4")};
    // The pattern asks for an e in column 16, and Praxis and Zimmer 4 give two such lines. The
    // switch and the password are then tried one after the other, and either alone must bring the
    // count to zero.
    EXPECT_EQ(Build().filter(QRegularExpression(QStringLiteral("^.{16}e"))).size(), 2);
    EXPECT_TRUE(Build(false).filter(QRegularExpression(QStringLiteral("^.{16}e"))).isEmpty());
    ASSERT_TRUE(WriteStoredPassword(session().staff.passwords.passwordLines, QStringLiteral("MA1"),
                                    QStringLiteral("geheim")));
    EXPECT_TRUE(Build().filter(QRegularExpression(QStringLiteral("^.{16}e"))).isEmpty());
}

TEST_F(MonthOverview, RecurringExtendedTextIsFoundByItsRule) {
    // The description of a recurring appointment is keyed by employee, times, W11 and kind. It
    // contains no date, so one text serves whatever days the rule yields.
    session().recurring.store.RecurringList = StringList{
        QStringLiteral("MA1=W110103202431122024E09001000Jour fixe#"),
        QStringLiteral("MA1_erw09001000W11E=Raum 2"),
    };
    const QStringList& lines = Build();
    const QStringList extended = lines.filter(QRegularExpression(QStringLiteral("^.{16}e")));
    ASSERT_FALSE(extended.isEmpty()) << lines.join('\n').toStdString();
    // Column 24 holds a W for a recurring appointment where a single one has a dash.
    EXPECT_EQ(extended[0].mid(24), QStringLiteral("WE Raum 2"));
    // Every extended line follows a recurring line of its day.
    for (const QString& e : extended) {
        const int i = lines.indexOf(e);
        EXPECT_EQ(lines[i - 1].left(16), e.left(16));
    }
}

// Prints list lines through QPrinter into a PDF file and reads the pages back as text, so that
// page breaks, header and footer are checked in the finished document. Week and Appointment write
// lines in the list's own columns, Printout adds the header's texts, PrintToPdf prints and reports
// the page count, and Page extracts a single page. The March 2024 session of MonthOverview stays
// in force.
class MonthPrint : public MonthOverview {
  protected:
    static QString Week(int number, int day) {
        return QString::asprintf("%02i.03.  KW %02i", day, number) + QString(38, u' ');
    }
    // Entry i starts 5 minutes after the one before and lasts 4: i = 13 gives 07:05 to 07:09 and
    // the text Termin 14. Rising start times keep the entries in order when the lines are sorted
    // as text.
    static QString Appointment(int day, int i) {
        return QString::asprintf("%02i.03. Di u%02i:%02i - %02i:%02i-E Termin %i", day, 6 + i / 12,
                                 i % 12 * 5, 6 + i / 12, i % 12 * 5 + 4, i + 1);
    }
    MonthPrintout Printout(const QStringList& lines) {
        MonthPrintout p;
        p.lines = lines;
        p.employee = QStringLiteral("MA1");
        p.longName = QStringLiteral("Lager Nord 2");
        p.monthYear = QStringLiteral("März 2024");
        p.programTitle = QStringLiteral("VELORIN");
        p.printedAt = fixedNow;
        return p;
    }
    // Writes to the same monat.pdf in each call, so a test has to read the result before printing
    // again. The paper size is fixed because the page counts the tests expect depend on it.
    QString PrintToPdf(const MonthPrintout& p, int* pages) {
        const QString pdf = dataFolder + "monat.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(QStringLiteral("velorin"));
        *pages = PrintMonthList(session(), printer, p).pagesPrinted;
        return pdf;
    }
    QString Page(const QString& pdf, int page) {
        return Pdftotext(pdf, {"-f", QString::number(page), "-l", QString::number(page)});
    }
};

TEST_F(MonthPrint, FooterTotalIsThePagesPrintedAndADayShowsItsDateOnce) {
    // Five week bands of three rows each and one long day: the row count's
    // estimate and the pages printed part ways, the footer shows the latter.
    QStringList lines;
    for (int w = 0; w < 5; ++w) lines << Week(10 + w, 4 + 7 * w);
    for (int i = 0; i < 80; ++i) lines << Appointment(5, i);
    // Each line begins with its two-digit day, so plain text order is day order here: the band of
    // the 4th, the eighty entries of the 5th, then the band of the 11th. A band's second blank
    // would also sort it before an appointment of its own day.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    int pages = 0;
    const QString pdf = PrintToPdf(Printout(lines), &pages);
    const QString info = PdfInfo(pdf);
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(info.contains(QRegularExpression(QString::asprintf("Pages:\\s+%i\\n", pages))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+velorin")))) << info.toStdString();
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(Page(pdf, page).contains(
            QRegularExpression(QString::asprintf("\\b%i\\s*/\\s*%i\\b", page, pages))))
            << page;
    // The day runs over the page break: weekday and date only at its first entry.
    const QString text = Pdftotext(pdf);
    EXPECT_EQ(text.count(QStringLiteral("05.03.")), 1);
    EXPECT_TRUE(Page(pdf, 2).contains(QStringLiteral("Termin 80")));
    EXPECT_TRUE(Page(pdf, 2).contains(QStringLiteral("von Mitarbeiter(in)")));
    EXPECT_TRUE(Page(pdf, 2).contains(QStringLiteral("Lager Nord 2")));
}

TEST_F(MonthPrint, AWeekBandThatDoesNotFitOpensTheNextPage) {
    // A band counts as three rows, so the first band and the 41 entries take 44. The next band's
    // three rows no longer fit, and it must move to page 2 whole, with its first appointment
    // directly under it.
    QStringList lines{Week(10, 4)};
    for (int i = 0; i < 41; ++i) lines << Appointment(5, i);
    lines << Week(11, 11) << QStringLiteral("11.03. Mo u08:00 - 09:00-E Danach");
    int pages = 0;
    const QString pdf = PrintToPdf(Printout(lines), &pages);
    ASSERT_EQ(pages, 2);
    EXPECT_FALSE(Page(pdf, 1).contains(QStringLiteral("KW 11")));
    const QStringList second = Page(pdf, 2).split('\n', Qt::SkipEmptyParts);
    // The header's three rows, then the band.
    const int band = second.indexOf(QRegularExpression(QStringLiteral("^\\s*KW 11\\s*$")));
    ASSERT_GE(band, 0) << Page(pdf, 2).toStdString();
    EXPECT_LE(band, 3);
    EXPECT_TRUE(second.value(band + 1).contains(QStringLiteral("Danach")));
}

TEST_F(MonthPrint, HiddenTextsDropTheirExtendedLines) {
    // With this password stored, the text behind the tilde is printed as ausgeblendet. Its
    // extended line has no tilde of its own, so it must go with its appointment, while Halle 7
    // under the open appointment stays. The search for Geheim is case-sensitive.
    ASSERT_TRUE(WriteStoredPassword(session().staff.passwords.passwordLines, QStringLiteral("MA1"),
                                    QStringLiteral("geheim")));
    int pages = 0;
    const QString pdfText =
        Pdftotext(PrintToPdf(Printout({Week(9, 1), QStringLiteral("01.03. Fr u08:00 - 09:00-E ~Arzt"),
                                       QStringLiteral("01.03. Fr u08:00e0409:00-E Praxis Dr. Geheim"),
                                       QStringLiteral("01.03. Fr u10:00 - 11:00-E Offen"),
                                       QStringLiteral("01.03. Fr u10:00e0411:00-E Halle 7")}),
                             &pages));
    const QString& text = pdfText;
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("ausgeblendet")));
    EXPECT_FALSE(text.contains(QStringLiteral("Geheim")));
    EXPECT_FALSE(text.contains(QStringLiteral("~Arzt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Halle 7")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b1\\s*/\\s*1\\b")))) << text.toStdString();
}

// Forty lines of one description read in their order in the list, its
// picture, its PDF and its printout, with the next appointment after them.
TEST_F(MonthPrint, ADescriptionOfFortyLinesReadsInItsOrderEverywhere) {
    session().shownMonth.monthEntries =
        StringList{QStringLiteral("20240305MA1=E08000900Kunde#E10001100Danach#")};
    session().shownMonth.monthDescriptions = StringList{
        QStringLiteral("20240305MA108000900---E=") + FortyLines(),
        QStringLiteral("20240305MA110001100---E=Halle 7"),
    };
    const QStringList lines = Build();
    // The second appointment is there to show where the description ends: Danach must come after
    // Z40, which fails if a three-digit number sends its line to the wrong place.
    const QStringList expected = QStringList{"Kunde"} + FortyLineTexts() + QStringList{"Danach", "Halle 7"};
    QStringList listed;
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("05.03. Di"))) listed << MonthListText(l);
    EXPECT_EQ(listed, expected);

    const QRegularExpression shown(QStringLiteral("^(Z\\d\\d|Kunde|Danach|Halle 7)$"));
    RecordingBackend picture;
    Canvas canvas(&picture);
    ASSERT_TRUE(PaintMonthList(session(), canvas, lines, QStringLiteral("MA1"), 740, 2000));
    QStringList drawn;
    for (const DrawOp& op : picture.ops)
        if (shown.match(op.text).hasMatch()) drawn << op.text;
    EXPECT_EQ(drawn, expected);

    const QRegularExpression word(QStringLiteral("\\b(Z\\d\\d|Kunde|Danach|Halle 7)\\b"));
    // Collects the known words in the order of the extracted text. Header, footer and times drop
    // out, so the PDF and the printout can be compared with the same expected list.
    const auto wordsOf = [&word](const QString& text) {
        QStringList words;
        for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured(1);
        return words;
    };
    QStringList pdfRows;
    for (const MonthReportRow& row : MonthReportRows(session(), lines, QStringLiteral("MA1")))
        if (!row.c_bes.isEmpty()) pdfRows << row.c_bes;
    EXPECT_EQ(pdfRows, expected);
    const QString pdf = dataFolder + "liste.pdf";
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RenderMonthPdf({"VELORIN", "März 2024", "Lager Nord 2", "05.03.2024 10:00", "VELORIN"},
                              MonthReportRows(session(), lines, QStringLiteral("MA1"))));
    // The file is closed before it is read, as pdftotext is another process and would miss bytes
    // still in the buffer.
    file.close();
    EXPECT_EQ(wordsOf(Pdftotext(pdf)), expected);

    int pages = 0;
    EXPECT_EQ(wordsOf(Pdftotext(PrintToPdf(Printout(lines), &pages))), expected);
}

TEST_F(MonthOverview, RowCountGivesAWeekLineThreeRows) {
    EXPECT_EQ(MonthListRowCount({QStringLiteral("01.03.  KW 09") + QString(38, u' '),
                                 QStringLiteral("01.03. Fr u08:00 - 09:00-E x")}),
              4);
}

}  // namespace

namespace {

TEST_F(MonthOverview, GoldenLinesOfOneMonth) {
    session().recurring.store.RecurringList = StringList{
        QStringLiteral("MA1=W110101202431122024E09001000Jour fixe#M550101202431122024R14001500Abschluss#"),
        QStringLiteral("_MA1=18032024##"),
    };
    session().recurring.store.RecurringExceptionsEmployee.clear();
    // Nacht and Urlaub have the same times, 01:15 to 01:30, but for kind U they come out as
    // ganztags with a blank instead of u in column 10, which puts that line ahead of the timed
    // ones. MA11 begins with MA1, so its entry shows that the whole employee name up to the equals
    // sign has to match.
    session().shownMonth.monthEntries = StringList{
        QStringLiteral("20240305MA1=E01150130Nacht#U01150130Urlaub#E08000900Kunde#"),
        QStringLiteral("20240306MA11=E08000900Fremd#"),
    };
    // Weeks without appointments get their band too. The first band stands on Friday the 1st,
    // since the Monday of that week lies in February.
    const QStringList expected = {
        QStringLiteral("01.03.  KW 09") + QString(38, u' '),
        QStringLiteral("04.03.  KW 10") + QString(38, u' '),
        QStringLiteral("04.03. Mo u09:00 - 10:00WE Jour fixe"),
        QStringLiteral("05.03. Di  ganztags     -U Urlaub"),
        QStringLiteral("05.03. Di u01:15 - 01:30-E Nacht"),
        QStringLiteral("05.03. Di u08:00 - 09:00-E Kunde"),
        QStringLiteral("11.03.  KW 11") + QString(38, u' '),
        QStringLiteral("18.03.  KW 12") + QString(38, u' '),
        QStringLiteral("25.03.  KW 13") + QString(38, u' '),
        QStringLiteral("29.03. Fr u14:00 - 15:00WR Abschluss"),
    };
    EXPECT_EQ(Build(false), expected);
}

}  // namespace
