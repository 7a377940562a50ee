#pragma once
#include <QDialog>

#include "staff/departmentcolours.h"

struct Session;

class QLabel;
class QPushButton;
class QToolButton;

// "  Abteilungsfarben": the departments as coloured boxes, six at a time.
// Tag 1 (from the contact dialog) recolours that dialog's working copy by a
// click on a box; Tag 0 (the main window) only shows.
class TAbtFarbenForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TAbtFarbenForm(Session& session, QWidget* parent = nullptr);

    void ShowFor(ColourOverview use);

    QLabel* StaticText2;  // the hint shown with Tag 1
    QToolButton* NachObenSBtn;
    QToolButton* NachUntenSBtn;
    QPushButton* CloseBtn;

    const DepartmentColourPage& Page() const { return page_; }
    // A click at point: opens the colour dialog on a box (Tag 1 only).
    void ClickAt(const QPoint& point);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowPaging();
    DepartmentColourPage page_;
};
