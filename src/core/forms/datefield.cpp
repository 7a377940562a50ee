/*
 * Lets a date be entered only by choosing it in a modal calendar, so the text a user puts in
 * always has the one date format. A mouse press builds the calendar dialog, places it under the
 * field and waits for it; the field changes only when the choice is confirmed.
 */
#include "core/forms/datefield.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/clock.h"

namespace {
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

void SetFace(QLineEdit* field, const QColor& colour) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}
}  // namespace

DateField::DateField(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

void DateField::mousePressEvent(QMouseEvent* event) {
    // The base class handles the press first, because PickDate returns only after the calendar has
    // closed.
    QLineEdit::mousePressEvent(event);
    PickDate();
}

void DateField::PickDate() {
    // The start day is the field's own date, else that of FallbackStart, else today. Text that is
    // no real date, such as "31.02.2024", also leads to today.
    QString startText = text();
    if (startText.isEmpty() && FallbackStart) startText = FallbackStart->text();
    QDate start = QDate::fromString(startText, kDateFormat);
    if (!start.isValid()) start = Clock::Today();

    QDialog picker(this);
    picker.setWindowTitle(QStringLiteral("  Datum auswählen"));
    auto* calendar = new QCalendarWidget(&picker);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setSelectedDate(start);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &picker);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Abbrechen"));
    auto* layout = new QVBoxLayout(&picker);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &picker, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &picker, &QDialog::reject);
    // Activating a day, by double click or Enter, confirms it without the OK button.
    connect(calendar, &QCalendarWidget::activated, &picker, &QDialog::accept);
    // The size must be final before the move, which needs the picker's width: with the field's
    // right edge at 500 and a width of 300 it starts at x = 200.
    picker.adjustSize();
    // Below the field, right edges in line.
    const QPoint bottomRight = mapToGlobal(QPoint(width(), height()));
    picker.move(bottomRight.x() - picker.width(), bottomRight.y() + 30);

    SetFace(this, QColor(216, 216, 216));
    const bool picked = picker.exec() == QDialog::Accepted;
    SetFace(this, Qt::white);
    // The calendar belongs to the local picker and is still alive here. Cancelling leaves the old
    // text untouched.
    if (picked) setText(calendar->selectedDate().toString(kDateFormat));
}
