#pragma once
// The Excel operations every export uses. No spreadsheet program runs here:
// the workbook is kept in memory and written as a real .xlsx file when it is
// saved. Every operation words its own failure with its numbered message and
// hands its caller a failure value; none throws.
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/refusal.h"

// What one cell holds and how it is drawn.
struct ExcelCell {
    enum class Kind { Empty, Text, Number, Date, Formula };
    Kind kind = Kind::Empty;
    QString text;       // text, or the formula as the file stores it ("=SUM(A1:B1)")
    double number = 0;  // number, or the date's day number
    int year = 0, month = 0, day = 0;
    std::optional<int> fillIndex;      // palette index of the fill
    std::array<int, 4> borderStyle{};  // left, right, top, bottom: 0 none, else Excel's line style
    std::array<int, 4> borderColourIndex{};
    int horizontalAlignment = 0;          // 0 general, -4108 centre, -4152 right
    std::optional<QString> numberFormat;  // in the file's notation
    double fontSize = 0;                  // 0: the default
    bool bold = false;
};

struct ExcelSheet {
    QString name;
    std::map<std::pair<int, int>, ExcelCell> cells;  // (row, column), both from 1
    std::map<int, QString> columnFormats;            // column from 1 → number format
    std::map<int, double> columnWidths;              // column from 1 → width in characters
};

struct ExcelWorkbook {
    std::vector<std::unique_ptr<ExcelSheet>> sheets;
    std::array<unsigned, 56> palette{};  // Excel's colour values (0xBBGGRR) of indexes 1 … 56
    ExcelSheet* FindSheet(const QString& name) const;
};

// The stand-in for the spreadsheet application: its open workbooks.
struct ExcelApplication {
    bool visible = false;
    std::vector<std::unique_ptr<ExcelWorkbook>> workbooks;
    ExcelWorkbook* activeWorkbook = nullptr;
};

// The wrapper's state: the application of the last ExcelOpen (empty after
// ExcelQuit), the last version read, and whether the last open succeeded.
class TExcelRemoteControl {
  public:
    // Hands a saved workbook to the desktop's default application (tests
    // replace it); used when the application was opened visible.
    std::function<void(const QString& path)> showSavedFile;

    TExcelRemoteControl();

    ExcelApplication* ExcelOpen(bool visible);
    // A failed operation's numbered message is kept, in order, for the caller,
    // which hands them to its window: those kept since ExcelOpen or the last
    // call, oldest first.
    [[nodiscard]] std::vector<Refusal> TakeRefusals();
    int ExcelVersion();
    ExcelWorkbook* ExcelAddWorkbook(int index);
    int ExcelCloseWorkbook(const QString& fileName);
    // 1 when the file was written and now holds the workbook.
    int ExcelSaveAs(const QString& fileName, bool displayAlerts, ExcelWorkbook* workbook);
    void ExcelQuit();
    ExcelSheet* ExcelAddSheet(const QString& sheetName, ExcelWorkbook* workbook);
    ExcelSheet* ExcelSelectSheet(const QString& sheetName, ExcelWorkbook* workbook);
    void ExcelSetCell(const QString& sheetName, int row, int column, const QString& text,
                      ExcelWorkbook* workbook);
    void ExcelSetFormula(const QString& sheetName, const QString& range, const QString& formula,
                         ExcelWorkbook* workbook);
    void ExcelSetRangeColor(const QString& sheetName, const QString& range, int colourIndex,
                            ExcelWorkbook* workbook);
    void ExcelSetPaletteColor(unsigned colour);
    void ExcelFormatColumn(const QString& sheetName, const QString& columns, const QString& format,
                           ExcelWorkbook* workbook);
    void ExcelAutoFitColumn(const QString& sheetName, const QString& columns, ExcelWorkbook* workbook);
    int ExcelSetBorders(const QString& sheetName, const QString& range, int colourIndex, int lineStyle,
                        int edgeMask, ExcelWorkbook* workbook);
    void ExcelAlignCenter(const QString& sheetName, const QString& range, ExcelWorkbook* workbook);
    void ExcelAlignRight(const QString& sheetName, const QString& range, ExcelWorkbook* workbook);
    void ExcelFormatCell(const QString& sheetName, const QString& range, const QString& format,
                         ExcelWorkbook* workbook);
    void ExcelSetFontSize(const QString& sheetName, const QString& range, int size, ExcelWorkbook* workbook);
    void ExcelSetBold(const QString& sheetName, const QString& range, ExcelWorkbook* workbook);

    // 1 after a successful ExcelOpen, 0 after a failed one; ExcelQuit keeps it.
    int ExcelIsOpen = 0;
    ExcelApplication* Application() const { return application_.get(); }
    QString ExcelVersionValue;

  private:
    // The failure's message, told or kept as ExcelOpen was asked.
    void Refuse(const QString& text);
    // Applies change to every cell of range on the named sheet; false (after
    // the message) when the sheet or the range is not found or the caller's
    // argument is out of range.
    bool ForRange(const QString& sheetName, const QString& range, ExcelWorkbook* workbook,
                  const char* failure, const std::function<void(ExcelCell&)>& change,
                  bool argumentAccepted = true);

    std::unique_ptr<ExcelApplication> application_;
    std::vector<Refusal> kept_;
};

// A1 notation of one cell or of a rectangle ("B2", "A1:C3", "C:C" for whole
// columns); rows and columns from 1.
struct ExcelRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool wholeColumns = false;
};
std::optional<ExcelRange> ParseExcelRange(const QString& text);

// The formula text moved by rows and columns as the spreadsheet moves a
// copied formula: relative references shift, "$"-fixed parts stay, text in
// quotes is left alone.
QString ShiftFormulaReferences(const QString& formula, int rows, int columns);
// German function names and separators in the file's notation ("=SUMME(A1;B1)" → "=SUM(A1,B1)").
QString FormulaInFileNotation(const QString& formula);
// A German number format in the file's notation ("#.##0,00" → "#,##0.00").
QString NumberFormatInFileNotation(const QString& format);
// Excel's default colour value (0xBBGGRR) of a palette index 1 … 56.
unsigned DefaultPaletteColour(int index);
