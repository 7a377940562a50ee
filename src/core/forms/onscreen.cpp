/*
 * Corrects window positions and sizes, and the geometry of captions placed by hand. KeepOnScreen
 * picks a screen with ScreenOf, lets KeptInside compute the wanted frame, and touches the window
 * only if that differs. FitCaptionWidth widens a caption first and falls back on wrapping, where
 * FitLabelHeight then sets the height.
 */
#include "core/forms/onscreen.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

// The size is trimmed before the position, so the upper bound given to std::clamp cannot fall
// below the lower one. A frame at left 1800, 300 wide, in an area from 0 to 1920 moves to 1620. An
// invalid area returns the frame unchanged.
QRect KeptInside(const QRect& frame, const QRect& area) {
    if (!area.isValid()) return frame;
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}

namespace {
QScreen* ScreenOf(const QRect& frame) {
    if (QScreen* s = QGuiApplication::screenAt(frame.center())) return s;
    QScreen* nearest = QGuiApplication::primaryScreen();
    // Starting at -1 lets a screen with no overlap win over none, so a frame off every screen gets
    // the first one listed.
    int best = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect overlap = s->geometry().intersected(frame);
        const int shared = overlap.isValid() ? overlap.width() * overlap.height() : 0;
        if (shared > best) {
            best = shared;
            nearest = s;
        }
    }
    return nearest;
}
}  // namespace

void KeepOnScreen(QWidget* window) {
    if (!window) return;
    // The size the window will show with: a pending layout may still grow it.
    if (window->layout()) window->layout()->activate();
    const QRect frame = window->frameGeometry();
    const QScreen* screen = ScreenOf(frame);
    if (!screen) return;
    const QRect kept = KeptInside(frame, screen->availableGeometry());
    if (kept == frame) return;
    // The frame around the client area keeps its thickness.
    const QSize border = frame.size() - window->size();
    // resize() takes the client size without the frame, whereas move() takes the frame's corner;
    // hence the border is subtracted here only.
    if (kept.size() != frame.size()) window->resize(kept.size() - border);
    window->move(kept.topLeft());
}

void FitCaptionWidth(QWidget* caption) {
    constexpr int kMargin = 4;
    const int needed = caption->sizeHint().width();
    if (needed <= caption->width()) return;
    QRect r = caption->geometry();
    const QWidget* parent = caption->parentWidget();
    const int room = parent ? parent->width() - 2 * kMargin : needed;
    r.setWidth(std::min(needed, room));
    // In a parent 400 wide, a caption needing 150 at left 280 would end at 429; its right edge
    // moves to 396, so it starts at 247.
    if (parent && r.right() > parent->width() - kMargin) r.moveRight(parent->width() - kMargin);
    caption->setGeometry(r);
    if (auto* label = qobject_cast<QLabel*>(caption); label && needed > r.width()) {
        label->setWordWrap(true);
        FitLabelHeight(label);
    }
}

void WidenForCaption(QWidget* window) {
    // Title bars mostly set the caption in a bold face of the desktop's font;
    // the icon and the three buttons beside it take about 140 pixels.
    constexpr int kTitleBarDecoration = 140;
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarDecoration;
    if (window->width() < needed) window->resize(needed, window->height());
}

void FitLabelHeight(QLabel* label) {
    const int needed = label->heightForWidth(label->width());
    // heightForWidth gives -1 for a label without word wrap, which is then left alone.
    if (needed <= 0 || needed == label->height()) return;
    // A label at y 100, 20 high, that needs 50 has its centre at 110 and moves to y 85.
    const int centre = label->y() + label->height() / 2;
    label->setGeometry(label->x(), centre - needed / 2, label->width(), needed);
}
