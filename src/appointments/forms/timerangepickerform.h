#pragma once
#include <QDialog>

#include "appointments/timerangepicker.h"

struct Session;

class QCheckBox;
class QLabel;
class QPushButton;

// The time-range picker: two panels of hour and minute tiles painted on the
// form. Shown modally through ShowModal; Accepted when "&Übernehmen" wrote the
// target's fields, Rejected after "&Abbrechen" or Escape.
class TAuswZeitForm : public QDialog, public TimeRangePickerWindow {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TAuswZeitForm(Session& session, QWidget* parent = nullptr);
    bool ShowAt(const QPoint& topLeft) override;

    QLabel* DauerLabel;
    QLabel* ZeitraumLabel;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QCheckBox* AnordnungCBox;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void SaveBtnClick();
    void AnordnungCBoxClick();
    void ShowLabels();
};
