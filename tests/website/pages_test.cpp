/*
 * Writes website pages into a temporary folder and checks the resulting files: month calendars,
 * employee groups, picture pages and the message for a folder that cannot be made. The tests share
 * a site context whose period and message callback they change before calling a writer. Empty
 * files stand in for link targets, because several links appear only when the target exists.
 * Finished pages are read back as text, and some also go through the external tidy program.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "support/testenv.h"
#include "support/tidycheck.h"
#include "website/sitefixture.h"
#include "website/sitewriters.h"

namespace {

class SitePagesTest : public VelorinTest {
  protected:
    // The base set-up runs first because the site is built below its temporary root. Creating
    // dir_bilder also creates the site root, as mkpath makes missing parents.
    void SetUp() override {
        VelorinTest::SetUp();
        site = MarchSite(tempRoot.path() + "/rararidova", 1, 1);
        QDir().mkpath(site.root + "/dir_bilder");
    }
    // A file that cannot be opened reads as an empty string, so a missing page shows up through
    // the checks that expect some text in it.
    QString Read(const QString& relative) const {
        QFile f(site.root + "/" + relative);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Leaves an empty file, creating its folders first; a page already there loses its content.
    // That is enough for the writers' links, which depend on the file being there.
    void Touch(const QString& relative) const {
        QDir().mkpath(QFileInfo(site.root + "/" + relative).path());
        QFile f(site.root + "/" + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The texts of the cells a pattern matches, line by line.
    static QStringList Cells(const QString& page, const QRegularExpression& cell) {
        QStringList out;
        // Splitting at CR LF leaves no carriage return on a line, so a pattern ending in $ can
        // match. Each line gives at most one cell, and the pattern's first group must hold its
        // text.
        for (const QString& line : page.split("\r\n")) {
            const QRegularExpressionMatch m = cell.match(line);
            if (m.hasMatch()) out << m.captured(1);
        }
        return out;
    }
    // The day cells' texts of a month page, 42 of them.
    static QStringList DayCells(const QString& page) {
        return Cells(page, QRegularExpression("<td align=\"center\" valign=\"top\" "
                                              "width=\"11%\"><small><font[^>]*>(.*)</font></small></td>"));
    }
    // The six week cells, without the "KW" head and the closing row.
    static QStringList WeekCells(const QString& page) {
        return Cells(page,
                     QRegularExpression("^  <td align=\"center\" valign=\"top\" "
                                        "bgcolor=\"#e6e6e6\"><small><font[^>]*>(.*)</font></small></td>$"))
            .mid(1, 6);
    }
    SiteContext site;
};

}  // namespace

TEST_F(SitePagesTest, MonthPageFileFormatCalendarAndStartPage) {
    // Only 5 March and week 10 get a target page, so just these two cells should turn into links
    // while the others stay plain numbers.
    Touch("dir_2024_03/x2024_03_05_tague_am1.html");
    Touch("dir_2024_03/x2024_03_kw10_wochenue_am1.html");
    const SiteWriteResult r = WriteNavigationPages(site, 2024, 3);
    EXPECT_EQ(r.written, QStringList({"x2024__03_monat_a.html", "index.html"}));
    // Opened without text mode, so the byte order mark and the line ends are checked exactly as
    // they are on disk.
    QFile f(site.root + "/x2024__03_monat_a.html");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html"));
    EXPECT_TRUE(bytes.endsWith("</html>\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    const QString page = Read("x2024__03_monat_a.html");
    EXPECT_EQ(page, Read("index.html"));
    // 1 March 2024 is a Friday.
    const QStringList days = DayCells(page);
    ASSERT_EQ(days.size(), 42);
    // Weeks start on Monday, so a Friday leaves four blanks and day d sits at index d + 3: the 5th
    // at 8, the 31st at 34.
    EXPECT_EQ(days.mid(0, 4), QStringList(4, "&nbsp;"));
    EXPECT_EQ(days[4], "1");
    EXPECT_EQ(days[8], "<a href=\"dir_2024_03/x2024_03_05_tague_am1.html\">5</a>");
    EXPECT_EQ(days[34], "31");
    EXPECT_EQ(days.mid(35), QStringList(7, "&nbsp;"));
    // The 31 days end at index 34, the end of row 5. Row 6 is empty and therefore shows no week
    // number.
    EXPECT_EQ(WeekCells(page),
              QStringList({"09", "<a href=\"dir_2024_03/x2024_03_kw10_wochenue_am1.html\">10</a>", "11", "12",
                           "13", "&nbsp;"}));
    // The middle month of three: one month back and one ahead; no neighbour page yet, so dimmed.
    EXPECT_TRUE(page.contains("width=\"6%\"> <small><font face=\"Helvetica, Arial, sans-serif\">1</font>"));
    EXPECT_TRUE(page.contains("src=\"dir_bilder/gdi_zurueck_dis.png\" border"));
    EXPECT_TRUE(
        page.contains("  <table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"340\" "
                      "bgcolor=\"#004080\">") ||
        page.contains(
            "<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"340\" bgcolor=\"#004080\">"));

    // A month that is not today's leaves the start page alone.
    EXPECT_EQ(WriteNavigationPages(site, 2024, 4).written, QStringList({"x2024__04_monat_a.html"}));
}

TEST_F(SitePagesTest, CalendarsOfShortAndLateStartingMonths) {
    // No months back and none ahead makes June the whole period, which is why none of the month
    // buttons can link.
    site.period = ComputeWebPeriod(2025, 6, 0, 0);
    (void)WriteNavigationPages(site, 2025, 6);
    const QString june = Read("x2025__06_monat_a.html");
    const QStringList juneDays = DayCells(june);
    EXPECT_EQ(juneDays[6], "1");    // a Sunday
    // With six blanks in front, day d sits at index d + 5, so the 30th opens the sixth row at
    // index 35.
    EXPECT_EQ(juneDays[35], "30");  // Monday of row 6, which shows its week
    EXPECT_EQ(WeekCells(june)[5], "27");
    // A period of one month: all four month buttons dimmed, both counts empty.
    EXPECT_EQ(june.count("_dis.png"), 5);  // four month buttons and the dimmed "alle"
    site.period = ComputeWebPeriod(2027, 2, 0, 0);
    (void)WriteNavigationPages(site, 2027, 2);
    const QStringList february = WeekCells(Read("x2027__02_monat_a.html"));
    // February 2027 starts on a Monday and its 28 days fill exactly four rows. The Monday of row 5
    // would be 1 March, in week 09. Row 6 stays blank when it has no day, unlike row 5.
    EXPECT_EQ(february[4], "09");  // row 5 holds no day but shows its week
    EXPECT_EQ(february[5], "&nbsp;");
}

TEST_F(SitePagesTest, MonthButtonsLinkOnlyToExistingPagesInsideThePeriod) {
    // Two months back and three ahead of March give January to June, so the first button leads to
    // January and the last to June.
    site.period = ComputeWebPeriod(2024, 3, 2, 3);
    // The targets must exist before the March page is written, since the writer decides then
    // whether a button links or is dimmed.
    for (const char* page : {"x2024__01_monat_a.html", "x2024__02_monat_a.html", "x2024__04_monat_a.html",
                             "x2024__06_monat_a.html", "x2024__03_monat_e1.html"})
        Touch(page);
    (void)WriteNavigationPages(site, 2024, 3);
    const QString page = Read("x2024__03_monat_a.html");
    EXPECT_TRUE(page.contains(
        "<a href=\"x2024__01_monat_a.html\"><img alt=\"vor\" src=\"dir_bilder/gdi_anfang.png\""));
    EXPECT_TRUE(page.contains(
        "<a href=\"x2024__02_monat_a.html\"><img alt=\"vor\" src=\"dir_bilder/gdi_zurueck.png\""));
    EXPECT_TRUE(
        page.contains("<a href=\"x2024__06_monat_a.html\"><img alt=\"vor\" src=\"dir_bilder/gdi_ende.png\""));
    EXPECT_TRUE(page.contains("<a href=\"x2024__03_monat_e1.html\"><img alt=\"einzeln\""));
    // The numbers beside the buttons count the months back and ahead, 2 and 3 here.
    EXPECT_TRUE(page.contains(">2</font></small></td>"));
    EXPECT_TRUE(page.contains(">3</font></small></td>"));
    EXPECT_FALSE(page.contains("termin_erfassen"));  // no entry page: "&nbsp;"
}

TEST_F(SitePagesTest, GroupPagesFillTwoColumnsAndPadToSixRows) {
    QStringList employees;
    for (int i = 1; i <= 25; ++i) employees << QString("MA%1").arg(i);
    // An entry has the form key=name; the name replaces the key as the shown text, while employees
    // without an entry appear under their key.
    const StringList longNames({"MA1=Anna & <Berta>"});
    Touch("dir_2024_03/x2024_03_monatue_MA25.html");
    // A group holds 12 employees in six rows of two. Employees 13 and 14 share one row, so both
    // counts expect one filled row in group 2; with 25, group 3 holds a single employee.
    struct Case {
        int count, group, filledRows;
        bool previousLink, nextLink;
    } cases[] = {{12, 1, 6, false, false},
                 {13, 2, 1, true, false},
                 {14, 2, 1, true, false},
                 {25, 3, 1, true, false},
                 {25, 1, 6, false, true}};
    for (const Case& c : cases) {
        const SiteWriteResult r =
            WriteEmployeeGroupPages(site, 2024, 3, c.group, employees.mid(0, c.count), longNames);
        const QString name = QString("x2024__03_monat_e%1.html").arg(c.group);
        ASSERT_EQ(r.written, QStringList({name}));
        const QString page = Read(name);
        // Filled and padding rows differ only in the blank before the closing tr of their spacer
        // row, so the two counts tell them apart. Together they must come to six, which keeps the
        // page height constant.
        EXPECT_EQ(page.count("<tr><td height=\"6\"></td> </tr>\r\n\r\n  <tr>"), c.filledRows) << c.count;
        EXPECT_EQ(page.count("<tr><td height=\"6\"></td></tr>\r\n\r\n  <tr>"), 6 - c.filledRows) << c.count;
        EXPECT_EQ(page.contains(
                      QString("<a href=\"x2024__03_monat_e%1.html\"><img alt=\"unten\"").arg(c.group - 1)),
                  c.previousLink);
        EXPECT_EQ(
            page.contains(QString("<a href=\"x2024__03_monat_e%1.html\"><img alt=\"oben\"").arg(c.group + 1)),
            c.nextLink);
        // With a single group there is neither a previous nor a next page, and both arrows give
        // way to the empty picture.
        if (c.count == 12) EXPECT_EQ(page.count("gdi_leer.png"), 2);
    }
    // This page is left from the fourth case; the fifth rewrites only group 1. MA25 links because
    // its month page was touched, and the right half of its row is a blank cell.
    const QString third = Read("x2024__03_monat_e3.html");
    EXPECT_TRUE(
        third.contains("<a href=\"dir_2024_03/x2024_03_monatue_MA25.html\">MA25</a></font></small></td>\r\n"
                       "  <td align=\"center\" valign=\"top\" width=\"5%\">&nbsp;</td>\r\n"
                       "  <td align=\"left\" valign=\"top\" width=\"45%\"><small><font face=\"Helvetica, "
                       "Arial, sans-serif\">&nbsp;</font>"));
    (void)WriteEmployeeGroupPages(site, 2024, 3, 1, employees, longNames);
    // The long name is shown with its markup characters escaped.
    EXPECT_TRUE(Read("x2024__03_monat_e1.html").contains(">Anna &amp; &lt;Berta&gt;</font>"));
}

TEST_F(SitePagesTest, PicturePagesLeadThroughThePeriod) {
    PicturePageInputs in;
    in.year = 2024;
    in.month = 2;
    in.page = 2;
    in.pageCount = 3;
    in.width = 832;
    in.height = 446;
    // The link map goes into the page line by line, so it must already be finished SVG markup.
    in.svgLinkMap = {"  <svg viewBox=\"0 0 832 446\">", "  </svg>"};
    site.period = ComputeWebPeriod(2024, 3, 1, 0);  // February and March
    ASSERT_EQ(WriteMonthOverviewPage(site, in).written,
              QStringList({"dir_2024_02/x2024_02__monatue_am2.html"}));
    const QString page = Read("dir_2024_02/x2024_02__monatue_am2.html");
    EXPECT_TRUE(page.contains("<title>x2024_02__monatue_am2.html</title>"));
    // The table is 8 pixels wider than the picture: 832 + 8 = 840.
    EXPECT_TRUE(page.contains("width=\"840\" bgcolor=\"#004080\">"));
    // Other pages of the same month are links, while the current page, 2, is plain text.
    EXPECT_TRUE(
        page.contains("<a href=\"x2024_02__monatue_am1.html\"><small><font face=\"Helvetica, Arial, "
                      "sans-serif\">Seite 1</font></small></a>"));
    EXPECT_TRUE(page.contains(
        "  &nbsp;&nbsp;&nbsp;<small><font face=\"Helvetica, Arial, sans-serif\">Seite 2</font>"));
    EXPECT_TRUE(page.contains("src=\"../dir_bilder/gdiw_unten_dis.png\""));  // the period's first month
    // The March page does not exist here, yet the link is made: on picture pages the period
    // decides, not the file. The link keeps page number 2 and climbs out of the month folder with
    // "../".
    EXPECT_TRUE(page.contains("<a href=\"../dir_2024_03/x2024_03__monatue_am2.html\"><img alt=\"oben\""));
    EXPECT_TRUE(page.contains("<a href=\"../x2024__02_monat_a.html\"><img alt=\"zur&uuml;ck\""));
    EXPECT_TRUE(page.contains("\r\n  <svg viewBox=\"0 0 832 446\">\r\n  </svg>\r\n"));

    // The umlaut is spelled out in both file name and link, but the blank stays in the file name
    // and becomes %20 in links.
    in.employeeKey = "Mü ller";
    // The group number selects the page the back link returns to, here e2.
    in.employeeGroup = 2;
    in.width = 780;
    ASSERT_EQ(WriteEmployeeMonthPage(site, in).written.size(), 1);
    const QString employee = Read("dir_2024_02/x2024_02_monatue_Mue ller.html");
    EXPECT_TRUE(employee.contains("<a href=\"../x2024__02_monat_e2.html\">"));
    EXPECT_TRUE(employee.contains("<a href=\"x2024_02_monatue_Mue%20ller_kt.html\">"));
    EXPECT_TRUE(employee.contains(
        "<img src=\"x2024_02_monatue_Mue%20ller.jpg\" width=\"780\" height=\"446\" alt=\"\">"));
    // The second call overwrites the same page. At width 330 the link to the _kt page is left out,
    // while 780 has it.
    in.width = 330;
    (void)WriteEmployeeMonthPage(site, in);
    EXPECT_FALSE(Read("dir_2024_02/x2024_02_monatue_Mue ller.html").contains("_kt.html"));
}

TEST_F(SitePagesTest, AFolderThatCannotBeMadeGivesOneMessagePerPage) {
    // A plain file under the folder's name makes creating the folder fail.
    Touch("dir_2024_03");  // a file where the folder belongs
    PicturePageInputs in;
    in.year = 2024;
    in.month = 3;
    in.day = 1;
    in.weekText = "09";
    QStringList told;  // the run's tell: its log
    // The lambda holds a reference to the local list, so the callback must not be called after
    // this test body ends.
    site.tell = [&told](const Refusal& refusal) { told << RefusalText(refusal); };
    const SiteWriteResult r = WriteDayOverviewPage(site, in);
    EXPECT_TRUE(r.written.isEmpty());
    // The number in brackets differs by page kind: 1006 for the day page, 1005 for the week page.
    EXPECT_EQ(told, QStringList({"Ordner dir_... konnte nicht angelegt werden (1006)!"}));
    (void)WriteWeekOverviewPage(site, in);
    // value() gives an empty string when the second message is missing, so the check fails instead
    // of reading past the end.
    EXPECT_EQ(told.value(1), "Ordner dir_... konnte nicht angelegt werden (1005)!");
    EXPECT_TRUE(messages.Texts().isEmpty()) << "the run tells it, not the writer";
}

TEST_F(SitePagesTest, TidyFindsNoFaultInPlainOrHostilePages) {
    if (QStandardPaths::findExecutable("tidy").isEmpty()) GTEST_SKIP() << "tidy missing";
    // Markup characters and a quote go through keys and long names, so they reach text, attributes
    // and file names alike.
    const QStringList hostile{"<script>al", "a\"b", "Plain"};
    const StringList longNames({"<script>al=<script>alert(1)</script>&\"x\""});
    (void)WriteEmployeeGroupPages(site, 2024, 3, 1, hostile, longNames);
    (void)WriteNavigationPages(site, 2024, 3);
    PicturePageInputs in;
    in.year = 2024;
    in.month = 3;
    in.employeeKey = "a\"b";
    in.width = 780;
    in.height = 400;
    (void)WriteEmployeeMonthPage(site, in);
    // The inputs are reused with the employee key still set; the month overview's file name does
    // not contain it.
    in.svgLinkMap = {"  <svg viewBox=\"0 0 832 446\">", "  </svg>"};
    (void)WriteMonthOverviewPage(site, in);
    // The one warning the pages keep: tables carry no summary.
    const QStringList allowed{"lacks \"summary\" attribute"};
    for (const QString& page : {QString("x2024__03_monat_e1.html"), QString("x2024__03_monat_a.html"),
                                QString("dir_2024_03/x2024_03_monatue_a\"b.html"),
                                QString("dir_2024_03/x2024_03__monatue_am1.html")}) {
        // Stops before tidy runs if a page was not written, so that a missing file is not mistaken
        // for a markup fault.
        ASSERT_TRUE(QFileInfo::exists(site.root + "/" + page)) << page.toStdString();
        const TidyReport report = CheckWithTidy(site.root + "/" + page, allowed);
        ASSERT_TRUE(report.ran);
        QStringList faults;
        for (const QString& line : report.faults)
            faults << line + " | " + Read(page).split("\r\n").value(line.section(' ', 1, 1).toInt() - 1);
        EXPECT_TRUE(faults.isEmpty()) << page.toStdString() << ":\n" << faults.join('\n').toStdString();
    }
    // Tidy accepts a well-formed script element, so the escaping needs this check of its own.
    EXPECT_FALSE(Read("x2024__03_monat_e1.html").contains("<script>"));
}
