/*
 * Creates and restyles the plain Qt controls shared by the appointment windows. The builders give
 * each control its parent, which then owns and deletes it, so callers must not free the returned
 * pointer themselves. The setters work on controls that already exist and keep no state here, so
 * they can be repeated with the same values.
 */
#include "appointments/forms/appointmentwidgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "appointments/dayeditorrows.h"
#include "core/colours.h"
#include "core/forms/style.h"

void MakeSilverDialog(QDialog* dialog, const QString& name, const QString& caption, int width, int height) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setFixedSize(width, height);
    dialog->setAutoFillBackground(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, ToQColor(Colour::Silver));
    dialog->setPalette(pal);
}

QLabel* CaptionBox(const QString& name, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    // A QLabel normally leaves its background to the parent; filling it is what makes a palette
    // background visible.
    label->setAutoFillBackground(true);
    SetColours(label, Qt::white, Qt::gray);
    return label;
}

QToolButton* RedDeleteButton(const QString& name, const QString& hint, const QRect& place, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("X"));
    button->setToolTip(hint);
    button->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    button->setGeometry(place);
    return button;
}

QLineEdit* RowTimeEdit(QWidget* parent, const QString& name, int left) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(2);
    e->setGeometry(left, 0, 22, 22);
    return e;
}

void SetEditBase(QLineEdit* edit, const QColor& colour) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

QLabel* PlacedCaption(const QString& text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Only the position is set, so Qt sizes the label to its text when it is first shown.
    label->move(left, top);
    return label;
}

void SetTimeEntryMode(const QList<QLineEdit*>& times, bool keyboardMode) {
    for (QLineEdit* e : times) {
        // Read-only edits still receive mouse presses, which is how a row's event filter can turn
        // a click into a signal.
        e->setReadOnly(!keyboardMode);
        e->setCursor(keyboardMode ? Qt::IBeamCursor : Qt::PointingHandCursor);
    }
}

// times must hold at least four edits, ordered start hour, start minute, end hour, end minute,
// since they are indexed without a check. None leaves the focus where it is.
void FocusRowField(int field, QWidget* kind, const QList<QLineEdit*>& times, QWidget* description) {
    switch (static_cast<EditorField>(field)) {
        case EditorField::Kind:
            kind->setFocus();
            break;
        case EditorField::FromHour:
            times[0]->setFocus();
            break;
        case EditorField::FromMinute:
            times[1]->setFocus();
            break;
        case EditorField::ToHour:
            times[2]->setFocus();
            break;
        case EditorField::ToMinute:
            times[3]->setFocus();
            break;
        case EditorField::Description:
            description->setFocus();
            break;
        case EditorField::None:
            break;
    }
}
