/*
 * Checks that what is written into a workbook through TExcelRemoteControl arrives in the saved
 * xlsx file, and that failures are kept for the caller to collect. The fixture opens the remote
 * control hidden and adds a workbook with the sheet Urlaub. Most tests then set cells, formulas or
 * looks, save into the temporary folder and read the file back as JSON with ReadWorkbookBack, so
 * they judge the file and not the object in memory. Failures are drained with TakeRefusals and
 * compared as texts in the order they arose.
 */
#include "office/excel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/workbookreader.h"

namespace {

class ExcelTest : public VelorinTest {
  protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can use book without
    // checking it for null.
    void SetUp() override {
        VelorinTest::SetUp();
        // Replaces the step that hands a saved file to its application by one that records the
        // path, so no program starts on the machine running the tests.
        excel.showSavedFile = [this](const QString& path) { shownFiles << path; };
        ASSERT_TRUE(excel.ExcelOpen(false));
        book = excel.ExcelAddWorkbook(1);
        ASSERT_TRUE(book);
        ASSERT_TRUE(excel.ExcelAddSheet(QStringLiteral("Urlaub"), book));
        target = tempRoot.path() + QStringLiteral("/export.xlsx");
    }
    // Returns the cells keyed by address, such as "B1"; a cell without value and look is missing
    // from the object. The save is checked with EXPECT because ASSERT can be used only in
    // functions returning void.
    QJsonObject SaveAndRead() {
        EXPECT_EQ(excel.ExcelSaveAs(target, false, book), 1);
        return ReadWorkbookBack(target).value(QStringLiteral("cells")).toObject();
    }
    // Row comes before column and both count from 1: Set(1, 2, ...) writes B1.
    void Set(int row, int column, const QString& text) { excel.ExcelSetCell(sheet, row, column, text, book); }
    // The texts of the failures kept since the last call, in order.
    QStringList KeptTexts() {
        QStringList texts;
        for (const Refusal& r : excel.TakeRefusals()) texts << RefusalText(r);
        return texts;
    }

    TExcelRemoteControl excel;
    ExcelWorkbook* book = nullptr;
    const QString sheet = QStringLiteral("Urlaub");
    QString target;
    QStringList shownFiles;
};

// ExcelIsOpen stays 1 after ExcelQuit while Application() turns null, so the flag does not tell
// whether the application is still there.
TEST_F(ExcelTest, OpensAsTheCurrentVersion) {
    EXPECT_EQ(excel.ExcelIsOpen, 1);
    EXPECT_EQ(excel.ExcelVersion(), 16);
    excel.ExcelQuit();
    EXPECT_EQ(excel.Application(), nullptr);
    EXPECT_EQ(excel.ExcelIsOpen, 1);
}

TEST_F(ExcelTest, CellValuesAreNumbersDatesOrTextButNeverFormulas) {
    struct Case {
        const char* input;
        const char* type;  // openpyxl: n number, s text, d date
        QJsonValue value;
    };
    // Decimal comma and decimal point both give a number, and a date must exist in the calendar:
    // 31.02.2024 stays text. A leading apostrophe forces text and is dropped, so '1 is stored as
    // the text 1. Input starting with =, + or @ stays text as well; formulas are written through
    // ExcelSetFormula.
    const Case cases[] = {
        {"12,50", "n", 12.5},
        {"7.75", "n", 7.75},
        {"-3", "n", -3},
        {"24.12.2024", "d", QStringLiteral("2024-12-24")},
        {"31.02.2024", "s", QStringLiteral("31.02.2024")},
        {"=HYPERLINK(\"http://127.0.0.1/\")", "s", QStringLiteral("=HYPERLINK(\"http://127.0.0.1/\")")},
        {"+1+1", "s", QStringLiteral("+1+1")},
        {"-1-1", "s", QStringLiteral("-1-1")},
        {"@x", "s", QStringLiteral("@x")},
        {"'1", "s", QStringLiteral("1")},
        {"'=A1", "s", QStringLiteral("=A1")},
        {"Müller, Anna", "s", QStringLiteral("Müller, Anna")},
    };
    int row = 1;
    // Case i lands in row i + 1 of column A; the loop after the save counts the same way, which is
    // why row is set back to 1.
    for (const Case& c : cases) Set(row++, 1, QString::fromUtf8(c.input));
    // A column under the text format keeps digits as they were typed.
    excel.ExcelFormatColumn(sheet, QStringLiteral("B:B"), QStringLiteral("@"), book);
    // The column has its text format before the digits arrive; the leading zero has to survive and
    // the type has to be s.
    Set(1, 2, QStringLiteral("0815"));
    const QJsonObject cells = SaveAndRead();
    row = 1;
    for (const Case& c : cases) {
        const QJsonObject cell = cells.value(QStringLiteral("A%1").arg(row++)).toObject();
        EXPECT_EQ(cell.value(QStringLiteral("type")).toString(), QString::fromLatin1(c.type)) << c.input;
        // Compares JSON values, so the kind counts too: the number 12.5 does not equal the text
        // "12.5".
        EXPECT_EQ(cell.value(QStringLiteral("value")), c.value) << c.input;
    }
    EXPECT_EQ(cells.value(QStringLiteral("B1")).toObject().value(QStringLiteral("value")).toString(),
              u"0815");
    EXPECT_EQ(cells.value(QStringLiteral("B1")).toObject().value(QStringLiteral("type")).toString(), u"s");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ExcelTest, FormulaOverARangeShiftsPerCellInTheFilesNames) {
    // The formula is written as for the first cell of the range. D4 lies two rows below D2, so
    // A2:C2 becomes A4:C4 there, while $F$1 stays. SUMME and the semicolon are stored as SUM and a
    // comma.
    excel.ExcelSetFormula(sheet, QStringLiteral("D2:D4"), QStringLiteral("=SUMME(A2:C2;$F$1)"), book);
    // The comma in 0,5 is a decimal sign and becomes a point, while the semicolons become commas.
    // One column to the right B2 turns into C2 and B$1 into C$1, but the quoted "B2" is text and
    // must not shift.
    excel.ExcelSetFormula(sheet, QStringLiteral("B5:C5"), QStringLiteral("=WENN(B2>0,5;\"B2\";B$1)"), book);
    const QJsonObject cells = SaveAndRead();
    auto formula = [&](const char* at) {
        return cells.value(QString::fromLatin1(at)).toObject().value(QStringLiteral("value")).toString();
    };
    EXPECT_EQ(formula("D2"), u"=SUM(A2:C2,$F$1)");
    EXPECT_EQ(formula("D3"), u"=SUM(A3:C3,$F$1)");
    EXPECT_EQ(formula("D4"), u"=SUM(A4:C4,$F$1)");
    EXPECT_EQ(formula("B5"), u"=IF(B2>0.5,\"B2\",B$1)");
    EXPECT_EQ(formula("C5"), u"=IF(C2>0.5,\"B2\",C$1)");
    EXPECT_EQ(cells.value(QStringLiteral("D3")).toObject().value(QStringLiteral("type")).toString(), u"f");
}

TEST_F(ExcelTest, FormulasCarryTheResultForReadersThatDoNotRecalculate) {
    Set(1, 1, QStringLiteral("1"));
    Set(2, 1, QStringLiteral("x"));
    Set(3, 1, QStringLiteral("2,5"));
    struct Case {
        const char* at;
        const char* formula;
        double result;
    };
    // With A1 = 1, A2 = text and A3 = 2.5, C1 is 1 + 2.5 = 3.5 and C2 is 1 + 2.5 * 2 = 6, so
    // multiplication binds first. C6 adds the range and the single value: 3.5 + 6 + 10 = 19.5.
    const Case cases[] = {
        {"C1", "=SUMME(A1:A3)", 3.5},  // text in a range is passed over
        {"C2", "=A1+A3*2", 6},
        {"C3", "=(A1+A3)/2", 1.75},
        {"C4", "=-A1+Z9", -1},  // an empty cell is 0
        {"C5", "=C1+C2", 9.5},  // formulas of formulas
        {"C6", "=SUMME(C1:C2;10)", 19.5},
        {"C7", "=$A$1*4", 4},
    };
    for (const Case& c : cases)
        excel.ExcelSetFormula(sheet, QString::fromLatin1(c.at), QString::fromLatin1(c.formula), book);
    // A cycle has no result, and the save does not loop.
    excel.ExcelSetFormula(sheet, QStringLiteral("C8"), QStringLiteral("=C8+1"), book);
    ASSERT_EQ(excel.ExcelSaveAs(target, false, book), 1);
    // Passing true makes the reader give the stored results instead of the formula texts.
    const QJsonObject cells = ReadWorkbookBack(target, true).value(QStringLiteral("cells")).toObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_DOUBLE_EQ(
            cells.value(QString::fromLatin1(c.at)).toObject().value(QStringLiteral("value")).toDouble(),
            c.result);
    }
}

TEST_F(ExcelTest, LooksReachTheFile) {
    // This colour comes back as the fill of the cells given index 30 below, while index 15 gives
    // C0C0C0.
    excel.ExcelSetPaletteColor(0xE7E7E7);
    Set(1, 1, QStringLiteral("1"));
    Set(1, 2, QStringLiteral("2,5"));
    excel.ExcelSetRangeColor(sheet, QStringLiteral("A1:B1"), 30, book);
    excel.ExcelSetRangeColor(sheet, QStringLiteral("C1"), 15, book);
    // The last argument is a mask of edges: 30 is 2 + 4 + 8 + 16 and draws all four, while 16
    // alone draws the one the reader lists fourth.
    excel.ExcelSetBorders(sheet, QStringLiteral("A1:B1"), 15, 1, 30, book);
    excel.ExcelSetBorders(sheet, QStringLiteral("A2"), 15, 1, 1, book);
    excel.ExcelSetBorders(sheet, QStringLiteral("A3"), 15, 1, 16, book);
    // The format is given with German separators and stored with the point and the comma
    // exchanged.
    excel.ExcelFormatCell(sheet, QStringLiteral("B1"), QStringLiteral("#.##0,00"), book);
    // A1 already has a fill and borders; each further look must add to those before it and not
    // replace them.
    excel.ExcelSetBold(sheet, QStringLiteral("A1"), book);
    excel.ExcelSetFontSize(sheet, QStringLiteral("A1"), 12, book);
    excel.ExcelAlignCenter(sheet, QStringLiteral("A1"), book);
    excel.ExcelAlignRight(sheet, QStringLiteral("B1"), book);
    const QJsonObject cells = SaveAndRead();
    const QJsonObject a1 = cells.value(QStringLiteral("A1")).toObject();
    const QJsonObject b1 = cells.value(QStringLiteral("B1")).toObject();
    EXPECT_EQ(a1.value(QStringLiteral("fill")).toString(), u"FFE7E7E7");
    EXPECT_EQ(cells.value(QStringLiteral("C1")).toObject().value(QStringLiteral("fill")).toString(),
              u"FFC0C0C0");
    const QJsonArray thin = {QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"),
                             QStringLiteral("thin")};
    EXPECT_EQ(a1.value(QStringLiteral("borders")).toArray(), thin);
    // Mask 1 draws no edge: the cell carries no look at all.
    EXPECT_FALSE(cells.contains(QStringLiteral("A2")));
    // An edge that is not drawn is null in the reader's list.
    EXPECT_EQ(cells.value(QStringLiteral("A3")).toObject().value(QStringLiteral("borders")).toArray(),
              QJsonArray({QJsonValue(), QJsonValue(), QJsonValue(), QStringLiteral("thin")}));
    EXPECT_EQ(b1.value(QStringLiteral("format")).toString(), u"#,##0.00");
    EXPECT_TRUE(a1.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(a1.value(QStringLiteral("size")).toDouble(), 12);
    EXPECT_EQ(a1.value(QStringLiteral("align")).toString(), u"center");
    EXPECT_EQ(b1.value(QStringLiteral("align")).toString(), u"right");
}

TEST_F(ExcelTest, FittedColumnIsWiderThanTheDefault) {
    Set(1, 1, QStringLiteral("Urlaubsanspruch des Jahres 2024"));
    Set(2, 1, QStringLiteral("kurz"));
    excel.ExcelAutoFitColumn(sheet, QStringLiteral("A:A"), book);
    ASSERT_EQ(excel.ExcelSaveAs(target, false, book), 1);
    const double width = ReadWorkbookBack(target)
                             .value(QStringLiteral("widths"))
                             .toObject()
                             .value(QStringLiteral("A"))
                             .toDouble();
    // Column widths in xlsx count characters. The longer text has 31, so the bounds hold the width
    // near it and show that the short text below does not decide.
    EXPECT_GT(width, 30.0);
    EXPECT_LT(width, 40.0);
}

TEST_F(ExcelTest, SavingReplacesTheFileOnlyWhenTheNewOneIsComplete) {
    Set(1, 1, QStringLiteral("neu"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alter Inhalt");
    old.close();
    ASSERT_EQ(excel.ExcelSaveAs(target, false, book), 1);
    EXPECT_EQ(ReadWorkbookBack(target)
                  .value(QStringLiteral("cells"))
                  .toObject()
                  .value(QStringLiteral("A1"))
                  .toObject()
                  .value(QStringLiteral("value")),
              QJsonValue(QStringLiteral("neu")));
    // After a good save the file written beside the target is gone.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));

    // A folder in the place of the file written beside the target makes the save fail for real.
    QFile::copy(target, target + QStringLiteral(".before"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral(".part")));
    Set(1, 1, QStringLiteral("neuer"));
    // A failed save returns 0 and keeps its reason as a refusal; the target must stay byte for
    // byte the workbook of the first save.
    EXPECT_EQ(excel.ExcelSaveAs(target, false, book), 0);
    EXPECT_EQ(KeptTexts(),
              QStringList{QStringLiteral("0020: Fehler beim Speichern der aktuellen Arbeitsmappe ")});
    QFile before(target + QStringLiteral(".before")), now(target);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), before.readAll());
    // The workbook was opened hidden, so even the good save showed nothing.
    EXPECT_TRUE(shownFiles.isEmpty());
}

TEST_F(ExcelTest, VisibleWorkbookGoesToTheDefaultApplication) {
    // Opens again as visible before the workbook is added; the saved path must then be handed over
    // exactly once.
    excel.ExcelOpen(true);
    ExcelWorkbook* shown = excel.ExcelAddWorkbook(1);
    ASSERT_TRUE(excel.ExcelAddSheet(QStringLiteral("Test"), shown));
    ASSERT_EQ(excel.ExcelSaveAs(target, false, shown), 1);
    EXPECT_EQ(shownFiles, QStringList{target});
}

// One failed call leaves two refusals: first the lookup of the sheet, then the operation that
// needed it.
TEST_F(ExcelTest, UnknownSheetNamesItselfAndThenTheOperation) {
    excel.ExcelSetBold(QStringLiteral("Fehlt"), QStringLiteral("A1"), book);
    EXPECT_EQ(KeptTexts(),
              (QStringList{QStringLiteral("0035: Fehler beim Ermitteln des aktuellen Tabellenblattes Fehlt"),
                           QStringLiteral("0100: Fehler beim Ändern der Schriftart 'fett' ")}));
}

TEST_F(ExcelTest, KeptFailuresAreHandedOverInOrderAndNeverShown) {
    excel.ExcelOpen(false);
    ExcelWorkbook* kept = excel.ExcelAddWorkbook(1);
    excel.ExcelSetBold(QStringLiteral("Fehlt"), QStringLiteral("A1"), kept);
    // An empty path makes the save fail, which adds a third refusal behind the two from the
    // missing sheet.
    EXPECT_EQ(excel.ExcelSaveAs(QString(), false, kept), 0);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(KeptTexts(),
              (QStringList{QStringLiteral("0035: Fehler beim Ermitteln des aktuellen Tabellenblattes Fehlt"),
                           QStringLiteral("0100: Fehler beim Ändern der Schriftart 'fett' "),
                           QStringLiteral("0020: Fehler beim Speichern der aktuellen Arbeitsmappe ")}));
    // Taking the refusals empties the store, so a second call returns none.
    EXPECT_TRUE(excel.TakeRefusals().empty());
}

}  // namespace
