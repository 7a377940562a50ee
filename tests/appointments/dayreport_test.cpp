/*
 * Checks the day report on its two ways out: PrintDayReport onto a paged device and WriteDayPdf
 * into a file. Both take the day as the session holds it at the call, with dayItems as the entries
 * and monthDescriptions as their extended texts. What came out is read back with the command line
 * tools pdftotext, pdfinfo and qpdf, which have to be installed. Page breaks are also checked on
 * the layout directly, without drawing.
 */
#include "recurring/dayreport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "editorfixture.h"
#include "support/testtime.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Standard output comes first, then the error output, so a tool's complaint is part of the text
// the tests search.
ToolRun Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(TestWait(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// "-layout" keeps what stands side by side on one text line. If the password is missing or wrong,
// the result is the tool's error message, so a search for an entry's text fails as intended.
QString PdfText(const QString& path, const QString& password = {}) {
    QStringList args{QStringLiteral("-layout")};
    if (!password.isEmpty()) args << QStringLiteral("-upw") << password;
    return Tool(QStringLiteral("pdftotext"), args << path << QStringLiteral("-")).out;
}

int PdfPages(const QString& path) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(Tool(QStringLiteral("pdfinfo"), {path}).out);
    // -1 when pdfinfo names no page count, as for an unreadable file, so it cannot pass for a real
    // number of pages.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The footers' "n / total" as pdftotext reads them, blanks dropped.
QString Footers(const QString& path) {
    QStringList found;
    // The date behind the numbers is required, so that a slash elsewhere on the page is not taken
    // for a footer: "1 / 2  15.03.2024" gives "1/2".
    const QRegularExpression page(QStringLiteral("(\\d+)\\s*/\\s*(\\d+)\\s+\\d\\d\\.\\d\\d\\.\\d{4}"));
    for (auto it = page.globalMatch(PdfText(path)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found << m.captured(1) + u'/' + m.captured(2);
    }
    return found.join(u' ');
}

// PrintDay takes the way of the printer and Export that of the day dialog's PDF button; both work
// on the day loaded last.
class DayReport : public EditorTest {
  protected:
    QString PrintDay() {
        const QString path = tempRoot.path() + QStringLiteral("/print.pdf");
        QPdfWriter writer(path);
        // A4 at 300 dpi without margins is 2480 x 3508 dots, the size the layout checks below use
        // as well.
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        DayReportTitles titles{QStringLiteral("Titel"), QStringLiteral("Freitag, 15.03.2024"),
                               QStringLiteral("Anna Berg"), QStringLiteral("VELORIN")};
        // The returned page count is kept so that it can be compared with the pages found in the
        // file.
        lastPrintedPages =
            PrintDayReport(writer, BuildDayReportEntries(session(), CurrentDayReportSource(session())),
                           titles, [this] { return fixedNow; });
        return path;
    }
    // Replaces all password lines, leaving CD without a password of its own. It returns nothing
    // because ASSERT_TRUE can only be used in a void function.
    void ProtectEmployee(const QString& password) {
        StringList lines{QStringLiteral("CD=mivo")};
        ASSERT_TRUE(WriteStoredPassword(lines, QStringLiteral("AB"), password));
        session().staff.passwords.passwordLines = lines;
    }
    ReportPdfResult Export(const QString& folder = {}) {
        const QString name = CurrentDayPdfFileName(session(), fixedNow);
        // What the day dialog tells of the export.
        const ReportPdfResult exported = WriteDayPdf(session(), folder, name, fixedNow);
        ShowRefusal(exported.refusal);
        if (exported.outcome == ReportPdfOutcome::Written) ShowMessageDialog(exported.savedText);
        return exported;
    }
    int lastPrintedPages = 0;
};

}  // namespace

TEST_F(DayReport, PrintoutShowsTimesAllDayAndPrivateRule) {
    ProtectEmployee(QStringLiteral("geheim1234"));
    // Ferien has exactly the times that mark an all-day entry; Kurz is also a U but lasts from
    // 01:00 to 01:45 and has to keep its times.
    LoadDay(QStringLiteral("E08000930Kunde#E10001100Team#U01150130Ferien#U01000145Kurz#E11001200~privat#"));
    session().shownMonth.monthDescriptions =
        StringList{QStringLiteral("20240315AB08000930---E=Saal 3$§Beamer mitbringen"),
                   QStringLiteral("20240315AB11001200---E=Ort$§Geheimes Detail")};
    const QString text = PrintDay();
    const QString printed = PdfText(text);
    EXPECT_TRUE(printed.contains(QStringLiteral("8:00")));
    // The printout drops the leading zero of the hour, unlike the exported PDF, which shows "08:00
    // - 09:30". The first check alone would also match "08:00".
    EXPECT_FALSE(printed.contains(QStringLiteral("08:00")));
    EXPECT_TRUE(printed.contains(QStringLiteral("10:00")));
    EXPECT_TRUE(printed.contains(QStringLiteral("ganztags")));
    EXPECT_TRUE(printed.contains(QStringLiteral("1:45")));
    EXPECT_TRUE(printed.contains(QStringLiteral("ausgeblendet")));
    // Both the private entry's description and its extended text have to stay off the paper.
    EXPECT_FALSE(printed.contains(QStringLiteral("privat")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Geheimes")));

    // Place and one detail line: three text lines on consecutive rows, then an empty row.
    const QVector<DayReportEntry> entries =
        BuildDayReportEntries(session(), CurrentDayReportSource(session()));
    const DayPrintGeometry g = DayPrintGeometryOf(2480, 3508);
    const QVector<DayPrintPage> pages = LayOutDayPrintout(entries, g);
    int kundeRows = 0, nextHead = 0;
    // A row with a negative line is an entry's head; lines from 0 on are its texts. In time order
    // the entries are Kurz, Ferien, Kunde and Team, so entry 3 is the one after Kunde.
    for (const DayPrintRow& row : pages[0]) {
        if (entries[row.entry].description == QStringLiteral("Kunde") && row.line >= 0) ++kundeRows;
        if (row.entry == 3 && row.line < 0) nextHead = row.r;
    }
    EXPECT_EQ(kundeRows, 3);
    EXPECT_EQ(entries[2].description, QStringLiteral("Kunde"));
    // Kurz and Ferien take two rows each, one text and one empty, which puts Kunde on row 5.
    EXPECT_EQ(nextHead, 9);  // Kunde on rows 5..7, row 8 empty
}

TEST_F(DayReport, PrintoutFooterTotalIsThePagesPrinted) {
    // Entries of one line each take two rows: the total must follow rows that end exactly at a page's end.
    const DayPrintGeometry g = DayPrintGeometryOf(2480, 3508);
    const int rowsPerPage = g.U / g.P;
    // At two rows an entry, half of rowsPerPage fills the page, one entry fewer stays below and
    // one more runs over. The last value rounds up and matters when the number is odd: 41 rows
    // give 19, 20, 21 and 21.
    for (int n : {rowsPerPage / 2 - 1, rowsPerPage / 2, rowsPerPage / 2 + 1, (rowsPerPage + 1) / 2}) {
        LoadDay(QStringLiteral("E07000730T#"));
        // The list is filled directly, past the building of the day, because only the number of
        // entries matters here.
        session().appointments.dayEditGates.dayItems.clear();
        for (int i = 0; i < n; ++i)
            session().appointments.dayEditGates.dayItems
                << QString::asprintf("07000730---E---------------------T%i", i);
        const QString path = PrintDay();
        const int pages = PdfPages(path);
        EXPECT_EQ(lastPrintedPages, pages) << n;
        EXPECT_TRUE(Footers(path).contains(QString::asprintf("%i/%i", pages, pages))) << n;
        // A total counted one page too high would show up as this text.
        EXPECT_FALSE(Footers(path).contains(QString::asprintf("%i/%i", pages, pages + 1))) << n;
    }
    // Private entries of a protected employee: their hidden extended lines count nowhere.
    ProtectEmployee(QStringLiteral("geheim1234"));
    session().appointments.dayEditGates.dayItems.clear();
    // The name holds times and kind but no description, so this one text applies to all the
    // entries below. Each would need its own line, the place and six details; if the hidden lines
    // were counted, half a page's number of entries would run over several pages.
    session().shownMonth.monthDescriptions =
        StringList{QStringLiteral("20240315AB07000730---E=Ort$§a$§b$§c$§d$§e$§f")};
    for (int i = 0; i < rowsPerPage / 2; ++i)
        session().appointments.dayEditGates.dayItems
            << QString::asprintf("07000730---E---------------------~privat %i", i);
    const QString path = PrintDay();
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_EQ(Footers(path), QStringLiteral("1/1"));
}

TEST_F(DayReport, PdfFileNames) {
    const QDate today(2024, 3, 15);
    // Names are lowered and blanks become "-". Slashes, backslashes and control characters are
    // dropped, so "../A/B\C" ends as "..abc" and cannot lead into another folder. By mail, the day
    // and time of sending are added to the name.
    struct Case {
        QString name;
        bool byMail;
        QString expected;
    } cases[] = {
        {"Team Blau", false, "tagestermine-2024-03-12-team-blau.pdf"},
        {"Team Blau", true, "tagestermine-2024-03-12-team-blau-15032024-1405.pdf"},
        {"../A/B\\C", false, "tagestermine-2024-03-12-..abc.pdf"},
        {QStringLiteral("Zeile\nzwei\t"), false, "tagestermine-2024-03-12-zeilezwei.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayPdfFileName(2024, 3, 12, c.name, c.byMail, today, QStringLiteral("1405")), c.expected);
}

TEST_F(DayReport, PdfShowsTheDayAsItIsAtEveryExport) {
    LoadDay(QStringLiteral("E08000930Kunde#E08000930Zweiter#U01150130Ferien#"));
    session().shownMonth.monthDescriptions =
        StringList{QStringLiteral("20240315AB08000930---E=Saal 3$§Beamer")};
    ReportPdfResult first = Export();
    ASSERT_EQ(first.outcome, ReportPdfOutcome::Written);
    EXPECT_EQ(first.path(), dataFolder + QStringLiteral("pdf-dateien/tagestermine-2024-03-15-anna-berg.pdf"));
    QString text = PdfText(first.path());
    // Two entries share this span, and the time is written for the first of them only.
    EXPECT_EQ(text.count(QStringLiteral("08:00 - 09:30")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("ganztags")));
    EXPECT_TRUE(text.contains(QStringLiteral("Beamer")));
    EXPECT_EQ(Footers(first.path()), QStringLiteral("1/1"));
    EXPECT_TRUE(messages.Texts().last().startsWith(QStringLiteral("Die PDF-Datei wurde gespeichert.")));

    // The second export has the same name and replaces the first file, so reading first.path()
    // again must show only the new entry.
    LoadDay(QStringLiteral("E14001500Neu#"));
    ASSERT_EQ(Export().outcome, ReportPdfOutcome::Written);
    text = PdfText(first.path());
    EXPECT_TRUE(text.contains(QStringLiteral("14:00 - 15:00")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kunde")));
    // With this option qpdf ends with 2 for a file that is not encrypted and with 0 for one that
    // needs a password.
    EXPECT_EQ(Tool(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), first.path()}).exitCode,
              2);
}

TEST_F(DayReport, PdfIsProtectedWithTheEmployeesOrTheSubstitutePassword) {
    session().workstation.pdfPassword = true;
    LoadDay(QStringLiteral("E08000930Kunde#"));
    // Twelve characters, of which the PDF uses the first ten: the file opens with "abcdefghij".
    ProtectEmployee(QStringLiteral("abcdefghijKL"));
    const QString path = Export().path();
    EXPECT_EQ(Tool(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), path}).exitCode, 0);
    const ToolRun shown = Tool(QStringLiteral("qpdf"), {QStringLiteral("--password=abcdefghij"),
                                                        QStringLiteral("--show-encryption"), path});
    // Revision 6 with AESv3 is the 256-bit AES encryption of PDF.
    EXPECT_TRUE(shown.out.contains(QStringLiteral("R = 6"))) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("AESv3"))) << shown.out.toStdString();
    EXPECT_TRUE(PdfText(path, QStringLiteral("abcdefghij")).contains(QStringLiteral("Kunde")));
    EXPECT_FALSE(PdfText(path).contains(QStringLiteral("Kunde")));

    // Without a stored password: the data folder's substitute, "mivo" until it is changed.
    session().staff.passwords.passwordLines = StringList{QStringLiteral("AB=mivo")};
    EXPECT_TRUE(PdfText(Export().path(), QStringLiteral("mivo")).contains(QStringLiteral("Kunde")));
    // The setting holds the substitute in inverted form, like the stored passwords.
    session().folderSettings.settingsLines =
        StringList{QStringLiteral("pdf_ersatzpasswort=") + InvertWideChars(QStringLiteral("Ersatz9"))};
    const QString changed = Export().path();
    EXPECT_TRUE(PdfText(changed, QStringLiteral("Ersatz9")).contains(QStringLiteral("Kunde")));
    // The new export replaced the file of the same name, so the former substitute must no longer
    // open it.
    EXPECT_FALSE(PdfText(changed, QStringLiteral("mivo")).contains(QStringLiteral("Kunde")));
}

TEST_F(DayReport, UnwritableTargetSavesNothing) {
    session().workstation.pdfPassword = true;
    LoadDay(QStringLiteral("E08000930Kunde#"));
    // A file where the folder should be.
    QFile blocker(dataFolder + QStringLiteral("pdf-dateien"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(Export().outcome, ReportPdfOutcome::FolderNotCreated);
    EXPECT_TRUE(messages.Texts().last().startsWith(QStringLiteral("Order\n\n")));

    // This folder would lie below the blocking file, so the chosen target fails as well, but with
    // the outcome for a file not saved.
    const QString chosen = dataFolder + QStringLiteral("pdf-dateien/unter/");
    messages.Clear();
    EXPECT_EQ(Export(chosen).outcome, ReportPdfOutcome::NotSaved);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(
        messages.Texts()[0].startsWith(QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden!")));
    // The trailing star also finds a half-written file with something added to its name. The
    // blocker has no ".pdf" in its name and does not match.
    const QStringList pdfs = QDir(dataFolder).entryList({QStringLiteral("*.pdf*")}, QDir::Files);
    EXPECT_TRUE(pdfs.isEmpty()) << pdfs.join(u' ').toStdString();

    // A day without items writes nothing, and the window is the one to say so.
    session().appointments.dayEditGates.dayItems.clear();
    messages.Clear();
    // Export speaks only for a refusal or a written file, so this outcome has to come with an
    // empty refusal.
    EXPECT_EQ(Export(chosen).outcome, ReportPdfOutcome::NothingToWrite);
    EXPECT_TRUE(messages.Texts().isEmpty());
}
