#pragma once
// Cutting names and texts to a length in characters. A character is a whole
// Unicode character, as the site's scripts count it: a cut never splits a
// surrogate pair, so a key cut here and the same key cut on the server agree,
// and a text cut to its field is stored and shown without a broken character.
#include <QString>
#include <QStringView>

// The employee key's length as stored in names, records and the site's tables.
inline constexpr int kEmployeeKeyLength = 10;

// How many UTF-16 units the first count characters of text take.
[[nodiscard]] qsizetype UnitsOfLeadingCharacters(QStringView text, int count);
// How many characters text holds.
[[nodiscard]] qsizetype CharacterCount(QStringView text);
// The first count characters of text (all of it when shorter).
[[nodiscard]] QString LeftCharacters(const QString& text, int count);
// count characters of text from its character from on (to its end when
// count is negative).
[[nodiscard]] QString MidCharacters(QStringView text, int from, int count = -1);
// Cut or padded with blanks at its end to width characters, as "%-w.ws"
// does where a character is one unit.
[[nodiscard]] QString FitCharacters(const QString& text, int width);
// Padded with blanks at its end to width characters, as "%-ws" does where a
// character is one unit; a longer text stays whole.
[[nodiscard]] QString PadCharacters(const QString& text, int width);
// The longest start of text of whole characters in at most units UTF-16 units.
[[nodiscard]] QString LeftWithinUnits(const QString& text, int units);
// Cut at a whole character to at most width units and padded with blanks to
// width units: for lines whose later fields are found by their positions.
[[nodiscard]] QString FitWithinUnits(const QString& text, int width);
// Cut to width characters and padded with blanks in front, as "%w.ws".
[[nodiscard]] QString FitCharactersRight(const QString& text, int width);
// A text longer than limit characters: its first limit - 1 characters and
// mark in place of the rest; cut set. A shorter text as it is.
[[nodiscard]] QString CutWithMark(const QString& text, int limit, QChar mark, bool& cut);
// The key as every name, record and table built from it holds it.
[[nodiscard]] inline QString CutEmployeeKey(const QString& key) {
    return LeftCharacters(key, kEmployeeKeyLength);
}
// Blanks at the start or end of a key, which a typed key may not have: a
// reader that cuts them would take the key for another.
[[nodiscard]] inline bool HasOuterBlanks(const QString& key) {
    return !key.isEmpty() && (key.front().isSpace() || key.back().isSpace());
}
