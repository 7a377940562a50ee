/*
 * Turns the export's fixed-width lines into an xlsx file through libxlsxwriter. Each line is cut
 * into its columns; the date and the two times become real cell values where they can be read, and
 * the other columns stay text. The workbook is built for a ".part" name beside the target and
 * takes the target's name after it closed without error and passed the zip check. Rows and columns
 * count from 0 as in the library, so row 6 here is row 7 in Excel.
 */
#include "recurring/monthexportworkbook.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QFile>
#include <QTime>
#include <cstdio>

#include "platform/wholefile.h"
#include "recurring/monthexport.h"

namespace {

constexpr lxw_color_t kGrey = 0xE7E7E7;  // red, green and blue 231

// The UTF-8 bytes live until the call returns, which is enough because the library keeps its own
// copy. An empty text with a format gives a blank formatted cell; without a format nothing is
// written.
void Text(lxw_worksheet* ws, int row, int col, const QString& text, lxw_format* f) {
    worksheet_write_string(ws, row, col, text.toUtf8().constData(), f);
}

// HH:MM as a day fraction (24:00 is a whole day); -1 when it is no time.
double DayFraction(const QString& hhmm) {
    // The length is tested first, so that hhmm[2] is within the text.
    if (hhmm.size() != 5 || hhmm[2] != u':') return -1;
    bool okH = false, okM = false;
    const int h = hhmm.left(2).trimmed().toInt(&okH), m = hhmm.mid(3).trimmed().toInt(&okM);
    if (!okH || !okM || h < 0 || h > 24 || m < 0 || m > 59 || (h == 24 && m != 0)) return -1;
    // "08:30" gives 510 / 1440, about 0.354, and "24:00" gives exactly 1.
    return (h * 60 + m) / 1440.0;
}

}  // namespace

bool SaveExportWorkbook(const QString& path, int year, int month, const QDateTime& now,
                        const QStringList& lines) {
    const QString partial = path + QStringLiteral(".part");
    // Removes what an interrupted run may have left under the partial name.
    QFile::remove(partial);
    lxw_workbook* wb = workbook_new(partial.toUtf8().constData());
    if (!wb) return false;
    // For March 2024 this is "Termine_03_2024", well within Excel's limit of 31 characters for a
    // sheet name.
    const QString sheetName =
        QStringLiteral("Termine_%1_%2").arg(month, 2, 10, QChar(u'0')).arg(year, 4, 10, QChar(u'0'));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());

    lxw_format* head = workbook_add_format(wb);
    format_set_bg_color(head, kGrey);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* title = workbook_add_format(wb);
    format_set_bold(title);
    format_set_font_size(title, 12);
    lxw_format* right = workbook_add_format(wb);
    format_set_align(right, LXW_ALIGN_RIGHT);
    lxw_format* cell = workbook_add_format(wb);
    format_set_border(cell, LXW_BORDER_THIN);
    lxw_format* text = workbook_add_format(wb);
    format_set_border(text, LXW_BORDER_THIN);
    format_set_num_format(text, "@");
    lxw_format* date = workbook_add_format(wb);
    format_set_border(date, LXW_BORDER_THIN);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* time = workbook_add_format(wb);
    format_set_border(time, LXW_BORDER_THIN);
    // The brackets keep hours from wrapping at a full day: the value 1 shows as 24:00, where plain
    // "hh" would show 00:00.
    format_set_num_format(time, "[hh]:mm");

    Text(ws, 1, 2,
         QStringLiteral("Termin - Export  %1 / %2")
             .arg(month, 2, 10, QChar(u'0'))
             .arg(year, 4, 10, QChar(u'0')),
         title);
    Text(ws, 1, 7, QStringLiteral("Stand: ") + now.toString(QStringLiteral("dd.MM.yyyy HH:mm")), nullptr);
    Text(ws, 1, 8, QString(), right);
    Text(ws, 3, 0, QStringLiteral("   "), nullptr);
    Text(ws, 3, 1, QStringLiteral("   "), nullptr);
    const QStringList headers = {"Mitarbeiter", "Datum",    "Tag",      "Wdk.Termin",
                                 "Terminart",   "Zeit von", "Zeit bis", " Beschreibung"};
    // Each heading takes three rows in columns C to J: the name, the column's number and an empty
    // framed cell.
    for (int c = 0; c < headers.size(); ++c) {
        Text(ws, 3, 2 + c, headers[c], head);
        Text(ws, 4, 2 + c, c < 7 ? QString::number(c + 1) : QStringLiteral(" 8"), head);
        Text(ws, 5, 2 + c, QString(), head);
    }
    int row = 6;
    for (const QString& line : lines) {
        const ExportRow r = CutExportLine(line);
        // The running number starts at 1, because the first result row is 6.
        worksheet_write_number(ws, row, 1, row - 5, nullptr);
        Text(ws, row, 2, r.name, text);
        const QDate d = QDate::fromString(r.date.trimmed().replace(u' ', u'0'), QStringLiteral("dd.MM.yyyy"));
        // A date that cannot be read is written as it stands, so the row still shows what the line
        // held.
        if (d.isValid()) {
            lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_datetime(ws, row, 3, &dt, date);
        } else {
            Text(ws, row, 3, r.date, text);
        }
        Text(ws, row, 4, r.weekday, text);
        Text(ws, row, 5, r.rule, text);
        Text(ws, row, 6, r.kind, text);
        for (const auto& [col, value] : {std::pair{7, r.from}, std::pair{8, r.to}}) {
            const double fraction = DayFraction(value);
            // Midnight is 0 and a valid time, so only the negative result sends the value to the
            // text branch.
            if (fraction >= 0)
                worksheet_write_number(ws, row, col, fraction, time);
            else
                Text(ws, row, col, value, text);
        }
        Text(ws, row, 9, r.description, text);
        ++row;
    }
    worksheet_set_column(ws, 0, 1, 6, nullptr);
    worksheet_set_column(ws, 2, 2, 22, nullptr);
    worksheet_set_column(ws, 3, 3, 12, nullptr);
    worksheet_set_column(ws, 4, 5, 10, nullptr);
    worksheet_set_column(ws, 6, 6, 18, nullptr);
    worksheet_set_column(ws, 7, 8, 10, nullptr);
    worksheet_set_column(ws, 9, 9, 60, nullptr);
    // Moved over the old file only when complete; rename replaces it in one step.
    if (workbook_close(wb) != LXW_NO_ERROR || !EndsAsWholeZip(partial) ||
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        // Reached when closing, the zip check or the rename failed. They run in that order because
        // the file is complete on disk only after closing, and a failure before the rename leaves
        // an existing target untouched.
        QFile::remove(partial);
        return false;
    }
    return true;
}
