#pragma once
// The date picker: a borderless month calendar that any window opens on one of
// its date fields (registered in its DatePickerTargets). A click on a day
// writes it into that field, "X" empties the field, "&Abbrechen" writes
// nothing. It shows its own month and year and leaves the main window's shown
// date alone.
#include <QDialog>
#include <optional>

#include "appointments/datepicker.h"
#include "core/publicholidays.h"
#include "core/viewwindows.h"

struct Session;

class DatePickerTargets;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

enum class DatePickOutcome { Picked, Emptied, Cancelled };

class TAuswTagForm : public QDialog, public DatePicker {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TAuswTagForm(Session& session, QWidget* parent = nullptr);
    ~TAuswTagForm() override;
    void PickDate(const DatePickerTargets& targets, QChar code, QLineEdit* field) override;

    // Opens modally for the field of code, placed next to anchor (may be null),
    // and says how it was closed.
    DatePickOutcome Pick(const DatePickerTargets& targets, QChar code, QWidget* anchor);

    PickerMonth ShownMonth() const { return shown_; }
    const PickerPage& Page() const { return page_; }
    // Where the centre of the cell of day lies on the form (for clicks).
    QPoint DayCentre(int day) const;

    QToolButton* MonMinusSBtn;
    QLabel* MonatLabel;
    QToolButton* MonPlusSBtn;
    QToolButton* JahrMinusSBtn;
    QLabel* JahrLabel;
    QToolButton* JahrPlusSBtn;
    QToolButton* DelSBtn;
    QPushButton* CancelBtn;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Step(PickerStep step);
    void DrawMonth();
    void DelSBtnClick();
    void CancelBtnClick();

    const DatePickerTargets* targets_ = nullptr;
    QChar code_;
    PickerMonth shown_;
    std::optional<QDate> marked_;
    YearHolidays holidays_;
    PickerPage page_;
    // While open: how it was closed, and the text a day or "X" leaves for the field.
    DatePickOutcome outcome_ = DatePickOutcome::Cancelled;
    QString pickedText_;
};
