/*
 * Turns the planner's drawing calls into DrawOp records and paints such records into a QImage.
 * Canvas copies its current pen, brush and font into a record and passes it to the backend, if one
 * is set. PainterBackend opens its QPainter at the first record and keeps it open across calls, so
 * the target is ready to be read once Flush has ended the painting. The last font is cached
 * between texts and must be forgotten whenever the painter ends.
 */
#include "planner/canvas.h"

#include <QPainter>

#include "planner/fonts.h"

// Takes a snapshot of the colours, so changing them later does not alter a record already made.
// For a line the four numbers are its start and end, not a box.
DrawOp Canvas::Shape(DrawKind kind, int left, int top, int right, int bottom) const {
    DrawOp op;
    op.kind = kind;
    op.x1 = left;
    op.y1 = top;
    op.x2 = right;
    op.y2 = bottom;
    op.pen = PenColor;
    op.brush = BrushColor;
    op.filled = !BrushClear;
    return op;
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
    DrawOp op = Shape(DrawKind::FillRect, left, top, right, bottom);
    // The pen takes the brush colour and the fill is forced, so the area is painted even while
    // BrushClear is set.
    op.pen = BrushColor;
    op.filled = true;
    Emit(op);
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
    Emit(Shape(DrawKind::Rectangle, left, top, right, bottom));
}

void Canvas::RoundRect(int left, int top, int right, int bottom, int corner) {
    DrawOp op = Shape(DrawKind::RoundRect, left, top, right, bottom);
    op.corner = corner;
    Emit(op);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
    Emit(Shape(DrawKind::Ellipse, left, top, right, bottom));
}

void Canvas::LineTo(int x, int y) {
    DrawOp op = Shape(DrawKind::Line, pos_.x(), pos_.y(), x, y);
    // The position moves on even when no backend is set, so that a following LineTo starts at the
    // right point.
    pos_ = QPoint(x, y);
    Emit(op);
}

void Canvas::Polyline(std::initializer_list<QPoint> points) {
    bool first = true;
    for (const QPoint& p : points) {
        // Three points give two lines, and a single point draws nothing. The pixel one line leaves
        // out is the first of the next, so corners have no gap.
        if (first)
            MoveTo(p.x(), p.y());
        else
            LineTo(p.x(), p.y());
        first = false;
    }
}

void Canvas::TextOut(int x, int y, const QString& text) {
    DrawOp op = Shape(DrawKind::Text, x, y, x, y);
    op.text = text;
    op.font = Font;
    Emit(op);
}

void Canvas::TextRect(const Box& clip, int x, int y, const QString& text) {
    DrawOp op = Shape(DrawKind::Text, x, y, x, y);
    op.text = text;
    op.font = Font;
    op.clip = clip.ToQRect();
    Emit(op);
}

void Canvas::Draw(int x, int y, const Tile& tile) {
    DrawOp op = Shape(DrawKind::Image, x, y, x + tile.Width(), y + tile.Height());
    op.text = tile.Name;
    op.image = tile.Image;
    Emit(op);
}

void Canvas::SetPixel(int x, int y, TColor c) {
    DrawOp op = Shape(DrawKind::Pixel, x, y, x + 1, y + 1);
    op.pen = op.brush = c;
    Emit(op);
}

// ---- QPainter backend ------------------------------------------------------------

struct PainterBackend::Impl {
    QImage* target = nullptr;
    QPainter painter;
    // The font of the last text, kept because most texts follow one another in one font.
    bool haveFont = false;
    CanvasFont font;
    int fontPpi = 0;
    QFont qfont;
    int ascent = 0, height = 0;

    QPainter& Begin() {
        // The painter is opened on demand, after construction as well as after a Flush.
        if (!painter.isActive()) {
            painter.begin(target);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        return painter;
    }
    void UseFont(const CanvasFont& f) {
        // Colour is left out of the comparison, because Draw sets it as the pen for each text. The
        // screen resolution is part of it, so a change there builds the font anew.
        if (haveFont && f.Name == font.Name && f.Size == font.Size && f.Bold == font.Bold &&
            fontPpi == Screen().PixelsPerInch)
            return;
        font = f;
        fontPpi = Screen().PixelsPerInch;
        qfont = QtFontOf(f);
        const QFontMetrics m(qfont);
        ascent = m.ascent();
        height = m.height();
        haveFont = true;
        painter.setFont(qfont);
    }
};

PainterBackend::PainterBackend(QImage* target) : d(std::make_unique<Impl>()) {
    d->target = target;
}

PainterBackend::~PainterBackend() {
    Flush();
}

void PainterBackend::SetTarget(QImage* target) {
    // Must come before the new target is set: a painter still active would go on painting into the
    // old image.
    Flush();
    d->target = target;
}

void PainterBackend::Flush() {
    if (d->painter.isActive()) d->painter.end();
    // A newly begun painter starts with a default font. Without this reset UseFont would take the
    // cached font as already set and skip setFont.
    d->haveFont = false;
}

namespace {
// The pixels a shape covers: right and bottom edge outside, as the callers give them.
QRect Covered(const DrawOp& op) {
    return QRect(op.x1, op.y1, op.x2 - op.x1, op.y2 - op.y1);
}
// The outline of that area for a one-pixel pen.
QRect Outline(const DrawOp& op) {
    return QRect(op.x1, op.y1, op.x2 - op.x1 - 1, op.y2 - op.y1 - 1);
}
}  // namespace

void PainterBackend::Draw(const DrawOp& op) {
    if (!d->target || d->target->isNull()) return;
    QPainter& p = d->Begin();
    const QColor pen = ToQColor(op.pen);
    const QColor brush = ToQColor(op.brush);
    const int w = op.x2 - op.x1, h = op.y2 - op.y1;
    // Straight edges are filled as one-pixel rectangles: the cheapest way through QPainter.
    auto edges = [&](int cut) {
        p.fillRect(op.x1 + cut, op.y1, w - 2 * cut, 1, pen);
        p.fillRect(op.x1 + cut, op.y2 - 1, w - 2 * cut, 1, pen);
        p.fillRect(op.x1, op.y1 + 1, 1, h - 2, pen);
        p.fillRect(op.x2 - 1, op.y1 + 1, 1, h - 2, pen);
    };
    switch (op.kind) {
        case DrawKind::FillRect:
            if (w > 0 && h > 0) p.fillRect(Covered(op), brush);
            break;
        case DrawKind::Pixel:
            p.fillRect(op.x1, op.y1, 1, 1, pen);
            break;
        case DrawKind::Rectangle:
            if (w < 1 || h < 1) break;
            if (op.filled) p.fillRect(Covered(op), brush);
            // A filled shape whose pen equals its brush already has its edge painted by the fill.
            if (!op.filled || op.pen != op.brush) edges(0);
            break;
        case DrawKind::RoundRect:
            if (w < 1 || h < 1) break;
            if (op.corner <= 4 && w > 2 && h > 2) {
                // A small corner only cuts the corner pixels.
                if (op.filled) {
                    // Two overlapping rectangles, one narrower and one lower by a pixel at either
                    // end, cover the shape without its corner pixels.
                    p.fillRect(op.x1 + 1, op.y1, w - 2, h, brush);
                    p.fillRect(op.x1, op.y1 + 1, w, h - 2, brush);
                }
                if (!op.filled || op.pen != op.brush) edges(1);
            } else {
                p.setPen(QPen(pen, 0));
                p.setBrush(op.filled ? QBrush(brush) : QBrush(Qt::NoBrush));
                // The corner is given as the width of the ellipse, so a corner of 8 means a radius
                // of 4.
                const qreal r = op.corner / 2.0;
                p.drawRoundedRect(Outline(op), r, r);
            }
            break;
        case DrawKind::Ellipse:
            if (w < 1 || h < 1) break;
            p.setPen(QPen(pen, 0));
            p.setBrush(op.filled ? QBrush(brush) : QBrush(Qt::NoBrush));
            p.drawEllipse(Outline(op));
            break;
        case DrawKind::Line: {
            QPoint a(op.x1, op.y1), b(op.x2, op.y2);
            if (a == b) break;
            // The last pixel of a line is left out.
            if (a.x() == b.x()) {
                // Drawn upwards from y 10 to y 4, the rectangle starts at 5 and is 6 high: the
                // start pixel 10 is covered and the end pixel 4 is not.
                p.fillRect(a.x(), a.y() < b.y() ? a.y() : b.y() + 1, 1, std::abs(b.y() - a.y()), pen);
            } else if (a.y() == b.y()) {
                p.fillRect(a.x() < b.x() ? a.x() : b.x() + 1, a.y(), std::abs(b.x() - a.x()), 1, pen);
            } else {
                p.setPen(QPen(pen, 0));
                p.drawLine(a, b);
            }
            break;
        }
        case DrawKind::Text: {
            d->UseFont(op.font);
            const bool clipped = !op.clip.isNull();
            if (clipped) p.setClipRect(op.clip);
            // The background must be painted before the letters. It is as wide as the text and as
            // high as the font's line.
            if (op.filled) {
                const int tw = p.fontMetrics().horizontalAdvance(op.text);
                p.fillRect(QRect(op.x1, op.y1, tw, d->height), brush);
            }
            p.setPen(ToQColor(op.font.Color));
            // QPainter places text by its baseline, so the ascent is added to the given top edge.
            p.drawText(QPoint(op.x1, op.y1 + d->ascent), op.text);
            // The painter stays open for the next record, which would otherwise be clipped as
            // well.
            if (clipped) p.setClipping(false);
            break;
        }
        case DrawKind::Image:
            p.drawImage(QPoint(op.x1, op.y1), op.image);
            break;
    }
}
