/*
 * Writes a statistics text table into an Excel sheet. A layout from WeekSheetLayout or
 * YearSheetLayout says where the values stand in a text line and what the headings are, and one of
 * the stem functions gives the proposed file name. ExportStatistics takes both, opens Excel, asks
 * for the path, fills the sheet from the heading down to the cross-check, adds the title block,
 * saves and quits. Once Excel is open, each way out of it quits Excel first and then collects the
 * wrapper's messages.
 */
#include "statistics/statisticsworkbook.h"

#include "core/busycursor.h"
#include "office/excel.h"
#include "statistics/appointmentstatistics.h"

namespace {

constexpr int kFirstRow = 11;
constexpr int kFill = 30;
constexpr int kEdgeColour = 15;
constexpr int kLine = 1;
enum Edge { kLeft = 2, kRight = 4, kTop = 8, kBottom = 16 };

// Columns count from 1, so 3 is C and 16 is P. One letter is enough up to column 26, which is also
// the limit of CellRange.
QChar Letter(int column) {
    return QChar(u'A' + column - 1);
}

// Columns 3 to 11 and rows 8 to 10 give "C8:K10".
QString CellRange(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    return QString::asprintf("%c%i:%c%i", char(u'A' + firstColumn - 1), firstRow, char(u'A' + lastColumn - 1),
                             lastRow);
}

// A value field of a text line: without leading blanks, a zero ("---") as
// "000", the decimal point as the system writes it.
QString ValueField(const QString& line, int from, int width, bool decimalComma) {
    // Trimming comes first, since blanks after the dashes would hide them from endsWith. Only the
    // last three characters are replaced, so anything before them stays.
    QString v = line.mid(from, width).trimmed();
    if (v.size() >= 3 && v.endsWith(QStringLiteral("---"))) v = v.left(v.size() - 3) + QStringLiteral("000");
    if (decimalComma) v.replace(u'.', u',');
    return v;
}

}  // namespace

StatisticsSheetLayout WeekSheetLayout(const QStringList& dayCaptions) {
    StatisticsSheetLayout l;
    l.sheetName = QStringLiteral("Tage- und Wochenübersicht");
    l.standColumn = 9;
    l.headings = {QStringLiteral("Mitarbeiter"), QStringLiteral("Montag"),     QStringLiteral("Dienstag"),
                  QStringLiteral("Mittwoch"),    QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                  QStringLiteral("Samstag"),     QStringLiteral("Sonntag"),    QStringLiteral("Summe")};
    // Row 9 starts at column D, so seven day captions are needed for "Woche" to land in K, above
    // the sums.
    l.secondHeadings = dayCaptions;
    l.secondHeadings << QStringLiteral("Woche");
    l.valueCount = 7;
    // The day fields span 23–34, 35–46, …; the name 1–21.
    l.firstValuePosition = 23;
    // The seventh day thus starts at 23 + 6 * 12 = 95.
    l.valueStep = 12;
    l.valueWidth = 12;
    return l;
}

StatisticsSheetLayout YearSheetLayout() {
    StatisticsSheetLayout l;
    l.sheetName = QStringLiteral("Monate- und Jahresübersicht");
    l.standColumn = 7;
    l.headings = {QStringLiteral("Mitarbeiter"), QStringLiteral("Jan."),  QStringLiteral("Feb."),
                  QStringLiteral("März"),        QStringLiteral("April"), QStringLiteral("Mai"),
                  QStringLiteral("Juni"),        QStringLiteral("Juli"),  QStringLiteral("Aug."),
                  QStringLiteral("Sept."),       QStringLiteral("Okt."),  QStringLiteral("Nov."),
                  QStringLiteral("Dez."),        QStringLiteral("Summe")};
    // Twelve empty captions move "Jahr" to column P, above the sums; the export skips the empty
    // ones.
    l.secondHeadings = QStringList(12, QString()) << QStringLiteral("Jahr");
    l.valueCount = 12;
    l.firstValuePosition = 24;
    // The step is one more than the width, which leaves a character between two months; December
    // starts at 24 + 11 * 8 = 112.
    l.valueStep = 8;
    l.valueWidth = 7;
    l.bottomEdgeUnderCheckRow = true;
    l.checkAsSum = true;
    return l;
}

// Week 7 of 2024, exported on 5 March 2024 at 14:30, gives
// "ue_tage_wochen_07_2024_05032024_14h30". Without seconds, two exports in the same minute get the
// same proposal.
QString WeekWorkbookStem(int weekNumber, int year, const QDateTime& now) {
    const QDate d = now.date();
    return QString::asprintf("ue_tage_wochen_%2.2i_%4.4i_%.2i%.2i%.4i_%.2ih%.2i", weekNumber, year, d.day(),
                             d.month(), d.year(), now.time().hour(), now.time().minute());
}

QString YearWorkbookStem(int year, const QDateTime& now) {
    const QDate d = now.date();
    return QString::asprintf("ue_monate_jahr_%.4i_%.2i%.2i%.4i_%.2ih%.2i", year, d.day(), d.month(), d.year(),
                             now.time().hour(), now.time().minute());
}

StatisticsExportResult ExportStatistics(TExcelRemoteControl& excel, const StatisticsSheetLayout& layout,
                                        const StatisticsExportInput& input, const QString& proposedStem,
                                        const std::function<QString(const QString& proposed)>& askPath) {
    StatisticsExportResult result;
    excel.ExcelOpen(false);
    // The outcome is NotOpened from the start, so only the messages have to be added here.
    if (excel.ExcelIsOpen == 0) {
        result.refusals = excel.TakeRefusals();
        return result;
    }
    // The extension depends on the Excel version, so the path is asked for only after opening.
    const QString proposed =
        proposedStem + (excel.ExcelVersion() < 12 ? QStringLiteral(".xls") : QStringLiteral(".xlsx"));
    // A missing askPath counts as an empty answer and cancels.
    const QString path = askPath ? askPath(proposed) : QString();
    if (path.isEmpty()) {
        // Excel is already running here and has to be closed on cancelling as well.
        excel.ExcelQuit();
        result.outcome = StatisticsExport::Cancelled;
        result.refusals = excel.TakeRefusals();
        return result;
    }
    // Set only after the path is chosen, so the busy cursor does not cover the time of the
    // question.
    ShowBusyCursor(true);
    ExcelWorkbook* book = excel.ExcelAddWorkbook(1);
    const QString& sheet = layout.sheetName;
    excel.ExcelAddSheet(sheet, book);
    // Column C holds the names, then come the value columns and the sum: 3 + 7 + 1 = 11 is K, 3 +
    // 12 + 1 = 16 is P.
    const int last = 3 + layout.valueCount + 1;  // the sum column: K or P
    const QChar lastLetter = Letter(last);

    // Heading.
    excel.ExcelSetPaletteColor(0xE7E7E7);
    excel.ExcelSetRangeColor(sheet, CellRange(3, 8, last, 10), kFill, book);
    // The text format has to be set before column C is filled, or Excel could turn a name that
    // looks like a number or date into one.
    excel.ExcelFormatColumn(sheet, QStringLiteral("C:C"), QStringLiteral("@"), book);
    excel.ExcelSetBorders(sheet, CellRange(3, 8, last, 8), kEdgeColour, kLine, kTop, book);
    excel.ExcelSetCell(sheet, 8, 1, QStringLiteral("   "), book);
    excel.ExcelSetCell(sheet, 8, 2, QStringLiteral("   "), book);
    for (int c = 0; c < layout.headings.size(); ++c)
        excel.ExcelSetCell(sheet, 8, 3 + c, layout.headings[c], book);
    for (int c = 0; c < layout.secondHeadings.size(); ++c)
        if (!layout.secondHeadings[c].isEmpty())
            excel.ExcelSetCell(sheet, 9, 4 + c, layout.secondHeadings[c], book);
    excel.ExcelSetBorders(sheet, CellRange(3, 10, last, 10), kEdgeColour, kLine, kBottom, book);

    // One row per employee line; the last two lines are the closing separator and the sums.
    int r = kFirstRow - 1;
    // Written as i + 2 so that a table of fewer than three lines gives no rows. With five lines, i
    // runs from 0 to 2.
    for (int i = 0; i + 2 < input.table.size(); ++i) {
        const QString& line = input.table[i];
        if (IsStatisticsSeparatorLine(line)) continue;
        // The row advances only for employee lines, so skipped separators leave no gaps in the
        // sheet or in the running number.
        ++r;
        excel.ExcelSetCell(sheet, r, 2, QString::asprintf("%i", r - kFirstRow + 1), book);
        excel.ExcelSetCell(sheet, r, 3, line.mid(1, 20).trimmed(), book);
        for (int k = 0; k < layout.valueCount; ++k)
            excel.ExcelSetCell(sheet, r, 4 + k,
                               ValueField(line, layout.firstValuePosition + layout.valueStep * k,
                                          layout.valueWidth, input.decimalComma),
                               book);
        // The range ends one column before the sum, so that the formula does not include itself:
        // row 11 of the week sheet gets "=SUMME(D11:J11)".
        excel.ExcelSetFormula(sheet, CellRange(last, r, last, r),
                              QString::asprintf("=SUMME(D%i:%c%i)", r, char(u'A' + last - 2), r), book);
        excel.ExcelSetBorders(sheet, CellRange(3, r, last, r), kEdgeColour, kLine, kBottom, book);
    }
    // The last employee row, or 10 if there was none. Row n + 1 stays blank, n + 2 takes the sums
    // and n + 3 the cross-check.
    const int n = r;

    // Sums and the cross-check.
    excel.ExcelSetCell(sheet, n + 2, 3, QStringLiteral("Summen vertikal"), book);
    // The sum column is included, so its cell in row n + 2 adds up the row sums. The cross-check
    // below adds up the column sums, and both must come to the same total.
    for (int c = 4; c <= last; ++c)
        excel.ExcelSetFormula(
            sheet, CellRange(c, n + 2, c, n + 2),
            QString::asprintf("=SUMME(%c%i:%c%i)", char(u'A' + c - 1), kFirstRow, char(u'A' + c - 1), n),
            book);
    excel.ExcelSetCell(sheet, n + 3, 3, QStringLiteral("Kontrolle horizontal"), book);
    QString check;
    if (layout.checkAsSum) {
        check = QString::asprintf("=SUMME(D%i:%c%i)", n + 2, char(u'A' + last - 2), n + 2);
    } else {
        // Stops before the sum column, whose total would otherwise count twice. With n = 13 the
        // week sheet gets "=D15+E15+F15+G15+H15+I15+J15".
        for (int c = 4; c < last; ++c)
            check += (c == 4 ? u'=' : u'+') + QString(Letter(c)) + QString::number(n + 2);
    }
    excel.ExcelSetFormula(sheet, CellRange(last, n + 3, last, n + 3), check, book);
    excel.ExcelSetRangeColor(sheet, CellRange(3, kFirstRow, 3, n + 3), kFill, book);
    excel.ExcelSetBorders(sheet, CellRange(3, n + 1, last, n + 1), kEdgeColour, kLine, kBottom, book);
    excel.ExcelSetBorders(sheet, CellRange(3, n + 2, last, n + 2), kEdgeColour, kLine, kBottom, book);
    if (layout.bottomEdgeUnderCheckRow)
        excel.ExcelSetBorders(sheet, CellRange(3, n + 3, last, n + 3), kEdgeColour, kLine, kBottom, book);
    // Each column gets only its left edge, which also closes the column before it; the last one
    // needs a right edge of its own.
    for (int c = 3; c <= last; ++c)
        excel.ExcelSetBorders(sheet, CellRange(c, 8, c, n + 3), kEdgeColour, kLine, kLeft, book);
    excel.ExcelSetBorders(sheet, CellRange(last, 8, last, n + 3), kEdgeColour, kLine, kRight, book);
    excel.ExcelAlignCenter(sheet, CellRange(3, 8, last, 10), book);
    excel.ExcelFormatCell(sheet, CellRange(3, kFirstRow, last, n + 3), QStringLiteral("0,00"), book);
    // Fitted before the title block is written, so that its long lines in column C do not widen
    // the name column.
    excel.ExcelAutoFitColumn(sheet, QStringLiteral("A:") + lastLetter, book);

    // Title block.
    excel.ExcelSetCell(sheet, 4, 3, input.infoLine, book);
    excel.ExcelSetCell(sheet, 5, 3, input.kindsLine, book);
    excel.ExcelSetCell(sheet, 6, 3, QStringLiteral("  ") + input.department, book);
    excel.ExcelSetCell(sheet, 6, 6,
                       input.hours ? QStringLiteral("[Stunden]") : QStringLiteral("[Anzahl Termine]"), book);
    excel.ExcelSetCell(sheet, 2, 3, sheet, book);
    excel.ExcelSetFontSize(sheet, QStringLiteral("C2:C2"), 12, book);
    excel.ExcelSetBold(sheet, QStringLiteral("C2:C2"), book);
    const QDate today = input.now.date();
    excel.ExcelSetCell(sheet, 2, layout.standColumn,
                       QString::asprintf("Stand: %2.2i.%2.2i.%4.4i %.2i:%.2i", today.day(), today.month(),
                                         today.year(), input.now.time().hour(), input.now.time().minute()),
                       book);

    // The save result is kept and judged only after the workbook is closed, the cursor reset and
    // Excel ended, so a failed save cleans up in the same way.
    const int saved = excel.ExcelSaveAs(path, false, book);
    excel.ExcelCloseWorkbook(path);
    ShowBusyCursor(false);
    excel.ExcelQuit();
    result.refusals = excel.TakeRefusals();
    if (saved != 1) {
        result.outcome = StatisticsExport::NotSaved;
        return result;
    }
    result.outcome = StatisticsExport::Saved;
    // The %s of QString::asprintf expects UTF-8, so umlauts in the path survive.
    result.savedText =
        QString::asprintf("Daten sind in Datei\n\n%s\n\ngespeichert.", path.toUtf8().constData());
    return result;
}
