/*
 * Measures, cuts and pads texts without splitting a surrogate pair. UnitsOfLeadingCharacters turns
 * a count of characters into UTF-16 units, and the cuts by characters rest on it; LeftWithinUnits
 * and FitWithinUnits count units instead.
 */
#include "core/textcut.h"

#include <algorithm>

qsizetype UnitsOfLeadingCharacters(QStringView text, int count) {
    // A text of no more units than count characters is whole, pairs or not.
    if (text.size() <= count) return text.size();
    qsizetype units = 0;
    for (int n = 0; n < count && units < text.size(); ++n) {
        // A surrogate without its partner counts as one character, here as in CharacterCount, so
        // both agree on any text.
        const bool pair =
            text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

qsizetype CharacterCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return count;
}

QString LeftCharacters(const QString& text, int count) {
    return text.left(UnitsOfLeadingCharacters(text, count));
}

QString MidCharacters(QStringView text, int from, int count) {
    const QStringView rest = text.mid(UnitsOfLeadingCharacters(text, from));
    return (count < 0 ? rest : rest.left(UnitsOfLeadingCharacters(rest, count))).toString();
}

QString FitCharacters(const QString& text, int width) {
    return PadCharacters(LeftCharacters(text, width), width);
}

QString PadCharacters(const QString& text, int width) {
    return text + QString(std::max<qsizetype>(0, width - CharacterCount(text)), u' ');
}

QString LeftWithinUnits(const QString& text, int units) {
    qsizetype n = std::clamp<qsizetype>(units, 0, text.size());
    // Steps back when the cut would fall inside a pair: "ab" and a pair are 4 units, so a limit of
    // 3 gives n = 2. FitWithinUnits then fills the freed unit with a blank.
    if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate()) --n;
    return text.left(n);
}

QString FitWithinUnits(const QString& text, int width) {
    return LeftWithinUnits(text, width).leftJustified(width, u' ');
}

QString FitCharactersRight(const QString& text, int width) {
    const QString fitted = LeftCharacters(text, width);
    return QString(width - CharacterCount(fitted), u' ') + fitted;
}

QString CutWithMark(const QString& text, int limit, QChar mark, bool& cut) {
    if (CharacterCount(text) <= limit) return text;
    cut = true;
    // One character is given up for the mark, so the result has limit characters. cut is only ever
    // set, never cleared: the caller has to initialise it.
    return LeftCharacters(text, limit - 1) + mark;
}
