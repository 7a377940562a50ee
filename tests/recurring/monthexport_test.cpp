/*
 * Checks the month export from packed recurring and one-time entries to fixed-width lines, and
 * from there to a text file and a workbook. March2024 fills the session's recurring list and
 * returns the matching input; ListMonthAppointments turns both into lines, which CutExportLine
 * splits again and the two save functions write out. The recurring list lives in the session, so
 * March2024 has to run before lines are listed. The workbook is read back by a Python process with
 * openpyxl, a reader independent of the exporter.
 */
#include "recurring/monthexport.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "recurring/monthexportworkbook.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "support/childprocess.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"

namespace {

class MonthExport : public VelorinTest {
  protected:
    MonthExportInput March2024() {
        // An entry packs rule, period, kind letter, times and text: W10, 01012024, 31122024, E,
        // 0800, 1000, then the text up to #. A leading ~ marks the text as private. The second
        // line is ANNA's extended text; its key repeats the times, the rule digits and the kind.
        session().recurring.store.RecurringList =
            StringList{"ANNA=W100101202431122024E08001000~Geheim#", "ANNA_erw08001000W10E=Ort$§Detail",
                       "BERT=W100101202431122024E09001000Plan#"};
        MonthExportInput in;
        in.year = 2024;
        in.month = 3;
        in.selection = {"ANNA"};  // a filter that shows ANNA only
        in.monthLines =
            StringList{"20240305ANNA=U01150130Urlaub#E01150130Frueh#",
                       "20240306BERT=E08000900~privat#G08001000Ort$§Raum#", "20240307OSTWEST=E10001100=1+1#"};
        in.monthDescriptions =
            StringList{"20240306BERT08000900---E=vertraulich", "20240306BERT08001000---G=Haus$§Flur 2"};
        in.longNames = StringList{"OSTWEST=Ost-West"};
        in.kindNames = StringList{"Termin", "Intern", "Schulung", "Gleitzeit", "Urlaub"};
        // False for ANNA and BERT, so their ~ entries must come out as ausgeblendet.
        in.showsPrivate = [](const QString& key) { return key != "ANNA" && key != "BERT"; };
        return in;
    }
};

}  // namespace

TEST_F(MonthExport, RecurringFirstThenOneTimeLinesOnTheirColumns) {
    const QStringList lines = ListMonthAppointments(session(), March2024());
    // Four recurring Mondays, two lines for ANNA, two for BERT and one for OSTWEST. BERT's
    // one-time lines stay although the selection names ANNA alone; the filter applies to his
    // recurring entry.
    ASSERT_EQ(lines.size(), 9);
    // Four Mondays of ANNA, her private description and its extended text hidden; BERT is filtered out.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i], QStringLiteral(
                                "ANNA                  %1.03.2024  Mo  W  Termin            08:00     10:00  "
                                "ausgeblendet +T: ausgeblendet")
                                .arg(4 + 7 * i, 2, 10, QChar(u'0')));
    }
    EXPECT_EQ(lines[4],
              "ANNA                  05.03.2024  Di  -  Urlaub            ganztags         Urlaub  ");
    EXPECT_EQ(lines[5],
              "ANNA                  05.03.2024  Di  -  Termin            01:15     01:30  Frueh  ");
    EXPECT_EQ(lines[6],
              "BERT                  06.03.2024  Mi  -  Termin            08:00     09:00  "
              "ausgeblendet +T: ausgeblendet");
    // In the description $§ stays as it is, in the extended text it becomes two blanks.
    EXPECT_EQ(lines[7],
              "BERT                  06.03.2024  Mi  -  Gleitzeit         08:00     10:00  Ort$§Raum +T: "
              "Haus  Flur 2");
    const ExportRow r = CutExportLine(lines[8]);
    EXPECT_EQ(r.name, "Ost-West");
    EXPECT_EQ(r.date, "07.03.2024");
    EXPECT_EQ(r.weekday, "Do");
    EXPECT_EQ(r.from, "10:00");
    EXPECT_EQ(r.to, "11:00");
    EXPECT_EQ(r.description, "=1+1");

    MonthExportInput clear = March2024();
    clear.showsPrivate = [](const QString&) { return true; };
    clear.allEmployees = false;
    const QStringList own = ListMonthAppointments(session(), clear);
    // Four Mondays plus ANNA's two lines of 05.03.
    EXPECT_EQ(own.size(), 6);  // one-time lines of the selection only
    EXPECT_TRUE(own[0].endsWith("~Geheim +T: Ort  Detail"));
}

TEST_F(MonthExport, WorkbookHoldsNumbersDatesTimesAndTextAsText) {
    const QStringList lines = ListMonthAppointments(session(), March2024());
    const QString path = tempRoot.path() + "/termine.xlsx";
    ASSERT_TRUE(SaveExportWorkbook(path, 2024, 3, fixedNow, lines));
    QProcess py;
    // Appointments start in row 7, so lines[4], the all-day one, is row 11 and lines[8] is row 15.
    // openpyxl reports data type s for text and f for a formula, which shows that =1+1 was stored
    // as text. H7 comes back as a duration: 08:00 is 480 minutes.
    py.start("/usr/bin/python3",
             {"-c",
              "import sys, openpyxl\n"
              "wb = openpyxl.load_workbook(sys.argv[1])\n"
              "ws = wb['Termine_03_2024']\n"
              "print([ws.cell(4, c).value for c in range(3, 11)])\n"
              "print(type(ws['B7'].value).__name__, ws['B7'].value, ws['D7'].value.strftime('%d.%m.%Y'),"
              " ws['H7'].number_format, int(ws['H7'].value.total_seconds() // 60))\n"
              "print(ws['H11'].value, ws['J15'].value, ws['J15'].data_type, ws['C15'].value, ws['C2'].value, "
              "ws['H2'].value)\n",
              path});
    ASSERT_TRUE(py.waitForFinished(TestWait(60000)));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
    EXPECT_EQ(out[0],
              "['Mitarbeiter', 'Datum', 'Tag', 'Wdk.Termin', 'Terminart', 'Zeit von', 'Zeit bis', ' "
              "Beschreibung']");
    EXPECT_EQ(out[1], "int 1 04.03.2024 [hh]:mm 480");
    EXPECT_EQ(out[2], "ganztags =1+1 s Ost-West Termin - Export  03 / 2024 Stand: 12.03.2024 10:30");
}

TEST_F(MonthExport, FileNamesAndTextFile) {
    const QDateTime now(QDate(2024, 3, 12), QTime(9, 5));
    EXPECT_EQ(ExportTextFileName(2024, 3, now), "termine_03_2024__12032024_09h05.txt");
    EXPECT_EQ(ExportWorkbookFileName(2024, 3, now), "termine_03_2024_12032024_09h05.xlsx");
    const QString path = tempRoot.path() + "/t.txt";
    ASSERT_TRUE(SaveExportText(path, {"a", "ö"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // CR LF follows the last line too; the text is UTF-8 without a byte order mark.
    EXPECT_EQ(f.readAll(), QByteArray("a\r\n\xC3\xB6\r\n"));
    EXPECT_FALSE(SaveExportText(tempRoot.path() + "/missing/t.txt", {"a"}));
}

// On a full disk neither export replaces the file it would overwrite: the
// workbook is checked to be whole before it moves over the old one.
TEST_F(MonthExport, AFullDiskLeavesTheOldExportInPlace) {
    QStringList lines = ListMonthAppointments(session(), March2024());
    for (int i = 0; i < 8; ++i) lines += lines;  // far more than the disk holds
    const QString workbook = tempRoot.path() + "/termine.xlsx", text = tempRoot.path() + "/termine.txt";
    for (const QString& path : {workbook, text}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    // The writes run in a child process under the size limit. Its exit code adds 1 for a workbook
    // reported as saved and 2 for a text file, so 0 means that both reported failure.
    const pid_t child = RunWithFileSizeLimit(2048, [&] {
        return (SaveExportWorkbook(workbook, 2024, 3, fixedNow, lines) ? 1 : 0) +
               (SaveExportText(text, lines) ? 2 : 0);
    });
    EXPECT_EQ(ExitCodeOf(child), 0);
    for (const QString& path : {workbook, text}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("alt")) << path.toStdString();
    }
    // No further file whose name starts with termine may be left beside the two old ones.
    EXPECT_EQ(QDir(tempRoot.path()).entryList({"termine*"}, QDir::Files | QDir::Hidden).size(), 2);
}
