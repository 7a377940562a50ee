#pragma once
#include <QImage>
#include <QWidget>

#include "planner/canvas.h"

struct Session;

// The backing image of the main window's client area. Every painter of the
// planner draws into it through the view canvas; Qt's paint events only copy
// it. It lies below the window's controls and lets the mouse through to the
// client area. What the painters met waits in the session's RefusalsMet for
// the main window.
class TPlannerSurface : public QWidget {
    Q_OBJECT
  public:
    TPlannerSurface(Session& session, QWidget* clientArea);
    ~TPlannerSurface() override;

    const QImage& Image() const { return image_; }
    // Makes the view canvas draw here.
    void BindViewCanvas();
    // The image grows to hold at least size (it never shrinks, so a painter
    // may run before the window has its final size).
    void EnsureImageSize(const QSize& size);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& session_;  // whose view canvas draws here
    QImage image_;
    PainterBackend backend_;
};
