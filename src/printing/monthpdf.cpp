#include "printing/monthpdf.h"

#include "core/catalogue.h"
#include "planner/viewinputs.h"
#include "printing/employeemonthlist.h"

QString MonthPdfFileName(int year, int month, const QString& longName, bool withStamp,
                         const QDateTime& clickTime) {
    QString name = QString::asprintf("monatstermine-%.4i-%.2i-", year, month) + FileNamePart(longName);
    if (withStamp)
        name +=
            QString::asprintf("-%.2i%.2i%.4i-%.2i%.2i", clickTime.date().day(), clickTime.date().month(),
                              clickTime.date().year(), clickTime.time().hour(), clickTime.time().minute());
    name += QStringLiteral(".pdf");
    return name.replace(u' ', u'-').toLower();
}

QVector<MonthReportRow> MonthReportRows(const QStringList& monthList, const QString& employee) {
    using namespace MonthListColumn;
    QVector<MonthReportRow> rows;
    QString week;
    for (const QString& raw : monthList) {
        const QString line = raw.leftJustified(Text, u' ');
        MonthReportRow row;
        if (line.mid(WeekMark, 2) == QLatin1String("KW")) {
            week = QStringLiteral("KW ") + line.mid(WeekNumber, 2);
            row.c_kw = week;
        } else if (line[ExtendedMark] == u'e') {
            row.c_kw = week;
            row.c_bes = line.mid(Text, 133).left(60);
        } else {
            row.c_kw = week;
            row.c_tagname = line.mid(Weekday, 2) + u',';
            row.c_tagnr = line.left(6);
            row.c_tzeit = line.mid(From, 13);
            const int n = kKindLetters.indexOf(line[Kind]);
            row.c_arttext = (n >= 0 && n < 12 ? KindNameAt(n) : QStringLiteral("???")).left(20);
            row.c_bes = ShownDescription(employee, line.mid(Text, 133)).left(60);
            row.colour = KindColoursOf(line[Kind]).fill;
            row.recurring = line[RecurringMark] == u'W';
        }
        rows << row;
    }
    return rows;
}
