#pragma once
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

// The row both appointment editors show: kind, colour, the four time edits,
// description, text button and "X", with what the editor adds in between.
// The editors build the parts in their order (the order is the tab order)
// and name the controls with their prefix and the row's digit.
class AppointmentRow : public QWidget {
    Q_OBJECT
  public:
    void SetTimesGrey(bool grey);
    void SetDescriptionGrey(bool grey);
    void FocusField(int field);      // EditorField
    QWidget* TimeEdit(int i) const;  // 0 start hour, 1 start minute, 2 end hour, 3 end minute

  signals:
    void KindChosen(int index);
    void TimeClicked();
    void EnterInTime();

  protected:
    // prefix: "" in the one-time editor, "W" in the recurring one.
    AppointmentRow(int row, int top, int width, const QString& prefix, QWidget* parent);

    // Kind box, colour, the time edits and their separators; the edits report
    // clicks and Enter through the signals above.
    void BuildKindAndTimes(int kindLeft, int kindWidth, int colourLeft, const std::array<int, 4>& timeLefts);
    QLineEdit* BuildDescription(int left, int width);
    QPushButton* BuildTextButton(int left);
    QToolButton* BuildDeleteButton(int left);

    // Shows the values without reporting them as edits; the kind list is
    // refilled only when it changed. Fields: start hour, start minute, end
    // hour, end minute, description.
    void ShowValues(const QStringList& kindNames, int kindIndex, int colour,
                    const std::array<const QString*, 5>& fields, bool keyboardMode,
                    const QString& textCaption);

    // Writes each edit's typed text where fields() points (start hour, start
    // minute, end hour, end minute, description of the row in the session).
    using RowFields = std::array<QString*, 5>;
    void BindFields(std::function<RowFields()> fields);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QString Digit() const;

    const int row_;
    const QString prefix_;
    QComboBox* kindBox_ = nullptr;
    QFrame* colourShape_ = nullptr;
    std::array<QLineEdit*, 4> timeEdits_{};
    QLineEdit* descriptionEdit_ = nullptr;
    QPushButton* textButton_ = nullptr;
};
