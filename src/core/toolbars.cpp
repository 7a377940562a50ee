#include "core/toolbars.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

int ImageToolbarButtonLeft(int button) {
    return 6 + (button - 1) * 35;
}

int ImageToolbarButton(int x, int buttons) {
    // A button takes its picture and the pixel after it; the rest of the pitch is a gap.
    for (int b = 1; b <= buttons; ++b) {
        const int left = ImageToolbarButtonLeft(b);
        if (x >= left && x <= left + kImageToolbarButtonSize) return b;
    }
    return 0;
}

namespace {
QString Pick(const QStringList& list, int button) {
    return button >= 1 && button <= list.size() ? list.at(button - 1) : QString();
}
}  // namespace

QString FirstToolbarHint(int button) {
    static const QStringList hints = {QStringLiteral(" Monatsübersicht "),
                                      QStringLiteral(" Wochenübersicht "), QStringLiteral(" Tagesübersicht "),
                                      QStringLiteral(" Suche Termin oder Mitarbeiter "),
                                      QStringLiteral(" Mitarbeiterliste filtern ")};
    return Pick(hints, button);
}

QString SecondToolbarHint(int button) {
    static const QStringList hints = {
        QStringLiteral(" Interne Vorgaben "), QStringLiteral(" VELORIN-Ordner wechseln "),
        QStringLiteral(" Programm-Einstellungen "), QStringLiteral(" Programm beenden ")};
    return Pick(hints, button);
}

QString ToolbarCommand(int bar, int button) {
    static const QStringList first = {QStringLiteral("MenuMonat"), QStringLiteral("MenuWoche"),
                                      QStringLiteral("MenuTag"), QStringLiteral("MenuSuchen"),
                                      QStringLiteral("MenuFilter")};
    static const QStringList second = {QStringLiteral("MenuVorgabe"), QStringLiteral("MenuOpen"),
                                       QStringLiteral("MenuEinstell"), QStringLiteral("MenuClose")};
    return Pick(bar == 1 ? first : second, button);
}

namespace {

// One set of colours for all five, so that the bar reads as one: dark slate
// outlines, a blue calendar band, light grid lines and a warm mark.
const QColor kOutline(0x34, 0x3e, 0x48);
const QColor kBand(0x3d, 0x6f, 0xb6);
const QColor kGridLine(0xa4, 0xb0, 0xbc);
const QColor kWeekend(0xdc, 0xe6, 0xf2);
const QColor kMark(0xd8, 0x4a, 0x2a);
const QColor kEntry(0xf0, 0xa0, 0x30);

QImage ClearPicture() {
    QImage picture(kImageToolbarButtonSize, kImageToolbarButtonSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// The calendar sheet the three views share: white page, blue band with two
// binder rings; the pixels x 2-21, y 8-21 are left for what the view shows.
void DrawCalendarSheet(QPainter& p) {
    p.fillRect(QRect(1, 3, 22, 20), kOutline);
    p.fillRect(QRect(2, 4, 20, 18), Qt::white);
    p.fillRect(QRect(2, 4, 20, 4), kBand);
    for (int x : {6, 16}) {
        p.fillRect(QRect(x, 1, 2, 5), kOutline);
        p.fillRect(QRect(x, 2, 1, 3), QColor(0xd0, 0xd6, 0xdc));
    }
}

// Seven day columns of two pixels with a line between each.
constexpr int kDayColumnLeft[7] = {2, 5, 8, 11, 14, 17, 20};

QImage MonthPicture() {
    QImage picture = ClearPicture();
    QPainter p(&picture);
    DrawCalendarSheet(p);
    for (int x = 4; x <= 19; x += 3) p.fillRect(QRect(x, 8, 1, 14), kGridLine);
    for (int y = 10; y <= 19; y += 3) p.fillRect(QRect(2, y, 20, 1), kGridLine);
    // Today, one cell among the weeks.
    p.fillRect(QRect(kDayColumnLeft[3], 14, 2, 2), kMark);
    return picture;
}

QImage WeekPicture() {
    QImage picture = ClearPicture();
    QPainter p(&picture);
    DrawCalendarSheet(p);
    p.fillRect(QRect(kDayColumnLeft[5], 8, 5, 14), kWeekend);
    for (int x = 4; x <= 19; x += 3) p.fillRect(QRect(x, 8, 1, 14), kGridLine);
    // Appointments in some of the days, at their own hours.
    const struct {
        int day, top, height;
    } entries[] = {{0, 10, 5}, {1, 14, 6}, {2, 9, 4}, {3, 12, 7}, {4, 10, 4}};
    for (const auto& e : entries) p.fillRect(QRect(kDayColumnLeft[e.day], e.top, 2, e.height), kEntry);
    return picture;
}

QImage DayPicture() {
    QImage picture = ClearPicture();
    QPainter p(&picture);
    DrawCalendarSheet(p);
    // The hour ruler on the left, hour lines across and one appointment.
    p.fillRect(QRect(2, 8, 4, 14), QColor(0xe4, 0xe8, 0xec));
    p.fillRect(QRect(6, 8, 1, 14), kGridLine);
    for (int y = 10; y <= 19; y += 3) {
        p.fillRect(QRect(3, y, 2, 1), kOutline);
        p.fillRect(QRect(7, y, 15, 1), kGridLine);
    }
    p.fillRect(QRect(9, 11, 11, 7), kOutline);
    p.fillRect(QRect(10, 12, 9, 5), kEntry);
    return picture;
}

QImage SearchPicture() {
    QImage picture = ClearPicture();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(QColor(0xcf, 0xe3, 0xf6));
    p.drawEllipse(QPointF(9.5, 9.5), 7, 7);
    // The glint that makes the ring read as glass.
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(5, 5, 9, 9), 100 * 16, 70 * 16);
    return picture;
}

QImage FilterPicture() {
    QImage picture = ClearPicture();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath funnel;
    funnel.moveTo(2.5, 3.5);
    funnel.lineTo(21.5, 3.5);
    funnel.lineTo(14.5, 12.5);
    funnel.lineTo(14.5, 19.5);
    funnel.lineTo(9.5, 22.5);
    funnel.lineTo(9.5, 12.5);
    funnel.closeSubpath();
    QLinearGradient fill(2, 0, 22, 0);
    fill.setColorAt(0, QColor(0x8f, 0xb8, 0xe6));
    fill.setColorAt(1, kBand);
    p.setPen(QPen(kOutline, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPath(funnel);
    // The rim the list pours into.
    p.setPen(QPen(QColor(0xe8, 0xf0, 0xfa), 1));
    p.drawLine(QPointF(5, 5.5), QPointF(19, 5.5));
    return picture;
}

}  // namespace

QImage FirstToolbarPicture(const QString& command) {
    static const struct {
        const char* command;
        QImage (*draw)();
    } pictures[] = {{"MenuMonat", MonthPicture},
                    {"MenuWoche", WeekPicture},
                    {"MenuTag", DayPicture},
                    {"MenuSuchen", SearchPicture},
                    {"MenuFilter", FilterPicture}};
    for (const auto& picture : pictures)
        if (command == QLatin1String(picture.command)) return picture.draw();
    return {};
}
