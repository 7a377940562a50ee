/*
 * Edits ten recurring appointments at once, with the values kept in session_.recurring.editorRows
 * and the widgets serving only as their view. A click or a choice in a row first changes the
 * session through a function of the editor, then ShowRow copies that row back into its controls.
 * Rule, times and text open further modal windows, after which the row is drawn again. Saving
 * leaves the window open when a check or the storing fails, and every close goes through done().
 */
#include "recurring/forms/recurringeditorform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "appointments/dayeditgates.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/forms/appointmentwidgets.h"
#include "appointments/forms/extendeddescriptionform.h"
#include "appointments/forms/timerangepickerform.h"
#include "appointments/timerangepicker.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "recurring/forms/ruledialogform.h"
#include "recurring/recurringeditor.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {

constexpr int kWidth = 844, kHeight = 500;
// Gives the top edge of a row numbered from 0: row 0 lies at 104, row 9 at 392. With controls 22
// high the last row ends at 414, clear of the error line at 430.
constexpr int RowTop(int row) {
    return 104 + 32 * row;
}
// The offsets place the controls within a row as well as the captions above them, so moving a
// column here moves its caption too. The time picker is placed by kToMinuteLeft.
constexpr int kKindLeft = 15, kColourLeft = 138, kFromHourLeft = 156, kFromMinuteLeft = 186,
              kToHourLeft = 224, kToMinuteLeft = 254, kRuleLeft = 288, kDescriptionLeft = 330,
              kTextLeft = 752, kDeleteLeft = 804;

// In hexadecimal this is 0x4F4F51.
const QColor kGreyText = ToQColor(5197649);

}  // namespace

TWdhTerminRow::TWdhTerminRow(Session& session, int row, QWidget* parent)
    : AppointmentRow(row, RowTop(row), kWidth, QStringLiteral("W"), parent), session_(session) {
    BuildKindAndTimes(kKindLeft, 122, kColourLeft,
                      {kFromHourLeft, kFromMinuteLeft, kToHourLeft, kToMinuteLeft});
    WdhBtn = PlainButton(QStringLiteral("---"), this);
    WdhBtn->setObjectName(QStringLiteral("WdhBtn") + Digit());
    WdhBtn->setGeometry(kRuleLeft, 0, 36, 22);
    WBesEdit = BuildDescription(kDescriptionLeft, 416);
    TextBtn = BuildTextButton(kTextLeft);
    WDelTSBtn = BuildDeleteButton(kDeleteLeft);
    // These are second pointers to controls the base class holds, not new widgets. They can be set
    // only after the Build calls above. The time edits run from hour, from minute, to hour, to
    // minute, the same order as the fields bound below.
    WArtCBox = kindBox_;
    WFarbeShape = colourShape_;
    WUzvEdit = timeEdits_[0];
    WUmvEdit = timeEdits_[1];
    WUzbEdit = timeEdits_[2];
    WUmbEdit = timeEdits_[3];

    // The base class gets a function and not fixed addresses, so the session's row is looked up at
    // each call. The order of the five fields has to match the order of the edits.
    BindFields([this] {
        RecurringEditorRow& r = session_.recurring.editorRows.Rows[row_];
        return RowFields{&r.fromHour, &r.fromMinute, &r.toHour, &r.toMinute, &r.description};
    });
}

void TWdhTerminRow::Show(const RecurringEditorRow& v, bool keyboardMode) {
    // The button tells whether the row has an extended description: a size of 3 or more gives
    // "+Text", while 0, 1 or 2 still counts as none.
    const QString text = session_.appointments.extendedDescriptions.RowExtDescriptions[row_].size() >= 3
                             ? QStringLiteral("+Text")
                             : QStringLiteral("Text");
    ShowValues(session_.folderSettings.RecurringKindNames.Lines(), v.kindIndex, v.colour,
               {&v.fromHour, &v.fromMinute, &v.toHour, &v.toMinute, &v.description}, keyboardMode, text);
    WdhBtn->setText(v.ruleCaption);
}

TWdhTerminForm::TWdhTerminForm(Session& session, RecurringEditorLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      windows_(windows),
      StaticText6(CaptionBox(QStringLiteral("StaticText6"), QRect(16, 16, 260, 22), this)),
      Label32(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      ManEingabeCBox(new QCheckBox(QStringLiteral("Uhrzeit mit Tastatur erfassen"), this)),
      WTermEinfgBtn(PlainButton(QStringLiteral("&Kopierten Wdk.Termin einfügen"), this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)),
      RuleDialog(new TExtWdhTerminForm(session, this)) {
    MakeSilverDialog(this, QStringLiteral("WdhTerminForm"), QStringLiteral("  Wiederkehrende Termine ändern"),
                     kWidth, kHeight);
    PlacedCaption(QStringLiteral("Terminart"), kKindLeft, 84, this);
    PlacedCaption(QStringLiteral("Uhrzeit von - bis"), kFromHourLeft, 84, this);
    PlacedCaption(QStringLiteral("Rhythmus"), kRuleLeft - 12, 84, this);
    PlacedCaption(QStringLiteral("Beschreibung"), kDescriptionLeft + 12, 84, this);
    auto* limit = PlacedCaption(QStringLiteral("max. 60 Zeichen"), kDescriptionLeft + 316, 84, this);
    limit->setFixedWidth(100);
    limit->setAlignment(Qt::AlignRight);
    SetColours(limit, ToQColor(Colour::Silver), Qt::gray);
    Label32->setObjectName(QStringLiteral("Label32"));
    Label32->setGeometry(kDescriptionLeft, 62, 160, 17);
    SetColours(Label32, ToQColor(Colour::Silver), kGreyText);
    ManEingabeCBox->setObjectName(QStringLiteral("ManEingabeCBox"));
    ManEingabeCBox->setGeometry(600, 16, 236, 20);
    SetColours(ManEingabeCBox, ToQColor(Colour::Silver), Qt::gray);

    // Each handler captures its row number by value, since the loop variable is gone by the time a
    // signal arrives. The rows are children of the dialog, which deletes them.
    for (int row = 0; row < 10; ++row) {
        auto* r = Rows[row] = new TWdhTerminRow(session_, row, this);
        connect(r, &TWdhTerminRow::KindChosen, this, [this, row](int index) {
            RecurringKindChosen(session_, row, index);
            ShowRow(row);
        });
        connect(r->WDelTSBtn, &QToolButton::clicked, this, [this, row] {
            RecurringRowDelete(session_, row);
            ShowRow(row);
        });
        connect(r->WdhBtn, &QPushButton::clicked, this, [this, row] { RuleClicked(row); });
        connect(r->TextBtn, &QPushButton::clicked, this, [this, row] { TextClicked(row); });
        connect(r, &TWdhTerminRow::TimeClicked, this, [this, row] { TimeClicked(row); });
        // Enter in a time field moves the focus on to the next control, so times can be typed one
        // after another.
        connect(r, &TWdhTerminRow::EnterInTime, this, [this] { focusNextChild(); });
    }

    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setGeometry(16, 430, kWidth - 32, 18);
    ErrLabel->setAlignment(Qt::AlignCenter);
    SetColours(ErrLabel, ToQColor(Colour::Silver), ToQColor(185));
    WTermEinfgBtn->setObjectName(QStringLiteral("WTermEinfgBtn"));
    WTermEinfgBtn->setGeometry(16, 458, 220, 27);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(330, 458, 100, 27);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(440, 458, 100, 27);
    HelpImage(session_, 140, this)->move(kWidth - 36, 460);

    connect(ManEingabeCBox, &QCheckBox::clicked, this, [this](bool on) {
        RecurringKeyboardEntry(session_, on);
        // All rows are drawn again because the keyboard mode applies to the whole editor and each
        // row receives it in Show.
        ShowRows();
    });
    connect(WTermEinfgBtn, &QPushButton::clicked, this, [this] {
        const Outcome<std::optional<int>> pasted = PasteRecurringAppointment(session_);
        ShowRefusal(pasted.refusal);
        // The value is the row that took the pasted appointment. Without one nothing changed, so
        // no row needs drawing.
        if (pasted.value) ShowRow(*pasted.value);
    });
    connect(SaveBtn, &QPushButton::clicked, this, &TWdhTerminForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Ten codes for ten rows: 11 stands for row 0 and 20 for row 9. TakePickedTimes undoes this
    // offset, so the range and the 11 subtracted there must change together.
    session_.appointments.windows.pickerTargets.Connect(11, 20, *this);
}

// The session outlives this window and keeps references to it in both places. They have to be
// withdrawn here, or a later call would reach a deleted window.
TWdhTerminForm::~TWdhTerminForm() {
    session_.appointments.windows.editors.recurring.Release(*this);
    session_.appointments.windows.pickerTargets.Release(*this);
}

void TWdhTerminForm::ShowEditor() {
    ShowModal(*this);
}

// The code carries the row, so 13 means row 2. The times go to the session first and the row is
// then drawn from there. The row number is used as an index without a check, so codes must stay
// within 11 to 20.
void TWdhTerminForm::TakePickedTimes(unsigned code, const QStringList& texts) {
    SetRecurringRowTimes(session_, int(code) - 11, texts);
    ShowRow(int(code) - 11);
}

void TWdhTerminForm::ShowRow(int row) {
    const RecurringEditorState& w = session_.recurring.editorRows;
    Rows[row]->Show(w.Rows[row], w.keyboardTimeEntry);
}

void TWdhTerminForm::ShowRows() {
    const RecurringEditorState& w = session_.recurring.editorRows;
    for (int row = 0; row < 10; ++row) ShowRow(row);
    // The box is set from the session here, not by the user, so its signals are held back while it
    // follows the stored mode.
    const QSignalBlocker block(ManEingabeCBox);
    ManEingabeCBox->setChecked(w.keyboardTimeEntry);
    ErrLabel->setText(w.errorText);
}

void TWdhTerminForm::showEvent(QShowEvent* event) {
    // This has to run first, because the caption, the paste state and the rows below are read from
    // what it leaves in the session.
    RecurringEditorShow(session_);
    const RecurringEditorState& w = session_.recurring.editorRows;
    StaticText6->setText(session_.recurring.store.editedEmployeeName);
    Label32->setText(w.timeGridCaption);
    WTermEinfgBtn->setEnabled(w.pasteAvailable);
    ShowRows();
    Rows[0]->WArtCBox->setFocus();
    QDialog::showEvent(event);
}

void TWdhTerminForm::RuleClicked(int row) {
    // The session decides whether the row may have a rule before the dialog opens. A refusal is
    // shown and the row stays as it is.
    if (const Refusal refused = RecurringRuleButton(session_, row)) {
        ShowRefusal(refused);
        return;
    }
    // The dialog object is shared by all ten rows, so it must be filled for this row before each
    // showing. The row is drawn again afterwards because its rule caption may have changed.
    RuleDialog->FillRuleDialog(row);
    ShowModal(*RuleDialog);
    ShowRow(row);
}

void TWdhTerminForm::TimeClicked(int row) {
    // In keyboard mode a click only places the cursor for typing, so the picker stays closed.
    if (session_.recurring.editorRows.keyboardTimeEntry) return;
    TAuswZeitForm* picker = windows_ ? windows_->auswZeitForm() : nullptr;
    if (!picker) return;
    // The picker is prepared for this row before it is moved and shown. The times are grey while
    // it is open, which marks the row being edited.
    PrepareRecurringTimePicker(session_, row);
    Rows[row]->SetTimesGrey(true);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int below = origin.y() + RowTop(row) + 24;
    // Rows 0 to 4 get the picker below, rows 5 to 9 above, so it does not cover the row. Row 4
    // starts at 232 and its picker at 256. For row 5, which starts at 264, the picker begins at
    // 256 less its own height, which leaves a gap of 8.
    picker->move(origin.x() + kToMinuteLeft + 30, row < 5 ? below : below - picker->height() - 32);
    ShowModal(*picker);
    Rows[row]->SetTimesGrey(false);
    ShowRow(row);
}

void TWdhTerminForm::TextClicked(int row) {
    TErwBesForm* texts = windows_ ? windows_->erwBesForm() : nullptr;
    // The check runs even if there is no text window, so a refusal is still told.
    if (const Refusal refused = RecurringTextButton(session_, row)) {
        ShowRefusal(refused);
        return;
    }
    if (!texts) return;
    Rows[row]->SetDescriptionGrey(true);
    // Only the height on the screen follows the row; the horizontal position stays where the
    // window was.
    texts->move(texts->x(), frameGeometry().top() + RowTop(row) + 56);
    ShowModal(*texts);
    Rows[row]->SetDescriptionGrey(false);
    ShowRow(row);
}

// Refusals are shown whatever the result, so a successful save can still report some before the
// window closes. On a failed check or failed storing the window stays open with the rows as
// entered.
void TWdhTerminForm::SaveBtnClick() {
    const RecurringEditorSaving saving = SaveRecurringEditor(session_);
    for (const Refusal& refusal : saving.refusals) ShowRefusal(refusal);
    switch (saving.result) {
        case RecurringSave::Saved:
            accept();
            return;
        case RecurringSave::CheckFailed:
        case RecurringSave::NotStored:
            break;
    }
    const RecurringEditorState& w = session_.recurring.editorRows;
    ErrLabel->setText(w.errorText);
    // A negative FocusRow means no single field is to blame. Otherwise the cursor goes to the
    // field the session names, in that row.
    if (w.FocusRow >= 0) Rows[w.FocusRow]->FocusField(static_cast<int>(w.FocusField));
}

void TWdhTerminForm::done(int result) {
    // The session closes the editor before the window does, and a refusal there is shown but does
    // not keep the window open. Drawing the rows afterwards keeps the controls in step with what
    // the close left in the session.
    ShowRefusal(RecurringEditorClose(session_));
    ShowRows();
    QDialog::done(result);
}
