/*
 * Runs the editor dialog for ten recurring appointments. The data lives in the session's
 * editorRows, not in the widgets: typing writes straight into that state, while buttons and the
 * combo box call session functions, after which ShowRow or ShowRows copies the state back to the
 * screen. Opening the dialog loads the state before anything is drawn, saving either accepts the
 * dialog or shows the error and moves the focus, and each way of finishing goes through done. The
 * form also registers two callbacks in the session that must not outlive it.
 */
#include "recurring/forms/wdhterminform.h"
#include "session/session.h"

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
#include "core/forms/mainform.h"
#include "core/forms/modal.h"
#include "core/forms/style.h"
#include "recurring/forms/ruledialogform.h"
#include "recurring/recurringeditor.h"
#include "recurring/recurringstore.h"
#include "staff/forms/staffwidgets.h"

namespace {

constexpr int kWidth = 844, kHeight = 500;
// Rows are 32 pixels apart: row 0 starts at 104 and row 9 at 392, so the last one ends at 416,
// just above the error label at 430.
constexpr int RowTop(int row) {
    return 104 + 32 * row;
}
constexpr int kKindLeft = 15, kColourLeft = 138, kFromHourLeft = 156, kFromMinuteLeft = 186,
              kToHourLeft = 224, kToMinuteLeft = 254, kRuleLeft = 288, kDescriptionLeft = 330,
              kTextLeft = 752, kDeleteLeft = 804;

const QColor kDisabledFieldGrey = ToQColor(0xD8D8D8);
const QColor kGreyText = ToQColor(5197649);

// Object names count from 1 and use a single digit: row 0 gives "1", row 8 gives "9" and row 9
// gives "0".
QString RowDigitText(int row) {
    return QString::number((row + 1) % 10);
}

}  // namespace

TWdhTerminRow::TWdhTerminRow(int row, QWidget* parent) : QWidget(parent), row_(row) {
    const QString digit = RowDigitText(row);
    // The row starts at x = 0 of the form and has its full width, so the same k...Left constants
    // place the fields here and the column captions in the form.
    setGeometry(0, RowTop(row), kWidth, 24);
    WArtCBox = new QComboBox(this);
    WArtCBox->setObjectName(QStringLiteral("WArtCBox") + digit);
    WArtCBox->setGeometry(kKindLeft, 0, 122, 22);
    WFarbeShape = new QFrame(this);
    WFarbeShape->setObjectName(QStringLiteral("WFarbeShape") + digit);
    WFarbeShape->setGeometry(kColourLeft, 0, 12, 22);
    WFarbeShape->setAutoFillBackground(true);
    WUzvEdit = RowTimeEdit(this, QStringLiteral("WUzvEdit") + digit, kFromHourLeft);
    WUmvEdit = RowTimeEdit(this, QStringLiteral("WUmvEdit") + digit, kFromMinuteLeft);
    WUzbEdit = RowTimeEdit(this, QStringLiteral("WUzbEdit") + digit, kToHourLeft);
    WUmbEdit = RowTimeEdit(this, QStringLiteral("WUmbEdit") + digit, kToMinuteLeft);
    PlacedCaption(QStringLiteral(":"), kFromHourLeft + 24, 3, this);
    PlacedCaption(QStringLiteral("-"), kFromMinuteLeft + 28, 3, this);
    PlacedCaption(QStringLiteral(":"), kToHourLeft + 24, 3, this);
    WdhBtn = PlainButton(QStringLiteral("---"), this);
    WdhBtn->setObjectName(QStringLiteral("WdhBtn") + digit);
    WdhBtn->setGeometry(kRuleLeft, 0, 36, 22);
    WBesEdit = new QLineEdit(this);
    WBesEdit->setObjectName(QStringLiteral("WBesEdit") + digit);
    WBesEdit->setGeometry(kDescriptionLeft, 0, 416, 22);
    WBesEdit->setMaxLength(60);
    TextBtn = PlainButton(QStringLiteral("Text"), this);
    TextBtn->setObjectName(QStringLiteral("Text%1Btn").arg(digit));
    TextBtn->setGeometry(kTextLeft, 0, 44, 22);
    WDelTSBtn = RedDeleteButton(QStringLiteral("WDelT%1SBtn").arg(digit), QStringLiteral("Termin löschen"),
                                QRect(kDeleteLeft, 0, 22, 22), this);

    // Ties a time field to one member of the session row. textEdited fires for user input but not
    // for setText, so Show can fill the fields without writing back into the state it is reading.
    auto bind = [this](QLineEdit* edit, QString RecurringEditorRow::*field) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { ActiveSession().recurring.editorRows.Rows[row_].*field = text; });
        // The filter sits on the four time fields and not on WBesEdit. eventFilter relies on this
        // when it casts the watched object to QLineEdit without a check.
        edit->installEventFilter(this);
    };
    bind(WUzvEdit, &RecurringEditorRow::fromHour);
    bind(WUmvEdit, &RecurringEditorRow::fromMinute);
    bind(WUzbEdit, &RecurringEditorRow::toHour);
    bind(WUmbEdit, &RecurringEditorRow::toMinute);
    connect(WBesEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { ActiveSession().recurring.editorRows.Rows[row_].description = text; });
    // activated reports a choice made by the user, not an index set by code, so redrawing a row
    // does not count as choosing a kind.
    connect(WArtCBox, &QComboBox::activated, this, &TWdhTerminRow::KindChosen);
}

// Turns mouse presses and Enter in the time fields into signals for the form. A directly connected
// slot finishes before emit returns, so the read-only test sees the field as the slot left it. In
// a read-only field the press is swallowed; otherwise it goes on and places the cursor.
bool TWdhTerminRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        emit TimeClicked();
        return static_cast<QLineEdit*>(watched)->isReadOnly();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed here and the form moves the focus on instead. Passed on, it could
        // reach the dialog and trigger its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit EnterInTime();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Copies one session row into the widgets. It is called after nearly every action, so it leaves
// the kind list and texts alone when they already match.
void TWdhTerminRow::Show(const RecurringEditorRow& v, bool keyboardMode) {
    const QSignalBlocker block(WArtCBox);
    const QStringList& names = FolderSettingsState().RecurringKindNames.Lines();
    // Refills the list when the count or the first name differs. names.first() is reached only
    // when both counts are equal and above zero, so it is not called on an empty list.
    if (WArtCBox->count() != names.size() || (WArtCBox->count() > 0 && WArtCBox->itemText(0) != names.first())) {
        WArtCBox->clear();
        WArtCBox->addItems(names);
    }
    // An index outside the list becomes -1, which leaves the combo box without a selection.
    WArtCBox->setCurrentIndex(v.kindIndex >= 0 && v.kindIndex < WArtCBox->count() ? v.kindIndex : -1);
    QPalette p = WFarbeShape->palette();
    p.setColor(QPalette::Window, ToQColor(v.colour));
    WFarbeShape->setPalette(p);
    const std::array<std::pair<QLineEdit*, const QString*>, 5> texts{{{WUzvEdit, &v.fromHour},
                                                                      {WUmvEdit, &v.fromMinute},
                                                                      {WUzbEdit, &v.toHour},
                                                                      {WUmbEdit, &v.toMinute},
                                                                      {WBesEdit, &v.description}}};
    // setText moves the cursor to the end, so a field that already holds the right text is not
    // touched.
    for (const auto& [edit, text] : texts)
        if (edit->text() != *text) edit->setText(*text);
    SetTimeEntryMode({WUzvEdit, WUmvEdit, WUzbEdit, WUmbEdit}, keyboardMode);
    WdhBtn->setText(v.ruleCaption);
    // The plus sign tells the user that an extended description is present; a stored text of fewer
    // than three characters counts as none.
    TextBtn->setText(ActiveSession().appointments.extendedDescriptions.RowExtDescriptions[row_].size() >= 3 ? QStringLiteral("+Text")
                                                                                  : QStringLiteral("Text"));
}

// Marks the row whose times are being picked. TimeClicked sets the grey before opening the picker
// and takes it back afterwards.
void TWdhTerminRow::SetTimesGrey(bool grey) {
    for (QLineEdit* e : {WUzvEdit, WUmvEdit, WUzbEdit, WUmbEdit}) SetEditBase(e, grey ? kDisabledFieldGrey : QColor(Qt::white));
}

void TWdhTerminRow::SetDescriptionGrey(bool grey) {
    SetEditBase(WBesEdit, grey ? kDisabledFieldGrey : QColor(Qt::white));
}

// field is the session's FocusField as a number, passed on by SaveBtnClick after a failed save.
void TWdhTerminRow::FocusField(int field) {
    FocusRowField(field, WArtCBox, {WUzvEdit, WUmvEdit, WUzbEdit, WUmbEdit}, WBesEdit);
}

// The widgets and the rule dialog get this form as parent, so Qt deletes them with it. mainWindow
// may be null; TimeClicked and TextClicked check for that before asking it for their dialogs.
TWdhTerminForm::TWdhTerminForm(TMainForm* mainWindow, QWidget* parent)
    : QDialog(parent),
      mainWindow_(mainWindow),
      StaticText6(CaptionBox(QStringLiteral("StaticText6"), QRect(16, 16, 260, 22), this)),
      Label32(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      ManEingabeCBox(new QCheckBox(QStringLiteral("Uhrzeit mit Tastatur erfassen"), this)),
      WTermEinfgBtn(PlainButton(QStringLiteral("&Kopierten Wdk.Termin einfügen"), this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)),
      RuleDialog(new TExtWdhTerminForm(this)) {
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

    // The lambdas capture the row number by value and fetch the active session when they run. They
    // change the session first and redraw afterwards, because the widgets show nothing but that
    // state.
    for (int row = 0; row < 10; ++row) {
        auto* r = Rows[row] = new TWdhTerminRow(row, this);
        connect(r, &TWdhTerminRow::KindChosen, this, [this, row](int index) {
            RecurringKindChosen(ActiveSession(), row, index);
            ShowRow(row);
        });
        connect(r->WDelTSBtn, &QToolButton::clicked, this, [this, row] {
            RecurringRowDelete(ActiveSession(), row);
            ShowRow(row);
        });
        connect(r->WdhBtn, &QPushButton::clicked, this, [this, row] { RuleClicked(row); });
        connect(r->TextBtn, &QPushButton::clicked, this, [this, row] { TextClicked(row); });
        connect(r, &TWdhTerminRow::TimeClicked, this, [this, row] { TimeClicked(row); });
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
    HelpImage(140, this)->move(kWidth - 36, 460);

    // clicked is not emitted by setChecked, so ShowRows can set the box without coming back here.
    // All rows are redrawn because the entry mode applies to the time fields of all ten.
    connect(ManEingabeCBox, &QCheckBox::clicked, this, [this](bool on) {
        RecurringKeyboardEntry(ActiveSession(), on);
        ShowRows();
    });
    connect(WTermEinfgBtn, &QPushButton::clicked, this, [this] {
        // A negative result means that no row was filled, so there is nothing to redraw.
        if (const int row = PasteRecurringAppointment(ActiveSession()); row >= 0) ShowRow(row);
    });
    connect(SaveBtn, &QPushButton::clicked, this, &TWdhTerminForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Lets other code open this editor through the session without knowing the form. The callback
    // holds this, so the destructor has to clear it.
    ActiveSession().appointments.windows.editors.ShowRecurringEditor = [this] { ShowModal(*this); };
    // Picker codes 11 to 20 belong to this editor and stand for rows 0 to 9: code 14 writes its
    // times into row 3. The upper bound has to match the ten rows, since the index is not checked
    // again.
    InstallTimePickerWriter(ActiveSession(), 11, 20, [this](unsigned code, const QStringList& texts) {
        SetRecurringRowTimes(ActiveSession(), int(code) - 11, texts);
        ShowRow(int(code) - 11);
    });
}

// Both callbacks captured this; left in place they would call into a destroyed form.
TWdhTerminForm::~TWdhTerminForm() {
    ActiveSession().appointments.windows.editors.ShowRecurringEditor = nullptr;
    InstallTimePickerWriter(ActiveSession(), 11, 20, nullptr);
}

void TWdhTerminForm::ShowRow(int row) {
    const RecurringEditorState& w = ActiveSession().recurring.editorRows;
    Rows[row]->Show(w.Rows[row], w.keyboardTimeEntry);
}

// Redraws the whole editor from the session, including the keyboard box and the error text. The
// blocker keeps setChecked from sending signals for a change the user did not make.
void TWdhTerminForm::ShowRows() {
    const RecurringEditorState& w = ActiveSession().recurring.editorRows;
    for (int row = 0; row < 10; ++row) ShowRow(row);
    const QSignalBlocker block(ManEingabeCBox);
    ManEingabeCBox->setChecked(w.keyboardTimeEntry);
    ErrLabel->setText(w.errorText);
}

void TWdhTerminForm::showEvent(QShowEvent* event) {
    Session& session = ActiveSession();
    // Has to run first, because the captions, the paste button and the rows below are all read
    // from the state it prepares.
    RecurringEditorShow(session);
    const RecurringEditorState& w = session.recurring.editorRows;
    StaticText6->setText(session.recurring.store.StaticText6);
    Label32->setText(w.Label32);
    WTermEinfgBtn->setEnabled(w.WTermEinfgBtnEnabled);
    ShowRows();
    Rows[0]->WArtCBox->setFocus();
    QDialog::showEvent(event);
}

// A false answer from the session ends the click without a dialog. Otherwise the dialog is filled
// for this row before it opens, and the row is redrawn afterwards so that its button shows the
// current rule caption.
void TWdhTerminForm::RuleClicked(int row) {
    if (!RecurringRuleButton(ActiveSession(), row)) return;
    RuleDialog->FillRuleDialog(row);
    ShowModal(*RuleDialog);
    ShowRow(row);
}

// Opens the time picker for a row, unless times are typed by keyboard or there is no picker. The
// chosen times do not come back here: they arrive through the writer installed in the constructor
// for codes 11 to 20.
void TWdhTerminForm::TimeClicked(int row) {
    Session& session = ActiveSession();
    if (session.recurring.editorRows.keyboardTimeEntry) return;
    TAuswZeitForm* picker = mainWindow_ ? mainWindow_->auswZeitForm() : nullptr;
    if (!picker) return;
    PrepareRecurringTimePicker(session, row);
    Rows[row]->SetTimesGrey(true);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int below = origin.y() + RowTop(row) + 24;
    // Rows 0 to 4 open the picker underneath, the lower ones above, so the clicked row stays
    // visible. Row 2 gives 168 + 24 = 192 below the form's top. Row 7 gives 352 - 32 = 320 minus
    // the picker's height, which leaves 8 pixels to the row at 328, window frame not counted.
    picker->move(origin.x() + kToMinuteLeft + 30, row < 5 ? below : below - picker->height() - 32);
    ShowModal(*picker);
    Rows[row]->SetTimesGrey(false);
    ShowRow(row);
}

void TWdhTerminForm::TextClicked(int row) {
    TErwBesForm* texts = mainWindow_ ? mainWindow_->erwBesForm() : nullptr;
    // The session function is called first, so it runs even when there is no text dialog to show.
    if (!RecurringTextButton(ActiveSession(), row) || !texts) return;
    Rows[row]->SetDescriptionGrey(true);
    // Only the height follows the row; the dialog keeps its horizontal position. Row 0 puts it 160
    // pixels below the top of the form's frame.
    texts->move(texts->x(), frameGeometry().top() + RowTop(row) + 56);
    ShowModal(*texts);
    Rows[row]->SetDescriptionGrey(false);
    ShowRow(row);
}

// Closes the dialog only after a successful save. The two failures are treated alike: the input
// stays, the session's error text appears and the focus goes to the field at fault, if the session
// names one; a negative FocusRow means it does not.
void TWdhTerminForm::SaveBtnClick() {
    Session& session = ActiveSession();
    switch (SaveRecurringEditor(session)) {
        case RecurringSave::Saved:
            accept();
            return;
        case RecurringSave::CheckFailed:
        case RecurringSave::NotStored:
            break;
    }
    const RecurringEditorState& w = session.recurring.editorRows;
    ErrLabel->setText(w.errorText);
    if (w.FocusRow >= 0) Rows[w.FocusRow]->FocusField(static_cast<int>(w.FocusField));
}

// accept and reject both end here, and so does closing the window, which makes this the one place
// for closing the session's editor state. After a save it therefore runs once SaveRecurringEditor
// has finished. The rows are redrawn so that the widgets match what the close left behind.
void TWdhTerminForm::done(int result) {
    RecurringEditorClose(ActiveSession());
    ShowRows();
    QDialog::done(result);
}
