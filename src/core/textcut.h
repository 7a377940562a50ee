#pragma once
// Cutting names and texts to a length in characters. A character is a whole
// Unicode character, as the site's scripts count it: a cut never splits a
// surrogate pair, so a key cut here and the same key cut on the server agree.
#include <QString>

// The employee key's length as stored in names, records and the site's tables.
inline constexpr int kEmployeeKeyLength = 10;

// How many UTF-16 units the first count characters of text take.
[[nodiscard]] qsizetype UnitsOfLeadingCharacters(QStringView text, int count);
// The first count characters of text (all of it when shorter).
[[nodiscard]] QString LeftCharacters(const QString& text, int count);
// The key as every name, record and table built from it holds it.
[[nodiscard]] inline QString CutEmployeeKey(const QString& key) {
    return LeftCharacters(key, kEmployeeKeyLength);
}
// Blanks at the start or end of a key, which a typed key may not have: a
// reader that cuts them would take the key for another.
[[nodiscard]] inline bool HasOuterBlanks(const QString& key) {
    return !key.isEmpty() && (key.front().isSpace() || key.back().isSpace());
}
