/*
 * Builds one row of an appointment editor and moves its values between the controls and strings
 * the editor owns. The derived editor calls the Build functions first, then BindFields and
 * ShowValues, because both of these use the control pointers the builders set. Typed text goes
 * straight into the strings that fields() points at; ShowValues brings strings back into the
 * controls. Clicks and Enter in the time edits, and a chosen kind, leave the row as signals for
 * the editor to answer.
 */
#include "appointments/forms/appointmentrow.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "appointments/dayeditorrows.h"
#include "appointments/forms/appointmentwidgets.h"
#include "core/colours.h"
#include "core/forms/characterlimit.h"
#include "staff/forms/staffwidgets.h"

namespace {

const QColor kDisabledFieldGrey = ToQColor(0xD8D8D8);

}  // namespace

AppointmentRow::AppointmentRow(int row, int top, int width, const QString& prefix, QWidget* parent)
    : QWidget(parent), row_(row), prefix_(prefix) {
    setGeometry(0, top, width, 24);
}

QString AppointmentRow::Digit() const {
    return QString(RowDigit(row_));
}

void AppointmentRow::BuildKindAndTimes(int kindLeft, int kindWidth, int colourLeft,
                                       const std::array<int, 4>& timeLefts) {
    const QString digit = Digit();
    kindBox_ = new QComboBox(this);
    kindBox_->setObjectName(prefix_ + QStringLiteral("ArtCBox") + digit);
    kindBox_->setGeometry(kindLeft, 0, kindWidth, 22);
    colourShape_ = new QFrame(this);
    colourShape_->setObjectName(prefix_ + QStringLiteral("FarbeShape") + digit);
    colourShape_->setGeometry(colourLeft, 0, 12, 22);
    colourShape_->setAutoFillBackground(true);
    const std::array<QString, 4> names{QStringLiteral("UzvEdit"), QStringLiteral("UmvEdit"),
                                       QStringLiteral("UzbEdit"), QStringLiteral("UmbEdit")};
    for (int i = 0; i < 4; ++i) {
        timeEdits_[i] = RowTimeEdit(this, prefix_ + names[i] + digit, timeLefts[i]);
        // Without the filter neither TimeClicked nor EnterInTime would be emitted, as both come
        // from eventFilter.
        timeEdits_[i]->installEventFilter(this);
    }
    PlacedCaption(QStringLiteral(":"), timeLefts[0] + 24, 3, this);
    PlacedCaption(QStringLiteral("-"), timeLefts[1] + 28, 3, this);
    PlacedCaption(QStringLiteral(":"), timeLefts[2] + 24, 3, this);
    // activated reports the user's choice and not setCurrentIndex, so ShowValues can select a kind
    // without KindChosen going out.
    connect(kindBox_, &QComboBox::activated, this, &AppointmentRow::KindChosen);
}

QLineEdit* AppointmentRow::BuildDescription(int left, int width) {
    descriptionEdit_ = new QLineEdit(this);
    descriptionEdit_->setObjectName(prefix_ + QStringLiteral("BesEdit") + Digit());
    descriptionEdit_->setGeometry(left, 0, width, 22);
    LimitCharacters(descriptionEdit_, 60);
    return descriptionEdit_;
}

QPushButton* AppointmentRow::BuildTextButton(int left) {
    textButton_ = PlainButton(QStringLiteral("Text"), this);
    // This name carries no prefix_, unlike the row's other controls; a lookup by name needs the
    // digit alone.
    textButton_->setObjectName(QStringLiteral("Text%1Btn").arg(Digit()));
    textButton_->setGeometry(left, 0, 44, 22);
    return textButton_;
}

QToolButton* AppointmentRow::BuildDeleteButton(int left) {
    return RedDeleteButton(prefix_ + QStringLiteral("DelT%1SBtn").arg(Digit()),
                           QStringLiteral("Termin löschen"), QRect(left, 0, 22, 22), this);
}

// fields is called again for each edit, so the pointers may change between keystrokes, but the
// function itself must stay callable as long as the row lives. Index i pairs edits with fields(),
// so both orders have to match.
void AppointmentRow::BindFields(std::function<RowFields()> fields) {
    const std::array<QLineEdit*, 5> edits{timeEdits_[0], timeEdits_[1], timeEdits_[2], timeEdits_[3],
                                          descriptionEdit_};
    for (int i = 0; i < 5; ++i)
        connect(edits[i], &QLineEdit::textEdited, this,
                [fields, i](const QString& text) { *fields()[i] = text; });
}

bool AppointmentRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The signal goes out before isReadOnly is asked, so a directly connected slot that
        // switches the entry mode decides about this very click. A read-only edit swallows the
        // press; an editable one gets it and places the cursor.
        emit TimeClicked();
        return static_cast<QLineEdit*>(watched)->isReadOnly();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit EnterInTime();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AppointmentRow::ShowValues(const QStringList& kindNames, int kindIndex, int colour,
                                const std::array<const QString*, 5>& fields, bool keyboardMode,
                                const QString& textCaption) {
    const QSignalBlocker block(kindBox_);
    if (kindBox_->count() != kindNames.size() ||
        (kindBox_->count() > 0 && kindBox_->itemText(0) != kindNames.first())) {
        kindBox_->clear();
        kindBox_->addItems(kindNames);
    }
    // An index outside the list, such as 12 with 12 names, selects nothing.
    kindBox_->setCurrentIndex(kindIndex >= 0 && kindIndex < kindBox_->count() ? kindIndex : -1);
    QPalette p = colourShape_->palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    colourShape_->setPalette(p);
    const std::array<QLineEdit*, 5> edits{timeEdits_[0], timeEdits_[1], timeEdits_[2], timeEdits_[3],
                                          descriptionEdit_};
    // setText would send the cursor to the end, so an edit that already holds the value is left
    // alone and typing mid-text is not disturbed.
    for (int i = 0; i < 5; ++i)
        if (edits[i]->text() != *fields[i]) edits[i]->setText(*fields[i]);
    SetTimeEntryMode({timeEdits_.begin(), timeEdits_.end()}, keyboardMode);
    textButton_->setText(textCaption);
}

void AppointmentRow::SetTimesGrey(bool grey) {
    for (QLineEdit* e : timeEdits_) SetEditBase(e, grey ? kDisabledFieldGrey : QColor(Qt::white));
}

void AppointmentRow::SetDescriptionGrey(bool grey) {
    SetEditBase(descriptionEdit_, grey ? kDisabledFieldGrey : QColor(Qt::white));
}

// i is clamped: -1 gives the start hour, 7 the end minute.
QWidget* AppointmentRow::TimeEdit(int i) const {
    return timeEdits_[std::clamp(i, 0, 3)];
}

void AppointmentRow::FocusField(int field) {
    FocusRowField(field, kindBox_, {timeEdits_.begin(), timeEdits_.end()}, descriptionEdit_);
}
