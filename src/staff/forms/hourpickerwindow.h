#pragma once
// The hour picker that the option and break windows open on their hour
// fields; the appointments' windows provide it.
#include <QChar>

class QComboBox;
class QLineEdit;
class QPoint;

class HourPickerWindow {
  public:
    virtual ~HourPickerWindow() = default;
    // Shows the picker modally at topLeft for target's field. viewFrom and
    // viewTo are the display-period edits (read at every painting; empty = 0);
    // workEndMinutes is set to "00" when target 'd' takes the display end.
    // True when an hour was written, false when cancelled.
    virtual bool Pick(QChar target, const QPoint& topLeft, QLineEdit* field, const QLineEdit* viewFrom,
                      const QLineEdit* viewTo, QComboBox* workEndMinutes) = 0;
};
