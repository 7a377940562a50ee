#pragma once
// The hour picker that the option and break windows open on their hour
// fields; the appointments' windows provide it.
#include <QChar>
#include <QString>
#include <optional>

class QPoint;

class HourPickerWindow {
  public:
    virtual ~HourPickerWindow() = default;
    // Shows the picker modally at topLeft with the hours offered to target
    // (viewFrom and viewTo are the display period's hours) and markedHour's
    // cell white. The hour picked, or nothing when cancelled: the caller
    // writes its own fields.
    [[nodiscard]] virtual std::optional<int> Pick(QChar target, const QPoint& topLeft, int markedHour,
                                                  int viewFrom, int viewTo) = 0;
};

// An hour field read as a decimal number; empty (or not a number) = 0.
[[nodiscard]] inline int HourOfField(const QString& text) {
    bool ok = false;
    const int hour = text.trimmed().toInt(&ok);
    return ok ? hour : 0;
}
