/*
 * Writes a table of employee hours into a new Excel workbook through the session's remote control.
 * SaveHoursWorkbook fills the sheet from top to bottom, and the row counter left by the employee
 * loop places the sums, the check row and the frames below it. Once Excel is open, every way out
 * passes ExcelQuit.
 */
#include "timerec/hoursworkbook.h"

#include "office/excel.h"
#include "timerec/timerecordingsession.h"

bool SaveHoursWorkbook(TimeRecordingLayer& session, const QString& path, const HoursSheet& s) {
    TExcelRemoteControl& x = session.office.excel;
    x.ExcelOpen(false);
    if (!x.ExcelIsOpen) return false;
    ExcelWorkbook* wb = x.ExcelAddWorkbook(1);
    const QString& n = s.sheetName;
    if (!wb || !x.ExcelAddSheet(n, wb)) {
        x.ExcelQuit();
        return false;
    }
    // Empty texts are not sent at all, which leaves those cells untouched.
    auto cell = [&](int row, int column, const QString& text) {
        if (!text.isEmpty()) x.ExcelSetCell(n, row, column, text, wb);
    };
    auto range = [](QChar c1, int r1, QChar c2, int r2) {
        return QStringLiteral("%1%2:%3%4").arg(c1).arg(r1).arg(c2).arg(r2);
    };
    x.ExcelSetPaletteColor(0xE7E7E7);
    x.ExcelSetRangeColor(n, QStringLiteral("C4:L6"), 30, wb);
    // "@" is Excel's text format. It is set before the names are written so that a name resembling
    // a number or date stays as typed.
    x.ExcelFormatColumn(n, QStringLiteral("C:C"), QStringLiteral("@"), wb);
    (void)x.ExcelSetBorders(n, QStringLiteral("C4:L4"), 15, 1, 8, wb);
    cell(4, 1, QStringLiteral("   "));
    cell(4, 2, QStringLiteral("   "));
    const QList<const QStringList*> heads{&s.head4, &s.head5, &s.head6};
    for (int h = 0; h < 3; ++h)
        for (int i = 0; i < heads[h]->size(); ++i) cell(4 + h, 3 + i, heads[h]->at(i));
    (void)x.ExcelSetBorders(n, QStringLiteral("C6:L6"), 15, 1, 16, wb);

    // Starts on the last head row, so the first employee lands in row 7 and row - 6 numbers it 1.
    int row = 6;
    for (const HoursSheetRow& r : s.rows) {
        ++row;
        cell(row, 2, QString::number(row - 6));
        cell(row, 3, r.name);
        for (int i = 0; i < r.cells.size(); ++i) {
            const QString& v = r.cells[i];
            const QChar column = QChar(u'D' + i);
            // The row replaces each "%1": "=D%1+E%1" becomes "=D9+E9" in row 9.
            if (v.startsWith(u'='))
                x.ExcelSetFormula(n, QStringLiteral("%1%2").arg(column).arg(row), v.arg(row), wb);
            else
                cell(row, 4 + i, v);
        }
        (void)x.ExcelSetBorders(n, range(u'C', row, u'L', row), 15, 1, 16, wb);
    }
    // With three employees last is 9, so the sums stand in row 11 as "=SUMME(D7:D9)" and the check
    // in row 12. SUMME is the German name, so the formulas need a German Excel.
    const int last = row;
    (void)x.ExcelSetBorders(n, range(u'C', last + 1, u'L', last + 1), 15, 1, 16, wb);
    cell(last + 2, 3, QStringLiteral("Summen vertikal"));
    for (QChar c = u'D'; c <= u'L'; c = QChar(c.unicode() + 1))
        x.ExcelSetFormula(n, QStringLiteral("%1%2").arg(c).arg(last + 2),
                          QStringLiteral("=SUMME(%1%2:%1%3)").arg(c).arg(7).arg(last), wb);
    (void)x.ExcelSetBorders(n, range(u'C', last + 2, u'L', last + 2), 15, 1, 16, wb);
    cell(last + 3, 3, QStringLiteral("Kontrolle horizontal"));
    for (int i = 0; i < s.checkFormulas.size(); ++i)
        if (!s.checkFormulas[i].isEmpty())
            x.ExcelSetFormula(n, QStringLiteral("%1%2").arg(QChar(u'D' + i)).arg(last + 3),
                              s.checkFormulas[i].arg(last + 2), wb);

    // Without employees last stays 6 and C7:C6 would reach back into the head.
    if (last >= 7) x.ExcelSetRangeColor(n, range(u'C', 7, u'C', last), 30, wb);
    x.ExcelSetRangeColor(n, range(u'C', last + 2, u'C', last + 3), 30, wb);
    for (QChar c = u'C'; c <= u'L'; c = QChar(c.unicode() + 1)) {
        (void)x.ExcelSetBorders(n, range(c, 4, c, last), 15, 1, 2, wb);
        (void)x.ExcelSetBorders(n, range(c, last + 2, c, last + 3), 15, 1, 2, wb);
    }
    (void)x.ExcelSetBorders(n, range(u'L', 4, u'L', last), 15, 1, 4, wb);
    (void)x.ExcelSetBorders(n, range(u'L', last + 2, u'L', last + 3), 15, 1, 4, wb);
    x.ExcelAlignCenter(n, QStringLiteral("C4:L6"), wb);
    x.ExcelFormatCell(n, range(u'D', 7, u'L', last + 3), QStringLiteral("0,00"), wb);
    x.ExcelAutoFitColumn(n, QStringLiteral("A:L"), wb);
    // Written after the column fit, so a long title does not widen column C.
    cell(2, 3, s.title);
    x.ExcelSetFontSize(n, QStringLiteral("C2:C2"), 12, wb);
    x.ExcelSetBold(n, QStringLiteral("C2:C2"), wb);
    const QString hours = QStringLiteral("%1%2").arg(s.hoursColumn).arg(2);
    cell(2, s.hoursColumn.unicode() - u'A' + 1, QStringLiteral("[h]"));
    x.ExcelAlignRight(n, hours + u':' + hours, wb);
    // The result is kept until the end because the workbook is closed and Excel quit after a
    // failed save too.
    const bool saved = x.ExcelSaveAs(path, false, wb) == 1;
    (void)x.ExcelCloseWorkbook(path);
    x.ExcelQuit();
    return saved;
}
