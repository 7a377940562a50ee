/*
 * Follows one month of stored entries through the Outlook export: the input is listed as rows and
 * display lines, and the rows are then written as CSV bytes or as a workbook. The same rows feed
 * both writers, but the two differ in padding, all-day marks and headings, so each is checked by
 * itself. The workbook is read back with openpyxl, which shows the cell types as another program
 * sees them.
 */
#include "exchange/outlookexport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "core/textcut.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// An entry names its kind by a letter, which the listing turns into one of these names: U gives
// Urlaub, A the last one. That last name has 25 characters, more than the 16 of its column.
const StringList kKinds{"Termin",
                        "Intern",
                        "Schulung",
                        "Gleitzeit",
                        "Urlaub",
                        "Krankheit",
                        "Sonstiges",
                        "Fortbildung",
                        "Telefon",
                        "Privat",
                        "Aussendienst-Kundenbesuch"};

class OutlookExport : public VelorinTest {
  protected:
    // Returns a fresh input on each call, so a test can change names, entries or the private
    // switch without touching another's data.
    OutlookExportInput March2024(const QString& key = "ANNA") {
        OutlookExportInput in;
        in.year = 2024;
        in.month = 3;
        in.employeeKey = key;
        // A line is the day, the employee's key, "=" and entries closed by "#". An entry is a kind
        // letter, four digits each for start and end, then the text; a leading "~" marks it
        // private. ANNA has two entries on each of three days, which makes the six rows expected
        // below.
        in.monthLines = StringList{
            "20240305ANNA=U01150130Urlaub#E01150130Frueh#",
            "20240306ANNA=I08000900Sag \"Hallo\" | bitte#A09001000#",
            "20240306BERT=E08000900Bert#",
            "20240307A-B=E10001100Bindestrich#",
            "20240308ANNA=E10001100~privat#S12001300~geheim#",
        };
        // An extended description is found by day, key, hours and kind letter. The characters "$§"
        // in its text come out as two blanks, hence "Raum  4".
        in.monthDescriptions =
            StringList{"20240306ANNA08000900---I=Raum$§4", "20240308ANNA10001100---E=intern"};
        in.longNames = StringList{"ANNA=Anna Ärztin"};
        in.kindNames = kKinds;
        in.showsPrivate = false;
        return in;
    }
};

// Skips the three bytes of the UTF-8 mark. Every CSV line ends with CRLF, so the split leaves an
// empty last string: n rows give n + 2 strings, such as 8 for six rows.
QStringList CsvLines(const QByteArray& bytes) {
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
}

}  // namespace

TEST_F(OutlookExport, ListLinesKeepTheirColumns) {
    const OutlookListing l = ListOutlookExport(March2024());
    ASSERT_EQ(l.lines.size(), 6);
    EXPECT_EQ(l.lines[0],
              "Anna Ärztin           05.03.2024  Di  -  Urlaub            ganztags         Urlaub  ");
    EXPECT_EQ(l.lines[1],
              "Anna Ärztin           05.03.2024  Di  -  Termin            01:15     01:30  Frueh  ");
    EXPECT_EQ(l.lines[2],
              "Anna Ärztin           06.03.2024  Mi  -  Intern            08:00     09:00  "
              "Sag \"Hallo\" | bitte +T: Raum  4");
    // A kind name over 16 characters lengthens the line; the rows do not depend on it.
    EXPECT_EQ(l.rows[3].kindName, "Aussendienst-Kundenbesuch");
    EXPECT_EQ(l.rows[3].from, "09:00");
    // Private: hidden with the extended description, also where there was none.
    EXPECT_TRUE(l.lines[4].endsWith("  ausgeblendet +T: ausgeblendet"));
    // This entry had no extended description, so the "+T:" mark is missing and two blanks stand in
    // its place.
    EXPECT_TRUE(l.lines[5].endsWith("  ausgeblendet  ausgeblendet"));

    // The name column is padded to characters: a character of two units keeps the columns.
    OutlookExportInput wide = March2024();
    // The emoji takes two UTF-16 units. Padding by QString length would move the date one
    // character to the left of column 22, which is why MidCharacters does the cutting here.
    wide.longNames = StringList{QStringLiteral("ANNA=Anna \U0001F600rztin")};
    const QString line = ListOutlookExport(wide).lines[1];
    EXPECT_EQ(MidCharacters(line, 22, 10), "05.03.2024") << line.toStdString();
    EXPECT_EQ(MidCharacters(line, 41, 23), "Termin            01:15") << line.toStdString();

    // With private entries shown, the text keeps its "~" and the stored extended description
    // appears.
    OutlookExportInput shown = March2024();
    shown.showsPrivate = true;
    const OutlookListing clear = ListOutlookExport(shown);
    EXPECT_EQ(clear.rows[4].description, "~privat");
    EXPECT_EQ(clear.rows[4].extended, "intern");
    EXPECT_EQ(clear.rows[5].description, "~geheim");

    EXPECT_TRUE(ListOutlookExport(March2024("CARL")).lines.isEmpty());
    // A key with a hyphen is listed, and its rows reach the files.
    const OutlookListing hyphen = ListOutlookExport(March2024("A-B"));
    ASSERT_EQ(hyphen.rows.size(), 1);
    EXPECT_EQ(CsvLines(OutlookCsvBytes(hyphen.rows, "n")).size(), 3);
}

TEST_F(OutlookExport, CsvBytesAreOutlooksImportColumns) {
    const OutlookListing l = ListOutlookExport(March2024());
    const QByteArray bytes =
        OutlookCsvBytes(l.rows, OutlookExportNote("ANNA", QDateTime(QDate(2024, 3, 12), QTime(9, 5))));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF\"Betreff\",\"Beginnt am\""));
    const QStringList lines = CsvLines(bytes);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0],
              "\"Betreff\",\"Beginnt am\",\"Beginnt um\",\"Endet am\",\"Endet um\",\"Ganztägiges Ereignis\","
              "\"Erinnerung Ein/Aus\",\"Erinnerung am\",\"Erinnerung um\",\"Besprechungsplanung\","
              "\"Erforderliche Teilnehmer\",\"Optionale Teilnehmer\",\"Besprechungsressourcen\","
              "\"Abrechnungsinformationen\",\"Beschreibung\",\"Kategorien\",\"Ort\",\"Priorität\",\"Privat\","
              "\"Reisekilometer\",\"Vertraulichkeit\",\"Zeitspanne zeigen als\"");
    // An all-day entry has empty times and "Ein" in the sixth column, whatever hours were stored.
    // The subject is padded to 16 characters, the note goes into "Ort", and the seven columns from
    // "Erinnerung am" to "Abrechnungsinformationen" stay empty without quotes.
    EXPECT_EQ(lines[1],
              "\"Urlaub          \",\"05.03.2024\",\"\",\"05.03.2024\",\"\",\"Ein\",\"Aus\",,,,,,,,"
              "\"Urlaub\",\"Urlaub\",\"VELORIN-Export ANNA 12.03.2024 "
              "09:05\",\"Normal\",\"Aus\",,\"Normal\",\"2\"");
    EXPECT_EQ(
        lines[2],
        "\"Frueh           \",\"05.03.2024\",\"01:15\",\"05.03.2024\",\"01:30\",\"Aus\",\"Aus\",,,,,,,,"
        "\"Frueh\",\"Termin\",\"VELORIN-Export ANNA 12.03.2024 09:05\",\"Normal\",\"Aus\",,\"Normal\",\"2\"");
    // An inner quote is doubled and "|" stays: the description is one field.
    EXPECT_TRUE(lines[3].startsWith("\"Sag \"\"Hallo\"\" | bitte\",\"06.03.2024\",\"08:00\","));
    EXPECT_TRUE(lines[3].contains(",,,,,,,\"Sag \"\"Hallo\"\" | bitte +T: Raum  4\",\"Intern\","));
    // No description: the kind's name is the subject.
    EXPECT_TRUE(lines[4].startsWith(
        "\"Aussendienst-Kundenbesuch\",\"06.03.2024\",\"09:00\",\"06.03.2024\",\"10:00\""));
    EXPECT_TRUE(lines[5].startsWith("\"ausgeblendet    \","));
    EXPECT_TRUE(lines[5].contains(",\"ausgeblendet +T: ausgeblendet\","));
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(CsvLines(OutlookCsvBytes({}, "n")).size(), 2);  // the header alone

    const QString path = tempRoot.path() + "/t.csv";
    ASSERT_TRUE(SaveOutlookCsv(path, l.rows, "n"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), OutlookCsvBytes(l.rows, "n"));
    // A missing folder is not created; the save reports failure.
    EXPECT_FALSE(SaveOutlookCsv(tempRoot.path() + "/missing/t.csv", l.rows, "n"));
}

TEST_F(OutlookExport, NamesOfFilesAndSheet) {
    const QDateTime now(QDate(2024, 3, 12), QTime(9, 5));
    // The first date part is the exported month, the second the day and time of the export.
    EXPECT_EQ(OutlookExportFileName("ANNA", 2024, 3, now, ".csv"), "termine_ANNA_03_2024_12032024_09h05.csv");
    // A slash in the key must not reach the name, or the file would land in another folder.
    EXPECT_FALSE(OutlookExportFileName("../x/y", 2024, 3, now, ".xlsx").contains(u'/'));
    EXPECT_EQ(OutlookSheetName(2024, 3), "Termine_03_2024");
    EXPECT_EQ(FilterText("~privat"), "~privat");
}

TEST_F(OutlookExport, WorkbookHasDatesTimesAndTextNeverAFormula) {
    OutlookExportInput in = March2024();
    // The text begins with "=" itself, so the line may be split only at its first "=".
    in.monthLines.Add("20240309ANNA=E07000800=SUMME(1;2)#");
    // The digits after the eight of the hours are the description "2024", which must stay text and
    // not become a number.
    in.monthLines.Add("20240310ANNA=E070008002024#");
    const OutlookListing l = ListOutlookExport(in);
    const QString path = tempRoot.path() + "/t.xlsx";
    ASSERT_TRUE(SaveOutlookWorkbook(session().office.excel, path, OutlookSheetName(2024, 3), l.rows));
    QProcess py;
    // Data row i of the list stands in sheet row i + 2 below the header, so A8 and A9 are the two
    // added entries, and eight rows end at row 9. The repr call shows whether 2024 is text.
    py.start("/usr/bin/python3",
             {"-c",
              "import sys, openpyxl\n"
              "wb = openpyxl.load_workbook(sys.argv[1])\n"
              "print(wb.sheetnames)\n"
              "ws = wb['Termine_03_2024']\n"
              "print('|'.join(str(ws.cell(1, c).value) for c in range(1, 23)))\n"
              "print([ws.cell(2, c).value for c in (1, 3, 5, 6, 7, 15, 16, 17, 18, 19, 21, 22)], "
              "ws['B2'].value.strftime('%d.%m.%Y'))\n"
              "print(ws['A3'].value, ws['C3'].value, ws['E3'].value, ws['F3'].value, ws['C3'].data_type)\n"
              "print(ws['A8'].value, ws['A8'].data_type, repr(ws['A9'].value), ws.max_row)\n",
              path});
    ASSERT_TRUE(py.waitForFinished(-1));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
    EXPECT_EQ(out[0], "['Termine_03_2024']");
    // The sheet's headings are the CSV's without blanks and slashes.
    EXPECT_EQ(out[1],
              "Betreff|Beginntam|Beginntum|Endetam|Endetum|GanztägigesEreignis|ErinnerungEinAus|Erinnerungam|"
              "Erinnerungum|Besprechungsplanung|ErforderlicheTeilnehmer|OptionaleTeilnehmer|"
              "Besprechungsressourcen|Abrechnungsinformationen|Beschreibung|Kategorien|Ort|Priorität|Privat|"
              "Reisekilometer|Vertraulichkeit|Zeitspannezeigenals");
    // Unlike the CSV, the sheet writes "ganztags", leaves "Ort" empty and does not pad the
    // subject. The strftime call works only if B2 holds a real date.
    EXPECT_EQ(out[2],
              "['Urlaub', None, None, 'ganztags', None, 'Urlaub', 'Urlaub', None, 'Normal', 'FALSCH', "
              "'Normal', 2] 05.03.2024");
    // Times are text cells, type "s", not Excel time values.
    EXPECT_EQ(out[3], "Frueh 01:15 01:30 None s");
    EXPECT_EQ(out[4], "=SUMME(1;2) s '2024' 9");

    ASSERT_TRUE(
        SaveOutlookWorkbook(session().office.excel, path, "Leer", {}));  // an empty list: the header row only
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_FALSE(
        SaveOutlookWorkbook(session().office.excel, tempRoot.path() + "/missing/t.xlsx", "x", l.rows));
    // One refusal after three saves: the two that succeeded left none.
    EXPECT_EQ(session().office.excel.TakeRefusals().size(), 1u);  // the wrapper's numbered message, kept
}
