/*
 * Keeps an image at least as large as the client area and copies it to the screen when Qt paints.
 * Drawing goes through backend_, which is flushed before the image is read or replaced. The
 * constructor sizes the image and the event filter follows later resizes; BindViewCanvas connects
 * the view canvas to it.
 */
#include "planner/forms/plannersurface.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "planner/viewcanvas.h"
#include "session/session.h"

TPlannerSurface::TPlannerSurface(Session& session, QWidget* clientArea)
    : QWidget(clientArea), session_(session) {
    setObjectName(QStringLiteral("PlannerSurface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    EnsureImageSize(clientArea->size());
    setGeometry(clientArea->rect());
    lower();
    clientArea->installEventFilter(this);
}

TPlannerSurface::~TPlannerSurface() {
    // Another backend may be bound by now; only this surface's own is taken out, because it dies
    // with the object.
    if (session_.planner.canvas.Backend() == &backend_) session_.planner.canvas.SetBackend(nullptr);
}

void TPlannerSurface::BindViewCanvas() {
    session_.planner.canvas.SetBackend(&backend_);
}

void TPlannerSurface::EnsureImageSize(const QSize& size) {
    const QSize wanted = size.expandedTo(image_.size()).expandedTo(QSize(1, 1));
    if (image_.size() != wanted) {
        // Pending drawing must land in the old image before that is copied into the larger one.
        backend_.Flush();
        QImage grown(wanted, QImage::Format_RGB32);
        grown.fill(QColor(0xC0, 0xC0, 0xC0));
        if (!image_.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, image_);
        }
        image_ = grown;
        backend_.SetTarget(&image_);
    }
}

bool TPlannerSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        EnsureImageSize(parentWidget()->size());
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void TPlannerSurface::paintEvent(QPaintEvent* event) {
    backend_.Flush();
    QPainter p(this);
    p.drawImage(event->rect(), image_, event->rect());
}
