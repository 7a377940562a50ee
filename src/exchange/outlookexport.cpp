/*
 * Lists one employee's one-time appointments from a month's day lines and writes them as
 * comma-separated text or as an Excel workbook. ListOutlookExport takes the matching day lines
 * apart, joins the items with their stored extended descriptions, masks private texts and returns
 * rows along with display lines. Both writers work from such rows, so a text masked in the listing
 * stays masked in the files. Their columns follow the order of OutlookCsvHeaders.
 */
#include "exchange/outlookexport.h"

#include <QDate>
#include <QFile>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "office/excel.h"
#include "platform/wholefile.h"

namespace {

QString WithoutTrailingBlanks(QString s) {
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}

// The "$§" pairs of a stored extended description are its line breaks.
QString ExtendedText(const QString& value) {
    // Pairs are replaced within the first 270 characters only; the rest is appended as stored. Two
    // blanks stand in for two characters, so the text keeps its length.
    const qsizetype scanned = UnitsOfLeadingCharacters(value, 270);
    return value.left(scanned).replace(QStringLiteral("$§"), QStringLiteral("  ")) + value.mid(scanned);
}

QString Time(const QString& hhmm) {
    return hhmm.left(2) + u':' + hhmm.mid(2, 2);
}

// Both middles are 17 characters wide, "ganztags" with 9 blanks or 5 + 5 + 5 + 2 for the times, so
// the description starts at the same place either way.
QString ListLine(const OutlookExportRow& r) {
    const QString head =
        QStringLiteral("%1  %2  %3  -  %4  ")
            .arg(PadCharacters(r.name, 20), r.date, r.weekday, PadCharacters(r.kindName, 16));
    const QString tail = r.description + u' ' + r.marker + u' ' + r.extended;
    if (r.allDay) return head + QStringLiteral("ganztags         ") + tail;
    return head + r.from + QStringLiteral("     ") + r.to + QStringLiteral("  ") + tail;
}

// Column 15: description, marker and extended description as the list shows them.
QString FullText(const OutlookExportRow& r) {
    // Without an extended description, marker and extended are empty and would leave two blanks at
    // the end.
    return WithoutTrailingBlanks(r.description + u' ' + r.marker + u' ' + r.extended);
}

// An appointment without a description still gets a subject, the name of its kind.
QString Subject(const OutlookExportRow& r) {
    const QString subject = WithoutTrailingBlanks(r.description);
    return subject.isEmpty() ? r.kindName : subject;
}

QString Quoted(const QString& field) {
    QString s = field;
    return u'"' + s.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

}  // namespace

OutlookListing ListOutlookExport(const OutlookExportInput& in) {
    OutlookListing out;
    const QString longName = in.longNames.Value(in.employeeKey, kEmployeeLineMatch);
    for (const QString& line : in.monthLines.Lines()) {
        const int eq = line.indexOf(u'=');
        // The key starts after the eight digits of the date; a smaller eq means no "=" at all (-1)
        // or too little in front of it.
        if (eq < 8) continue;
        if (CutEmployeeKey(line.mid(8, eq - 8)) != in.employeeKey) continue;
        const QString month = line.mid(4, 2), day = line.mid(6, 2);
        const QDate date(in.year, month.toInt(), day.toInt());
        const QStringList items = EntriesRead(QStringView(line).mid(eq + 1)).toString().split(u'#');
        for (const QString& item : items) {
            // One kind letter and two times of four digits make the 9: "E09301015Besuch" is kind
            // E, 0930 to 1015, description "Besuch". Shorter pieces, such as the empty one after a
            // closing "#", are skipped.
            if (item.size() < 9) continue;
            const QChar kind = item[0];
            const QString from = item.mid(1, 4), to = item.mid(5, 4);
            OutlookExportRow r;
            r.name = longName.isEmpty() ? in.employeeKey : longName;
            r.date = QStringLiteral("%1.%2.%3").arg(day, month).arg(in.year, 4, 10, QChar(u'0'));
            r.weekday = WeekdayAbbreviation(date);
            r.kindName = KindNameInList(in.kindNames, QString(kind));
            r.from = Time(from);
            r.to = Time(to);
            // The times alone do not make a whole day: another kind of appointment from 01:15 to
            // 01:30 keeps its times.
            r.allDay = IsAbsenceKind(kind) && from == QLatin1String("0115") && to == QLatin1String("0130");
            // The lookup key is built from date, employee key, both times and kind, as in
            // 20250314KEY09301015---E, and has to match the stored form exactly.
            const QString stored =
                in.monthDescriptions.Value(QStringLiteral("%1%2%3%4%5---%6")
                                               .arg(in.year, 4, 10, QChar(u'0'))
                                               .arg(month, day, in.employeeKey, from + to, kind));
            if (!stored.isEmpty()) {
                r.extended = ExtendedText(stored);
                r.marker = QStringLiteral("+T:");
            }
            r.description = FilterText(item.mid(9));
            // Masking follows the lookup, so that it overwrites an extended text just read. The
            // marker is left alone and still tells that one is stored.
            if (IsPrivateDescription(r.description) && !in.showsPrivate) {
                r.description = MaskedDescription(r.description, false);
                r.extended = r.description;  // hidden as well, also where there was none
            }
            out.rows << r;
            out.lines << ListLine(r);
        }
    }
    return out;
}

QString OutlookExportNote(const QString& employeeKey, const QDateTime& now) {
    return QStringLiteral("VELORIN-Export %1 %2")
        .arg(employeeKey, now.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

QString OutlookExportFileName(const QString& employeeKey, int year, int month, const QDateTime& now,
                              const QString& extension) {
    // The quoted 'h' is a literal in Qt's format and replaces the colon, which Windows does not
    // allow in file names: 09:05 becomes 09h05.
    return QStringLiteral("termine_%1_%2_%3_%4%5")
        .arg(FileNamePart(employeeKey))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(year, 4, 10, QChar(u'0'))
        .arg(now.toString(QStringLiteral("ddMMyyyy_HH'h'mm")), extension);
}

QString OutlookSheetName(int year, int month) {
    return QStringLiteral("Termine_%1_%2").arg(month, 2, 10, QChar(u'0')).arg(year, 4, 10, QChar(u'0'));
}

// OutlookCsvBytes fills its fields in this order and SaveOutlookWorkbook addresses the same places
// by number, so a column added or moved here has to be followed in both.
QStringList OutlookCsvHeaders() {
    return {QStringLiteral("Betreff"),
            QStringLiteral("Beginnt am"),
            QStringLiteral("Beginnt um"),
            QStringLiteral("Endet am"),
            QStringLiteral("Endet um"),
            QStringLiteral("Ganztägiges Ereignis"),
            QStringLiteral("Erinnerung Ein/Aus"),
            QStringLiteral("Erinnerung am"),
            QStringLiteral("Erinnerung um"),
            QStringLiteral("Besprechungsplanung"),
            QStringLiteral("Erforderliche Teilnehmer"),
            QStringLiteral("Optionale Teilnehmer"),
            QStringLiteral("Besprechungsressourcen"),
            QStringLiteral("Abrechnungsinformationen"),
            QStringLiteral("Beschreibung"),
            QStringLiteral("Kategorien"),
            QStringLiteral("Ort"),
            QStringLiteral("Priorität"),
            QStringLiteral("Privat"),
            QStringLiteral("Reisekilometer"),
            QStringLiteral("Vertraulichkeit"),
            QStringLiteral("Zeitspanne zeigen als")};
}

QStringList OutlookWorkbookHeaders() {
    QStringList headers = OutlookCsvHeaders();
    // "Erinnerung Ein/Aus" becomes "ErinnerungEinAus".
    for (QString& h : headers) h.remove(u' ').remove(u'/');
    return headers;
}

QByteArray OutlookCsvBytes(const QVector<OutlookExportRow>& rows, const QString& note) {
    QStringList lines;
    QStringList header;
    for (const QString& h : OutlookCsvHeaders()) header << Quoted(h);
    lines << header.join(u',');
    for (const OutlookExportRow& r : rows) {
        const QString from = r.allDay ? QString() : r.from, to = r.allDay ? QString() : r.to;
        QStringList f;
        f << Quoted(PadCharacters(Subject(r), 16)) << Quoted(r.date) << Quoted(from) << Quoted(r.date)
          << Quoted(to) << Quoted(r.allDay ? QStringLiteral("Ein") : QStringLiteral("Aus"))
          << Quoted(QStringLiteral("Aus"));
        // Columns 8 to 14 stay empty. With the 7 fields before them and the 8 after, the row has
        // the header's 22.
        for (int i = 8; i <= 14; ++i) f << QString();
        f << Quoted(FullText(r)) << Quoted(r.kindName) << Quoted(note) << Quoted(QStringLiteral("Normal"))
          << Quoted(QStringLiteral("Aus")) << QString() << Quoted(QStringLiteral("Normal"))
          << Quoted(QStringLiteral("2"));
        lines << f.join(u',');
    }
    // The byte-order mark lets programs recognise UTF-8, so that umlauts survive. The last line
    // ends with CR LF as well.
    return QByteArray("\xEF\xBB\xBF") +
           (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool SaveOutlookCsv(const QString& path, const QVector<OutlookExportRow>& rows, const QString& note) {
    return WriteWholeFile(path, OutlookCsvBytes(rows, note));
}

bool SaveOutlookWorkbook(TExcelRemoteControl& excel, const QString& path, const QString& sheetName,
                         const QVector<OutlookExportRow>& rows) {
    excel.ExcelOpen(false);
    if (!excel.ExcelIsOpen) return false;
    ExcelWorkbook* wb = excel.ExcelAddWorkbook(1);
    // Without a workbook or sheet, filling and saving are passed over, but Excel is still quit at
    // the end.
    const bool added = wb && excel.ExcelAddSheet(sheetName, wb);
    if (added) {
        // A leading "'" keeps a text a text, also when it looks like a number or begins with "=".
        auto text = [&](int row, int column, const QString& value) {
            // An empty value leaves its cell untouched, which would otherwise hold a lone "'".
            if (!value.isEmpty()) excel.ExcelSetCell(sheetName, row, column, u'\'' + value, wb);
        };
        const QStringList headers = OutlookWorkbookHeaders();
        for (int c = 0; c < headers.size(); ++c) text(1, c + 1, headers[c]);
        int row = 2;
        for (const OutlookExportRow& r : rows) {
            text(row, 1, Subject(r));
            // Dates go in without the "'", so that Excel can take them as dates.
            excel.ExcelSetCell(sheetName, row, 2, r.date, wb);
            excel.ExcelSetCell(sheetName, row, 4, r.date, wb);
            if (r.allDay) {
                text(row, 6, QStringLiteral("ganztags"));
            } else {
                text(row, 3, r.from);
                text(row, 5, r.to);
            }
            text(row, 15, FullText(r));
            text(row, 16, r.kindName);
            text(row, 18, QStringLiteral("Normal"));
            text(row, 19, QStringLiteral("FALSCH"));
            text(row, 21, QStringLiteral("Normal"));
            excel.ExcelSetCell(sheetName, row, 22, QStringLiteral("2"), wb);
            ++row;
        }
    }
    // Saving has to come before closing, and only the result 1 counts as saved. The workbook is
    // closed and Excel quit after a failed save too.
    const bool saved = added && excel.ExcelSaveAs(path, false, wb) == 1;
    if (wb) (void)excel.ExcelCloseWorkbook(path);
    excel.ExcelQuit();
    return saved;
}

QString FilterText(const QString& text) {
    return text;
}
