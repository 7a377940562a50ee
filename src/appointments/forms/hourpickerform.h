#pragma once
// The hour picker: a borderless grid of the hours 0..24 from which the user
// picks one whole hour for a field.
#include <QDialog>

#include "staff/forms/hourpickerwindow.h"

struct Session;

class QPushButton;

class TAuswStdForm : public QDialog, public HourPickerWindow {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TAuswStdForm(Session& session, QWidget* parent = nullptr);

    // Which field receives the hour ('a'..'j'); set by Pick.
    QChar HourPickerTarget;
    QPushButton* CancelBtn;

    std::optional<int> Pick(QChar target, const QPoint& topLeft, int markedHour, int viewFrom,
                            int viewTo) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void CancelBtnClick();

    int markedHour_ = -1;  // -1 while no pick runs
    int viewFrom_ = 0, viewTo_ = 0;
    int picked_ = -1;
};
