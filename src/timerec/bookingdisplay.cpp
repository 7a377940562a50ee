/*
 * Turns a month's account lines into the fixed-column text that is listed, exported and drawn, and
 * checks a day's spans for overlaps. DisplayLines produces the text newest day first; the row
 * cells and the export are cut or built from it, and BookingLinesWithDays fills the day in again
 * for the overlap check. The steps share no state, but they rely on the same character positions,
 * so a column moved in one place must move in the others. Position 7 carries the cancel or damage
 * mark from step to step.
 */
#include "timerec/bookingdisplay.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <map>
#include <vector>

#include "core/texts.h"
#include "platform/wholefile.h"
#include "printing/employeemonthlist.h"

namespace {

// Both ends are included; positions past the end of the text are skipped.
void Blank(QString& s, int from, int to) {
    for (int i = from; i <= to && i < s.size(); ++i) s[i] = u' ';
}

// Overwrites single characters and keeps the length, so the positions still fit the later cuts.
// Only a line with lastOfDayProduced keeps the date and the figures at 32, 45, 53, 59 and 67.
QString DisplayLineOf(QString l, bool lastOfDayProduced) {
    l = l.leftJustified(73, u' ');
    const bool damaged = IsDamagedAccountLine(l);
    Blank(l, 6, 8);
    if (damaged) {
        // Its raw value stays as it is; the mark column says it is damaged.
        l[7] = kDamagedDisplayMark;
    } else {
        // The cancel mark moves from position 16 to 7, and "--" takes the place of the duration.
        // This has to happen before position 16 is blanked below.
        if (l[16] == u'S') {
            l[7] = u'S';
            Blank(l, 25, 27);
            l[28] = l[29] = u'-';
        }
        l[16] = u' ';
        for (int p : {15, 23}) l[p] = l[p] == u'K' ? u'm' : u' ';
        for (int p : {10, 18, 25})
            if (l[p] == u'0') l[p] = u' ';
    }
    for (int p : {32, 39, 45, 53})
        if (l[p] == u'0') l[p] = u' ';
    // Up to two leading zeros go: "008:30" becomes "  8:30" and "000:30" becomes "  0:30", since
    // the third digit is not touched.
    for (int p : {59, 67})
        if (l[p] == u'0') {
            l[p] = u' ';
            if (l[p + 1] == u'0') l[p + 1] = u' ';
        }
    if (!lastOfDayProduced) {
        Blank(l, 0, 5);
        Blank(l, 32, 36);
        Blank(l, 45, 49);
        Blank(l, 53, 57);
        Blank(l, 59, 64);
        Blank(l, 67, 72);
    }
    return l;
}

int Hhmm(QStringView hours, QStringView minutes) {
    return DigitsValue(hours) * 100 + DigitsValue(minutes);
}

}  // namespace

// Walking backwards meets a day's last booking first, and that line carries the date and the sums.
// out and sources grow in step, separators included, so one row index fits both.
QStringList DisplayLines(const QStringList& accountLines, bool cut, QStringList* sources) {
    QStringList out;
    if (sources) sources->clear();
    QString previousDay;
    for (int i = accountLines.size() - 1; i >= 0; --i) {
        const QString day = accountLines[i].left(2);
        const bool first = day != previousDay;
        if (first && !previousDay.isNull()) {
            out << QString();
            if (sources) *sources << QString();
        }
        previousDay = day;
        const QString l = DisplayLineOf(accountLines[i], first);
        out << (cut ? l.left(65) : l);
        if (sources) *sources << accountLines[i];
    }
    return out;
}

QStringList DisplayRowCells(const QString& line) {
    const QString l = line.leftJustified(65, u' ');
    QStringList cells{l.mid(0, 6)};
    // Each pair is a start and a length. The pair at 51 stands after the one at 53, so the cells
    // leave the line's order there.
    const int spans[13][2] = {{7, 1},  {8, 7},  {15, 1}, {16, 7}, {23, 1}, {24, 6}, {30, 1},
                              {31, 6}, {38, 6}, {45, 5}, {53, 5}, {51, 2}, {59, 6}};
    for (const auto& s : spans) cells << l.mid(s[0], s[1]);
    if (IsDamagedDisplayLine(l)) {
        // The whole raw value in the come column, the times' columns empty.
        cells[2] = QStringLiteral("beschädigt: ") + l.mid(kDamagedText, 18).trimmed();
        for (int c = 3; c <= 7; ++c) cells[c].clear();
    }
    return cells;
}

// A line with a blanked date takes the day of the line before it, so the input must still be in
// the order of DisplayLines, dated line first.
QStringList BookingLinesWithDays(const QStringList& displayLines) {
    QStringList lines;
    QString day = QStringLiteral("--.--.");
    for (const QString& raw : displayLines) {
        if (raw.isEmpty()) continue;
        QString l = raw.left(80);
        if (l.left(3).contains(u' ') || l.size() < 3)
            l.replace(0, std::min<int>(6, l.size()), day);
        else
            day = l.left(6);
        lines << l;
    }
    // Blanked leading zeros keep the order right, because a space sorts before a digit: " 8:00"
    // comes before "10:00".
    lines.sort();
    return lines;
}

QStringList BookingExportLines(const BookingExportHeader& h, const QStringList& displayLines) {
    const QDateTime& t = h.savedAt;
    QStringList l;
    // 65 is the width of a cut display line and 73 the full one, so displayLines must have been
    // made with cut set when withTargetColumn is not.
    const int dashes = h.withTargetColumn ? 73 : 65;
    l << QStringLiteral("Programm VELORIN PRO - Zeiterfassung") << QString(58, u'-') << QString()
      << QString::asprintf("Zeitbuchungen im Monat    %.2i/%.4i", h.shownMonth, h.shownYear)
      << QStringLiteral("für Mitarbeiter           ") + h.employeeName
      << QString::asprintf("in Datei gespeichert am   %.2i.%.2i.%.4i %.2i:%.2i", t.date().day(),
                           t.date().month(), t.date().year(), t.time().hour(), t.time().minute())
      << QString() << h.referenceText << QStringLiteral("m = Manuelle Korrektur")
      << QStringLiteral("S = Storno") << QStringLiteral("P = Abzug Pause") << QString()
      << QString(dashes, u'-')
      << (h.withTargetColumn
              ? QStringLiteral("Datum    Kommen   Gehen  Dauer   SumT   AbzZ  AbzP SumToZP SumMon SumSoll")
              : QStringLiteral("Datum    Kommen   Gehen  Dauer   SumT   AbzZ  AbzP SumToPZ SumMon"))
      << QString(dashes, u'-') << QString();
    return l + displayLines;
}

// March 2024 of employee "a/b", saved on 5 April 2024 at 09:07, gives
// "zbuch_202403_05042024_09h07_a_b.txt".
QString BookingExportFileName(int shownYear, int shownMonth, const QDateTime& now, const QString& employee) {
    QString key;
    for (QChar c : employee)
        key += (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) ? u'_' : c;
    if (key == QLatin1String(".") || key == QLatin1String("..")) key = QStringLiteral("_");
    return QString::asprintf("zbuch_%.4i%.2i_%.2i%.2i%.4i_%.2ih%.2i_", shownYear, shownMonth,
                             now.date().day(), now.date().month(), now.date().year(), now.time().hour(),
                             now.time().minute()) +
           key + QStringLiteral(".txt");
}

bool CheckBookingOverlaps(const OverlapInput& in) {
    std::map<int, std::vector<std::pair<int, int>>> days;
    for (const QString& raw : in.bookingLines) {
        const QString l = raw.leftJustified(31, u' ');
        if (l[7] == u'S' || IsDamagedDisplayLine(l)) continue;
        const int day = DigitsValue(QStringView(l).left(2));
        const int from = Hhmm(QStringView(l).mid(10, 2), QStringView(l).mid(13, 2));
        // An open booking, marked '*' at position 30, runs until nowHhmm.
        const int to =
            l[30] == u'*' ? in.nowHhmm : Hhmm(QStringView(l).mid(18, 2), QStringView(l).mid(21, 2));
        days[day].push_back({from, to});
    }
    static const QString counted = QStringLiteral("EISGOFTPAR");
    // Runs parallel to the letters in counted: 'O' at index 4 has number 7, so it counts when
    // externalFlags[6] is '1'. 'K' and 'U' are not in counted and need no flag.
    static const int kindNumber[] = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
    for (const QString& raw : in.employeeMonthList) {
        const MonthListLine m = ParseMonthListLine(raw);
        bool counts = m.kindLetter == u'K' || m.kindLetter == u'U';
        const int k = counted.indexOf(m.kindLetter);
        if (k >= 0) {
            const int n = kindNumber[k];
            counts = n - 1 < in.externalFlags.size() && in.externalFlags[n - 1] == u'1';
        }
        if (!counts || m.kind == MonthListLine::Kind::Week || m.kind == MonthListLine::Kind::Extended)
            continue;
        int from = m.from, to = m.to;
        if ((m.kindLetter == u'G' || m.kindLetter == u'U' || m.kindLetter == u'K') && from == 115 &&
            to == 130) {
            from = in.workHoursFrom;
            to = in.workHoursTo;
        }
        days[m.day].push_back({from, to});
    }
    for (const auto& [day, spans] : days) {
        for (size_t i = 0; i < spans.size(); ++i) {
            const auto& a = spans[i];
            // A bound of 0 takes the span out of the comparison, such as an open booking while
            // nowHhmm is 0.
            if (a.first <= 0 || a.second <= 0) continue;
            for (size_t j = i + 1; j < spans.size(); ++j) {
                const auto& b = spans[j];
                if (b.first <= 0 || b.second <= 0) continue;
                // 800-1200 and 1130-1230 overlap, as 800 < 1230 and 1130 < 1200. With 1200-1300
                // the second test, 1200 < 1200, fails.
                if (a.first < b.second && b.first < a.second) return true;
            }
        }
    }
    return false;
}

Refusal SaveBookingExport(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) bytes += l.toUtf8() + "\r\n";
    if (WriteWholeFile(path, bytes)) return {};
    return Refusal::Stated(QStringLiteral("Datei %1 konnte nicht gespeichert werden !").arg(path));
}
