#pragma once
// The rule dialog of one recurring editor row without its window: the
// choices it shows for a row's rule, which boxes a rhythm offers, and
// "&Übernehmen", which checks the choices and turns them into the row's
// 19-character rule (letter, two parameters, first and last day DDMMYYYY)
// with its start moved to the rule's first day (FirstDayOfRule), and the
// packed exception days.
#include <QDate>
#include <QString>
#include <array>

// Items of Rhyth_CBox.
enum class Rhythm { None = -1, Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3, EvenWeeks = 4, OddWeeks = 5 };

struct RuleChoices {
    Rhythm rhythm = Rhythm::None;
    int weekend = -1;                      // SaSo_CBox item, -1 none
    int weekday = -1;                      // Woche_CBox item (0 Monday), -1 none
    int nth = -1;                          // Jeden_CBox item (4 "last"), -1 none
    QString start, end;                    // DD.MM.YYYY
    std::array<QString, 6> exceptionDays;  // DD.MM.YYYY or empty
};

// Which of the three other boxes a rhythm leaves open (None: all of them).
struct RuleBoxes {
    bool weekend = true, weekday = true, nth = true;
};
RuleBoxes BoxesOfRhythm(Rhythm rhythm);

// What the dialog shows for a row: the rule's choices, or for a row without
// one no choice and the period from the first of this month to the first of
// the month two ahead; the first six exception days in order.
RuleChoices ChoicesOfRule(const QString& rule, const QString& exceptionField, const QDate& today);
// The summary line: " --- " without a rule, else " Rhythmus …".
QString RuleSummary(const QString& rule);

struct ConfirmedRule {
    QString error;           // empty when the choices were taken
    QString rule;            // the 19 characters
    QString exceptionField;  // at most 50 characters, eight digits a day, packed
    QString buttonCaption;   // the letter, "G" for even and "U" for odd weeks
};
[[nodiscard]] ConfirmedRule ConfirmRuleChoices(const RuleChoices& choices);
