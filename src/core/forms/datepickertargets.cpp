/*
 * Connects read-only date fields with the session's date picker through a table keyed by a
 * one-character code. Register enters a field and attaches a filter that turns a mouse press into
 * OpenPicker; the picker receives this table and the code and returns its result through Write.
 * Lookups of an unknown code give neutral results instead of failing.
 */
#include "core/forms/datepickertargets.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>

#include "core/viewwindows.h"

namespace {
const QColor kWaitingFace(0xD8, 0xD8, 0xD8);

void SetFace(QLineEdit* field, const QColor& colour) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}

// Opens the picker when the field is clicked (the field itself stays read-only).
class ClickOpener : public QObject {
  public:
    // The field owns the filter, so both go together. The table is held by reference and must stay
    // in place as long as the field can be clicked.
    ClickOpener(QLineEdit* field, const DatePickerTargets& targets, QChar code)
        : QObject(field), targets_(targets), code_(code) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Without an installed picker OpenPicker gives false and the press reaches the field as
        // usual. The cast holds because Register installs this filter on line edits only.
        if (event->type() == QEvent::MouseButtonPress &&
            targets_.OpenPicker(code_, static_cast<QLineEdit*>(watched)))
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    const DatePickerTargets& targets_;
    QChar code_;
};
}  // namespace

void DatePickerTargets::Register(QChar code, QLineEdit* field, AfterWrite afterWrite, DatePickerPlace place) {
    targets_[code] = Target{field, std::move(afterWrite), place};
    field->setReadOnly(true);
    field->installEventFilter(new ClickOpener(field, *this, code));
}

// Null for an unknown code and also for a field that has been destroyed, since the QPointer clears
// itself.
QLineEdit* DatePickerTargets::Field(QChar code) const {
    const auto it = targets_.find(code);
    return it == targets_.end() ? nullptr : it->second.field.data();
}

DatePickerPlace DatePickerTargets::Place(QChar code) const {
    const auto it = targets_.find(code);
    return it == targets_.end() ? DatePickerPlace::BelowField : it->second.place;
}

QString DatePickerTargets::InitialDate(QChar code) const {
    const QLineEdit* field = Field(code);
    // Ten characters are the length of "DD.MM.YYYY"; anything after the date is cut off.
    return field ? field->text().left(10) : QString();
}

bool DatePickerTargets::Write(QChar code, const QString& text) const {
    const auto it = targets_.find(code);
    if (it == targets_.end() || !it->second.field) return false;
    it->second.field->setText(text);
    SetFace(it->second.field, Qt::white);
    // Runs last, so the callback finds the new text and the white face already in place.
    if (it->second.afterWrite) it->second.afterWrite(!text.isEmpty());
    return true;
}

bool DatePickerTargets::OpenPicker(QChar code, QLineEdit* field) const {
    if (!picker_.HasOwner()) return false;
    picker_->PickDate(*this, code, field);
    return true;
}

void DatePickerTargets::SetWaiting(QChar code, bool waiting) const {
    if (QLineEdit* field = Field(code)) SetFace(field, waiting ? kWaitingFace : QColor(Qt::white));
}
