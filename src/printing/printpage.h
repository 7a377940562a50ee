#pragma once
// What the printouts of the month and the week draw alike: Arial at a point
// size, text placed by its top left corner, and the page footer.
#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

[[nodiscard]] QFont PrintArial(int points);
// Draws text with its cell's top left corner at (x, y), clipped to clip when given.
void PrintTextAt(QPainter& p, int x, int y, const QString& text, const QRect& clip = QRect());
// The footer line, "Programm <title>", "page / total" and the time of printing.
struct PrintFooter {
    int left = 0, right = 0, bottom = 0;
    double u = 0, v = 0;  // the page's units of height and width
};
void PrintPageFooter(QPainter& p, const PrintFooter& f, const QString& programTitle, int page, int total,
                     const QDateTime& printedAt);
