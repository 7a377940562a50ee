#pragma once
// "  Jahreskalender <year>": the twelve months of the shown year; a click on a
// month's title, a week number or a day closes it and shows that view.
#include <QDialog>

#include "core/stringlist.h"
#include "vacation/yearcalendar.h"

struct Session;
class QLabel;
class QPrinter;
class QPushButton;

class TJahrKalForm : public QDialog {
    Q_OBJECT
  public:
    explicit TJahrKalForm(Session& session, QWidget* parent = nullptr);

    QPushButton* CloseBtn;
    QPushButton* DruKalBtn;
    QLabel* HintLabel;  // the holiday name under the mouse

    // What the calendar shows; laid out afresh at every showing.
    YearCalendar calendar;
    StringList HolidayHints;  // "DDMM=name"
    // The choice of the last click, applied when the window closes.
    CalendarHit chosen;

    void FormShow();
    void FormClose();
    void DruKalBtnClick();
    // The printout on a printer already chosen (landscape, job title, fitted).
    void PrintTo(QPrinter& printer);
    void SetUpPrinter(QPrinter& printer) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    Session& session_;
    QFont CanvasFont() const;
};
