/*
 * Runs the modal editor for the appointment held in the clipboard, and the main window commands
 * that open it or its time picker. The values live in the session's quickEntries: a user action
 * changes them there, directly or through a session function, and ShowFields then copies the whole
 * state back into the controls. showEvent prepares that state before the first display and done
 * closes it again. The constructor registers the form with the picker targets and installs the
 * commands; the destructor withdraws both, so the session and the window links must outlive the
 * form.
 */
#include "appointments/forms/clipboardeditorform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "appointments/appointmentclipboard.h"
#include "appointments/forms/appointmentwidgets.h"
#include "appointments/forms/timerangepickerform.h"
#include "appointments/monthfile.h"
#include "appointments/timerangepicker.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "core/mainstate.h"
#include "core/textcut.h"
#include "core/viewwindows.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {

constexpr int kWidth = 648, kHeight = 362;
// Top of the line with kind, colour, times and the X; the separators and the two check boxes are
// placed relative to it.
constexpr int kTimeTop = 32;
const QColor kSilver = ToQColor(Colour::Silver);

QLabel* Caption(const QString& text, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

QLineEdit* Edit(const QString& name, const QRect& place, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(place);
    LimitCharacters(e, maxLength);
    return e;
}

// ShowFields runs after each typed character, and setText would put the cursor at the end each
// time. Comparing first leaves the edit being typed in untouched.
void SetText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

// The main window's clipboard commands: the editor at its fixed place, and
// the picker beside the caption for the caption's right click.
void ShowClipboardEditor(ClipboardEditorLinks& windows) {
    TSchnellForm* editor = windows.schnellForm();
    if (!editor) return;
    const QWidget* mainWindow = windows.ClipboardCaption()->window();
    editor->move(mainWindow->x() + 172, mainWindow->y() + 152);
    ShowModal(*editor);
}

// True means the picker was accepted. A missing link object or picker gives the same false as a
// cancelled one.
bool ShowCaptionTimePicker(Session& session, ClipboardEditorLinks* windows) {
    if (!windows || !windows->auswZeitForm()) return false;
    TAuswZeitForm* picker = windows->auswZeitForm();
    const QLabel* label = windows->ClipboardCaption();
    const QWidget* mainWindow = label->window();
    // The caption's rectangle is translated into main window coordinates, because the window's own
    // screen position is passed separately to CaptionPickerPosition.
    const QRect caption(label->mapTo(mainWindow, QPoint(0, 0)), label->size());
    picker->move(CaptionPickerPosition(static_cast<int>(session.main.layout), mainWindow->pos(), caption,
                                       picker->frameGeometry().width()));
    return ShowModal(*picker) == QDialog::Accepted;
}

// Installing and removing go through the same two names, so a command added here is covered in
// both directions. With install false each name is given an empty function.
void ConnectMainWindowCommands(Session& session, ClipboardEditorLinks* windows, bool install) {
    if (!windows) return;
    // The lambda is wrapped in std::function explicitly, since the conditional operator finds no
    // common type for a capturing lambda and nullptr.
    windows->SetCommandHandler(
        QStringLiteral("ZwiAblageSBtn"),
        install ? std::function<void()>([windows] { ShowClipboardEditor(*windows); }) : nullptr);
    windows->SetCommandHandler(
        QStringLiteral("PickClipboardTime"),
        install ? std::function<void()>([&session] { PickClipboardTime(session); }) : nullptr);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here, and
// Qt's tab order follows creation. Moving a declaration therefore moves a tab stop.
TSchnellForm::TSchnellForm(Session& session, ClipboardEditorLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      windows_(windows),
      ArtCBox1(new QComboBox(this)),
      FarbeShape1(new QFrame(this)),
      UzvEdit1(Edit(QStringLiteral("UzvEdit1"), QRect(200, kTimeTop, 22, 22), 2, this)),
      UmvEdit1(Edit(QStringLiteral("UmvEdit1"), QRect(230, kTimeTop, 22, 22), 2, this)),
      UzbEdit1(Edit(QStringLiteral("UzbEdit1"), QRect(268, kTimeTop, 22, 22), 2, this)),
      UmbEdit1(Edit(QStringLiteral("UmbEdit1"), QRect(298, kTimeTop, 22, 22), 2, this)),
      Label3(new QLabel(this)),
      BesEdit1(Edit(QStringLiteral("BesEdit1"), QRect(16, 94, 616, 22), MaxDescriptionLength, this)),
      SchnellErwBesOrtEdit(
          Edit(QStringLiteral("SchnellErwBesOrtEdit"), QRect(16, 142, 616, 22), MaxPlaceLength, this)),
      SchnellErwBesDetailREdit(new QPlainTextEdit(this)),
      Label7(new QLabel(this)),
      ManEingabeCBox(new QCheckBox(QStringLiteral("Uhrzeit mit Tastatur erfassen"), this)),
      ZeitVorbelCBox(new QCheckBox(QStringLiteral("Uhrzeit mit Arbeitszeit vorbelegen"), this)),
      DelT1SBtn(RedDeleteButton(QStringLiteral("DelT1SBtn"),
                                QStringLiteral("Termin in Zwischenablage löschen"),
                                QRect(610, kTimeTop, 22, 22), this)),
      SaveBtn(PlainButton(QStringLiteral("&Änderung speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)),
      InhaltWdkZwAblage(
          PlainButton(QStringLiteral("Inhalt der Zwischenablage für Wdk.Termine anzeigen"), this)),
      ErrLabel(new QLabel(this)),
      StaticText3(new QLabel(
          QStringLiteral("Inhalt der Zwischenablage mit  Strg + linke Maustaste  in Übersichten einfügen"),
          this)) {
    MakeSilverDialog(this, QStringLiteral("SchnellForm"),
                     QStringLiteral("  Inhalt der VELORIN - Zwischenablage für einmalige Termine"), kWidth,
                     kHeight);

    auto* kindCaption = Caption(QStringLiteral("Terminart"), QRect(16, 12, 150, 17), this);
    auto* timeCaption = Caption(QStringLiteral("Uhrzeit von - bis"), QRect(200, 12, 124, 17), this);
    // The separators fill the gaps between the 22 wide edits: the first edit ends at 222, the
    // colon takes 224 to 230, and the minute edit starts at 230.
    Caption(QStringLiteral(":"), QRect(224, kTimeTop + 3, 6, 17), this);
    Caption(QStringLiteral("-"), QRect(258, kTimeTop + 3, 6, 17), this);
    Caption(QStringLiteral(":"), QRect(292, kTimeTop + 3, 6, 17), this);
    auto* descriptionCaption = Caption(QStringLiteral("Beschreibung"), QRect(16, 76, 200, 17), this);
    auto* descriptionLimit = Caption(QStringLiteral("max. 60 Zeichen"), QRect(520, 76, 112, 17), this);
    descriptionLimit->setAlignment(Qt::AlignRight);
    SetColours(descriptionLimit, kSilver, Qt::darkGray);
    Caption(QStringLiteral("Erweiterte Beschreibung - Ort"), QRect(16, 124, 300, 17), this);
    Caption(QStringLiteral("Erweiterte Beschreibung - Detail"), QRect(16, 172, 300, 17), this);
    auto* detailLimit = Caption(QStringLiteral("/ max. 180 Zeichen"), QRect(500, 262, 132, 17), this);
    SetColours(detailLimit, kSilver, Qt::darkGray);

    ArtCBox1->setObjectName(QStringLiteral("ArtCBox1"));
    ArtCBox1->setGeometry(16, kTimeTop, 150, 22);
    ArtCBox1->setMaxVisibleItems(12);
    FarbeShape1->setObjectName(QStringLiteral("FarbeShape1"));
    FarbeShape1->setGeometry(172, kTimeTop, 12, 22);
    FarbeShape1->setAutoFillBackground(true);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(200, kTimeTop + 26, 124, 17);
    SetColours(Label3, kSilver, ToQColor(5197649));
    ManEingabeCBox->setObjectName(QStringLiteral("ManEingabeCBox"));
    ManEingabeCBox->setGeometry(340, kTimeTop - 2, 260, 18);
    ZeitVorbelCBox->setObjectName(QStringLiteral("ZeitVorbelCBox"));
    ZeitVorbelCBox->setGeometry(340, kTimeTop + 18, 260, 18);
    SchnellErwBesDetailREdit->setObjectName(QStringLiteral("SchnellErwBesDetailREdit"));
    SchnellErwBesDetailREdit->setGeometry(16, 190, 616, 70);
    SchnellErwBesDetailREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would insert a tab character into the detail and the keyboard could not leave
    // the field that way.
    SchnellErwBesDetailREdit->setTabChangesFocus(true);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(400, 262, 96, 17);
    Label7->setAlignment(Qt::AlignRight);
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setGeometry(16, 282, 616, 18);
    ErrLabel->setAlignment(Qt::AlignCenter);
    SetColours(ErrLabel, kSilver, ToQColor(185));
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    StaticText3->setGeometry(16, 302, 616, 18);
    StaticText3->setAlignment(Qt::AlignCenter);
    SetColours(StaticText3, kSilver, Qt::darkGray);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(392, 326, 148, 25);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(546, 326, 86, 25);
    InhaltWdkZwAblage->setObjectName(QStringLiteral("InhaltWdkZwAblage"));
    InhaltWdkZwAblage->setGeometry(16, 326, 370, 25);
    UseSmallFontsOnDenseScreens({kindCaption, timeCaption, descriptionCaption, StaticText3, descriptionLimit,
                                 ManEingabeCBox, Label3});

    // One handler serves six edits, with the member pointer choosing the string it fills. The text
    // is stored before ClipboardFieldEdited, which is given nothing but the session. textEdited
    // fires for typing and not for setText, so the closing ShowFields does not come back here.
    auto bind = [this](QLineEdit* edit, QString ClipboardEntryState::*field) {
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            session_.appointments.quickEntries.*field = text;
            ClipboardFieldEdited(session_);
            ShowFields();
        });
    };
    bind(UzvEdit1, &ClipboardEntryState::fromHour);
    bind(UmvEdit1, &ClipboardEntryState::fromMinute);
    bind(UzbEdit1, &ClipboardEntryState::toHour);
    bind(UmbEdit1, &ClipboardEntryState::toMinute);
    bind(BesEdit1, &ClipboardEntryState::description);
    bind(SchnellErwBesOrtEdit, &ClipboardEntryState::extendedPlace);
    // eventFilter casts what it watches to QLineEdit, so a control of another type must not be
    // given this filter.
    for (QLineEdit* e : {UzvEdit1, UmvEdit1, UzbEdit1, UmbEdit1}) e->installEventFilter(this);
    // Unlike textEdited, textChanged also fires when the program sets the text; code that calls
    // setPlainText has to block signals first.
    connect(SchnellErwBesDetailREdit, &QPlainTextEdit::textChanged, this, &TSchnellForm::DetailEdited);
    connect(ArtCBox1, &QComboBox::activated, this, [this](int index) {
        ChangeClipboardKind(session_, index);
        ShowFields();
    });
    // clicked is used because setChecked in ShowFields does not emit it; toggled would run this
    // handler again from there.
    connect(ManEingabeCBox, &QCheckBox::clicked, this, [this](bool on) {
        SetClipboardKeyboardTimeEntry(session_, on);
        ShowFields();
    });
    connect(ZeitVorbelCBox, &QCheckBox::clicked, this, [this](bool on) {
        SetClipboardWorkingDayPreset(session_, on);
        ShowFields();
    });
    connect(DelT1SBtn, &QToolButton::clicked, this, [this] {
        EmptyClipboardAtOnce(session_);
        ShowFields();
    });
    connect(SaveBtn, &QPushButton::clicked, this, &TSchnellForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(InhaltWdkZwAblage, &QPushButton::clicked, this,
            [this] { ShowMessageDialog(RecurringClipboardText(session_)); });

    // Lets picked times reach this form through TakePickedTimes until the destructor releases it.
    session_.appointments.windows.pickerTargets.Connect(21, 21, *this);
    ConnectMainWindowCommands(session_, windows_, true);
}

// Takes this form out of the session's window and picker references and empties the command
// handlers, so that none of them is left pointing at a destroyed form.
TSchnellForm::~TSchnellForm() {
    session_.views.clipboardWindow.Release(*this);
    session_.appointments.windows.captionTimePicker.Release(*this);
    ConnectMainWindowCommands(session_, windows_, false);
    session_.appointments.windows.pickerTargets.Release(*this);
}

bool TSchnellForm::ShowCaptionTimePicker() {
    // The leading :: selects the function at the top of this file; without it the name would find
    // this member, which takes no arguments.
    return ::ShowCaptionTimePicker(session_, windows_);
}

void TSchnellForm::TakePickedTimes(unsigned, const QStringList& texts) {
    TakeClipboardPickedTimes(session_, texts);
    ShowFields();
}

// Changes the session and leaves the controls as they are; they follow at the next ShowFields,
// which showEvent also runs.
void TSchnellForm::EmptyAppointmentClipboard() {
    EmptyClipboard(session_);
}

// Redraws every control from quickEntries and can be called at any moment, also from the handlers
// of the controls it sets. It must not cause a new edit, so signals are blocked or the handlers
// use signals that setters do not emit.
void TSchnellForm::ShowFields() {
    const ClipboardEntryState& s = session_.appointments.quickEntries;
    // The detail is the one that needs this most: its textChanged would lead through DetailEdited
    // back into ShowFields. The line edits need no blocker, as their handlers listen to
    // textEdited.
    const QSignalBlocker b1(ArtCBox1), b2(SchnellErwBesDetailREdit), b3(ManEingabeCBox), b4(ZeitVorbelCBox);
    const QStringList& names = session_.folderSettings.KindNames.Lines();
    if (ArtCBox1->count() != names.size() ||
        (ArtCBox1->count() > 0 && ArtCBox1->itemText(0) != names.first())) {
        ArtCBox1->clear();
        ArtCBox1->addItems(names);
    }
    // An index outside the list shows an empty box: with 10 names, 10 and -1 both end up as -1.
    ArtCBox1->setCurrentIndex(s.kindIndex >= 0 && s.kindIndex < ArtCBox1->count() ? s.kindIndex : -1);
    QPalette shape = FarbeShape1->palette();
    shape.setColor(QPalette::Window, ToQColor(s.kindColour));
    FarbeShape1->setPalette(shape);
    SetText(UzvEdit1, s.fromHour);
    SetText(UmvEdit1, s.fromMinute);
    SetText(UzbEdit1, s.toHour);
    SetText(UmbEdit1, s.toMinute);
    SetText(BesEdit1, s.description);
    SetText(SchnellErwBesOrtEdit, s.extendedPlace);
    // setPlainText moves the cursor to the start and drops the undo history, so equal text is not
    // set again.
    if (SchnellErwBesDetailREdit->toPlainText() != s.extendedDetail)
        SchnellErwBesDetailREdit->setPlainText(s.extendedDetail);
    Label7->setText(s.detailLengthCaption);
    QFont font = Label7->font();
    font.setBold(s.detailTooLong);
    Label7->setFont(font);
    SetColours(Label7, kSilver, s.detailTooLong ? QColor(Qt::red) : QColor(Qt::black));
    Label3->setText(s.timeGridCaption);
    ManEingabeCBox->setChecked(s.keyboardTimeEntry);
    ZeitVorbelCBox->setChecked(s.presetTimes);
    // Without keyboard entry the edits are read-only and serve as buttons for the picker, which
    // the hand cursor signals.
    for (QLineEdit* e : {UzvEdit1, UmvEdit1, UzbEdit1, UmbEdit1}) {
        e->setReadOnly(!s.keyboardTimeEntry);
        e->setCursor(s.keyboardTimeEntry ? Qt::IBeamCursor : Qt::PointingHandCursor);
    }
    SaveBtn->setEnabled(s.canSave);
    ErrLabel->setText(s.errorText);
}

void TSchnellForm::showEvent(QShowEvent* event) {
    // Has to come before ShowFields, which displays what it leaves in quickEntries. As this
    // happens at each showing, one form object can be opened repeatedly.
    PrepareClipboardEditor(session_);
    ShowFields();
    CancelBtn->setFocus();
    QDialog::showEvent(event);
}

void TSchnellForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::gray);
    // A one pixel pen draws the right and bottom lines one pixel beyond the rectangle's size. At
    // 648 by 362 the rectangle is reduced to 647 by 361, so those lines fall on the last visible
    // column and row.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TSchnellForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The click is handled to its end first, including a picker that opens and closes; then
        // the edit's mode decides whether the press still reaches it. In keyboard mode it does and
        // sets the cursor.
        UzvEdit1Click();
        return static_cast<QLineEdit*>(watched)->isReadOnly();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on to the next control and is consumed here, so it does not reach the
            // dialog and press a default button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSchnellForm::SetTimesGrey(bool grey) {
    for (QLineEdit* e : {UzvEdit1, UmvEdit1, UzbEdit1, UmbEdit1}) {
        QPalette p = e->palette();
        // 14211288 is 0xD8D8D8 (216 * 65536 + 216 * 256 + 216), the same grey the editor rows use
        // for their fields.
        p.setColor(QPalette::Base, grey ? ToQColor(14211288) : QColor(Qt::white));
        e->setPalette(p);
    }
}

// Answers a click in any of the four time edits, not just the first. The session decides what the
// click means: nothing, times already filled in that merely need showing, or a picker to open.
void TSchnellForm::UzvEdit1Click() {
    switch (StartClipboardTimeEntry(session_)) {
        case ClipboardTimeClick::None:
            return;
        case ClipboardTimeClick::Prefilled:
            ShowFields();
            return;
        case ClipboardTimeClick::OpenPicker:
            break;
    }
    TAuswZeitForm* picker = windows_ ? windows_->auswZeitForm() : nullptr;
    if (!picker) return;
    // ShowModal returns when the picker has closed, so the edits are grey exactly as long as it is
    // open. Its result is not needed: ShowFields redraws from the session whether times were
    // picked or not.
    SetTimesGrey(true);
    // x() and y() include the window frame while the edit's y() does not, so the height of title
    // bar and borders is added. With the form at y 100 and a frame of 30, the picker opens at 100
    // + 30 + 32 + 24 = 186, two pixels below the edit.
    const int frame = frameGeometry().height() - height();
    picker->move(x() + 32, y() + frame + UzvEdit1->y() + 24);
    ShowModal(*picker);
    SetTimesGrey(false);
    ShowFields();
}

void TSchnellForm::DetailEdited() {
    // Typing stops at 180 characters; a longer detail shown from the clipboard stays as it is.
    const QString text = SchnellErwBesDetailREdit->toPlainText();
    // A reference into the session: until it is assigned below, it still holds the detail from
    // before this change.
    QString& held = session_.appointments.quickEntries.extendedDetail;
    // Both conditions must hold to refuse. From 180 characters, 181 is refused; from a held 200,
    // deleting down to 199 is accepted although it is still over the limit. A paste taking 150 to
    // 190 is undone as a whole, not cut.
    if (CharacterCount(text) > MaxDetailLength && CharacterCount(text) > CharacterCount(held)) {
        // Restoring the text would otherwise emit textChanged and enter this method again.
        const QSignalBlocker block(SchnellErwBesDetailREdit);
        SchnellErwBesDetailREdit->setPlainText(held);
        // setPlainText leaves the cursor at the start, where further typing would land in front of
        // the text.
        SchnellErwBesDetailREdit->moveCursor(QTextCursor::End);
        return;
    }
    held = text;
    ClipboardDetailEdited(session_);
    ShowFields();
}

// Success closes the dialog through accept, which also runs done. A refusal keeps it open with the
// entries intact, and the focus is moved last, once the message and the redraw are over.
void TSchnellForm::SaveBtnClick() {
    const Outcome<bool> saved = SaveClipboardEntry(session_);
    if (saved.value) {
        accept();
        return;
    }
    ShowRefusal(saved.refusal);
    ShowFields();
    // Focus names the field to correct; None leaves the focus where it was.
    switch (session_.appointments.quickEntries.Focus) {
        case ClipboardEntryField::FromHour:
            UzvEdit1->setFocus();
            break;
        case ClipboardEntryField::FromMinute:
            UmvEdit1->setFocus();
            break;
        case ClipboardEntryField::ToHour:
            UzbEdit1->setFocus();
            break;
        case ClipboardEntryField::ToMinute:
            UmbEdit1->setFocus();
            break;
        case ClipboardEntryField::Description:
            BesEdit1->setFocus();
            break;
        case ClipboardEntryField::Detail:
            SchnellErwBesDetailREdit->setFocus();
            break;
        case ClipboardEntryField::None:
            break;
    }
}

// accept, reject, Escape and the window's close button all end here, so the session is told once
// for any way of closing. It is told before the base class hides the dialog and ends the modal
// loop, so the caller resumes with the clipboard editor already closed in the session.
void TSchnellForm::done(int result) {
    CloseClipboardEditor(session_);
    QDialog::done(result);
}
