/*
 * Draws the text and footer shared by the printouts, scaled by the page units the caller supplies.
 */
#include "printing/printpage.h"

#include <QPainter>

QFont PrintArial(int points) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    return f;
}

void PrintTextAt(QPainter& p, int x, int y, const QString& text, const QRect& clip) {
    // A null clip means none was given; the huge box then keeps the text from being cut.
    if (clip.isNull()) {
        p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
        return;
    }
    p.save();
    p.setClipRect(clip);
    // QRect::right() is left + width - 1, hence the + 1: a clip from 10 with width 100 and x = 20
    // gives 109 - 20 + 1 = 90.
    p.drawText(QRect(x, y, clip.right() - x + 1, clip.height()), Qt::AlignLeft | Qt::AlignTop, text);
    p.restore();
}

void PrintPageFooter(QPainter& p, const PrintFooter& f, const QString& programTitle, int page, int total,
                     const QDateTime& t) {
    // With bottom 1000 and u 10 the line lies at 993 and the text starts at 995.
    const int y = static_cast<int>(f.bottom - 0.7 * f.u);
    p.setPen(Qt::black);
    p.drawLine(f.left, y, f.right, y);
    p.setFont(PrintArial(8));
    const int ty = static_cast<int>(f.bottom - 0.5 * f.u);
    PrintTextAt(p, static_cast<int>(f.left + 0.5 * f.v), ty, QStringLiteral("Programm %1").arg(programTitle));
    PrintTextAt(p, static_cast<int>(f.left + 8 * f.v), ty,
                QString::asprintf("%i / %.0f", page, double(total)));
    PrintTextAt(p, static_cast<int>(f.right - 4 * f.v), ty,
                QString::asprintf("%2.2d.%2.2d.%4.4d %.2i:%.2i", t.date().day(), t.date().month(),
                                  t.date().year(), t.time().hour(), t.time().minute()));
}
