#pragma once
// The planner's drawing surface. Painters draw through one Canvas with the
// calls and conventions of the window canvas the views were laid out for:
// rectangles given as left, top, right, bottom with the right and bottom edge
// outside the shape, a line that leaves out its last pixel, text placed by
// the top left corner of its cell and written over the brush colour unless
// the brush is clear. The canvas hands every call to a backend: one paints a
// QImage with QPainter, the other records the calls so that tests can check
// what a painter drew without comparing pixels.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <memory>

#include "core/wincolor.h"

// A rectangle as the painters give it: the right and bottom edge lie outside.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const Box&) const = default;
};

// A font as the painters ask for it: the face names and sizes of the window
// system the layout was made for. The painting backend maps them (planner/fonts).
struct CanvasFont {
    QString Name = QStringLiteral("MS SANS SERIF");
    int Size = 8;  // points
    bool Bold = false;
    TColor Color = clBlack;
    bool operator==(const CanvasFont&) const = default;
};

// A prebuilt picture (a gradient tile); the name tells a recording which one.
struct Tile {
    QString Name;
    QImage Image;
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }
};

enum class DrawKind { FillRect, Rectangle, RoundRect, Ellipse, Line, Text, Image, Pixel };

// One drawing call as the recording backend keeps it. Shapes use x1..y2 as
// left, top, right, bottom; a line runs from (x1, y1) to (x2, y2); a text is
// written at (x1, y1), clipped to clip when that is not null; an image covers
// x1..x2, y1..y2 and names its tile in text; a pixel sits at (x1, y1).
struct DrawOp {
    DrawKind kind = DrawKind::FillRect;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TColor pen = clBlack;
    TColor brush = clWhite;
    bool filled = true;  // false: the brush was clear (outline only, transparent text)
    QString text;
    CanvasFont font;
    QRect clip;
    int corner = 0;  // round rectangles: width of the corner ellipse
    QImage image;    // the tile's picture (shared, not copied)
};

// Where the calls end up. Coordinates are already in the conventions above.
class CanvasBackend {
  public:
    virtual ~CanvasBackend() = default;
    virtual void Draw(const DrawOp& op) = 0;
    // Ends any pending painting so that the target can be read.
    virtual void Flush() {}
};

// Records every call in order.
class RecordingBackend : public CanvasBackend {
  public:
    void Draw(const DrawOp& op) override { ops.append(op); }
    QVector<DrawOp> ops;
};

// Paints into an image (the planner's backing image or a test picture). The
// image must outlive the backend or be handed over anew with SetTarget.
class PainterBackend : public CanvasBackend {
  public:
    explicit PainterBackend(QImage* target = nullptr);
    ~PainterBackend() override;
    void SetTarget(QImage* target);
    void Draw(const DrawOp& op) override;
    void Flush() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class Canvas {
  public:
    explicit Canvas(CanvasBackend* backend = nullptr) : backend_(backend) {}
    void SetBackend(CanvasBackend* backend) { backend_ = backend; }
    CanvasBackend* Backend() const { return backend_; }

    TColor PenColor = clBlack;
    TColor BrushColor = clWhite;
    bool BrushClear = false;
    CanvasFont Font;

    // Pen and solid brush in one colour.
    void SetColour(TColor c) {
        PenColor = BrushColor = c;
        BrushClear = false;
    }
    void SetBrush(TColor c) {
        BrushColor = c;
        BrushClear = false;
    }

    void FillRect(int left, int top, int right, int bottom);  // brush only
    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int corner);
    void Ellipse(int left, int top, int right, int bottom);
    void MoveTo(int x, int y) { pos_ = QPoint(x, y); }
    void LineTo(int x, int y);
    // MoveTo the first point, LineTo each following one.
    void Polyline(std::initializer_list<QPoint> points);
    void TextOut(int x, int y, const QString& text);
    void TextRect(const Box& clip, int x, int y, const QString& text);
    void Draw(int x, int y, const Tile& tile);
    void SetPixel(int x, int y, TColor c);
    void Flush() {
        if (backend_) backend_->Flush();
    }

  private:
    DrawOp Shape(DrawKind kind, int left, int top, int right, int bottom) const;
    void Emit(const DrawOp& op) {
        if (backend_) backend_->Draw(op);
    }
    CanvasBackend* backend_ = nullptr;
    QPoint pos_;
};
