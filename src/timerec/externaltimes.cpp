/*
 * Builds the month's table of external times as fixed-width text and turns such a table back into
 * a workbook. The table builder reorders each employee's minutes into table positions, adds up the
 * kinds whose flag is '1' and formats eight columns. The workbook export cuts the cells out of the
 * finished lines by character position, so the line layout is a contract between the two
 * functions.
 */
#include "timerec/externaltimes.h"

#include "core/textcut.h"
#include "timerec/hoursworkbook.h"

namespace {

// The leading blank puts the first dash at character 1, where the workbook export looks for it to
// skip separators.
const QString kSeparator = u' ' + QString(95, u'-');

// Kinds count from 1 and flags from 0. A kind beyond the end of flags does not count.
bool Counts(const QString& flags, int kind) {
    return kind - 1 < flags.size() && flags[kind - 1] == u'1';
}

}  // namespace

QString ExternalClockText(int minutes) {
    return FormatLabelMinutes(minutes);
}

double ExternalDecimalHours(int minutes) {
    // Rounding each value keeps sums equal to what is shown: three times 20 minutes add up to
    // 0.99, not 1.00.
    return QString::asprintf("%.2f", minutes / 60 + (minutes % 60) / 60.0).toDouble();
}

QString ExternalPositionNumber(int position, const QString& flags) {
    // Position 8 is the sum column and has no kind, so the range test must come before the array
    // access.
    const bool counts = position <= 7 && Counts(flags, kExternalTablePositions[position - 1]);
    return QString::number(position) + (counts ? QStringLiteral(" *") : QString());
}

QStringList BuildExternalTimesTable(const ExternalTimesInput& in, EvaluationUnit unit) {
    QStringList table;
    std::array<double, 8> sums{};
    // The input's order of kinds: 1, 2, 3, 4, 7, 8, 9.
    const std::array<int, 7> inputIndexOfPosition = {0, 1, 2, 4, 5, 6, 3};
    const int rows = std::min(in.names.size(), in.minuteLines.size());
    for (int j = 0; j < rows; ++j) {
        // A separator stands before the 7th, 13th and each further sixth row, not before the
        // first.
        if (j > 0 && j % 6 == 0) table << kSeparator;
        const QStringList words = in.minuteLines[j].split(u' ', Qt::SkipEmptyParts);
        std::array<int, 7> minutes{};
        int external = 0;
        double externalHours = 0;
        for (int p = 0; p < 7; ++p) {
            // The input has kind 4 in fourth place, the table has it last: position 4 (kind 7)
            // reads word 4 and position 7 (kind 4) reads word 3, counted from 0. A missing word
            // counts as 0 minutes.
            minutes[p] = words.value(inputIndexOfPosition[p]).toInt();
            if (Counts(in.flags, kExternalTablePositions[p])) {
                external += minutes[p];
                // The rounded hours are added up, so that column 8 matches the sum of the columns
                // shown.
                externalHours += ExternalDecimalHours(minutes[p]);
            }
        }
        QString line = u' ' + FitWithinUnits(in.names[j], 20) + QStringLiteral(" |");
        if (unit == EvaluationUnit::Decimal) {
            for (int p = 0; p < 8; ++p) {
                const double v = p < 7 ? ExternalDecimalHours(minutes[p]) : externalHours;
                sums[p] += v;
                line += QString::asprintf(" %8.2f", v);
            }
            // Both texts are five characters long, which keeps the columns in place. The blank in
            // the search text protects values such as 10.00.
            line.replace(QStringLiteral(" 0.00"), QStringLiteral("    0"));
        } else {
            for (int p = 0; p < 8; ++p)
                line += u' ' + ExternalClockText(p < 7 ? minutes[p] : external).rightJustified(8, u' ');
            line.replace(QStringLiteral(" 0:00"), QStringLiteral("    0"));
        }
        table << line;
    }
    table << kSeparator;
    if (unit == EvaluationUnit::Decimal) {
        QString sum =
            QStringLiteral(" ") + QStringLiteral("Summe").leftJustified(20, u' ') + QStringLiteral(" |");
        for (double v : sums) sum += QString::asprintf(" %8.2f", v);
        table << sum << kSeparator;
    }
    return table;
}

QString ExternalWorkbookName(int year, int month) {
    return QString::asprintf("ExtZeiten_%.4i_%.2i.xlsx", year, month);
}

bool SaveExternalTimesWorkbook(TimeRecordingLayer& session, const QString& path, int year, int month,
                               const QStringList& table, const QString& flags, const QStringList& kindNames) {
    HoursSheet s;
    s.sheetName = QString::asprintf("ExtZeiten_%.4i_%.2i", year, month);
    s.title = QStringLiteral("Monatsübersicht Terminarten  %1 %2")
                  .arg(MonthNameOf(month))
                  .arg(year, 4, 10, QChar(u'0'));
    s.head4 << QStringLiteral("Mitarbeiter");
    s.head5 << QString();
    QString externalFormula = QStringLiteral("=");
    for (int p = 0; p < 7; ++p) {
        const int kind = kExternalTablePositions[p];
        const bool counts = Counts(flags, kind);
        s.head4 << kindNames.value(kind - 1);
        s.head5 << (counts ? QStringLiteral("*%1").arg(p + 1) : QString::number(p + 1));
        // The second arg puts a literal %1 back, leaving the row number open. If positions 1 and 3
        // count, the formula is "=+D%1+F%1".
        if (counts) externalFormula += QStringLiteral("+%1%2").arg(QChar(u'D' + p)).arg(QStringLiteral("%1"));
    }
    // If no kind counts, a lone "=" would be left, so the cell gets a plain 0.
    if (externalFormula.size() == 1) externalFormula = QStringLiteral("0");
    s.head4 << QStringLiteral("Externe Zeiten") << QStringLiteral("Terminarten");
    s.head5 << QStringLiteral("Sum* = 8") << QStringLiteral("Sum 1-7 = 9");
    // The last two lines are left out: in a decimal table these are the sum and the closing
    // separator. The table passed in must therefore come from decimal mode.
    for (int i = 0; i + 2 < table.size(); ++i) {
        const QString& line = table[i];
        if (line.mid(1, 3).contains(u'-')) continue;
        HoursSheetRow r;
        r.name = line.mid(1, 20).trimmed();
        // Blank, 20 name characters and " |" take up 0 to 22, and each column is a blank plus 8
        // characters. The values thus start at 24, 33, 42 and so on.
        for (int p = 0; p < 7; ++p) r.cells << line.mid(24 + 9 * p, 8).trimmed();
        r.cells << externalFormula << QStringLiteral("=D%1+E%1+F%1+G%1+H%1+I%1+J%1");
        s.rows.push_back(r);
    }
    s.checkFormulas = {QString(), QString(), QString(),
                       QString(), QString(), QString(),
                       QString(), QString(), QStringLiteral("=D%1+E%1+F%1+G%1+H%1+I%1+J%1")};
    s.hoursColumn = u'L';
    return SaveHoursWorkbook(session, path, s);
}
