/*
 * Swaps a clear placeholder for the real icon through a one-time event filter, which is a child of
 * the label and so goes with it even if the label is not shown.
 */
#include "core/forms/standardicons.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace {
class PixmapOnShow : public QObject {
  public:
    PixmapOnShow(QLabel* label, QStyle::StandardPixmap icon, int size)
        : QObject(label), label_(label), icon_(icon), size_(size) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Show) {
            label_->removeEventFilter(this);
            label_->setPixmap(label_->style()->standardIcon(icon_).pixmap(size_, size_));
            // Deleted later because this object is still running its own eventFilter.
            deleteLater();
        }
        // False lets the label handle its Show event as usual.
        return false;
    }

  private:
    QLabel* label_;
    QStyle::StandardPixmap icon_;
    int size_;
};
}  // namespace

void SetStandardPixmapOnShow(QLabel* label, QStyle::StandardPixmap icon, int size) {
    QPixmap clear(size, size);
    clear.fill(Qt::transparent);
    label->setPixmap(clear);
    label->installEventFilter(new PixmapOnShow(label, icon, size));
}
