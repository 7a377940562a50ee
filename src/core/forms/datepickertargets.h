#pragma once
// The date fields a window lets the date picker fill, each under its one-letter
// code. A click on a registered field asks the picker (installed by the
// appointments windows) for a day; the picker writes through this table only,
// so a code nobody registered writes nothing.
#include <QChar>
#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>

#include "core/viewwindows.h"

class QLineEdit;

// Where the picker opens beside its field: just below it, or with its bottom
// edge a few pixels above it (a field low in its dialog).
enum class DatePickerPlace { BelowField, AboveField };

class DatePickerTargets {
  public:
    // filled(true) after a day was written, filled(false) after the field was emptied.
    using AfterWrite = std::function<void(bool filled)>;

    // picker is the session's, which a click opens.
    explicit DatePickerTargets(const DatePickerSlot& picker) : picker_(picker) {}

    // Registers field under code and opens the picker on a click into it.
    void Register(QChar code, QLineEdit* field, AfterWrite afterWrite = {},
                  DatePickerPlace place = DatePickerPlace::BelowField);

    QLineEdit* Field(QChar code) const;
    DatePickerPlace Place(QChar code) const;
    // The field's text, handed to the picker as the day to open on.
    QString InitialDate(QChar code) const;
    // Writes the text (empty for "X") into the field of code and makes it white,
    // then runs the field's afterWrite; false, and nothing written, for an
    // unknown code. The picker writes only once it has closed, so that what
    // follows (a refusal box among it) never stands under it.
    bool Write(QChar code, const QString& text) const;
    // The field is grey while the picker is open for it, white again after.
    void SetWaiting(QChar code, bool waiting) const;
    // Opens the session's picker for the field of code; false when none is installed.
    bool OpenPicker(QChar code, QLineEdit* field) const;

  private:
    const DatePickerSlot& picker_;
    struct Target {
        QPointer<QLineEdit> field;
        AfterWrite afterWrite;
        DatePickerPlace place = DatePickerPlace::BelowField;
    };
    std::map<QChar, Target> targets_;
};

// The code the extra-free-days window fills: its picker keeps to the shown year.
constexpr char16_t kExtraFreeDayTarget = u's';
