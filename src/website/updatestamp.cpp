/*
 * Draws the time of the last update as a small JPEG in the site's root and offers the same time as
 * a hint text. Both format it through StampText, so picture and hint agree when they are given the
 * same now.
 */
#include "website/updatestamp.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "planner/fonts.h"
#include "website/picturequeue.h"
#include "website/sitelayout.h"
#include "website/webcolours.h"

namespace {
// 5 March 2024 at 9:07 gives "05.03.2024  09:07".
QString StampText(const QDateTime& now) {
    const QDate d = now.date();
    return QString::asprintf("%2.2d.%2.2d.%4.4d  %2.2d:%2.2d", d.day(), d.month(), d.year(),
                             now.time().hour(), now.time().minute());
}
}  // namespace

QImage DrawUpdateStamp(const QDateTime& now) {
    QImage image(110, 16, QImage::Format_RGB32);
    image.fill(ToQColor(kPanelGrey));
    QPainter p(&image);
    CanvasFont font;
    font.Name = kSansSerifFace;
    font.Size = 10;
    p.setFont(QtFontOf(font));
    p.setPen(ToQColor(5197649));
    p.drawText(QRect(1, 0, 109, 16), Qt::AlignLeft | Qt::AlignTop, StampText(now));
    return image;
}

QString UpdateStampHint(const QDateTime& now) {
    return QStringLiteral(" letzte Aktualisierung am %1 ").arg(StampText(now));
}

Outcome<bool> WriteUpdateStampImage(const QString& root, const QDateTime& now) {
    // A missing root comes back as a Refusal with its reason, whereas a picture that cannot be
    // encoded or written gives a plain false.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return Refusal::Stated(QStringLiteral("Ordner ...\\rararidova nicht gefunden"));
    return SavePicture(DrawUpdateStamp(now), QDir(root).filePath(kUpdateStampFile), "JPEG");
}
