#pragma once
// Pieces of text that lists, reports and files build alike: a number with
// two digits, the number that the digits of a field make, a weekday's short
// name, a text wrapped as a field of some width shows it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

class QFont;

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
// The lines of text as a field of the width in pixels shows them in the font:
// each paragraph (split at the separator) wrapped at word boundaries, or
// anywhere in a word longer than the width; a line's outer blanks are dropped
// and an empty paragraph is one empty line.
[[nodiscard]] QStringList WrappedParagraphs(const QString& text, const QString& separator, const QFont& font,
                                            int width);
