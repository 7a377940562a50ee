/*
 * Translates between a row's packed rule and the separate choices of the rule dialog, in both
 * directions. ChoicesOfRule unpacks a stored rule into box positions and dotted dates, and
 * ConfirmRuleChoices checks the edited choices and packs them again. Box positions count from 0
 * while most rule digits count from 1, so the two must shift by one in opposite directions.
 * Nothing is kept between calls: each result depends on the arguments alone.
 */
#include "recurring/ruledialog.h"

#include "core/stringlist.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringstore.h"

namespace {

// "05032024" becomes "05.03.2024". Short input is not refused: an empty text gives "..".
QString Dotted(const QString& ddmmyyyy) {
    return ddmmyyyy.left(2) + u'.' + ddmmyyyy.mid(2, 2) + u'.' + ddmmyyyy.mid(4, 4);
}

// The digit at position i as a number, -1 when the rule is too short. Any other character gives a
// value outside 0 to 9, so callers check the range before using it.
int Param(const QString& rule, int i) {
    return rule.size() > i ? rule[i].unicode() - u'0' : -1;
}

// Puts the year first so that comparing two numbers compares the dates: "05.03.2024" gives
// 20240305. Parts that are not numeric count as 0.
int DayNumber(const QString& dotted) {
    return dotted.mid(6, 4).toInt() * 10000 + dotted.mid(3, 2).toInt() * 100 + dotted.left(2).toInt();
}

}  // namespace

// Must agree with ConfirmRuleChoices: each box left open for a chosen rhythm is one it demands a
// choice from, and a closed box is ignored there.
RuleBoxes BoxesOfRhythm(Rhythm rhythm) {
    switch (rhythm) {
        case Rhythm::None:
            return {true, true, true};
        case Rhythm::Daily:
            return {true, false, false};
        case Rhythm::Weekly:
        case Rhythm::EvenWeeks:
        case Rhythm::OddWeeks:
            return {false, true, false};
        case Rhythm::Monthly:
            return {false, true, true};
        case Rhythm::Yearly:
            break;
    }
    return {false, false, false};
}

RuleChoices ChoicesOfRule(const QString& rule, const QString& exceptionField, const QDate& today) {
    RuleChoices c;
    if (rule.isEmpty()) {
        // Counting from the first of the month keeps addMonths from shortening the day and carries
        // the year: in November 2024 the period is 01.11.2024 to 01.01.2025.
        const QDate to = QDate(today.year(), today.month(), 1).addMonths(2);
        c.start = QString::asprintf("01.%02i.%04i", today.month(), today.year());
        c.end = QString::asprintf("01.%02i.%04i", to.month(), to.year());
    } else {
        const QChar letter = rule[0];
        const int p1 = Param(rule, 1), p2 = Param(rule, 2);
        if (letter == u'T') {
            c.rhythm = Rhythm::Daily;
            // The weekend digit is the one parameter stored without a shift, 0 to 3. Anything else
            // shows as no choice, which ConfirmRuleChoices then refuses.
            c.weekend = p2 >= 0 && p2 <= 3 ? p2 : -1;
        } else if (letter == u'W') {
            // One letter covers three rhythms, told apart by the second parameter. An unknown
            // digit falls back to plain weekly.
            c.rhythm = p2 == 1 ? Rhythm::EvenWeeks : p2 == 2 ? Rhythm::OddWeeks : Rhythm::Weekly;
            c.weekday = p1 >= 1 && p1 <= 7 ? p1 - 1 : -1;
        } else if (letter == u'M') {
            c.rhythm = Rhythm::Monthly;
            c.weekday = p1 >= 1 && p1 <= 7 ? p1 - 1 : -1;
            c.nth = p2 >= 1 && p2 <= 5 ? p2 - 1 : -1;
        } else if (letter == u'J') {
            c.rhythm = Rhythm::Yearly;
        }
        c.start = Dotted(rule.mid(3, 8));
        c.end = Dotted(rule.mid(11, 8));
    }
    // mid() past the end returns an empty text, so a field of two days fills the first two places
    // and leaves the other four empty.
    for (int i = 0; i < 6; ++i) {
        const QString day = exceptionField.mid(i * 8, 8);
        if (!day.isEmpty()) c.exceptionDays[i] = Dotted(day);
    }
    return c;
}

QString RuleSummary(const QString& rule) {
    if (rule.isEmpty()) return QStringLiteral(" --- ");
    StringList line;
    // The empty exception field keeps this to one line, and the formatter adds that line for every
    // rule, so line[0] exists.
    FormatRuleWithExceptions(rule, QString(), line);
    return line[0];
}

// Stops at the first failed check and returns with only the error set, so rule, exception field
// and caption are empty then. The checks build on each other: the characters must be proven before
// the dates are computed.
ConfirmedRule ConfirmRuleChoices(const RuleChoices& c) {
    ConfirmedRule r;
    const QString period = c.start + u'-' + c.end;
    // Two dates of 10 characters and the hyphen make 21; anything shorter is incomplete.
    if (period.size() <= 20) return {QStringLiteral("Zeitraum von-bis ist nicht vollständig")};
    for (int i = 0; i < 21; ++i) {
        const QChar ch = period[i];
        // The messages count characters from 1, the loop from 0.
        const int position = i + 1;
        if (position == 3 || position == 6 || position == 14 || position == 17) {
            if (ch != u'.')
                return {QStringLiteral("Zeitraum-Feld : Das %1.Zeichen muss ein Punkt sein").arg(position)};
        } else if (position == 11) {
            if (ch != u'-')
                return {
                    QStringLiteral("Zeitraum-Feld : Das %1.Zeichen muss ein Bindestrich sein").arg(position)};
        } else if (ch < u'0' || ch > u'9') {
            return {QStringLiteral("Zeitraumfeld : Das %1.Zeichen ist nicht nummerisch").arg(position)};
        }
    }
    // Cut to 10 characters because only the first 21 of the period were checked. The rule below is
    // built from this text too, not from c.end.
    const QString end = period.mid(11, 10);
    const int from = DayNumber(c.start), to = DayNumber(end);
    const QString endBeforeStart = QStringLiteral("Zeitraum-Feld : Zeitraumende muss >= Zeitraumanfang sein");
    if (to < from) return {endBeforeStart};
    auto inRange = [](int v, int low, int high) { return v >= low && v <= high; };
    // Day, month and year are taken apart again from the number: 20240305 gives 5, 3 and 2024.
    if (!inRange(from % 100, 1, 31) || !inRange(to % 100, 1, 31))
        return {QStringLiteral("Anfangs- und Endtag müssen > 0 und <= 31 sein")};
    if (!inRange(from / 100 % 100, 1, 12) || !inRange(to / 100 % 100, 1, 12))
        return {QStringLiteral("Anfangs- und Endmonat müssen > 0 und <= 12 sein")};
    if (!inRange(from / 10000, 1980, 2030)) return {QStringLiteral("Anfangsjahr >= 1980 und <= 2030")};
    if (!inRange(to / 10000, 1980, 2030)) return {QStringLiteral("Endjahr >= 1980 und <= 2030")};

    QChar letter;
    int p1 = 0, p2 = 0;
    const QString noWeekday = QStringLiteral("Sie haben keinen Wochentag ausgewählt !");
    switch (c.rhythm) {
        case Rhythm::None:
            return {QStringLiteral("Sie haben keinen Rhythmus ausgewählt !")};
        case Rhythm::Daily:
            if (c.weekend < 0) return {QStringLiteral("Sa+So einbeziehen ?")};
            letter = u'T';
            p2 = c.weekend;
            break;
        case Rhythm::Weekly:
        case Rhythm::EvenWeeks:
        case Rhythm::OddWeeks:
            if (c.weekday < 0) return {noWeekday};
            letter = u'W';
            p1 = c.weekday + 1;
            p2 = c.rhythm == Rhythm::Weekly ? 0 : c.rhythm == Rhythm::EvenWeeks ? 1 : 2;
            break;
        case Rhythm::Monthly:
            if (c.weekday < 0) return {noWeekday};
            if (c.nth < 0) return {QStringLiteral("Sie haben keinen Wochentag im Monat ausgewählt !")};
            letter = u'M';
            // The second Wednesday of the month is weekday 2 and nth 1, which makes "M32".
            p1 = c.weekday + 1;
            p2 = c.nth + 1;
            break;
        case Rhythm::Yearly:
            letter = u'J';
            break;
    }

    const QString asChosen = QString(letter) + QString::number(p1) + QString::number(p2) +
                             QString(c.start).remove(u'.') + QString(end).remove(u'.');
    // The period starts on the rule's first day; a rule that falls on no day
    // of it would never occur.
    r.rule = RuleFromFirstDay(asChosen);
    if (r.rule.isEmpty()) return {endBeforeStart};
    r.buttonCaption = c.rhythm == Rhythm::EvenWeeks  ? QStringLiteral("G")
                      : c.rhythm == Rhythm::OddWeeks ? QStringLiteral("U")
                                                     : QString(letter);
    QString days;
    // Empty places add nothing, so the days close up: with only the first and third filled the
    // field has 16 digits, and reopening shows them as first and second.
    for (const QString& d : c.exceptionDays) days += d;
    days.remove(u'.');
    r.exceptionField = days.left(50);
    return r;
}
