/*
 * Checks the cells of a year's target, carry-over and correction tables, turns them into file
 * lines and exports one table as an Excel workbook. TargetRowsOf makes rows from the loaded list;
 * BuildTargetLines makes lines from the edited rows and stops at the first cell CheckTargetCell
 * refuses; SaveTargetLines puts them on disk. The lines are built from scratch, so the limits line
 * has to be fetched with LimitsLineOf and passed in, or it is missing from the result.
 */
#include "timerec/targeteditor.h"

#include "core/filestore.h"
#include "core/textcut.h"
#include "office/excel.h"
#include "timerec/monthevaluation.h"
#include "timerec/timerecordingsession.h"

namespace {

QString Example(TargetColumn c, bool lower = false) {
    if (c == TargetColumn::Correction)
        return lower ? QStringLiteral("\n( z.Bsp. -120,00 )") : QStringLiteral("\n( z.Bsp. 120,00 )");
    return QStringLiteral("\n( z.Bsp. 164,25 )");
}

QString Prefix(TargetColumn c) {
    switch (c) {
        case TargetColumn::Target:
            return QStringLiteral("Monats-Soll: ");
        case TargetColumn::CarryOver:
            return QStringLiteral("Überträge: ");
        case TargetColumn::Correction:
            break;
    }
    return QStringLiteral("Korrektur - Stunden: ");
}

}  // namespace

// Works on whole numbers because steps of 0.05 have no exact binary form: "7.5" becomes 75, then
// 750, and passes; "7.03" becomes 703 and fails. Three or more decimals are not scaled, so "7.125"
// would pass as 7125; both callers turn such text away first.
bool InFiveHundredthSteps(const QString& text) {
    const int point = text.lastIndexOf(u'.');
    const int decimals = point < 0 ? 0 : int(text.size()) - point - 1;
    QString digits = text;
    digits.remove(u'.');
    bool ok = false;
    long long n = digits.toLongLong(&ok);
    if (!ok) return false;
    if (decimals == 0)
        n *= 100;
    else if (decimals == 1)
        n *= 10;
    return n % 5 == 0;
}

// Returns at the first failure, so message names one problem only. The carry-over column skips the
// two decimal checks at the end.
TargetCellCheck CheckTargetCell(TargetColumn column, const QString& cellText) {
    TargetCellCheck r;
    r.text = cellText;
    r.text.replace(u',', u'.');
    // An empty cell is valid and means no entry; BuildTargetLines writes "mivo" for it.
    if (r.text.isEmpty()) {
        r.ok = true;
        return r;
    }
    const QString& t = r.text;
    const QString pre = Prefix(column);
    // The carry-over gets one character more, enough for a sign: "-164.25" has seven.
    const int maxLength = column == TargetColumn::CarryOver ? 7 : 6;
    if (CharacterCount(t) > maxLength) {
        r.message = pre +
                    QStringLiteral("Der eingegebene Wert darf maximal %1 Zeichen haben!").arg(maxLength) +
                    (column == TargetColumn::CarryOver ? QStringLiteral("\n( z.Bsp. -164,25 )")
                                                       : QStringLiteral("\n( z.Bsp. 164,25 )"));
        return r;
    }
    bool numeric = true;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool minusOk =
            (column == TargetColumn::CarryOver) || (column == TargetColumn::Correction && i == 0);
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && !(c == u'-' && minusOk)) numeric = false;
    }
    if (numeric) (void)t.toDouble(&numeric);
    if (!numeric) {
        r.message = pre + QStringLiteral("Der eingegebene Wert ist nicht nummerisch!") + Example(column);
        return r;
    }
    const double v = t.toDouble();
    if (v >= 1000) {
        r.message = pre + QStringLiteral("Der eingegebene Wert muss kleiner 1000 sein!") + Example(column);
        return r;
    }
    if (column == TargetColumn::Correction && v <= -1000) {
        r.message =
            pre + QStringLiteral("Der eingegebene Wert muss Größer -1000 sein!") + Example(column, true);
        return r;
    }
    if (column != TargetColumn::CarryOver) {
        const int point = t.lastIndexOf(u'.');
        if (point >= 0 && t.size() - point - 1 >= 3) {
            r.message = pre + QStringLiteral("Maximal 2 Nachkommastellen sind möglich!\n( z.Bsp. 164,25 )");
            return r;
        }
        if (!InFiveHundredthSteps(t)) {
            r.message =
                pre + QStringLiteral("Zeiten sind nur in 0,05 - Schritten möglich!\n( z.Bsp. 164,25 )");
            return r;
        }
    }
    r.ok = true;
    return r;
}

// Changes the caller's text: after 1 or 0 its commas are points, after -1 it is untouched. An
// empty text and "1.2.3" also give 1, so the caller has to test for both.
int IsDecimalText(QString& text) {
    if (text.startsWith(u'-')) return -1;
    text.replace(u',', u'.');
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'.') return 0;
    return 1;
}

// hours is filled as soon as the text converts and stays filled when a later check fails: "7,125"
// gives 7.125 with ok false, so read ok first.
HoursPerDayCheck CheckHoursPerDay(const QString& input) {
    HoursPerDayCheck r;
    QString text = input;
    if (text.isEmpty()) {
        r.message = QStringLiteral("Wert für Arbeitsstunden pro Tag ist leer!");
        return r;
    }
    bool number = IsDecimalText(text) == 1;
    if (number) r.hours = text.toDouble(&number);
    if (!number) {
        r.hours = 0;
        r.message = QStringLiteral("Wert für Arbeitsstunden pro Tag ist nicht nummerisch!");
        return r;
    }
    if (r.hours == 0) {
        r.message = QStringLiteral("Wert für Arbeitsstunden pro Tag darf nicht 0.0 sein!");
        return r;
    }
    const int point = text.lastIndexOf(u'.');
    if (point >= 0 && text.size() - point - 1 >= 3) {
        r.message = QStringLiteral("Maximal 2 Nachkommastellen sind möglich!\n( z.B. Bsp. 7,75 )");
        return r;
    }
    if (!InFiveHundredthSteps(text)) {
        r.message = QStringLiteral(
            "Wert für Arbeitsstunden pro Tag nur in 0,05 - Schritten möglich!\n( z.Bsp. 7,75 )");
        return r;
    }
    r.ok = true;
    return r;
}

// Element 31 of a month's table is taken as its count of working days: 7.75 hours and 21 days give
// "162.75". workingDays is called with the month alone, so it must already know the year.
std::array<QString, 12> PrefilledTargets(int /*year*/, double hoursPerDay,
                                         const std::function<WorkingDayTable(int month)>& workingDays) {
    std::array<QString, 12> out;
    for (int m = 1; m <= 12; ++m) out[m - 1] = QString::asprintf("%.2f", hoursPerDay * workingDays(m)[31]);
    return out;
}

// Row numbers count from 1. Text that IsDigitString does not accept gives Ignore without a
// message; the range failures leave check at its default Refused and set one.
RowCopy CheckRowCopy(const QString& fromText, const QString& toText, int employees) {
    RowCopy r;
    if (IsDigitString(fromText) != 1 || IsDigitString(toText) != 1) {
        r.check = RowCopyCheck::Ignore;
        return r;
    }
    r.from = fromText.toInt();
    r.to = toText.toInt();
    // A number too large for int converts to 0 and is refused here as well.
    if (r.from < 1 || r.from > employees)
        r.message = QStringLiteral("Wert 'von Zeile' muss >= 1 und <= Anzahl Mitarbeiter sein");
    else if (r.to < 1 || r.to > employees)
        r.message = QStringLiteral("Wert 'nach Zeile' muss >= 1 und <= Anzahl Mitarbeiter sein");
    else if (r.from == r.to)
        r.message = QStringLiteral("Wert 'von Zeile' muss ungleich 'nach Zeile' sein");
    else
        r.check = RowCopyCheck::Copy;
    return r;
}

// Writes a line for every row and month, even when its cells are empty. On failure the result
// names the cell and holds no lines, so a half-checked set cannot reach the file.
TargetSave BuildTargetLines(int year, const std::vector<TargetRow>& rows, const QString& limitsLine) {
    TargetSave s;
    // "zeitgrenz2024=" is 14 characters long, so the line is kept only when its value has at least
    // two characters.
    if (limitsLine.size() > 15) s.lines.Add(limitsLine);
    s.rows = rows;
    // An empty field needs a word of its own: the reader splits at blanks, and without one a
    // correction behind an empty carry-over would be read as the carry-over.
    auto field = [](const QString& t) { return t.isEmpty() ? QStringLiteral("mivo") : t; };
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int m = 1; m <= 12; ++m) {
            TargetFields& cells = s.rows[r].months[m - 1];
            const TargetCellCheck target = CheckTargetCell(TargetColumn::Target, cells.target);
            const TargetCellCheck correction = CheckTargetCell(TargetColumn::Correction, cells.correction);
            const TargetCellCheck* failed = !target.ok ? &target : !correction.ok ? &correction : nullptr;
            if (failed) {
                s.row = r;
                s.month = m;
                s.column = failed == &target ? TargetColumn::Target : TargetColumn::Correction;
                s.message = failed->message;
                s.lines.Clear();
                return s;
            }
            cells.target = target.text;
            cells.correction = correction.text;
            // Each field takes ten characters, right-aligned and cut when longer, because
            // ReadTargetValue tells from the length how many fields there are. All three together
            // make 30, which is over its limit of 20 for two.
            s.lines.Add(TargetLineName(year, m, rows[r].employee) +
                        QString::asprintf("=%10.10s%10.10s%10.10s", qPrintable(field(cells.target)),
                                          qPrintable(field(cells.carryOver)),
                                          qPrintable(field(cells.correction))));
        }
    }
    s.ok = true;
    return s;
}

// A month without a line keeps three empty fields. Lines of employees who are not in the list do
// not reach the rows.
std::vector<TargetRow> TargetRowsOf(int year, const QStringList& employees, const StringList& targets) {
    std::vector<TargetRow> rows;
    for (const QString& e : employees) {
        TargetRow row;
        row.employee = e;
        for (int m = 1; m <= 12; ++m) {
            const int i = targets.IndexOfName(TargetLineName(year, m, e));
            if (i >= 0) row.months[m - 1] = ReadTargetValue(targets.ValueFromIndex(i));
        }
        rows.push_back(row);
    }
    return rows;
}

QString LimitsLineOf(int year, const StringList& targets) {
    const int i = targets.IndexOfName(QString::asprintf("zeitgrenz%4.4i", year));
    return i < 0 ? QString() : targets[i];
}

// Unlike WriteTargetFile this takes no lock and does not re-read the file, so a change made by
// another writer since loading would be overwritten if the caller did not hold the lock. folder
// must end with a slash.
Written<TargetSaveWrite> SaveTargetLines(const QString& folder, int year, const StringList& lines) {
    const QString path = folder + TargetFileName(year);
    if (!CreateDataFile(path, StringList()))
        return {TargetSaveWrite::CreateFailed,
                Refusal::Stated(QStringLiteral("Monats-Sollzeiten-Datei kann nicht angelegt werden"))};
    if (Refusal refused = SaveList(path, lines)) return {TargetSaveWrite::WriteFailed, refused};
    return {TargetSaveWrite::Saved, {}};
}

// Also serves as the sheet's name in SaveTargetWorkbook; the longest,
// "korrektur_stunden_2024.xlsx", has 27 characters and stays within Excel's limit of 31.
QString TargetWorkbookName(TargetColumn column, int year) {
    switch (column) {
        case TargetColumn::Target:
            return QString::asprintf("monat_soll_%.4i.xlsx", year);
        case TargetColumn::CarryOver:
            return QString::asprintf("monat_uebertrag_%.4i.xlsx", year);
        case TargetColumn::Correction:
            break;
    }
    return QString::asprintf("korrektur_stunden_%.4i.xlsx", year);
}

// The caption stands in row 2, the month names in row 4 and the employees from row 5, with the
// months in columns D to O. Once Excel is open, each way out has to pass ExcelQuit, a failed save
// included.
bool SaveTargetWorkbook(TimeRecordingLayer& session, const QString& path, TargetColumn column, int year,
                        const std::vector<TargetSheetRow>& rows) {
    TExcelRemoteControl& x = session.office.excel;
    x.ExcelOpen(false);
    if (!x.ExcelIsOpen) return false;
    const QString n = TargetWorkbookName(column, year);
    ExcelWorkbook* wb = x.ExcelAddWorkbook(1);
    if (!wb || !x.ExcelAddSheet(n, wb)) {
        x.ExcelQuit();
        return false;
    }
    auto range = [](QChar c1, int r1, QChar c2, int r2) {
        return QStringLiteral("%1%2:%3%4").arg(c1).arg(r1).arg(c2).arg(r2);
    };
    x.ExcelSetPaletteColor(0xE7E7E7);
    x.ExcelSetRangeColor(n, QStringLiteral("C4:O4"), 30, wb);
    (void)x.ExcelSetBorders(n, QStringLiteral("C4:O4"), 15, 1, 8, wb);
    x.ExcelSetCell(n, 4, 1, QStringLiteral("   "), wb);
    for (int m = 1; m <= 12; ++m) x.ExcelSetCell(n, 4, 3 + m, MonthNameOf(m), wb);
    (void)x.ExcelSetBorders(n, QStringLiteral("C4:O4"), 15, 1, 16, wb);
    int r = 4;
    for (const TargetSheetRow& row : rows) {
        ++r;
        x.ExcelSetCell(n, r, 2, row.number, wb);
        // The leading apostrophe makes Excel keep the name as text, even one that looks like a
        // number or a formula.
        x.ExcelSetCell(n, r, 3, u'\'' + row.name, wb);
        for (int m = 0; m < 12; ++m) x.ExcelSetCell(n, r, 4 + m, row.months[m], wb);
        x.ExcelSetRangeColor(n, range(u'C', r, u'C', r), 30, wb);
        (void)x.ExcelSetBorders(n, range(u'C', r, u'O', r), 15, 1, 16, wb);
    }
    const int last = r;
    int lastWritten = last;
    // Carry-overs and corrections get a sum row, set off by an empty one: with three employees
    // last is 7 and the sums stand in row 9.
    if (column != TargetColumn::Target) {
        lastWritten = last + 2;
        x.ExcelSetCell(n, lastWritten, 3, QStringLiteral("Summen vertikal"), wb);
        // Without employees last is 4; the maximum then keeps the formula at D5:D5 instead of
        // reaching up into the month names.
        for (QChar c = u'D'; c <= u'O'; c = QChar(c.unicode() + 1))
            x.ExcelSetFormula(n, QStringLiteral("%1%2").arg(c).arg(lastWritten),
                              QStringLiteral("=SUMME(%1%2:%1%3)").arg(c).arg(5).arg(std::max(5, last)), wb);
        x.ExcelSetRangeColor(n, range(u'C', lastWritten, u'C', lastWritten), 30, wb);
    }
    for (QChar c = u'C'; c <= u'O'; c = QChar(c.unicode() + 1))
        (void)x.ExcelSetBorders(n, range(c, 4, c, lastWritten), 15, 1, 2, wb);
    (void)x.ExcelSetBorders(n, range(u'O', 4, u'O', lastWritten), 15, 1, 4, wb);
    x.ExcelAlignCenter(n, QStringLiteral("C4:O4"), wb);
    // Without employees the range would be D5:O4, which Excel takes as D4:O5, heading row
    // included.
    if (last >= 5) x.ExcelFormatCell(n, range(u'D', 5, u'O', last), QStringLiteral("0,00"), wb);
    x.ExcelAutoFitColumn(n, QStringLiteral("A:C"), wb);
    const QString title = column == TargetColumn::Target      ? QStringLiteral("Monats-Sollzeiten %1")
                          : column == TargetColumn::CarryOver ? QStringLiteral("Monats-Überträge %1")
                                                              : QStringLiteral("Korrektur-Stunden %1");
    x.ExcelSetCell(n, 2, 3, title.arg(year, 4, 10, QChar(u'0')), wb);
    x.ExcelSetFontSize(n, QStringLiteral("C2:C2"), 12, wb);
    x.ExcelSetBold(n, QStringLiteral("C2:C2"), wb);
    x.ExcelSetCell(n, 2, 15, QStringLiteral("[h]"), wb);
    if (column != TargetColumn::Target) x.ExcelAlignRight(n, QStringLiteral("O2:O2"), wb);
    const bool saved = x.ExcelSaveAs(path, false, wb) == 1;
    (void)x.ExcelCloseWorkbook(path);
    x.ExcelQuit();
    return saved;
}
