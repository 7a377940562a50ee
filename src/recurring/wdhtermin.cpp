/*
 * Holds the recurring appointments' process-wide state, caches one employee's exception days and
 * turns a rule into readable German text. The cache is filled from RecurringList and is not
 * refreshed when that list changes, so RecurringExceptionsEmployee has to be emptied before a
 * reload can show.
 */
#include "recurring/wdhtermin.h"

#include "recurring/recurrencematch.h"

WdhTerminState& WdhTermin() {
    static WdhTerminState state;
    return state;
}

void ResetWdhTerminState() { WdhTermin() = WdhTerminState{}; }

void LoadRecurringExceptions(const QString& employeeKey) {
    WdhTerminState& w = WdhTermin();
    // An empty name means nothing is loaded, so an empty key is looked up afresh on every call.
    if (!w.RecurringExceptionsEmployee.isEmpty() && employeeKey == w.RecurringExceptionsEmployee) return;
    // Set before the lookup, so an employee without exceptions is remembered too, with both lists
    // empty.
    w.RecurringExceptionsEmployee = employeeKey;
    w.RecurringExceptionDays.clear();
    w.RecurringExceptionDayNumbers.clear();
    const QString value = w.RecurringList.Value(QStringLiteral("_") + employeeKey);
    if (value.isEmpty()) return;
    // Position ties a field to its entry, so empty fields must stay: "a##b#" gives "a", "" and
    // "b".
    w.RecurringExceptionDays = value.split(u'#');
    // Text after the last "#" still fills a field; the final "#" opens none.
    if (w.RecurringExceptionDays.last().isEmpty()) w.RecurringExceptionDays.removeLast();
    for (const QString& field : w.RecurringExceptionDays)
        w.RecurringExceptionDayNumbers.append(ParseExceptionDays(field));
}

namespace {

// Maps a digit to its text, where first is the digit of the first choice: '3' with first 1 picks "
// Mittwoch". A missing or unknown digit gives an empty text, not a read outside the table.
QString Choice(QChar param, const char* const* choices, int first, int count) {
    const int i = param.unicode() - u'0' - first;
    return (i >= 0 && i < count) ? QString::fromUtf8(choices[i]) : QString();
}

}  // namespace

void FormatRuleWithExceptions(const QString& rule, const QString& exceptionField, StringList& clipboard) {
    static const char* const kWeekdays[] = {" Montag",  " Dienstag", " Mittwoch", " Donnerstag",
                                            " Freitag", " Samstag",  " Sonntag"};
    static const char* const kWeekends[] = {"außer Sa+So", "auch Sa+So", "außer So ", "außer Sa"};
    static const char* const kNth[] = {" jeden 1.", " jeden 2.", " jeden 3.", " jeden 4.", " jeden letzten"};
    static const char* const kWeekly[] = {" wöchentlich", " 14-tägig gerade KW", " 14-tägig ungerade KW"};

    const QChar letter = rule.isEmpty() ? QChar() : rule[0];
    const QChar p1 = rule.size() > 1 ? rule[1] : QChar();
    const QChar p2 = rule.size() > 2 ? rule[2] : QChar();
    QString rhythm, weekend, nth, weekday;
    if (letter == u'T') {
        rhythm = QStringLiteral(" täglich");
        weekend = Choice(p2, kWeekends, 0, 4);
    } else if (letter == u'W') {
        rhythm = Choice(p2, kWeekly, 0, 3);
        weekday = Choice(p1, kWeekdays, 1, 7);
    } else if (letter == u'M') {
        rhythm = QStringLiteral(" monatlich");
        nth = Choice(p2, kNth, 1, 5);
        weekday = Choice(p1, kWeekdays, 1, 7);
    } else if (letter == u'J') {
        rhythm = QStringLiteral(" jährlich");
    }
    // Added for every rule, even one with an unknown letter, whose words then stay empty;
    // RuleSummary reads this line without checking. The dates start after the letter and two
    // digits, at 3 and 11.
    clipboard.Add(QStringLiteral(" Rhythmus %1, %2 %3 %4 im Zeitraum von %5 - %6")
                      .arg(rhythm, weekend, nth, weekday, DottedDate(QStringView(rule).mid(3, 8)), DottedDate(QStringView(rule).mid(11, 8))));

    if (exceptionField.isEmpty()) return;
    QStringList days;
    // Always makes six entries, empty ones included, because the line below reads days[0] to
    // days[5]. Further days are not shown.
    for (int i = 0; i < 6; ++i) {
        const QString d = exceptionField.mid(i * 8, 8);
        days << (d.isEmpty() ? QString() : DottedDate(d));
    }
    clipboard.Add(QStringLiteral("Ausnahmetage %1 %2 %3 %4 %5 %6").arg(days[0], days[1], days[2], days[3], days[4], days[5]));
}
