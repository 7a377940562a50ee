/*
 * Computes the accounts of several employees, lays them out as a fixed-width table with list rows,
 * saves that table as a workbook and carries balances into the next month's target file.
 * EvaluateEmployees yields nine figures per person, which BuildMonthEvaluation turns into text.
 * That text is also data: list rows and workbook cells are cut back out of the table lines by
 * position, so the formatting and Fields must change together. The "key=balance" lines made on the
 * way have the form CarryIntoNextMonth takes apart.
 */
#include "timerec/monthevaluation.h"

#include <QRegularExpression>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/presence.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "timerec/bookingfile.h"
#include "timerec/hoursworkbook.h"
#include "timerec/monthbookings.h"
#include "timerec/targetfile.h"
#include "timerec/timerecordingsession.h"

namespace {

const QString kSeparator = u' ' + QString(104, u'-');

// Called with an empty name; callers put the real one over the 20 blanks afterwards. A figure
// needing more than eight characters, from 100000.00 up or -10000.00 down, would push the later
// columns out of the places Fields reads.
QString DecimalLine(const QString& name, const std::array<double, 9>& v) {
    return QString::asprintf(" %-20.20s | %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f",
                             name.toUtf8().constData(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

// printf's width counts bytes; the name keeps the column of 20 units the
// table is read back by, cut at a whole character.
QString NameField(const QString& name) {
    return FitWithinUnits(name, 20);
}

// The first column starts at 24, after a blank, 20 name characters and " | "; each further one is
// 9 on, eight digits and a blank. Column 8 thus covers 96 to 103.
QStringList Fields(const QString& line) {
    QStringList f;
    for (int k = 0; k < 9; ++k) f << line.mid(24 + 9 * k, 8);
    return f;
}

}  // namespace

// The order of hours is the column order of the table, and clockTexts follows it with the card's
// label texts. Columns 4 and 8 start as 0 and are derived below.
EvaluationEmployee EvaluationFigures(const QString& key, const QString& name, const MonthAccount& a) {
    EvaluationEmployee e;
    e.key = key;
    e.name = name;
    e.hours = {a.BookedHours(),
               a.VacationHours(),
               a.SickHours(),
               a.ExternalHours(),
               0,
               a.carryOverHours,
               a.correctionHours,
               a.PeriodTargetHours(),
               0};
    // The sum must be set before the balance, which builds on it. With 150 booked, 8 vacation, 0
    // sick and 2 external it is 160; carry-over 5, correction -1 and target 168 then give 160 + 5
    // - 1 - 168 = -4.
    e.hours[4] = e.hours[0] + e.hours[1] + e.hours[2] + e.hours[3];
    e.hours[8] = e.hours[4] + e.hours[5] + e.hours[6] - e.hours[7];
    const MonthAccountLabels& l = a.labels;
    e.clockTexts = {l.booked,    l.vacation,   l.sick,         l.external, l.actual,
                    l.carryOver, l.correction, l.periodTarget, l.balance};
    // Indexes into minutesPerKind. By kTimeKindLetters they are E, I, S, G, O, F and T; U, K, P, A
    // and R are left out.
    const int kinds[7] = {0, 1, 2, 3, 6, 7, 8};
    for (int i = 0; i < 7; ++i) e.externalMinutes[i] = a.minutesPerKind[kinds[i]];
    e.period = l.period;
    return e;
}

bool IsEvaluationSeparatorLine(const QString& line) {
    for (int i = 2; i <= 4; ++i)
        if (i < line.size() && line[i] == u'-') return true;
    return false;
}

QString MonthNameOf(int month) {
    static const char* const names[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QStringLiteral("Monat???");
}

// Balances and the closing sum row arise in the decimal unit alone; with the clock unit balances
// stays empty. Without employees the heading stays empty too, while the decimal table still gets a
// sum row of zeros.
MonthEvaluation BuildMonthEvaluation(const std::vector<EvaluationEmployee>& employees, EvaluationUnit unit) {
    MonthEvaluation ev;
    ev.unit = unit;
    std::array<double, 9> sums{};
    for (int j = 0; j < int(employees.size()); ++j) {
        const EvaluationEmployee& e = employees[j];
        // A rule before the 7th, 13th and so on employee sets off groups of six.
        if (j > 0 && j % 6 == 0) ev.table << kSeparator;
        if (j == 0) ev.heading = QStringLiteral("  %1    %2 Mitarbeiter").arg(e.period).arg(employees.size());
        QStringList minutes;
        for (int m : e.externalMinutes) minutes << QString::number(m).rightJustified(5, u' ').left(5);
        ev.externalLines << minutes.join(u' ');
        QString line;
        if (unit == EvaluationUnit::Decimal) {
            ev.balances << e.key + QString::asprintf("=%8.2f", e.hours[8]);
            line = DecimalLine(QString(), e.hours);
            // Both texts are five characters long, so the columns stay put. The leading blank
            // limits this to true zeros: 10.00 has a digit before its 0 and is not touched.
            line.replace(QStringLiteral(" 0.00"), QStringLiteral("    0"));
            for (int k = 0; k < 9; ++k) sums[k] += e.hours[k];
        } else {
            line = QStringLiteral(" %1 |").arg(QString(20, u' '));
            // Cut and padded to eight characters, so that the clock table has the same column
            // positions as DecimalLine.
            for (const QString& t : e.clockTexts) line += u' ' + t.right(8).rightJustified(8, u' ');
            line.replace(QStringLiteral(" 0:00"), QStringLiteral("    0"));
        }
        // The name goes in after the zeros are shortened, so that replacement cannot alter
        // characters of a name.
        line.replace(1, 20, NameField(e.name));
        ev.table << line;
        QString shown = line;
        shown.replace(QStringLiteral("    0"), QStringLiteral("  ---"));
        ev.listRows << (QStringList{QString::number(j + 1), e.name} + Fields(shown));
    }
    if (unit == EvaluationUnit::Decimal) {
        QString sum = DecimalLine(QString(), sums);
        sum.replace(1, 20, NameField(QStringLiteral("Summe")));
        ev.table << kSeparator << sum << kSeparator;
        ev.listRows << QStringList() << (QStringList{QString(), QStringLiteral("Summe")} + Fields(sum));
    }
    return ev;
}

std::vector<EvaluationEmployee> EvaluateEmployees(TimeRecordingLayer& session, const QStringList& keys,
                                                  const StringList& longNames, const QDateTime& now,
                                                  Refusal& unread, const EvaluationProgress& progress) {
    TimeRecordingSession& tr = session.timeRecording;
    std::vector<EvaluationEmployee> out;
    const QString folder = session.dataFolder.path;
    const bool cloud = session.folderSettings.cloudMode;
    unread = LoadBookingList(session, folder, session.view.shownYear, session.view.shownMonth, cloud,
                             tr.bookingList);
    // A list left from an earlier load could belong to another month. The run goes on with no
    // bookings, and the caller learns the reason from unread.
    if (unread) tr.bookingList.Clear();
    // The target file is read again for each employee; what stops it is told once.
    Refusal limitsUnread;
    // One reference time for the whole run, so every account covers the same period.
    const ReferenceTime ref = ReadServerTime(tr, folder, cloud);
    for (const QString& key : keys) {
        // Without a long name the key itself is shown.
        const QString longName = longNames.Value(key, kEmployeeLineMatch);
        out.push_back(EvaluationFigures(key, longName.isEmpty() ? key : longName,
                                        ComputeAccountOf(session, key, ref, now, limitsUnread)));
        if (progress) progress(int(out.size()));
    }
    // ComputeAccountOf restores the key after each account, so the last employee is made current
    // here on purpose; an empty run leaves the key alone.
    if (!keys.isEmpty()) session.view.currentEmployeeKey = keys.last();
    // A refused booking file takes precedence over one concerning the limits, as there is room for
    // one reason.
    if (!unread) unread = limitsUnread;
    return out;
}

QString CarriedTargetValue(const QString& value, const QString& balance) {
    const QString text = value.left(50);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const int fields = text.size() <= 10 ? 1 : text.size() <= 20 ? 2 : 3;
    const QString first = words.value(0), third = fields >= 3 ? words.value(2) : QString();
    auto f = [](const QString& t) { return t.right(10).rightJustified(10, u' '); };
    return f(first) + f(balance.trimmed()) + f(third);
}

Written<HoursCarryResult> CarryIntoNextMonth(CoreSession& session, const QString& folder, int year, int month,
                                             const QStringList& balances, StringList& shownYearTargets) {
    // The last month that can be carried from is November 2030; for December nothing is written.
    if (year == 2030 && month == 12) return {HoursCarryResult::OutOfRange, {}};
    // December leads into January of the following year, and so into another year's file: 12/2025
    // goes to 1/2026.
    const int toYear = month == 12 ? year + 1 : year, toMonth = month == 12 ? 1 : month + 1;
    StringList written;
    const Written<TargetWrite> w = WriteTargetFile(
        session, folder, toYear,
        [&](StringList& lines) {
            for (const QString& b : balances) {
                const int eq = b.indexOf(u'=');
                if (eq < 0) continue;
                const QString name = TargetLineName(toYear, toMonth, b.left(eq));
                const QString balance = b.mid(eq + 1);
                const int i = lines.IndexOfName(name);
                // A missing line is added in the same three fields of ten, the balance in the
                // middle. An existing one has its balance replaced, not added to, so carrying the
                // same month twice gives the same line.
                if (i < 0)
                    lines.Add(name + u'=' + QStringLiteral("      mivo") +
                              balance.trimmed().rightJustified(10, u' ') + QStringLiteral("      mivo"));
                else
                    lines[i] = lines.Name(i) + u'=' + CarriedTargetValue(lines.ValueFromIndex(i), balance);
            }
        },
        &written);
    if (!(w == TargetWrite::Saved)) return {HoursCarryResult::Failed, w.refusal};
    // The caller's list holds the shown year. After a carry from December the written lines belong
    // to the next year and must not replace it.
    if (toYear == year) shownYearTargets = written;
    return {HoursCarryResult::Saved, MarkChange(session)};
}

// Also used as the sheet name; at 24 characters, as in mon_istsoll_2025_03.xlsx, it keeps within
// Excel's limit of 31.
QString EvaluationWorkbookName(int year, int month) {
    return QString::asprintf("mon_istsoll_%.4i_%.2i.xlsx", year, month);
}

bool SaveEvaluationWorkbook(TimeRecordingLayer& session, const QString& path, int year, int month,
                            const QStringList& table) {
    HoursSheet s;
    s.sheetName = EvaluationWorkbookName(year, month);
    s.title = QStringLiteral("Monatsübersicht Ist-Soll  %1 %2")
                  .arg(MonthNameOf(month))
                  .arg(year, 4, 10, QChar(u'0'));
    // The three head rows read downwards: "Zeit-" over "buchung" over " 1 ". Entry 0 heads the
    // names, so entry k + 1 belongs to cell k.
    s.head4 = {QStringLiteral("Mitarbeiter"), QStringLiteral("Zeit-"),      QStringLiteral("Urlaub"),
               QStringLiteral("Krankheit"),   QStringLiteral("Externe"),    QStringLiteral("Ist-Summe"),
               QStringLiteral("Übertrag"),    QStringLiteral("Korrektur-"), QStringLiteral("Sollzeit"),
               QStringLiteral("Ist-Soll")};
    s.head5 = {QString(),
               QStringLiteral("buchung"),
               QString(),
               QString(),
               QStringLiteral("Zeiten"),
               QString(),
               QStringLiteral("Vormonat"),
               QStringLiteral("Stunden")};
    s.head6 = {QString(),
               QStringLiteral(" 1 "),
               QStringLiteral(" 2 "),
               QStringLiteral(" 3 "),
               QStringLiteral(" 4 "),
               QStringLiteral(" 1+2+3+4= 5 "),
               QStringLiteral(" 6 "),
               QStringLiteral(" 7 "),
               QStringLiteral(" 8 "),
               QStringLiteral(" 5+6+7-8= 9 ")};
    // Expects the decimal table, which ends in separator, sum and separator. The bound drops the
    // last two lines, and the separator before them is skipped like those between the groups.
    for (int i = 0; i + 2 < table.size(); ++i) {
        const QString& line = table[i];
        if (IsEvaluationSeparatorLine(line)) continue;
        HoursSheetRow r;
        r.name = line.mid(1, 20).trimmed();
        const QStringList f = Fields(line);
        auto value = [&](int k) { return f.value(k).trimmed(); };
        // Cell 0 stands in column D, so the formulas fall in H and L and repeat the sums of
        // EvaluationFigures. They replace the table's own figures, so the sheet recalculates when
        // a value is edited. The %1 is left in the text here.
        r.cells = {value(0),
                   value(1),
                   value(2),
                   value(3),
                   QStringLiteral("=D%1+E%1+F%1+G%1"),
                   value(5),
                   value(6),
                   value(7),
                   QStringLiteral("=H%1+I%1+J%1-K%1")};
        s.rows.push_back(r);
    }
    // The same formulas at the same positions as in the rows above; a change to one has to be made
    // in both.
    s.checkFormulas = {QString(),
                       QString(),
                       QString(),
                       QString(),
                       QStringLiteral("=D%1+E%1+F%1+G%1"),
                       QString(),
                       QString(),
                       QString(),
                       QStringLiteral("=H%1+I%1+J%1-K%1")};
    s.hoursColumn = u'K';
    return SaveHoursWorkbook(session, path, s);
}
