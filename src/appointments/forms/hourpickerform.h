#pragma once
// The hour picker: a borderless grid of the hours 0..24 from which the user
// picks one whole hour for a field.
#include <QDialog>

#include "staff/forms/hourpickerwindow.h"

struct Session;

class QComboBox;
class QLineEdit;
class QPushButton;

class TAuswStdForm : public QDialog, public HourPickerWindow {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TAuswStdForm(Session& session, QWidget* parent = nullptr);

    // Which field receives the hour ('a'..'j'); set by Pick.
    QChar HourPickerTarget;
    QPushButton* CancelBtn;

    bool Pick(QChar target, const QPoint& topLeft, QLineEdit* field, const QLineEdit* viewFrom,
              const QLineEdit* viewTo, QComboBox* workEndMinutes) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void CancelBtnClick();
    int ViewFrom() const;
    int ViewTo() const;

    QLineEdit* field_ = nullptr;
    const QLineEdit* viewFrom_ = nullptr;
    const QLineEdit* viewTo_ = nullptr;
    QComboBox* workEndMinutes_ = nullptr;
};
