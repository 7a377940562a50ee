/*
 * Draws the site's buttons from a table of recipes and writes them as PNG files. A button colour
 * becomes a set of paints, a recipe picks base, face, symbol and state, and the finished picture
 * may then be turned or mirrored, so that one arrow shape gives four directions. The list of file
 * names is built from the same table, and both writing and counting walk that list. Two names have
 * no recipe: the empty picture, which is the bare panel colour, and the icon, which the caller
 * supplies.
 */
#include "website/navbuttons.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPolygonF>

#include "website/picturequeue.h"
#include "website/webcolours.h"

namespace {

// The coordinates in Draw are fixed numbers made for this size, so changing it alone does not
// scale the shapes.
constexpr int kSize = 36;

struct Palette {
    QColor white{255, 255, 255};
    QColor panel{0xe6, 0xe6, 0xe6};
    QColor button;
    QColor faintButton;
    QColor symbol;
    explicit Palette(int colour) : button(ToQColor(colour)), symbol(ButtonSymbolColour(colour)) {
        faintButton = button;
        // Alpha 64 of 255 lets about a quarter of the button colour through, so the faint face
        // takes its final shade from the base it is painted on.
        faintButton.setAlpha(64);
    }
};

enum class Base { Panel, White };
enum class Face { Disc, Square };
enum class Symbol { Arrow, EndMark, Person, Group };

QImage Canvas(const QColor& base) {
    // RGB32 stores no transparency: faint colours are blended into the base while painting, and
    // the picture itself stays opaque.
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(base);
    return image;
}

// Fills both shapes first and strokes them afterwards, so the body's fill cannot cover the head's
// outline. A null outline or line leaves that step out.
void DrawPerson(QPainter& p, const QRectF& head, const QRectF& body, const QBrush& fill, const QPen* outline,
                const QPen* line) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(head);
    p.drawRect(body);
    if (outline) {
        p.setBrush(Qt::NoBrush);
        p.setPen(*outline);
        p.drawEllipse(head);
        p.drawRect(body);
    }
    if (line) {
        p.setPen(*line);
        p.drawLine(QPointF(body.left(), body.top() + 1), QPointF(body.right(), body.top() + 1));
    }
}

// One picture: base, face in the button colour (faint when disabled), symbol.
QImage Draw(const Palette& c, Base base, Face face, Symbol symbol, bool disabled) {
    QImage image = Canvas(base == Base::White ? c.white : c.panel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(disabled ? c.faintButton : c.button);
    if (face == Face::Disc) {
        p.drawEllipse(QRectF(1, 1, 33, 33));
    } else {
        // The two rectangles overlap to a 33 × 33 square whose corner pixels are missing. With the
        // faint colour the overlap is blended twice, about 25% and then 44%, so the middle is
        // stronger than the one pixel rim.
        p.drawRect(QRectF(1, 2, 33, 31));
        p.drawRect(QRectF(2, 1, 31, 33));
    }
    const QBrush fill(disabled ? c.white : c.symbol);
    const QPen buttonPen(c.button, 1);
    const QPen faintPen(c.faintButton, 1);
    p.setBrush(fill);
    switch (symbol) {
        case Symbol::Arrow:
            // Points right, with its tip at (25, 17); the other directions come from turning the
            // whole picture afterwards.
            p.drawPolygon(QPolygonF({QPointF(13, 9), QPointF(25, 17), QPointF(13, 25)}), Qt::OddEvenFill);
            break;
        case Symbol::EndMark:
            p.drawPolygon(QPolygonF({QPointF(11, 9), QPointF(23, 17), QPointF(11, 25)}), Qt::OddEvenFill);
            // The bar starts at x = 23, where the triangle's tip ends, so the two join into one
            // mark.
            p.drawRect(QRectF(23, 9, 2, 16));
            break;
        case Symbol::Person:
            DrawPerson(p, QRectF(13, 9, 8, 8), QRectF(12, 17, 10, 10), fill, nullptr, &faintPen);
            break;
        case Symbol::Group: {
            // Each person stands 4 pixels further right and 4 lower than the one before.
            static const QRectF heads[4] = {{7, 2, 8, 9}, {11, 6, 8, 8}, {15, 10, 8, 8}, {19, 14, 8, 8}};
            static const QRectF bodies[4] = {
                {6, 10, 10, 10}, {10, 14, 10, 10}, {14, 18, 10, 10}, {18, 22, 10, 10}};
            // Disabled as the enabled picture with its colours swapped: the outlines that
            // part the overlapping persons take the face's colour as painted, so the
            // white persons stay apart and do not run into one pale shape.
            const QPen outline = disabled ? QPen(image.pixelColor(17, 17), 1) : buttonPen;
            // Later persons cover earlier ones, so the order of the arrays decides who stands in
            // front. The outline's pixel (17, 17) has to be read before this loop, because the
            // second body covers x 10 to 20 and y 14 to 24.
            for (int i = 0; i < 4; ++i) DrawPerson(p, heads[i], bodies[i], fill, &outline, &faintPen);
            break;
        }
    }
    return image;
}

enum class Turn { None, Anticlockwise, Clockwise, Mirror };

QImage Apply(const QImage& image, Turn turn) {
    switch (turn) {
        case Turn::None:
            return image;
        case Turn::Anticlockwise:
            return TurnedAnticlockwise(image);
        case Turn::Clockwise:
            return TurnedClockwise(image);
        case Turn::Mirror:
            return Mirrored(image);
    }
    // Reached only by a value outside the enum.
    return image;
}

// One row describes one file. The turn applies to the finished picture, symbol and face together:
// gdi_anfang.png is the end mark of gdi_ende.png, mirrored.
struct Recipe {
    const char* file;
    Base base;
    Face face;
    Symbol symbol;
    bool disabled;
    Turn turn;
};

// In the order the files are written.
const Recipe kRecipes[] = {
    {"gdiw_vor.png", Base::White, Face::Disc, Symbol::Arrow, false, Turn::None},
    {"gdiw_oben.png", Base::White, Face::Disc, Symbol::Arrow, false, Turn::Anticlockwise},
    {"gdiw_zurueck.png", Base::White, Face::Disc, Symbol::Arrow, false, Turn::Mirror},
    {"gdiw_unten.png", Base::White, Face::Disc, Symbol::Arrow, false, Turn::Clockwise},
    {"gdiw_oben_dis.png", Base::White, Face::Disc, Symbol::Arrow, true, Turn::Anticlockwise},
    {"gdiw_zurueck_dis.png", Base::White, Face::Disc, Symbol::Arrow, true, Turn::Mirror},
    {"gdiw_unten_dis.png", Base::White, Face::Disc, Symbol::Arrow, true, Turn::Clockwise},
    {"gdi_vor.png", Base::Panel, Face::Disc, Symbol::Arrow, false, Turn::None},
    {"gdi_oben.png", Base::Panel, Face::Disc, Symbol::Arrow, false, Turn::Anticlockwise},
    {"gdi_zurueck.png", Base::Panel, Face::Disc, Symbol::Arrow, false, Turn::Mirror},
    {"gdi_unten.png", Base::Panel, Face::Disc, Symbol::Arrow, false, Turn::Clockwise},
    {"gdi_vor_dis.png", Base::Panel, Face::Disc, Symbol::Arrow, true, Turn::None},
    {"gdi_oben_dis.png", Base::Panel, Face::Disc, Symbol::Arrow, true, Turn::Anticlockwise},
    {"gdi_zurueck_dis.png", Base::Panel, Face::Disc, Symbol::Arrow, true, Turn::Mirror},
    {"gdi_unten_dis.png", Base::Panel, Face::Disc, Symbol::Arrow, true, Turn::Clockwise},
    {"gdi_ende.png", Base::Panel, Face::Disc, Symbol::EndMark, false, Turn::None},
    {"gdi_anfang.png", Base::Panel, Face::Disc, Symbol::EndMark, false, Turn::Mirror},
    {"gdi_ende_dis.png", Base::Panel, Face::Disc, Symbol::EndMark, true, Turn::None},
    {"gdi_anfang_dis.png", Base::Panel, Face::Disc, Symbol::EndMark, true, Turn::Mirror},
    {"gdi_person.png", Base::Panel, Face::Square, Symbol::Person, false, Turn::None},
    {"gdi_person_dis.png", Base::Panel, Face::Square, Symbol::Person, true, Turn::None},
    {"gdi_personen.png", Base::Panel, Face::Square, Symbol::Group, false, Turn::None},
    {"gdi_personen_dis.png", Base::Panel, Face::Square, Symbol::Group, true, Turn::None},
};

const QString kIconFile = QStringLiteral("velorin_ico.png");
const QString kEmptyFile = QStringLiteral("gdi_leer.png");

}  // namespace

// Built once, at the first call: the empty picture, the 23 recipes, then the icon. A new row in
// kRecipes is therefore written and counted without further change, but the total of 25 moves with
// it.
const QStringList& NavButtonFiles() {
    static const QStringList files = [] {
        QStringList names{kEmptyFile};
        for (const Recipe& r : kRecipes) names << QLatin1String(r.file);
        names << kIconFile;
        return names;
    }();
    return files;
}

QColor ButtonSymbolColour(int buttonColour) {
    return ColourBrightness(buttonColour) >= 160 ? QColor(98, 98, 98) : QColor(255, 255, 255);
}

// The name must match exactly, including case. The icon's name and unknown names find no recipe
// and give a null image.
QImage DrawNavButton(const QString& fileName, int buttonColour) {
    const Palette c(buttonColour);
    if (fileName == kEmptyFile) return Canvas(c.panel);
    for (const Recipe& r : kRecipes)
        if (fileName == QLatin1String(r.file))
            return Apply(Draw(c, r.base, r.face, r.symbol, r.disabled), r.turn);
    return {};
}

// The results of the single saves are dropped; the return value comes from looking into the folder
// afterwards, so it also counts files that were there before.
int WriteNavButtons(const QString& folder, int buttonColour, const QImage& icon) {
    const QDir dir(folder);
    for (const QString& name : NavButtonFiles()) {
        const QString path = dir.filePath(name);
        if (name == kIconFile)
            (void)SavePicture(icon, path, "PNG");
        else
            (void)SavePicture(DrawNavButton(name, buttonColour), path, "PNG");
    }
    return CountNavButtons(folder);
}

int CountNavButtons(const QString& folder) {
    const QDir dir(folder);
    int count = 0;
    for (const QString& name : NavButtonFiles())
        if (QFileInfo(dir.filePath(name)).isFile()) ++count;
    return count;
}

QList<QImage> DrawNavButtonPreviews(int buttonColour) {
    QList<QImage> out;
    for (const char* name : {"gdi_anfang.png", "gdi_zurueck.png", "gdi_vor.png", "gdi_ende.png",
                             "gdi_personen.png", "gdi_person.png"})
        out << DrawNavButton(QLatin1String(name), buttonColour);
    return out;
}

// Width and height change places. In a 36 pixel picture (24, 17), near the arrow's tip, moves to
// (17, 11), so the arrow points up. The copy passes colour values to setPixel, which takes an
// index in palette formats, so the input must not be a palette image.
QImage TurnedAnticlockwise(const QImage& in) {
    QImage out(in.height(), in.width(), in.format());
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) out.setPixel(y, in.width() - 1 - x, in.pixel(x, y));
    return out;
}

// Here (24, 17) moves to (18, 24) and the arrow points down; the same limit on palette formats
// holds.
QImage TurnedClockwise(const QImage& in) {
    QImage out(in.height(), in.width(), in.format());
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) out.setPixel(in.height() - 1 - y, x, in.pixel(x, y));
    return out;
}

// The size stays and only x is reversed: (24, 17) moves to (11, 17).
QImage Mirrored(const QImage& in) {
    QImage out(in.width(), in.height(), in.format());
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) out.setPixel(in.width() - 1 - x, y, in.pixel(x, y));
    return out;
}
