#pragma once
// A read-only date field ("DD.MM.YYYY") that is filled by picking a day: a
// click opens a small calendar below it; the field is grey meanwhile.
#include <QLineEdit>

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);
    // Day the picker starts on when the field is empty (for example the from-date).
    QLineEdit* FallbackStart = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PickDate();
};
