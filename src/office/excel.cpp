/*
 * Builds workbooks in memory in the manner of Excel's automation interface and writes them as
 * .xlsx files through libxlsxwriter. ExcelOpen must come first; the workbook and sheet calls then
 * fill maps of cells, column formats and widths, and nothing reaches the disk until ExcelSaveAs
 * hands the model to WriteWorkbook. German formulas and number formats are converted to the file's
 * notation when they are set, not when they are saved. A call that cannot be carried out throws
 * nothing: it files a numbered refusal, which the caller collects with TakeRefusals.
 */
#include "office/excel.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/wholefile.h"

namespace {

// Excel's default palette, indexes 1 … 56, as 0xRRGGBB.
constexpr std::array<unsigned, 56> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Exchanges the outer bytes, so 0xFF8000 becomes 0x0080FF; a second call restores the value, and
// anything above 24 bits is dropped. Workbook palettes hold the 0xBBGGRR order while libxlsxwriter
// takes 0xRRGGBB, so colours pass through here on the way in and again on the way out.
unsigned SwapRedBlue(unsigned c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// In characters of the default font; ExcelAutoFitColumn falls back to it for a column that has no
// cells to measure.
constexpr double kDefaultColumnWidth = 8.43;

// Column letters ("A", "AB") → number from 1; 0 when not letters.
int ColumnNumber(const QString& letters) {
    // Base 26 with digits 1 to 26 and no zero: "AB" gives 1 * 26 + 2 = 28. Lower case counts as
    // "not letters", so callers convert to upper case or match capitals first.
    int n = 0;
    for (QChar c : letters) {
        if (c < u'A' || c > u'Z') return 0;
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    return n;
}

// The inverse of ColumnNumber. One is subtracted before each division because there is no digit
// for zero: 28 gives remainder 1 ("B") and quotient 1 ("A"), so "AB". Zero or less gives an empty
// string, which is why ShiftFormulaReferences clamps to 1 first.
QString ColumnLetters(int column) {
    QString s;
    while (column > 0) {
        s.prepend(QChar(u'A' + (column - 1) % 26));
        column = (column - 1) / 26;
    }
    return s;
}

// "12,50", "7.75", "-3": a number as callers write them.
std::optional<double> NumberText(const QString& text) {
    // One separator at most, so "1.234,50" and the date "01.02.2024" are not numbers and go on to
    // the later tests in ExcelSetCell.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    QString plain = text;
    plain.replace(u',', u'.');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<QDate> DateText(const QString& text) {
    // The pattern insists on two-digit days and months and a four-digit year; the validity test
    // below then rejects dates that do not exist, such as "31.02.2024".
    static const QRegularExpression date(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    if (!date.match(text).hasMatch()) return std::nullopt;
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// German names of the worksheet functions the exports use.
const std::map<QString, QString>& GermanFunctionNames() {
    // The keys are upper case, so look-ups must convert the name first. A function not listed here
    // passes through FormulaInFileNotation under the name it was given.
    static const std::map<QString, QString> names = {
        {QStringLiteral("SUMME"), QStringLiteral("SUM")},
        {QStringLiteral("MITTELWERT"), QStringLiteral("AVERAGE")},
        {QStringLiteral("ANZAHL"), QStringLiteral("COUNT")},
        {QStringLiteral("ANZAHL2"), QStringLiteral("COUNTA")},
        {QStringLiteral("WENN"), QStringLiteral("IF")},
        {QStringLiteral("RUNDEN"), QStringLiteral("ROUND")},
        {QStringLiteral("ABRUNDEN"), QStringLiteral("ROUNDDOWN")},
        {QStringLiteral("AUFRUNDEN"), QStringLiteral("ROUNDUP")},
        {QStringLiteral("GANZZAHL"), QStringLiteral("INT")},
        {QStringLiteral("SUMMEWENN"), QStringLiteral("SUMIF")},
        {QStringLiteral("ZÄHLENWENN"), QStringLiteral("COUNTIF")},
        {QStringLiteral("VERKETTEN"), QStringLiteral("CONCATENATE")},
        {QStringLiteral("UND"), QStringLiteral("AND")},
        {QStringLiteral("ODER"), QStringLiteral("OR")},
        {QStringLiteral("NICHT"), QStringLiteral("NOT")},
        {QStringLiteral("REST"), QStringLiteral("MOD")},
        {QStringLiteral("HEUTE"), QStringLiteral("TODAY")},
    };
    return names;
}

// Calls f on each stretch of text outside double quotes (inside: kept).
template <typename F>
QString OutsideQuotes(const QString& text, F f) {
    // The quotes themselves are copied and flip the state. A doubled quote inside a string closes
    // and reopens it at once, so its text stays protected; f is then called on an empty stretch
    // and must cope with that. After an unclosed quote the rest is kept unchanged.
    QString out, part;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
            if (!quoted) {
                out += f(part);
                part.clear();
            }
            quoted = !quoted;
            out += c;
            continue;
        }
        if (quoted)
            out += c;
        else
            part += c;
    }
    return out + f(part);
}

// The message literals hold umlauts in UTF-8, so they must be decoded as such.
QString Message(const char* text) {
    return QString::fromUtf8(text);
}

// text with every match of pattern replaced by what replacement makes of it.
QString ReplaceMatches(const QString& text, const QRegularExpression& pattern,
                       const std::function<QString(const QRegularExpressionMatch&)>& replacement) {
    QString out;
    // End of the previous match; the text between it and the next match is copied as it stands.
    qsizetype last = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last) + replacement(m);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// The text a cell shows, for fitting its column.
QString ShownText(const ExcelCell& c) {
    switch (c.kind) {
        case ExcelCell::Kind::Text:
            return c.text;
        case ExcelCell::Kind::Date:
            // Ten characters, the length of any date in the dd.mm.yyyy form; only the length
            // matters here.
            return QStringLiteral("00.00.0000");
        case ExcelCell::Kind::Number: {
            const QString format = c.numberFormat.value_or(QString());
            const int dot = format.indexOf(u'.');
            // Stored formats are in file notation, so the decimals follow a point: "0.00" has size
            // 4 and its point at 1, which gives 4 - 1 - 1 = 2. Without a point the number is shown
            // with up to 11 significant digits.
            const int decimals = dot < 0 ? -1 : int(format.size() - dot - 1);
            return decimals >= 0 ? QString::number(c.number, 'f', decimals)
                                 : QString::number(c.number, 'g', 11);
        }
        case ExcelCell::Kind::Formula:
            // A formula's value is not worked out for fitting; seven characters stand in for it.
            return QStringLiteral("0000000");
        case ExcelCell::Kind::Empty:
            break;
    }
    return {};
}

// Translates the line styles of Excel's automation interface, which callers pass to
// ExcelSetBorders, into libxlsxwriter's. An unlisted style draws no line.
uint8_t LineStyle(int style) {
    switch (style) {
        case 1:
            return LXW_BORDER_THIN;
        case -4115:
            return LXW_BORDER_DASHED;
        case -4118:
            return LXW_BORDER_DOTTED;
        case -4119:
            return LXW_BORDER_DOUBLE;
        case 4:
            return LXW_BORDER_DASH_DOT;
        case 5:
            return LXW_BORDER_DASH_DOT_DOT;
        default:
            return LXW_BORDER_NONE;
    }
}

// Writes book to path; false when libxlsxwriter refused any step.
// The result a spreadsheet computes for a formula of the sheet (in the file's
// notation), stored with it so that a reader that does not recalculate shows
// it. Numbers, references, ranges in SUM, + - * / and brackets; anything else
// (text in arithmetic, other functions, other sheets, a cycle) has no result.
class FormulaResult {
  public:
    // Keeps a reference, so the sheet must outlive this object and its cells must not change while
    // it is used: the remembered results would go stale.
    explicit FormulaResult(const ExcelSheet& sheet) : sheet_(sheet) {}

    // The value of one cell, counted from 1. A missing or empty cell is 0 as in Excel's
    // arithmetic, while text and dates have no result. Formulas are parsed on demand and call back
    // here for each reference, so results come out right whatever order the cells are asked for
    // in.
    std::optional<double> Of(int row, int column) {
        const auto at = sheet_.cells.find({row, column});
        if (at == sheet_.cells.end()) return 0.0;
        const ExcelCell& c = at->second;
        switch (c.kind) {
            case ExcelCell::Kind::Empty:
                return 0.0;
            case ExcelCell::Kind::Number:
                return c.number;
            case ExcelCell::Kind::Formula:
                break;
            default:
                return std::nullopt;
        }
        if (const auto done = results_.find({row, column}); done != results_.end()) return done->second;
        // A cell still being worked out that is asked for again means a cycle: with A1 "=B1" and
        // B1 "=A1", the second request for A1 ends here and both cells are left without a result.
        if (!open_.insert({row, column}).second) return std::nullopt;
        // Starts at 1 to skip the equals sign, which the next line checks for.
        Parser p{this, c.text, 1};
        std::optional<double> v = c.text.startsWith(u'=') ? p.Expression() : std::nullopt;
        // The parser stops at the first character it does not know, so text left over means the
        // formula was not understood as a whole: "=2^3" would otherwise yield 2. Blanks are not
        // skipped either, so a formula with spaces between its parts has no result.
        if (p.at != c.text.size() || (v && !std::isfinite(*v))) v.reset();
        open_.erase({row, column});
        // Failures are remembered too, so a formula that cannot be worked out is parsed only once.
        results_[{row, column}] = v;
        return v;
    }

  private:
    // A recursive descent over one formula: Expression handles + and -, Term handles * and /,
    // Factor the single operands, so multiplication binds tighter. Each method leaves the position
    // behind what it consumed; after a failure the position means nothing, and the missing result
    // is passed up to Of.
    struct Parser {
        FormulaResult* owner;
        const QString& text;
        qsizetype at;

        // A null character at the end of the text matches no operator or digit, so callers need no
        // bounds check.
        QChar Peek() const { return at < text.size() ? text[at] : QChar(); }
        bool Take(QChar c) {
            if (Peek() != c) return false;
            ++at;
            return true;
        }
        std::optional<double> Expression() {
            std::optional<double> v = Term();
            // Looping instead of recursing on the right keeps the operators left-associative:
            // "8-3-2" gives 3, not 7.
            while (v && (Peek() == u'+' || Peek() == u'-')) {
                const bool plus = text[at++] == u'+';
                const std::optional<double> r = Term();
                if (!r) return std::nullopt;
                *v = plus ? *v + *r : *v - *r;
            }
            return v;
        }
        std::optional<double> Term() {
            std::optional<double> v = Factor();
            while (v && (Peek() == u'*' || Peek() == u'/')) {
                const bool times = text[at++] == u'*';
                const std::optional<double> r = Factor();
                // Division by zero is an error value in a spreadsheet, so there is no number to
                // store.
                if (!r || (!times && *r == 0)) return std::nullopt;
                *v = times ? *v * *r : *v / *r;
            }
            return v;
        }
        // A reference "$A$1" at the position, which it moves past.
        std::optional<std::pair<int, int>> Reference() {
            // Anchored at the current position, as an unanchored match would jump ahead to a later
            // reference. Only capitals match; the result is row first, then column, like the keys
            // of the cell map.
            static const QRegularExpression ref(QStringLiteral("\\$?([A-Z]{1,3})\\$?(\\d+)"));
            const QRegularExpressionMatch m = ref.match(text, at, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) return std::nullopt;
            at += m.capturedLength();
            return std::pair{m.captured(2).toInt(), ColumnNumber(m.captured(1))};
        }
        // Reads the arguments of SUM after its opening bracket, up to and including the closing
        // one.
        std::optional<double> Sum() {
            double sum = 0;
            do {
                const qsizetype from = at;
                const auto first = Reference();
                // A range is tried first; if no colon follows, the position goes back and the
                // argument is read as an expression, since "A1*2" also begins with a reference.
                if (first && Take(u':')) {
                    const auto last = Reference();
                    if (!last) return std::nullopt;
                    // The corners may come in either order, so "B5:A1" covers the same cells as
                    // "A1:B5".
                    const auto [top, bottom] = std::minmax(first->first, last->first);
                    const auto [left, right] = std::minmax(first->second, last->second);
                    for (int r = top; r <= bottom; ++r)
                        for (int c = left; c <= right; ++c) {
                            // SUM passes over text in a range.
                            const auto cell = owner->sheet_.cells.find({r, c});
                            if (cell != owner->sheet_.cells.end() &&
                                cell->second.kind == ExcelCell::Kind::Text)
                                continue;
                            // If the range contains the formula's own cell, or another cell
                            // without a result such as a date, the whole sum has none.
                            const std::optional<double> v = owner->Of(r, c);
                            if (!v) return std::nullopt;
                            sum += *v;
                        }
                    // In a do-while loop this jumps to the condition, so the comma before a
                    // further argument is still consumed.
                    continue;
                }
                at = from;
                // A lone reference comes this way too, so unlike text inside a range, text in a
                // single referenced cell leaves the sum without a result.
                const std::optional<double> v = Expression();
                if (!v) return std::nullopt;
                sum += *v;
            } while (Take(u','));
            return Take(u')') ? std::optional<double>(sum) : std::nullopt;
        }
        std::optional<double> Factor() {
            // Signs recurse into Factor, so "--2" is 2 and a sign binds tighter than any operator:
            // "-2*3" is (-2)*3.
            if (Take(u'-')) {
                const std::optional<double> v = Factor();
                return v ? std::optional<double>(-*v) : std::nullopt;
            }
            if (Take(u'+')) return Factor();
            if (Take(u'(')) {
                const std::optional<double> v = Expression();
                return v && Take(u')') ? v : std::nullopt;
            }
            if (Peek().isDigit() || Peek() == u'.') {
                const qsizetype from = at;
                while (Peek().isDigit() || Peek() == u'.') ++at;
                bool ok = false;
                const double v = text.mid(from, at - from).toDouble(&ok);
                return ok ? std::optional<double>(v) : std::nullopt;
            }
            if (text.mid(at, 4).compare(QLatin1String("SUM("), Qt::CaseInsensitive) == 0) {
                at += 4;
                return Sum();
            }
            const auto ref = Reference();
            // A name like LOG10 looks like a reference until the bracket after it. An exclamation
            // mark would mean another sheet, and a colon a range outside SUM; none of these has a
            // single value here.
            if (!ref || Peek() == u'(' || Peek() == u'!' || Peek() == u':') return std::nullopt;
            return owner->Of(ref->first, ref->second);
        }
    };

    const ExcelSheet& sheet_;
    // Finished formulas by row and column; an entry without a value records that the formula has
    // no result.
    std::map<std::pair<int, int>, std::optional<double>> results_;
    // The formulas on the current chain of evaluation, removed again as each one finishes.
    std::set<std::pair<int, int>> open_;
};

bool WriteWorkbook(const ExcelWorkbook& book, const QString& path) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb) return false;
    std::map<QString, lxw_format*> formats;
    // Indexes count from 1. The palette is read only now, at writing, so a palette change also
    // affects cells coloured before it; an index outside the palette, such as a border's 0,
    // becomes black.
    auto colour = [&](int index) -> lxw_color_t {
        if (index < 1 || index > 56) return LXW_COLOR_BLACK;
        return SwapRedBlue(book.palette[index - 1]);
    };
    // One format per distinct look, as the file format wants.
    auto formatOf = [&](const ExcelCell& c, const QString& columnFormat) -> lxw_format* {
        // The cell's own format comes before the column's, and the column's before the default.
        // Dates need that default because the file stores them as day numbers and would otherwise
        // show them so.
        const QString numberFormat =
            c.numberFormat
                ? *c.numberFormat
                : (!columnFormat.isEmpty()
                       ? columnFormat
                       : (c.kind == ExcelCell::Kind::Date ? QStringLiteral("dd.mm.yyyy") : QString()));
        // The key must contain every property applied below; one left out would make cells with
        // different looks share the first one's format.
        QString key = numberFormat + u'|' + QString::number(c.fillIndex.value_or(0)) + u'|' +
                      QString::number(c.horizontalAlignment) + u'|' + QString::number(c.fontSize) + u'|' +
                      QString::number(c.bold);
        for (int i = 0; i < 4; ++i)
            key += u'|' + QString::number(c.borderStyle[i]) + u',' + QString::number(c.borderColourIndex[i]);
        // This is the key of a cell with nothing set; no format at all means the workbook's
        // default look.
        if (key == QStringLiteral("|0|0|0|0|0,0|0,0|0,0|0,0")) return nullptr;
        auto found = formats.find(key);
        if (found != formats.end()) return found->second;
        // The workbook owns its formats and frees them when it is closed, so the map holds plain
        // pointers.
        lxw_format* f = workbook_add_format(wb);
        if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
        if (c.fillIndex) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, colour(*c.fillIndex));
        }
        if (c.horizontalAlignment == -4108) format_set_align(f, LXW_ALIGN_CENTER);
        if (c.horizontalAlignment == -4152) format_set_align(f, LXW_ALIGN_RIGHT);
        if (c.fontSize > 0) format_set_font_size(f, c.fontSize);
        if (c.bold) format_set_bold(f);
        using EdgeSetter = void (*)(lxw_format*, uint8_t);
        using EdgeColourSetter = void (*)(lxw_format*, lxw_color_t);
        // The order left, right, top, bottom is that of borderStyle and borderColourIndex, and of
        // the edge bits in ExcelSetBorders.
        static constexpr std::pair<EdgeSetter, EdgeColourSetter> kEdges[4] = {
            {format_set_left, format_set_left_color},
            {format_set_right, format_set_right_color},
            {format_set_top, format_set_top_color},
            {format_set_bottom, format_set_bottom_color}};
        for (int i = 0; i < 4; ++i) {
            if (!c.borderStyle[i]) continue;
            kEdges[i].first(f, LineStyle(c.borderStyle[i]));
            kEdges[i].second(f, colour(c.borderColourIndex[i]));
        }
        formats.emplace(key, f);
        return f;
    };
    bool ok = true;
    for (const auto& sheet : book.sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet->name.toUtf8().constData());
        if (!ws) {
            ok = false;
            // The remaining sheets are still written, but the result is already false, so
            // ExcelSaveAs discards the file.
            continue;
        }
        for (const auto& [column, format] : sheet->columnFormats) {
            // An otherwise empty cell carries the format, so the column goes through the same
            // cache as the cells.
            ExcelCell look;
            look.numberFormat = format;
            const double width =
                sheet->columnWidths.count(column) ? sheet->columnWidths.at(column) : LXW_DEF_COL_WIDTH;
            // One call sets width and format together and a second for the same column would
            // replace both, so columns with a format get their width here and the next loop skips
            // them. libxlsxwriter counts from 0, the model from 1.
            worksheet_set_column(ws, column - 1, column - 1, width, formatOf(look, QString()));
        }
        for (const auto& [column, width] : sheet->columnWidths)
            if (!sheet->columnFormats.count(column))
                worksheet_set_column(ws, column - 1, column - 1, width, nullptr);
        // One per sheet, so formulas that refer to each other share their results.
        FormulaResult results(*sheet);
        for (const auto& [at, c] : sheet->cells) {
            const lxw_row_t row = at.first - 1;
            const lxw_col_t col = at.second - 1;
            const auto cf = sheet->columnFormats.find(at.second);
            // A cell's format replaces its column's in the file, so the column's number format has
            // to be merged in; otherwise a cell that is merely bold would lose it.
            lxw_format* f = formatOf(c, cf == sheet->columnFormats.end() ? QString() : cf->second);
            lxw_error e = LXW_NO_ERROR;
            switch (c.kind) {
                case ExcelCell::Kind::Text:
                    e = worksheet_write_string(ws, row, col, c.text.toUtf8().constData(), f);
                    break;
                case ExcelCell::Kind::Number:
                    e = worksheet_write_number(ws, row, col, c.number, f);
                    break;
                case ExcelCell::Kind::Date: {
                    lxw_datetime dt = {c.year, c.month, c.day, 0, 0, 0};
                    e = worksheet_write_datetime(ws, row, col, &dt, f);
                    break;
                }
                case ExcelCell::Kind::Formula: {
                    const QByteArray formula = c.text.toUtf8();
                    const std::optional<double> value = results.Of(at.first, at.second);
                    e = value ? worksheet_write_formula_num(ws, row, col, formula.constData(), f, *value)
                              : worksheet_write_formula(ws, row, col, formula.constData(), f);
                    break;
                }
                case ExcelCell::Kind::Empty:
                    // Keeps the look of cells without content, such as a filled or bordered blank.
                    e = worksheet_write_blank(ws, row, col, f);
                    break;
            }
            if (e != LXW_NO_ERROR) ok = false;
        }
    }
    // Closing writes the file and frees the workbook, so it has to come before the test of ok; the
    // other way round, an earlier error would skip it.
    return workbook_close(wb) == LXW_NO_ERROR && ok;
}

}  // namespace

// Returns the 0xBBGGRR order the palettes use: index 3, red, is 0x0000FF. An index outside 1 to 56
// gives 0, which is black.
unsigned DefaultPaletteColour(int index) {
    return index >= 1 && index <= 56 ? SwapRedBlue(kDefaultPalette[index - 1]) : 0;
}

// Ignores case, as Excel does for sheet names, so "Mai" and "MAI" are the same sheet. The workbook
// keeps ownership of the result.
ExcelSheet* ExcelWorkbook::FindSheet(const QString& name) const {
    for (const auto& s : sheets)
        if (s->name.compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

std::optional<ExcelRange> ParseExcelRange(const QString& text) {
    static const QRegularExpression cells(
        QStringLiteral("^\\$?([A-Z]{1,3})\\$?(\\d+)(?::\\$?([A-Z]{1,3})\\$?(\\d+))?$"));
    // "A:C" stands for whole columns and needs its own pattern, as the one for cells requires row
    // numbers. A mixture such as "A1:B" fits neither and is refused.
    static const QRegularExpression columns(QStringLiteral("^\\$?([A-Z]{1,3}):\\$?([A-Z]{1,3})$"));
    const QString t = text.trimmed().toUpper();
    ExcelRange r;
    if (const auto m = columns.match(t); m.hasMatch()) {
        r.firstColumn = ColumnNumber(m.captured(1));
        r.lastColumn = ColumnNumber(m.captured(2));
        r.firstRow = 1;
        // The last row of an .xlsx sheet; wholeColumns lets callers avoid walking all these rows.
        r.lastRow = 1048576;
        r.wholeColumns = true;
    } else if (const auto c = cells.match(t); c.hasMatch()) {
        r.firstColumn = ColumnNumber(c.captured(1));
        r.firstRow = c.captured(2).toInt();
        // A single cell such as "B3" becomes a range with equal corners.
        r.lastColumn = c.captured(3).isEmpty() ? r.firstColumn : ColumnNumber(c.captured(3));
        r.lastRow = c.captured(4).isEmpty() ? r.firstRow : c.captured(4).toInt();
    } else {
        return std::nullopt;
    }
    // Corners given in reverse are put in order, so callers can loop from first to last: "C5:A1"
    // becomes A1 to C5.
    if (r.firstColumn > r.lastColumn) std::swap(r.firstColumn, r.lastColumn);
    if (r.firstRow > r.lastRow) std::swap(r.firstRow, r.lastRow);
    // 16384 is column XFD, the last one. A row number too large for an int is read as 0 and, after
    // the swap above, is refused here as well.
    if (r.firstRow < 1 || r.firstColumn < 1 || r.lastColumn > 16384 || r.lastRow > 1048576)
        return std::nullopt;
    return r;
}

QString ShiftFormulaReferences(const QString& formula, int rows, int columns) {
    // A reference: not part of a name before it, not a function call after it.
    static const QRegularExpression reference(
        QStringLiteral("(?<![A-Za-z0-9_.])(\\$?)([A-Z]{1,3})(\\$?)(\\d+)(?![A-Za-z0-9_(])"));
    // Parts with a $ stay, the others move: two rows down and one column right, "=A1*$B$1" becomes
    // "=B3*$B$1". Text in double quotes is left alone even where it looks like a reference.
    return OutsideQuotes(formula, [&](const QString& part) {
        return ReplaceMatches(part, reference, [&](const QRegularExpressionMatch& m) {
            int column = ColumnNumber(m.captured(2));
            int row = m.captured(4).toInt();
            if (m.captured(1).isEmpty()) column += columns;
            if (m.captured(3).isEmpty()) row += rows;
            // Clamped to the first row and column, so a shift up or left cannot produce a
            // reference such as "A0".
            return m.captured(1) + ColumnLetters(std::max(column, 1)) + m.captured(3) +
                   QString::number(std::max(row, 1));
        });
    });
}

// Turns German function names and separators into the English ones the file format requires:
// "=SUMME(A1;B1)*1,19" becomes "=SUM(A1,B1)*1.19".
QString FormulaInFileNotation(const QString& formula) {
    static const QRegularExpression call(QStringLiteral("([A-Za-zÄÖÜäöü][A-Za-zÄÖÜäöü0-9.]*)\\("));
    static const QRegularExpression decimalComma(QStringLiteral("(\\d),(\\d)"));
    bool germanSeparators = false;
    // This pass only looks for a semicolon and its result is dropped. A semicolon marks German
    // separators; without one, a comma is taken as already separating arguments and stays.
    OutsideQuotes(formula, [&](const QString& part) {
        if (part.contains(u';')) germanSeparators = true;
        return part;
    });
    return OutsideQuotes(formula, [&](const QString& part) {
        QString out = ReplaceMatches(part, call, [](const QRegularExpressionMatch& m) {
            // Upper case for the look-up only, so "Summe(" is found and an unknown name keeps its
            // spelling.
            const auto name = GermanFunctionNames().find(m.captured(1).toUpper());
            return (name == GermanFunctionNames().end() ? m.captured(1) : name->second) + u'(';
        });
        if (germanSeparators) {
            // Must run before the semicolons are replaced: in "1;2" the new comma would otherwise
            // be taken for a decimal comma and give "1.2".
            out.replace(decimalComma, QStringLiteral("\\1.\\2"));
            out.replace(u';', u',');
        }
        return out;
    });
}

// Exchanges commas and points outside quotes: "#.##0,00" becomes "#,##0.00". Each character is
// visited once, because two replacements in a row would turn both signs into the same one.
QString NumberFormatInFileNotation(const QString& format) {
    return OutsideQuotes(format, [](const QString& part) {
        QString out = part;
        for (QChar& c : out) {
            if (c == u',')
                c = u'.';
            else if (c == u'.')
                c = u',';
        }
        return out;
    });
}

// By default a saved file is opened with the program the desktop assigns to it; ExcelSaveAs does
// this only for a visible application.
TExcelRemoteControl::TExcelRemoteControl()
    : showSavedFile([](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }) {}

// Starts afresh: refusals not yet taken are dropped, and a previous application goes with all its
// workbooks, so pointers into them become invalid.
ExcelApplication* TExcelRemoteControl::ExcelOpen(bool visible) {
    kept_.clear();
    application_ = std::make_unique<ExcelApplication>();
    application_->visible = visible;
    ExcelIsOpen = 1;
    return application_.get();
}

int TExcelRemoteControl::ExcelVersion() {
    if (!application_) {
        Refuse(Message("0001: Fehler beim Lesen der Versionsnummer"));
        return 0;
    }
    // The workbooks written are those of the current file format (".xlsx").
    ExcelVersionValue = QStringLiteral("16.0");
    return 16;
}

ExcelWorkbook* TExcelRemoteControl::ExcelAddWorkbook(int index) {
    if (!application_ || index < 1) {
        Refuse(Message("0005: Fehler beim Erstellen einer Arbeitsmappe"));
        return nullptr;
    }
    // The new book is appended and made active before the index is checked, so the index, counted
    // from 1, may name this very book: in an empty application, index 1 returns it.
    auto book = std::make_unique<ExcelWorkbook>();
    // Each workbook has its own copy of the palette, so a changed colour stays within that book.
    for (int i = 1; i <= 56; ++i) book->palette[i - 1] = DefaultPaletteColour(i);
    application_->workbooks.push_back(std::move(book));
    application_->activeWorkbook = application_->workbooks.back().get();
    if (index > int(application_->workbooks.size())) {
        Refuse(Message("0005: Fehler beim Erstellen einer Arbeitsmappe"));
        return nullptr;
    }
    return application_->workbooks[index - 1].get();
}

// Drops the workbooks without saving; the name serves only the message. Workbook and sheet
// pointers handed out earlier are invalid afterwards, and so activeWorkbook is cleared as well.
int TExcelRemoteControl::ExcelCloseWorkbook(const QString& fileName) {
    if (!application_) {
        Refuse(Message("0015: Fehler beim Schließen der aktuellen Arbeitsmappe ") + fileName);
        return 0;
    }
    application_->workbooks.clear();
    application_->activeWorkbook = nullptr;
    return 1;
}

int TExcelRemoteControl::ExcelSaveAs(const QString& fileName, bool displayAlerts, ExcelWorkbook* workbook) {
    Q_UNUSED(displayAlerts);  // an existing file is always replaced, as the callers ask
    const QString failure = Message("0020: Fehler beim Speichern der aktuellen Arbeitsmappe ");
    if (!application_ || !workbook || fileName.isEmpty()) {
        Refuse(failure);
        return 0;
    }
    // Written beside the target and moved over it only when complete, so a
    // failed save leaves the old file as it was.
    const QString partial = fileName + QStringLiteral(".part");
    // An .xlsx file is a zip archive, so besides the writer's own result the end of the file is
    // checked before the old file is given up.
    if (!WriteWorkbook(*workbook, partial) || !EndsAsWholeZip(partial)) {
        if (QFileInfo(partial).isFile()) QFile::remove(partial);
        Refuse(failure);
        return 0;
    }
    // QFile::rename would refuse an existing target, while the POSIX rename replaces it in one
    // step.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(partial);
        Refuse(failure);
        return 0;
    }
    if (application_->visible && showSavedFile) showSavedFile(fileName);
    return 1;
}

// Hands over the refusals in the order they arose and leaves the list empty, so each is reported
// once.
std::vector<Refusal> TExcelRemoteControl::TakeRefusals() {
    return std::exchange(kept_, {});
}

void TExcelRemoteControl::Refuse(const QString& text) {
    kept_.push_back(Refusal::Stated(text));
}

// Frees the application with its workbooks, saved or not; refusals are kept and can still be
// taken.
void TExcelRemoteControl::ExcelQuit() {
    application_.reset();
}

ExcelSheet* TExcelRemoteControl::ExcelAddSheet(const QString& sheetName, ExcelWorkbook* workbook) {
    // Sheet names: at most 31 characters, none of : \ / ? * [ ], unique.
    static const QRegularExpression forbidden(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (!workbook || sheetName.isEmpty() || sheetName.size() > 31 || sheetName.contains(forbidden) ||
        workbook->FindSheet(sheetName)) {
        Refuse(Message("0030: Fehler beim Erzeugen des neuen Tabellenblattes ") + sheetName);
        return nullptr;
    }
    // Sheets are held by pointer, so those returned earlier stay valid when the list shifts. As
    // each goes to the front, adding "A" and then "B" gives the order B, A.
    auto sheet = std::make_unique<ExcelSheet>();
    sheet->name = sheetName;
    // A new sheet goes before the active one, as Worksheets.Add does.
    workbook->sheets.insert(workbook->sheets.begin(), std::move(sheet));
    return workbook->sheets.front().get();
}

// Only looks the sheet up. It files its own refusal when there is none, so a caller that refuses
// as well leaves two: this one and its own.
ExcelSheet* TExcelRemoteControl::ExcelSelectSheet(const QString& sheetName, ExcelWorkbook* workbook) {
    ExcelSheet* sheet = workbook ? workbook->FindSheet(sheetName) : nullptr;
    if (!sheet) Refuse(Message("0035: Fehler beim Ermitteln des aktuellen Tabellenblattes ") + sheetName);
    return sheet;
}

void TExcelRemoteControl::ExcelSetCell(const QString& sheetName, int row, int column, const QString& text,
                                       ExcelWorkbook* workbook) {
    ExcelSheet* sheet = ExcelSelectSheet(sheetName, workbook);
    if (!sheet || row < 1 || column < 1 || row > 1048576 || column > 16384) {
        Refuse(Message("0040: Fehler beim Schreiben in eine Excel-Zelle "));
        return;
    }
    // Reuses an existing cell, so its fill, borders, font and number format survive and only the
    // content changes.
    ExcelCell& c = sheet->cells[{row, column}];
    const auto columnFormat = sheet->columnFormats.find(column);
    // The format "@" means text and stops numbers and dates from being recognised. A cell's own
    // format decides before the column's, and it has to be set before the value is written.
    const bool textFormat =
        (c.numberFormat && *c.numberFormat == u'@') ||
        (!c.numberFormat && columnFormat != sheet->columnFormats.end() && columnFormat->second == u'@');
    c.kind = ExcelCell::Kind::Text;
    c.text = text;
    // The order of these tests decides the kind: "'007" is the text 007, "007" becomes the number
    // 7 unless the format is text, "12.03.2024" is a date, and the rest stays text.
    if (text.isEmpty()) {
        c.kind = ExcelCell::Kind::Empty;
    } else if (text.startsWith(u'\'')) {
        c.text = text.mid(1);  // the text mark itself is not shown
    } else if (textFormat) {
        // kept as text
    } else if (const auto number = NumberText(text)) {
        c.kind = ExcelCell::Kind::Number;
        c.number = *number;
    } else if (const auto date = DateText(text)) {
        c.kind = ExcelCell::Kind::Date;
        c.year = date->year();
        c.month = date->month();
        c.day = date->day();
    }
}

// The common path of the methods that change the look of a range. A missing sheet, an unreadable
// range or an argument its caller found out of bounds is refused before any cell is touched.
bool TExcelRemoteControl::ForRange(const QString& sheetName, const QString& range, ExcelWorkbook* workbook,
                                   const char* failure, const std::function<void(ExcelCell&)>& change,
                                   bool argumentAccepted) {
    ExcelSheet* sheet = ExcelSelectSheet(sheetName, workbook);
    const std::optional<ExcelRange> r = ParseExcelRange(range);
    if (!sheet || !r || !argumentAccepted) {
        Refuse(Message(failure));
        return false;
    }
    if (r->wholeColumns) {
        // Only the cells written so far carry the look; later ones take the column's.
        for (auto& [at, cell] : sheet->cells)
            if (at.second >= r->firstColumn && at.second <= r->lastColumn) change(cell);
        return true;
    }
    for (int row = r->firstRow; row <= r->lastRow; ++row)
        for (int column = r->firstColumn; column <= r->lastColumn; ++column)
            change(sheet->cells[{row, column}]);
    return true;
}

void TExcelRemoteControl::ExcelSetFormula(const QString& sheetName, const QString& range,
                                          const QString& formula, ExcelWorkbook* workbook) {
    const char* failure = "0050: Fehler beim Erzeugen einer Formel über einen Bereich ";
    const std::optional<ExcelRange> r = ParseExcelRange(range);
    // Whole columns are refused because every one of their more than a million rows would get a
    // formula.
    if (!r || r->wholeColumns) {
        Refuse(Message(failure));
        return;
    }
    const QString inFile = FormulaInFileNotation(formula.startsWith(u'=') ? formula : u'=' + formula);
    ExcelSheet* sheet = ExcelSelectSheet(sheetName, workbook);
    if (!sheet) {
        Refuse(Message(failure));
        return;
    }
    for (int row = r->firstRow; row <= r->lastRow; ++row)
        for (int column = r->firstColumn; column <= r->lastColumn; ++column) {
            ExcelCell& c = sheet->cells[{row, column}];
            c.kind = ExcelCell::Kind::Formula;
            // The formula is meant for the first cell and shifted for the others, as when filling
            // in Excel: "=A1+B1" set on C1:C3 puts "=A2+B2" into C2.
            c.text = ShiftFormulaReferences(inFile, row - r->firstRow, column - r->firstColumn);
        }
}

// Stores the palette index, not a colour, so a later ExcelSetPaletteColor also recolours cells
// that use its entry.
void TExcelRemoteControl::ExcelSetRangeColor(const QString& sheetName, const QString& range, int colourIndex,
                                             ExcelWorkbook* workbook) {
    ForRange(
        sheetName, range, workbook, "0055: Fehler beim Ändern der Farbe eines Bereiches ",
        [&](ExcelCell& c) { c.fillIndex = colourIndex; }, colourIndex >= 1 && colourIndex <= 56);
}

void TExcelRemoteControl::ExcelSetPaletteColor(unsigned colour) {
    if (!application_ || !application_->activeWorkbook) {
        Refuse(Message("0060: Fehler beim Ändern des Color-Index "));
        return;
    }
    // Replaces entry 30 of the active workbook, the one added last. The value is in 0xBBGGRR
    // order, so 0x0000FF is red; bits above the colour are cut off.
    application_->activeWorkbook->palette[30 - 1] = colour & 0xFFFFFF;
}

void TExcelRemoteControl::ExcelFormatColumn(const QString& sheetName, const QString& columns,
                                            const QString& format, ExcelWorkbook* workbook) {
    ExcelSheet* sheet = ExcelSelectSheet(sheetName, workbook);
    const std::optional<ExcelRange> r = ParseExcelRange(columns);
    if (!sheet || !r) {
        Refuse(Message("0070: Fehler beim Formatieren einer Spalte"));
        return;
    }
    const QString inFile = NumberFormatInFileNotation(format);
    // Only the columns of the range count: "B2:C5" formats B and C from top to bottom.
    for (int column = r->firstColumn; column <= r->lastColumn; ++column) {
        sheet->columnFormats[column] = inFile;
        for (auto& [at, cell] : sheet->cells)
            if (at.second == column) cell.numberFormat.reset();
    }
}

// Measures the cells as they are at this moment, so it belongs after the filling and the font
// changes.
void TExcelRemoteControl::ExcelAutoFitColumn(const QString& sheetName, const QString& columns,
                                             ExcelWorkbook* workbook) {
    ExcelSheet* sheet = ExcelSelectSheet(sheetName, workbook);
    const std::optional<ExcelRange> r = ParseExcelRange(columns);
    if (!sheet || !r) {
        Refuse(Message("0075: Fehler bei automatischer Breitenanpassung einer Spalte"));
        return;
    }
    for (int column = r->firstColumn; column <= r->lastColumn; ++column) {
        double width = 0;
        for (const auto& [at, cell] : sheet->cells) {
            if (at.second != column || at.first < r->firstRow || at.first > r->lastRow) continue;
            // About one width unit per character of the default 11-point font, wider for bold or larger type.
            const double scale = (cell.fontSize > 0 ? cell.fontSize / 11.0 : 1.0) * (cell.bold ? 1.1 : 1.0);
            // The widest cell wins, with one unit of margin: a date takes 10 + 1 = 11, in bold 10
            // * 1.1 + 1 = 12, and in bold 22 point 10 * 2 * 1.1 + 1 = 23. The cap of 255 below is
            // Excel's widest column.
            width = std::max(width, ShownText(cell).size() * scale + 1.0);
        }
        if (width > 0)
            sheet->columnWidths[column] = std::min(width, 255.0);
        else
            sheet->columnWidths[column] = kDefaultColumnWidth;
    }
}

int TExcelRemoteControl::ExcelSetBorders(const QString& sheetName, const QString& range, int colourIndex,
                                         int lineStyle, int edgeMask, ExcelWorkbook* workbook) {
    return ForRange(sheetName, range, workbook, "0075: Fehler beim Ändern eines Zellrahemens ",
                    [&](ExcelCell& c) {
                        for (int edge = 1; edge <= 4; ++edge) {
                            // Bits 1 to 4 stand for left, right, top and bottom: a mask of 10 (2 +
                            // 8) sets left and top, 30 all four. Edges not named keep the line
                            // they had.
                            if (!(edgeMask & (1 << edge))) continue;
                            c.borderStyle[edge - 1] = lineStyle;
                            c.borderColourIndex[edge - 1] = colourIndex;
                        }
                    })
               ? 1
               : 0;
}

void TExcelRemoteControl::ExcelAlignCenter(const QString& sheetName, const QString& range,
                                           ExcelWorkbook* workbook) {
    // The stored code is the one formatOf compares with when the file is written; the two must
    // stay equal, as any other value leaves the alignment unset. The same holds for
    // ExcelAlignRight.
    ForRange(sheetName, range, workbook, "0080: Fehler beim Ändern der Zellausrichtung 'zentriert' ",
             [](ExcelCell& c) { c.horizontalAlignment = -4108; });
}

void TExcelRemoteControl::ExcelAlignRight(const QString& sheetName, const QString& range,
                                          ExcelWorkbook* workbook) {
    ForRange(sheetName, range, workbook, "0085: Fehler beim Ändern der Zellausrichtung 'rechtsbündig' ",
             [](ExcelCell& c) { c.horizontalAlignment = -4152; });
}

void TExcelRemoteControl::ExcelFormatCell(const QString& sheetName, const QString& range,
                                          const QString& format, ExcelWorkbook* workbook) {
    // Converted once, before the range is walked, because a second conversion would swap the
    // separators back.
    const QString inFile = NumberFormatInFileNotation(format);
    ForRange(sheetName, range, workbook, "0090: Fehler beim Formatieren einer Zelle ",
             [&](ExcelCell& c) { c.numberFormat = inFile; });
}

void TExcelRemoteControl::ExcelSetFontSize(const QString& sheetName, const QString& range, int size,
                                           ExcelWorkbook* workbook) {
    // The bounds are Excel's own; 0 stays reserved for "not set", which leaves the default size.
    ForRange(
        sheetName, range, workbook, "0095: Fehler beim Ändern der Schriftgröße eines Bereiches ",
        [&](ExcelCell& c) { c.fontSize = size; }, size >= 1 && size <= 409);
}

void TExcelRemoteControl::ExcelSetBold(const QString& sheetName, const QString& range,
                                       ExcelWorkbook* workbook) {
    ForRange(sheetName, range, workbook, "0100: Fehler beim Ändern der Schriftart 'fett' ",
             [](ExcelCell& c) { c.bold = true; });
}
