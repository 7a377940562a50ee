#pragma once
// The message box's rules without the window: which part of a text it shows
// and how it sizes itself and places its buttons.
#include <QString>
#include <functional>

// Button kinds: 0 one "OK", 10 "Ja"/"Nein", 20 "OK"/"Abbrechen".
struct MessageBoxLayout {
    QString shownText;  // at most the first 1000 characters
    int lines = 0;      // q: 1 + lines + lines wider than 900 px
    int labelWidth = 0, labelHeight = 0;
    int clientWidth = 0, clientHeight = 0;
    int buttonTop = 0;
    bool jaVisible = false;
    QString jaCaption, neinCaption;
    int jaLeft = 0, neinLeft = 0;
};

constexpr int kMessageLabelLeft = 16;
constexpr int kMessageLabelTop = 16;
constexpr int kMessageButtonWidth = 75;
constexpr int kMessageButtonHeight = 25;

// measure gives the width in pixels of a text in the box's font.
MessageBoxLayout LayOutMessageBox(const QString& text, int kind, int fontSize,
                                  const std::function<int(const QString&)>& measure);
