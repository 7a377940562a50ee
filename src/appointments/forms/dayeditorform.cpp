/*
 * Lets the user edit the ten one-time appointment rows of one employee's day. The values live in
 * session_.appointments.dayEditorRows; ShowRow and ShowRows bring them into the controls, so
 * whatever changes a row from outside its controls has to show it again. showEvent prepares that
 * state and fills the window, SaveBtnClick hands it to SaveEditedDay, and done() closes it. The
 * time picker and the text window run modally for one row, which is greyed meanwhile and shown
 * again afterwards. Refusals go to ShowRefusal, while errorText appears in ErrLabel.
 */
#include "appointments/forms/dayeditorform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "appointments/dayeditgates.h"
#include "appointments/dayeditorrows.h"
#include "appointments/dayeditorsave.h"
#include "appointments/daynotes.h"
#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/forms/appointmentwidgets.h"
#include "appointments/forms/extendeddescriptionform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/staffwidgets.h"

using namespace EditorLayout;

namespace {

const QColor kGreyText = ToQColor(5197649);
const QColor kDisabledFieldGrey = ToQColor(14211288);

}  // namespace

// ---- One row -----------------------------------------------------------------------

TTermNeuRow::TTermNeuRow(Session& session, int row, QWidget* parent)
    : AppointmentRow(row, RowTop(row), kWidth, QString(), parent), session_(session) {
    BuildKindAndTimes(kKindLeft, kKindWidth, kColourLeft,
                      {kFromHourLeft, kFromMinuteLeft, kToHourLeft, kToMinuteLeft});
    kindBox_->setMaxVisibleItems(9);
    BesEdit = BuildDescription(kDescriptionLeft, kDescriptionWidth);
    TextBtn = BuildTextButton(kTextBtnLeft);
    HinwCBox = new QCheckBox(this);
    HinwCBox->setObjectName(QStringLiteral("HinwCBox") + Digit());
    HinwCBox->move(kHintLeft, 3);
    DelTSBtn = BuildDeleteButton(kDeleteLeft);
    // These public members point at the base class's own controls; no second set of widgets is
    // made.
    ArtCBox = kindBox_;
    FarbeShape = colourShape_;
    UzvEdit = timeEdits_[0];
    UmvEdit = timeEdits_[1];
    UzbEdit = timeEdits_[2];
    UmbEdit = timeEdits_[3];

    // The row is looked up on each call, and the pointers lead straight into the session's state,
    // which is why SaveBtnClick has nothing to collect from the controls.
    BindFields([this] {
        EditorRow& r = session_.appointments.dayEditorRows.Rows[row_];
        return RowFields{&r.fromHour, &r.fromMinute, &r.toHour, &r.toMinute, &r.description};
    });
    // The hint is not among the bound RowFields and needs its own way into the row.
    connect(HinwCBox, &QCheckBox::toggled, this,
            [this](bool on) { session_.appointments.dayEditorRows.Rows[row_].hint = on; });
    // Passed on as the row's own signals; the form connects to them and adds the row number.
    connect(DelTSBtn, &QToolButton::clicked, this, &TTermNeuRow::DeleteClicked);
    connect(TextBtn, &QPushButton::clicked, this, &TTermNeuRow::TextClicked);
}

void TTermNeuRow::Show(const EditorRow& v, bool keyboardMode) {
    // The caption of the text button comes from the session by row number, not from v, so v should
    // hold the values of this same row.
    ShowValues(session_.folderSettings.KindNames.Lines(), v.kindIndex, v.colour,
               {&v.fromHour, &v.fromMinute, &v.toHour, &v.toMinute, &v.description}, keyboardMode,
               ExtendedTextCaption(session_, row_));
    // setChecked emits toggled on a change, which would write the shown value into the session's
    // row as if the user had clicked the box.
    const QSignalBlocker block(HinwCBox);
    HinwCBox->setChecked(v.hint);
}

// ---- The window ---------------------------------------------------------------------

TTermNeuForm::TTermNeuForm(Session& session, DayEditorLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      windows_(windows),
      ZeigTag2SText(CaptionBox(QStringLiteral("ZeigTag2SText"), QRect(158, 16, 216, 22), this)),
      StaticText6(CaptionBox(QStringLiteral("StaticText6"), QRect(390, 16, 216, 22), this)),
      ErrLabel(new QLabel(this)),
      Label32(new QLabel(this)),
      ManEingabeCBox(new QCheckBox(QStringLiteral("Uhrzeit mit Tastatur erfassen"), this)),
      ZeitVorbelCBox(new QCheckBox(QStringLiteral("Uhrzeit mit Arbeitszeit vorbelegen"), this)),
      TermEinfgBtn(PlainButton(QStringLiteral("&Kopierten Termin einfügen"), this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    MakeSilverDialog(this, QStringLiteral("TermNeuForm"), QStringLiteral("  Einmalige Termine ändern"),
                     kWidth, kHeight);

    PlacedCaption(QStringLiteral("Terminart"), kKindLeft, 84, this);
    PlacedCaption(QStringLiteral("Uhrzeit von - bis"), kFromHourLeft, 84, this);
    PlacedCaption(QStringLiteral("Beschreibung"), kDescriptionLeft, 84, this);
    auto* limit = PlacedCaption(QStringLiteral("max. 60 Zeichen"), kDescriptionLeft + 340, 84, this);
    limit->setObjectName(QStringLiteral("Label13"));
    limit->setFixedWidth(100);
    limit->setAlignment(Qt::AlignRight);
    SetColours(limit, ToQColor(Colour::Silver), Qt::gray);
    Label32->setObjectName(QStringLiteral("Label32"));
    Label32->setGeometry(kDescriptionLeft, 62, 140, 17);
    SetColours(Label32, ToQColor(Colour::Silver), kGreyText);

    auto* panel = new QFrame(this);
    panel->setGeometry(612, 8, 236, 48);
    // The boxes were made as children of the form in the initialiser list and move into the panel
    // here. Their geometry then counts from the panel's corner: (6, 4) lies at (618, 12) on the
    // form.
    ManEingabeCBox->setParent(panel);
    ZeitVorbelCBox->setParent(panel);
    ManEingabeCBox->setObjectName(QStringLiteral("ManEingabeCBox"));
    ZeitVorbelCBox->setObjectName(QStringLiteral("ZeitVorbelCBox"));
    ManEingabeCBox->setGeometry(6, 4, 236, 18);
    ZeitVorbelCBox->setGeometry(6, 25, 236, 18);
    for (QCheckBox* box : {ManEingabeCBox, ZeitVorbelCBox})
        SetColours(box, ToQColor(Colour::Silver), Qt::gray);
    UseSmallFontsOnDenseScreens({limit, ManEingabeCBox, Label32});

    for (int row = 0; row < kEditorRowCount; ++row) {
        // The form is the Qt parent and deletes the rows; Rows only points at them.
        auto* r = Rows[row] = new TTermNeuRow(session_, row, this);
        connect(r, &TTermNeuRow::KindChosen, this, [this, row](int index) {
            // The row is shown again after a refusal too, so its controls go back to what the
            // session holds.
            ShowRefusal(ChangeRowKind(session_, row, index));
            ShowRow(row);
        });
        connect(r, &TTermNeuRow::DeleteClicked, this, [this, row] {
            ShowRefusal(DeleteEditorRow(session_, row));
            ShowRow(row);
        });
        connect(r, &TTermNeuRow::TimeClicked, this, [this, row] { TimeClicked(row); });
        // Enter in a time field moves on to the next control, as Tab does.
        connect(r, &TTermNeuRow::EnterInTime, this, [this] { focusNextChild(); });
        connect(r, &TTermNeuRow::TextClicked, this, [this, row] { TextClicked(row); });
    }

    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setGeometry(18, 440, 820, 18);
    ErrLabel->setAlignment(Qt::AlignCenter);
    SetColours(ErrLabel, ToQColor(Colour::Silver), ToQColor(185));
    TermEinfgBtn->setObjectName(QStringLiteral("TermEinfgBtn"));
    TermEinfgBtn->setGeometry(24, 464, 190, 25);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(360, 464, 97, 25);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(464, 464, 97, 25);
    HelpImage(session_, 130, this)->move(kWidth - 36, 466);  // the top right holds the two check boxes

    // clicked comes from the user's action, not from setChecked, so ShowRows can set the box
    // without starting this again. All rows are shown anew because each takes the keyboard setting
    // through Show.
    connect(ManEingabeCBox, &QCheckBox::clicked, this, [this](bool on) {
        SetKeyboardTimeEntry(session_, on);
        ShowRows();
    });
    connect(ZeitVorbelCBox, &QCheckBox::clicked, this, [this](bool on) {
        SetWorkingDayPreset(session_, on);
        ShowRows();
    });
    connect(TermEinfgBtn, &QPushButton::clicked, this, [this] {
        const Outcome<std::optional<int>> pasted = PasteClipboardIntoEditor(session_);
        ShowRefusal(pasted.refusal);
        // Tests whether a row number came back, not its value, so row 0 counts too. Only that row
        // is shown again.
        if (pasted.value) ShowRow(*pasted.value);
    });
    connect(SaveBtn, &QPushButton::clicked, this, &TTermNeuForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TTermNeuForm::~TTermNeuForm() {
    // The form gives up its place as editor and as employee chooser. Both lie in the session,
    // which therefore has to outlive the form.
    session_.appointments.windows.editors.oneTime.Release(*this);
    session_.appointments.windows.employeeChooser.Release(*this);
}

void TTermNeuForm::ShowEditor() {
    ShowModal(*this);
}

void TTermNeuForm::ShowEmployeeChooser() {
    // Does nothing where the form was built without links or the links have no chooser.
    if (windows_ && windows_->maWahlForm()) ShowModal(*windows_->maWahlForm());
}

void TTermNeuForm::ShowRow(int row) {
    Rows[row]->Show(session_.appointments.dayEditorRows.Rows[row],
                    session_.appointments.dayEditorRows.keyboardTimeEntry);
}

void TTermNeuForm::ShowRows() {
    const DayEditorState& s = session_.appointments.dayEditorRows;
    for (int row = 0; row < kEditorRowCount; ++row) ShowRow(row);
    // Setting the boxes from the state must not be reported as a change by the user.
    const QSignalBlocker b1(ManEingabeCBox), b2(ZeitVorbelCBox);
    ManEingabeCBox->setChecked(s.keyboardTimeEntry);
    ZeitVorbelCBox->setChecked(session_.workstation.presetTimeFromWorkingHours);
    ErrLabel->setText(s.errorText);
}

void TTermNeuForm::showEvent(QShowEvent* event) {
    const DayStoreState& t = session_.appointments.dayStore;
    ZeigTag2SText->setText(t.editorDayCaption);
    // A hint file that cannot be created is told; the editor shows all the same.
    ShowRefusal(PrepareDayEditor(session_));
    // Read after PrepareDayEditor, so that the name, the caption and the paste button follow the
    // state as that call leaves it.
    const DayEditorState& s = session_.appointments.dayEditorRows;
    StaticText6->setText(s.employeeName);
    Label32->setText(s.timeGridCaption);
    TermEinfgBtn->setEnabled(s.pasteAvailable);
    ShowRows();
    Rows[0]->ArtCBox->setFocus();
    QDialog::showEvent(event);
}

void TTermNeuForm::paintEvent(QPaintEvent*) {
    // Asked anew on each repaint, for the employee whose day is being edited; the form keeps no
    // copy that could go stale.
    const ShownDayNotes notes = NotesOfShownDay(session_, session_.appointments.dayStore.editorEmployeeKey);
    QPainter p(this);
    const int ascent = p.fontMetrics().ascent();
    if (!notes.holidayName.isEmpty()) {
        // Measured from the text, so the yellow ground is just as wide as the holiday's name.
        const QRect r(16, 18, p.fontMetrics().horizontalAdvance(notes.holidayName), p.fontMetrics().height());
        p.fillRect(r, Qt::yellow);
        p.setPen(Qt::black);
        p.drawText(r.left(), r.top() + ascent, notes.holidayName);
    }
    // weekPlanApplies decides, not the note: with an empty note the text has no width and nothing
    // is seen.
    if (const QString note = WeekPlanNote(notes); notes.weekPlanApplies) {
        const QString text = note.isEmpty() ? QString() : u' ' + note + u' ';
        const QRect r(440, 48, p.fontMetrics().horizontalAdvance(text), p.fontMetrics().height());
        p.fillRect(r, kDisabledFieldGrey);
        p.setPen(kGreyText);
        p.drawText(r.left(), r.top() + ascent, text);
    }
    const QRect day = ZeigTag2SText->geometry();
    // Without school holidays the bar is drawn in silver, the same as its filling. An outline of
    // width 1 covers two pixel columns, so beside a caption at x 158 the bar takes 156 and 157.
    p.setPen(notes.schoolHolidayBar ? QColor(Qt::blue) : ToQColor(Colour::Silver));
    p.setBrush(ToQColor(Colour::Silver));
    p.drawRect(day.left() - 2, day.top(), 1, day.height() - 1);
}

void TTermNeuForm::TimeClicked(int row) {
    // Runs before the picker is looked up, so a row can be prefilled even where there is no
    // picker.
    switch (StartRowTimeEntry(session_, row)) {
        case TimeClick::None:
            return;
        case TimeClick::Prefilled:
            ShowRow(row);
            return;
        case TimeClick::OpenPicker:
            break;
    }
    TAuswZeitForm* picker = windows_ ? windows_->auswZeitForm() : nullptr;
    if (!picker) return;
    // Grey marks the row the picker is open for. It is set only after the early returns above, so
    // none of them can leave the row grey.
    Rows[row]->SetTimesGrey(true);
    // The picker is placed on the screen, so the form's corner is handed over in screen
    // coordinates.
    picker->move(PickerPosition(row, mapToGlobal(QPoint(0, 0)), picker->height()));
    ShowModal(*picker);
    Rows[row]->SetTimesGrey(false);
    ShowRow(row);
}

void TTermNeuForm::TextClicked(int row) {
    TErwBesForm* texts = windows_ ? windows_->erwBesForm() : nullptr;
    // Asked before the test for the text window, so a refusal is shown even where there is no such
    // window.
    if (const Refusal refused = BeginRowText(session_, row)) {
        ShowRefusal(refused);
        return;
    }
    if (!texts) return;
    Rows[row]->SetDescriptionGrey(true);
    // Only the vertical position follows the row; x stays where the window last stood.
    texts->move(texts->x(), TextDialogTop(row, frameGeometry().top(), texts->frameGeometry().height()));
    ShowModal(*texts);
    Rows[row]->SetDescriptionGrey(false);
    ShowRow(row);
}

void TTermNeuForm::SaveBtnClick() {
    const UserTalk talk = MessageBoxTalk();
    const EditedDaySave save = SaveEditedDay(session_, &talk);
    // One save can bring several refusals, and they are shown whether or not the day was stored.
    for (const Refusal& r : save.refusals) ShowRefusal(r);
    // The lines a save refused to write over a month file found cut are kept
    // first; the administrator is told where, the text also on the clipboard.
    for (const Refusal& r : KeepLinesAtRisk(session_, save.linesAtRisk)) ShowRefusal(r);
    // accept() leads to done(), which closes the editor state. A day that was not stored keeps the
    // window open with its rows, so the user can correct them and save again.
    if (save.stored) {
        accept();
        return;
    }
    ShowErrorAndFocus();
}

void TTermNeuForm::ShowErrorAndFocus() {
    const DayEditorState& s = session_.appointments.dayEditorRows;
    ErrLabel->setText(s.errorText);
    // A negative FocusRow means there is no field to go to, while 0 is the first row. It indexes
    // Rows directly, so it has to stay below 10.
    if (s.FocusRow >= 0) Rows[s.FocusRow]->FocusField(static_cast<int>(s.FocusField));
}

// accept(), reject(), Escape and the frame's close button all end here, which makes it the one
// place for the clean-up.
void TTermNeuForm::done(int result) {
    // The state is closed first, so that ShowRows shows what is left of it and the controls keep
    // nothing of the day just given up. The refusal is shown after that, but before the base call
    // hides the window.
    const Refusal released = CloseDayEditor(session_);
    ShowRows();
    ShowRefusal(released);
    QDialog::done(result);
}
