/*
 * Checks the search for employees and appointments from the typed period to the saved and printed
 * list. CheckSearchPeriod turns four text fields into a period, and SearchAppointments collects
 * the hits for it from month files and recurring rules. Its result holds each hit twice:
 * shownLines carry the display name, workingLines the employee key, which FoundDayOf reads back
 * for the jump into the planner. The tests work on the session of their fixture, so names, files
 * and rules have to be in place before a search runs.
 */
#include "planner/employeesearch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/mainform.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/shownmonth.h"
#include "planner/forms/employeesearchform.h"
#include "planner/plannerfixture.h"
#include "session/session.h"
#include "staff/employees.h"
#include "support/testtime.h"

namespace {

// A row holds from-month, from-year, to-month and to-year as typed. The row with month 13 breaks
// two rules, since 13 is also later than 01 of the same year, and the limit of 12 has to be the
// one reported.
TEST(EmployeeSearchPeriod, FieldsAreCheckedInOrderWithTheirTexts) {
    struct Case {
        const char *fm, *fy, *tm, *ty;
        const char* error;
        PeriodField field;
        // Expected length with both end months counted: 11/23 to 02/24 is November to February, so
        // 4. Zero marks a refused period, whose count is not compared.
        int months;
    } cases[] = {
        {"11", "23", "02", "24", "", PeriodField::None, 4},
        {"12", "24", "01", "24", "'bis Monat' muss größer oder gleich 'von Monat' sein !",
         PeriodField::ToMonth, 0},
        {"13", "24", "01", "24", "'von Monat' muss kleiner oder gleich 12 sein !", PeriodField::FromMonth, 0},
        {"-1", "24", "01", "24", "Der Wert 'von Monat' ist nicht positiv nummerisch !",
         PeriodField::FromMonth, 0},
        {"1a", "24", "01", "24", "Der Wert 'von Monat' ist nicht positiv nummerisch !",
         PeriodField::FromMonth, 0},
        {"00", "24", "01", "24", "Der Wert 'von Monat' ist nicht positiv nummerisch !",
         PeriodField::FromMonth, 0},
        {"01", "24", "", "24", "Der Wert 'bis Monat' darf nicht leer sein !", PeriodField::ToMonth, 0},
        {"01", "", "02", "24", "Der Wert 'von Jahr' darf nicht leer sein !", PeriodField::FromYear, 0},
        {"01", "24", "02", "x4", "Der Wert 'bis Jahr' ist nicht positiv nummerisch !", PeriodField::ToYear,
         0},
        {"01", "24", "02", "23", "'bis Jahr' muss größer als oder gleich 'von Jahr' sein !",
         PeriodField::ToYear, 0},
        {"01", "60", "12", "59", "", PeriodField::None, 100 * 12},  // 1960 .. 2059
    };
    for (const Case& c : cases) {
        const PeriodCheck check = CheckSearchPeriod(QString::fromLatin1(c.fm), QString::fromLatin1(c.fy),
                                                    QString::fromLatin1(c.tm), QString::fromLatin1(c.ty));
        // The expected texts hold umlauts and ß and are decoded as UTF-8; the four fields are
        // streamed to tell which row failed.
        EXPECT_EQ(check.error, QString::fromUtf8(c.error)) << c.fm << c.fy << c.tm << c.ty;
        EXPECT_EQ(check.field, c.field) << c.fm << c.fy << c.tm << c.ty;
        if (c.months) EXPECT_EQ(check.period.monthCount, c.months) << c.fm << c.fy << c.tm << c.ty;
    }
    // Two-digit years from 60 on belong to the 1900s, lower ones to the 2000s. That is why 01/60
    // to 12/59 above is a valid period of 1200 months and does not run backwards.
    EXPECT_EQ(CheckSearchPeriod("11", "23", "02", "24").period.fromYear, 2023);
    EXPECT_EQ(CheckSearchPeriod("01", "60", "12", "59").period.fromYear, 1960);
}

// Adds long names to the planner's test data and wraps a one-month search. Tests that need other
// employees or names set the session's lists themselves.
class EmployeeSearchTest : public PlannerTest {
  protected:
    // The base data comes first, then the long names are replaced. BRAUN has none here, so a hit
    // of that employee shows the bare key.
    void LoadFixture() {
        PlannerTest::LoadFixture();
        session().employeeLists.longNames = StringList{"MAYER=Anna Mayer", "KOCH=Jan Koch"};
    }
    // Hits of a search in March 2024 (month mode) for text.
    AppointmentSearchResult SearchMarch(const QString& text, const QString& employee = {}) {
        AppointmentSearchRequest request;
        request.text = text;
        // An empty key searches all employees; the label has to be empty with it, as it supplies
        // the name in the summary text.
        request.employeeKey = employee;
        request.employeeLabel =
            employee.isEmpty() ? QString() : QStringLiteral("  ") + DisplayNameOf(session(), employee);
        // From month and year, to month and year, month count. CheckSearchPeriod is bypassed here,
        // so the count must be kept in step with the dates by hand.
        request.period = {3, 2024, 3, 2024, 1};
        return SearchAppointments(session(), request, true);
    }
};

// FindEmployee compares the text with display names, ignoring case, from a start position on. HM
// matches "ma" through its long name Hans Maier. To go on, the caller passes the last hit's
// position plus one.
TEST_F(EmployeeSearchTest, FindsEmployeesByDisplayNamePageByPage) {
    session().employeeLists.shownEmployees =
        StringList{"HM", "MATS", "KOCH", "A4", "A5", "A6", "A7", "A8", "ÄRGER", "XMA"};
    session().employeeLists.longNames = StringList{"HM=Hans Maier", "XMA=Xaver Huber"};
    const EmployeeSearchHit first =
        FindEmployee(session(), session().employeeLists.shownEmployees, 0, "ma", 8);
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.displayName, QStringLiteral("Hans Maier"));
    // Pages count from 1, rows from 0.
    EXPECT_EQ(std::make_pair(first.page, first.row), std::make_pair(1, 0));
    const EmployeeSearchHit second =
        FindEmployee(session(), session().employeeLists.shownEmployees, first.position + 1, "ma", 8);
    // MATS has no long name, so its key serves as the display name.
    EXPECT_EQ(second.displayName, QStringLiteral("MATS"));
    // XMA's key holds the text, its long name does not.
    EXPECT_FALSE(
        FindEmployee(session(), session().employeeLists.shownEmployees, second.position + 1, "ma", 8).found);
    // ÄRGER is at index 8. With 8 rows to a page, 8 / 8 + 1 gives page 2 and 8 % 8 gives row 0.
    const EmployeeSearchHit ninth =
        FindEmployee(session(), session().employeeLists.shownEmployees, 0, "är", 8);
    EXPECT_EQ(std::make_pair(ninth.page, ninth.row), std::make_pair(2, 0));  // case folding: ÄRGER
    EXPECT_FALSE(FindEmployee(session(), session().employeeLists.shownEmployees, 99, "ma", 8)
                     .found);  // rows changed meanwhile
}

// Pins the columns of a hit line: date from index 0, name from 11, weekday from 32, time from 35,
// kind from 47, text from 64. Lines are read back by these positions, so a shifted column breaks
// the readers too.
TEST_F(EmployeeSearchTest, MonthHitsAreFormattedToTheCharacterLatestFirst) {
    LoadFixture();
    // A record is the date as yyyymmdd, the key, '=', a kind letter, start and end time, and the
    // text up to '#'. The times 01:15 to 01:30 are shown as "ganztags".
    WriteDataFile("dv202403.vld",
                  {"20240305MAYER=U08000900Arzttermin#", "20240320KOCH=U01150130Arzt ganztags#",
                   "20240320BRAUN=E10001100beim ARZT#", "20240311KOCH=E10001100Kunde#"});
    const AppointmentSearchResult r = SearchMarch("arzt");
    ASSERT_EQ(r.hitCount, 3);
    EXPECT_EQ(r.shownLines[2],
              QStringLiteral("05.03.2024 Anna Mayer           Di 08:00-09:00 Urlaub           Arzttermin"));
    EXPECT_EQ(r.workingLines[2],
              QStringLiteral("05.03.2024 MAYER=               Di 08:00-09:00 Urlaub           Arzttermin"));
    EXPECT_EQ(
        r.shownLines[0],
        QStringLiteral("20.03.2024 Jan Koch             Mi ganztags    Urlaub           Arzt ganztags"));
    // Two hits fall on 20 March; KOCH stays before BRAUN, as in the file.
    EXPECT_TRUE(r.shownLines[1].startsWith(QStringLiteral("20.03.2024 BRAUN ")));
    EXPECT_EQ(r.resultText, QStringLiteral("3 Termin(e) gefunden"));
    EXPECT_EQ(r.summaryText,
              QStringLiteral("3 gefundene Termine mit  'arzt'  im Zeitraum von 03/2024 - 03/2024"));

    const AppointmentSearchResult koch = SearchMarch("arzt", "KOCH");
    EXPECT_EQ(koch.hitCount, 1);
    EXPECT_EQ(koch.summaryText,
              QStringLiteral(
                  "1 gefundener Termin für    Jan Koch  mit  'arzt'  im Zeitraum von 03/2024 - 03/2024"));
    // The whole search text has to occur in an entry: "zahnarzt" finds nothing, although it
    // contains the "arzt" found above.
    EXPECT_EQ(SearchMarch("zahnarzt").resultText,
              QStringLiteral("Keinen entsprechenden Termin im Monat gefunden"));
}

// A key of ten characters of two units each fills the key column's 20
// units: the columns read back by their positions stay put.
TEST_F(EmployeeSearchTest, AKeyOfTenWideCharactersKeepsTheColumnsReadByPosition) {
    LoadFixture();
    QString key;
    // This character lies beyond 16 bits, so QString stores it as two units and ten of them give a
    // size of 20.
    for (int i = 0; i < 10; ++i) key += QStringLiteral("\U0001F600");
    WriteDataFile("dv202403.vld", {"20240321" + key + "=U01150130Arzt#"});
    const AppointmentSearchResult r = SearchMarch("arzt");
    ASSERT_EQ(r.hitCount, 1);
    EXPECT_EQ(r.shownLines[0], "21.03.2024 " + key + " Do ganztags    Urlaub           Arzt");
    // With its '=' the key needs 21 units, exactly the room from index 11 to the weekday at 32,
    // and still has to come back whole.
    EXPECT_EQ(FoundDayOf(r.workingLines[0]).employeeKey, key);
}

TEST_F(EmployeeSearchTest, APrivateTextOfAnEmployeeWithAPasswordIsNeverFound) {
    LoadFixture();  // MAYER has a password, KOCH none
    // The '~' marks a text as private. The entries differ in day and key alone, so the password
    // decides which one is left out.
    WriteDataFile("dv202403.vld", {"20240305MAYER=I13001600~Arzt#", "20240306KOCH=I13001600~Arzt#"});
    const AppointmentSearchResult r = SearchMarch("arzt");
    ASSERT_EQ(r.hitCount, 1);
    EXPECT_TRUE(r.shownLines[0].startsWith(QStringLiteral("06.03.2024 Jan Koch")));
    for (const QString& line : SearchHitsFileLines({}, r, QDateTime(QDate(2024, 3, 5), QTime(9, 7))))
        EXPECT_FALSE(line.contains(QStringLiteral("Anna Mayer")));
}

TEST_F(EmployeeSearchTest, RecurringRulesGiveTheirDaysFirstInTheList) {
    LoadFixture();
    // An empty month file leaves the recurring rules as the only source of hits.
    WriteDataFile("dv202403.vld", {});
    // An entry is a rule letter with two digits, the first and last day as ddmmyyyy, then kind,
    // times and text. W30 gives every Wednesday from 13 March on, W31 every second Wednesday, M13
    // the third Monday, M55 the Friday on the 29th, J00 one date a year.
    struct Case {
        const char* entry;
        QStringList days;  // of March 2024, latest first
    } cases[] = {
        {"W301303202431122024E09001000Besprechung#", {"27", "20", "13"}},
        {"W310101202431122024E09001000Besprechung#", {"20", "06"}},
        {"M130101202431122024E09001000Besprechung#", {"18"}},
        {"M550101202431122024E09001000Besprechung#", {"29"}},
        {"J000503202031122030E09001000Besprechung#", {"05"}},
    };
    for (const Case& c : cases) {
        // Each case replaces the rule list and empties the exceptions, so nothing of the case
        // before it remains.
        session().recurring.store.RecurringList = StringList{"KOCH=" + QString::fromLatin1(c.entry)};
        session().recurring.store.RecurringExceptionsEmployee.clear();
        const AppointmentSearchResult r = SearchMarch("besprech");
        QStringList days;
        for (const QString& line : r.workingLines) days << line.left(2);
        EXPECT_EQ(days, c.days) << c.entry;
        // Index 34 is the blank between weekday and time in a one-time hit; a recurring one has
        // '~' there. The check for an empty list keeps a failed case from reading a line that does
        // not exist.
        if (!r.workingLines.isEmpty())
            EXPECT_EQ(r.workingLines[0].mid(34, 1), QStringLiteral("~")) << c.entry;
    }
    session().recurring.store.RecurringList = StringList{"KOCH=T000101202431122024E09001000Besprechung#"};
    // The T rule skips weekends: March 2024 has 31 days with five Saturdays and five Sundays,
    // which leaves 21.
    EXPECT_EQ(SearchMarch("besprech").hitCount, 21);
    // Absence kinds and unknown letters are unnamed; twelve entries count as ten.
    QString twelve = "KOCH=";
    // Joins twelve yearly rules, for 1 to 12 March, into one line for KOCH.
    for (int i = 0; i < 12; ++i)
        twelve += "J00" + QString::asprintf("%02d", i + 1) + "03202431122024U09001000Besprechung#";
    session().recurring.store.RecurringList = StringList{twelve};
    const AppointmentSearchResult r = SearchMarch("besprech");
    EXPECT_EQ(r.hitCount, 10);
    EXPECT_EQ(r.shownLines[0].mid(47, 16), QStringLiteral("???             "));
}

TEST_F(EmployeeSearchTest, SavedHitsHaveTheLayoutAndANameFreeOfPathCharacters) {
    LoadFixture();
    WriteDataFile("dv202403.vld", {"20240305KOCH=E08000900Arzt 1#", "20240306KOCH=E08000900Arzt 2#",
                                   "20240307KOCH=E08000900Arzt 3#"});
    const AppointmentSearchResult r = SearchMarch("arzt");
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7));
    const QStringList lines = SearchHitsFileLines({}, r, at);
    // Three hits give 14 lines: the summary at index 2, the dashes at 3, the hits from 5 on and
    // the time of saving at 12.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[2], r.summaryText);
    EXPECT_EQ(lines[3], QString(72, u'-'));
    EXPECT_EQ(lines[5], r.shownLines[0]);
    EXPECT_TRUE(lines[12].endsWith(QStringLiteral(" 05.03.2024 09:07")));
    EXPECT_EQ(SearchHitsFileName("arzt", at), QStringLiteral("gef_arzt_05032024_09h07.txt"));
    // Slash, backslash and tab are dropped while the dots stay, which leaves a name without a
    // folder part.
    EXPECT_EQ(SearchHitsFileName("../a\\b\tc", at), QStringLiteral("gef_..abc_05032024_09h07.txt"));

    const QString path = dataFolder + "gef.txt";
    ASSERT_TRUE(WriteSearchHitsFile(path, lines));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()).split('\n').size(), 15);  // 14 lines, each ended
    // A target whose folder is a file cannot be written and leaves no file.
    EXPECT_FALSE(WriteSearchHitsFile(path + "/inner.txt", lines));
}

// The dialog as the user works it, reached from the main window's command.
class EmployeeSearchWindow : public ProgramWindowsTest {};

// The dialog is worked inside the hook, which runs while RunCommand has it open; the collected
// texts are compared after the command has returned.
TEST_F(EmployeeSearchWindow, MenuSearchFindsEmployeesAndMarksTheirRow) {
    session().employeeLists.shownEmployees = StringList{"HM", "MATS", "KOCH"};
    session().employeeLists.longNames = StringList{"HM=Hans Maier"};
    TMaSuchForm* form = mainWindow->maSuchForm();
    ASSERT_NE(form, nullptr);
    QStringList texts;
    ScopedModalHook hook([&](QDialog& dialog) {
        if (&dialog != form) return;  // notices of the planner's repaint
        EXPECT_TRUE(form->TJahrRBtn->isChecked());
        // The dialog opens with another choice set, so the employee search has to be selected
        // before the text is entered.
        form->MaRBtn->click();
        form->MaSuchMEdit->setText("m");
        form->SucheBtn->click();
        texts << form->ErrLabel->text();
        form->MaSuchMEdit->setText("ma");
        // Each click goes on behind the last hit with the same text: first Hans Maier, then MATS,
        // then the notice that there is no further one.
        for (int i = 0; i < 3; ++i) {
            form->SucheBtn->click();
            texts << form->ErrLabel->text();
            if (i == 0) EXPECT_TRUE(mainWindow->SuchShape->isVisibleTo(mainWindow.get()));
        }
        form->CancelBtn->click();
    });
    mainWindow->RunCommand("MenuSuchen");
    EXPECT_EQ(texts, (QStringList{"Suchbegriff mit mind. 2 Zeichen eingegeben !",
                                  "Hans Maier auf Seite 1, Zeile 1", "MATS auf Seite 1, Zeile 2",
                                  "Keinen weiteren entsprechenden Mitarbeiter gefunden"}));
    // The mark on the found row must not outlast the dialog.
    EXPECT_FALSE(mainWindow->SuchShape->isVisibleTo(mainWindow.get()));
}

}  // namespace

namespace {

TEST(SearchHitsPrint, LayoutOfAnA4PageAndThePageCount) {
    // The size of an A4 page at 600 dots per inch.
    const SearchPrintLayout a4 = LayOutSearchPrint(4960, 7016);
    EXPECT_EQ(a4.v, 245);
    EXPECT_EQ(a4.h, 243);
    EXPECT_EQ(a4.lineHeight, 122);
    EXPECT_EQ(a4.bodyTop, 980);
    EXPECT_EQ(a4.bottom, 6893);
    EXPECT_EQ(a4.bodyBottom, 6721);
    EXPECT_EQ(a4.linesPerPage, 44);
    // The count is rounded up and never below 1: 50 lines at 44 a page need 2 pages, and an empty
    // list still has one.
    EXPECT_EQ(SearchPrintPageCount(50, 44), 2);
    EXPECT_EQ(SearchPrintPageCount(44, 44), 1);  // one full page is one page, not "1 / 2"
    EXPECT_EQ(SearchPrintPageCount(0, 44), 1);
    for (const int side : {1, 10, 40})  // no division by a zero line height, and a line per page
        EXPECT_GE(LayOutSearchPrint(side, side).linesPerPage, 1) << side;
}

// The "-" sends the text to standard output. If the program cannot be started the result is empty,
// and the callers' checks for page numbers fail instead of passing unnoticed.
QString PdfText(const QString& path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    pdftotext.waitForFinished(TestWait(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST(SearchHitsPrint, PagesAreNumberedByThePagesPrinted) {
    QTemporaryDir dir;
    // The lines per page depend on the printable area, so they are measured on a printer with the
    // same resolution and page size as the one that prints.
    QPrinter probe(QPrinter::HighResolution);
    probe.setPageSize(QPageSize(QPageSize::A4));
    const QRect page = probe.pageLayout().paintRectPixels(probe.resolution());
    const int fullPage =
        LayOutSearchPrint(page.width(), page.height()).linesPerPage / 2;  // hits, two lines each
    // 25 hits take 50 lines and run on to a second page; fullPage hits fill the first one and must
    // not open another.
    for (const int hits : {25, fullPage}) {
        QStringList lines;
        for (int i = 0; i < hits; ++i)
            lines << QString::asprintf("%02d.03.2024 KOCH  Di 08:00-09:00 Urlaub  Arzt %d", i % 28 + 1, i);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString path = dir.filePath(QString::number(hits) + ".pdf");
        printer.setOutputFileName(path);
        PrintSearchHits(printer, "summary", lines);
        const QString text = PdfText(path).remove(' ');  // the footer's blanks do not survive extraction
        if (hits == 25) {
            EXPECT_TRUE(text.contains("1/2") && text.contains("2/2")) << text.toStdString();
            // Hits are numbered from 0, so this is the last of the 25.
            EXPECT_TRUE(text.contains("Arzt24"));
        } else {
            EXPECT_TRUE(text.contains("1/1") && !text.contains("1/2")) << text.toStdString();
        }
    }
}

}  // namespace

namespace {

TEST_F(EmployeeSearchTest, TheJumpShowsTheFoundDayWithAllEmployees) {
    LoadFixture();
    // The jump needs KOCH among the shown employees, which the assertion makes sure of before any
    // jump.
    PollSharedFiles(session());
    ASSERT_GE(session().employeeLists.shownEmployees.Lines().indexOf("KOCH"), 0);
    EXPECT_TRUE(
        ShowFoundDayInPlanner(session(), FoundDayOf("07.05.2025 KOCH=               Mi 08:00-09:00")));
    EXPECT_EQ(std::make_tuple(session().view.shownYear, session().view.shownMonth, session().view.shownDay,
                              session().view.viewMode),
              std::make_tuple(2025, 5, 7, ViewMode::Day));
    EXPECT_EQ(session().view.currentPage, 1);
    EXPECT_EQ(session().shownMonth.grid.DayCount, 31);
    // An unknown employee gives false, yet the view has already moved to the 8th: a false result
    // does not mean that the day stayed.
    EXPECT_FALSE(
        ShowFoundDayInPlanner(session(), FoundDayOf("08.05.2025 NOBODY=             Do 08:00-09:00")));
    EXPECT_EQ(session().view.shownDay, 8);
    // A day outside the planner's years is not shown.
    EXPECT_FALSE(
        ShowFoundDayInPlanner(session(), FoundDayOf("01.01.2031 KOCH=               Mi 08:00-09:00")));
    EXPECT_EQ(session().view.shownYear, 2025);
}

TEST_F(EmployeeSearchTest, EncipheredMonthsAndMonthsOutsideTheYearsAreSearched) {
    LoadFixture();
    // The setting is on for the save alone. The search runs with it off and still has to find the
    // April text, so reading cannot depend on the setting.
    session().folderSettings.encipherAppointmentFiles = true;
    StringList april{"20240410KOCH=E08000900Arzt im April#"};
    ASSERT_EQ(SaveDataFile(session(), MonthFilePath(session(), 2024, 4), april), 1);
    session().folderSettings.encipherAppointmentFiles = false;
    // Without this check a file saved as plain text would pass as well.
    ASSERT_FALSE(ReadRaw("dv202404.vld").contains("Arzt"));
    WriteDataFile("dv202403.vld", {"20240305KOCH=E08000900Arzt im März#"});
    AppointmentSearchRequest request;
    request.text = "arzt";
    request.period = CheckSearchPeriod("01", "79", "12", "24").period;  // from 1979 on: no files before 1980
    const AppointmentSearchResult r = SearchAppointments(session(), request, false);
    ASSERT_EQ(r.hitCount, 2);
    EXPECT_TRUE(r.shownLines[0].startsWith("10.04.2024") && r.shownLines[0].endsWith("Arzt im April"));
    // The summary repeats the period as asked, from 1979 on, not the range that had files.
    EXPECT_EQ(r.summaryText, "2 gefundene Termine mit  'arzt'  im Zeitraum von 01/1979 - 12/2024");
}

// A month file that cannot be read is left out of the hits and named for the
// window to tell; the search goes on with the other months.
TEST_F(EmployeeSearchTest, AnUnreadableMonthIsNamedAndTheOthersAreSearched) {
    LoadFixture();
    WriteDataFile("dv202403.vld", {"20240305KOCH=E08000900Arzt im März#"});
    ASSERT_TRUE(QDir().mkpath(DataPath("dv202404.vld")));  // a folder in the file's place cannot be read
    AppointmentSearchRequest request;
    request.text = "arzt";
    request.period = CheckSearchPeriod("03", "24", "04", "24").period;
    // Emptied so that the last check sees this search alone: the failure is handed back in unread,
    // and the search itself shows no message.
    messages.Clear();
    const AppointmentSearchResult r = SearchAppointments(session(), request, false);
    EXPECT_EQ(r.hitCount, 1);
    ASSERT_EQ(r.unread.size(), 1u);
    EXPECT_EQ(r.unread[0].reason, RefusalReason::ReadFailed);
    EXPECT_TRUE(RefusalText(r.unread[0]).endsWith("[Err15a]"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    ASSERT_TRUE(QDir(DataPath("dv202404.vld")).removeRecursively());
}

}  // namespace
