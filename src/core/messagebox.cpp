/*
 * Sizes the message box from its text: the widest line sets the label's width, the line count its
 * height, and the client area and buttons follow from those.
 */
#include "core/messagebox.h"

#include <QStringList>
#include <algorithm>

#include "core/textcut.h"

MessageBoxLayout LayOutMessageBox(const QString& text, int kind, int fontSize,
                                  const std::function<int(const QString&)>& measure) {
    constexpr int kMaxChars = 1000, kMeasuredChars = 300, kWideLine = 900;
    MessageBoxLayout b;
    b.shownText = LeftCharacters(text, kMaxChars);

    int widest = 0;
    // Starts at 1, so a text of two short lines gives 3: one row more than it has.
    b.lines = 1;
    for (const QString& line : b.shownText.split(u'\n')) {
        const int w = measure(LeftCharacters(line, kMeasuredChars));
        widest = std::max(widest, w);
        b.lines += w > kWideLine ? 2 : 1;
    }
    // A widest line of 900 px gives a label of 924, one of 901 px only 908, as it counts as two
    // lines.
    const int a = widest <= kWideLine ? widest + 16 : kWideLine;
    b.labelWidth = a < 100 ? 108 : a + 8;
    const int lineHeight = static_cast<int>(fontSize * 1.7 + 1);
    b.labelHeight = lineHeight * b.lines;

    b.clientWidth = 2 * kMessageLabelLeft + b.labelWidth;
    b.clientHeight = kMessageLabelTop + b.labelHeight + 48;
    // Leaves 8 px between the label and the button, and 15 px below the 25 px button.
    b.buttonTop = b.clientHeight - 40;
    const int middle = b.clientWidth / 2;
    if (kind == 10 || kind == 20) {
        b.jaVisible = true;
        b.jaCaption = kind == 10 ? QStringLiteral("Ja") : QStringLiteral("OK");
        b.neinCaption = kind == 10 ? QStringLiteral("Nein") : QStringLiteral("Abbrechen");
        b.neinLeft = middle + 4;
        b.jaLeft = middle - kMessageButtonWidth - 4;
    } else {
        // Every other kind is the one-button notice.
        b.neinCaption = QStringLiteral("OK");
        b.neinLeft = middle - kMessageButtonWidth / 2;
    }
    return b;
}
