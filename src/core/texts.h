#pragma once
// Small pieces of text that lists, reports and files build alike: a number
// with two digits, the number that the digits of a field make, a weekday's
// short name.
#include <QDate>
#include <QString>
#include <QStringView>

// The number with at least two digits, a leading zero below ten ("07", "12", "123").
[[nodiscard]] QString TwoDigits(int value);
// The number that the digits of text make in their order; any other character is passed over.
[[nodiscard]] int DigitsValue(QStringView text);
// "Mo" .. "So" for Monday .. Sunday; "??" for an invalid date.
[[nodiscard]] QString WeekdayAbbreviation(const QDate& date);
// The number a time field starts with: its first two characters as C's atoi reads them.
[[nodiscard]] int TimeFieldValue(const QString& text);
// A time field's number with two digits, as the day and the recurring files store it.
[[nodiscard]] QString TwoDigitField(const QString& text);
