/*
 * Turns colour texts into numbers and converts those numbers to and from Qt's QColor. A text is
 * looked up by name first and parsed as a number only when no name matches.
 */
#include "core/colours.h"

#include <climits>
#include <utility>

namespace {
const std::pair<const char*, int> kNames[] = {
    {"clBlack", Colour::Black}, {"clMaroon", Colour::Maroon},   {"clGreen", Colour::Green},
    {"clOlive", Colour::Olive}, {"clNavy", Colour::Navy},       {"clPurple", Colour::Purple},
    {"clTeal", Colour::Teal},   {"clGray", Colour::Gray},       {"clSilver", Colour::Silver},
    {"clRed", Colour::Red},     {"clLime", Colour::Lime},       {"clYellow", Colour::Yellow},
    {"clBlue", Colour::Blue},   {"clFuchsia", Colour::Fuchsia}, {"clAqua", Colour::Aqua},
    {"clWhite", Colour::White}, {"clLtGray", Colour::Silver},   {"clDkGray", Colour::Gray},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},        {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
};
}  // namespace

int StringToColor(const QString& text, int fallback) {
    const QString t = text.trimmed();
    for (const auto& [name, value] : kNames)
        if (t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
    bool ok = false;
    qlonglong value = 0;
    if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Both signed and unsigned 32-bit spellings are let in, and the cast folds them onto one int:
    // "$FFFFFFFF" and "-1" both give -1. Anything wider, or not a number, gives fallback.
    if (!ok || value < INT_MIN || value > 0xFFFFFFFFLL) return fallback;
    return static_cast<int>(static_cast<quint32>(value));
}

// The top byte is dropped, so 0x020000FF comes out as plain red (255, 0, 0).
QColor ToQColor(int colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int FromQColor(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}
