#pragma once
// The hour picker: a borderless grid of the hours 0..24 from which the user
// picks one whole hour for a field.
#include <QDialog>

struct Session;

class QComboBox;
class QLineEdit;
class QPushButton;

class TAuswStdForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TAuswStdForm(Session& session, QWidget* parent = nullptr);

    // Which field receives the hour ('a'..'j'); set by Pick.
    QChar HourPickerTarget;
    QPushButton* CancelBtn;

    // Shows the picker modally at topLeft for target's field. viewFrom and
    // viewTo are the display-period edits (read at every painting; empty = 0);
    // workEndMinutes is set to "00" when target 'd' takes the display end.
    // True when an hour was written, false when cancelled.
    bool Pick(QChar target, const QPoint& topLeft, QLineEdit* field, const QLineEdit* viewFrom,
              const QLineEdit* viewTo, QComboBox* workEndMinutes = nullptr);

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
