/*
 * Edits contact data, captions, departments and department colours on a working copy in
 * session_.staff.contacts. ShowLocked takes the locks, showEvent loads the copy, SaveContacts
 * commits it and done() closes the editor. Widgets and state are not bound to each other:
 * TakeEdits copies the typed texts into the state, functions outside the form work on that state,
 * and ShowState writes the result back over the edits. The buttons and read-only fields are
 * switched by hand along the way.
 */
#include "staff/forms/contactsform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/forms/departmentcoloursform.h"
#include "staff/forms/staffwidgets.h"

namespace {
QLineEdit* Edit(int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    LimitCharacters(e, maxLength);
    return e;
}

// Changes the background colour alone. The edit's palette has to be copied, altered and set again;
// its other colours stay.
void SetFace(QLineEdit* edit, const QColor& face) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, face);
    edit->setPalette(p);
}
}  // namespace

// The widgets get their parent on construction, so Qt's default tab order follows the order of the
// members in the class, not the layout. colourOverview is only borrowed: it may be null and is not
// deleted here.
TMaTelefForm::TMaTelefForm(Session& session, TAbtFarbenForm* colourOverview, QWidget* parent)
    : QDialog(parent),
      session_(session),
      colourOverview_(colourOverview),
      MaTelefLBox(new QListWidget(this)),
      MaTelefSText(new QLabel(this)),
      StaticText8(new QLabel(this)),
      BezeichEdit1(Edit(20, this)),
      BezeichEdit2(Edit(20, this)),
      BezeichEdit3(Edit(20, this)),
      Edit1(Edit(20, this)),
      MaTelefEdit(Edit(30, this)),
      MaMobilEdit(Edit(30, this)),
      MaMailEdit(Edit(50, this)),
      MaPersNrEdit(Edit(20, this)),
      MaAbtEdit(Edit(20, this)),
      AbtLBox(new QListWidget(this)),
      AbtEdit(Edit(20, this)),
      AbtZuordnenBtn(PlainButton(QStringLiteral("<<<"), this)),
      AbtEinfgBtn(PlainButton(QStringLiteral("Abt. &einfügen"), this)),
      DelAbtBtn(PlainButton(QStringLiteral("Abt.&löschen"), this)),
      AbtFarbenLBox(new QListWidget(this)),
      ChgFarbeBtn(PlainButton(QStringLiteral("&Farben ändern"), this)),
      ChgBezeichBtn(PlainButton(QStringLiteral("&Bezeichnungen ändern"), this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("MaTelefForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter - Information  ändern"));
    // This caption is fixed: TakeEdits and ShowState leave Edit1 out, and SetCaptionsEditable
    // keeps it read-only.
    Edit1->setText(QStringLiteral("Personal - Nr"));
    Edit1->setReadOnly(true);
    MaAbtEdit->setReadOnly(true);
    AbtZuordnenBtn->setToolTip(QStringLiteral("Dem Mitarbeiter eine Abteilung zuordnen"));
    // The colour list only displays; colours are changed through ChgFarbeBtn.
    AbtFarbenLBox->setEnabled(false);
    auto* limits = new QLabel(QStringLiteral("je max. 30 Zeichen"), this);
    auto* departmentLabel = new QLabel(QStringLiteral("Neue Abteilung            max. 20 Zeichen"), this);
    UseSmallFontsOnDenseScreens({limits, departmentLabel});

    auto* employees = new QVBoxLayout;
    employees->addWidget(new QLabel(QStringLiteral("alphabetische Mitarbeiter - Liste"), this));
    employees->addWidget(MaTelefLBox, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(MaTelefSText, 0, 0);
    fields->addWidget(StaticText8, 0, 1);
    const QList<QPair<QLineEdit*, QLineEdit*>> rows = {{BezeichEdit1, MaTelefEdit},
                                                       {BezeichEdit2, MaMobilEdit},
                                                       {BezeichEdit3, MaMailEdit},
                                                       {Edit1, MaPersNrEdit}};
    // Row 0 holds the employee's names, so pair r goes to row r + 1: the phone to row 1, the
    // personnel number to row 4, and the length hint follows in row 5.
    for (int r = 0; r < rows.size(); ++r) {
        fields->addWidget(rows[r].first, r + 1, 0);
        fields->addWidget(rows[r].second, r + 1, 1);
    }
    fields->addWidget(limits, 5, 1);
    fields->addWidget(new QLabel(QStringLiteral("Abteilung"), this), 6, 0);
    fields->addWidget(MaAbtEdit, 6, 1);
    fields->addWidget(AbtZuordnenBtn, 6, 2);
    fields->addWidget(ChgBezeichBtn, 7, 0, 1, 2);
    auto* departments = new QVBoxLayout;
    departments->addWidget(AbtLBox, 1);
    departments->addWidget(departmentLabel);
    departments->addWidget(AbtEdit);
    auto* departmentButtons = new QHBoxLayout;
    departmentButtons->addWidget(AbtEinfgBtn);
    departmentButtons->addWidget(DelAbtBtn);
    departments->addLayout(departmentButtons);
    departments->addWidget(AbtFarbenLBox, 1);
    departments->addWidget(ChgFarbeBtn);
    auto* top = new QHBoxLayout;
    top->addLayout(employees, 1);
    top->addLayout(fields, 2);
    top->addLayout(departments, 1);
    auto* buttons = ButtonRow({SaveBtn, CancelBtn});
    buttons->insertWidget(0, HelpImage(session_, 95, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(860, 480);

    EmployeeContactsState& s = session_.staff.contacts;
    connect(MaTelefLBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The edits still show the employee chosen before, so their texts must reach the state
        // before ChooseContact is called for the new one. Afterwards ShowState would overwrite
        // them.
        TakeEdits();
        SetContactEditsEnabled(true);
        SetCaptionsEditable(false);
        ChooseContact(session_, item->text());
        ShowState();
    });
    // textChanged also reports clear(), so the button switches itself off after a successful
    // insertion.
    connect(AbtEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { AbtEinfgBtn->setEnabled(!t.isEmpty()); });
    connect(AbtEinfgBtn, &QPushButton::clicked, this, [this] {
        const DepartmentAdding adding = AddDepartment(session_, AbtEdit->text());
        ShowRefusal(adding.refusal);
        // A name that was not added stays in the edit, where the user can correct it.
        if (!adding.added) return;
        AbtEdit->clear();
        ShowState();
    });
    auto departmentSelected = [this] { DelAbtBtn->setEnabled(SelectedRow(AbtLBox) >= 0); };
    connect(AbtLBox, &QListWidget::itemClicked, this, departmentSelected);
    // Shared by the double click and the "<<<" button. TakeEdits comes first because the closing
    // ShowState replaces the edits' texts. The row is not tested here, so AllocateDepartment also
    // receives SelectedRow's negative value for no selection.
    auto allocate = [this] {
        TakeEdits();
        ShowRefusal(AllocateDepartment(session_, SelectedRow(AbtLBox)));
        ShowState();
    };
    connect(AbtLBox, &QListWidget::itemDoubleClicked, this, allocate);
    connect(AbtZuordnenBtn, &QPushButton::clicked, this, allocate);
    connect(DelAbtBtn, &QPushButton::clicked, this, [this] {
        const int row = SelectedRow(AbtLBox);
        // ShowState refills AbtLBox and so drops the selection without disabling this button; a
        // click can therefore arrive with no row selected.
        if (row < 0) return;
        TakeEdits();
        const DepartmentDeletion deletion = DeleteDepartment(session_, AbtLBox->item(row)->text(), AskYesNo);
        ShowRefusal(deletion.refusal);
        // After a refusal or a declined question the button stays enabled.
        if (deletion.deleted) DelAbtBtn->setEnabled(false);
        ShowState();
    });
    connect(ChgFarbeBtn, &QPushButton::clicked, this, [this] {
        if (session_.staff.contacts.EditColours.IsEmpty())
            ShowMessageDialog(QStringLiteral(" Es sind keine Abteilungen eingerichtet !"));
        else if (colourOverview_)
            colourOverview_->ShowFor(ColourOverview::Recolour);
        // ShowFor returns only when the overview is closed, so the ShowState below redraws the
        // list with the colours changed there.
        AbtLBox->clearSelection();
        DelAbtBtn->setEnabled(false);
        ShowState();
    });
    connect(ChgBezeichBtn, &QPushButton::clicked, this, [this] {
        SetCaptionsEditable(true);
        // Only the colour changes; both edits stay as enabled as they were. The next click on an
        // employee makes them white again through SetContactEditsEnabled.
        for (QLineEdit* e : {MaTelefEdit, MaMobilEdit}) SetFace(e, Qt::lightGray);
    });
    // textEdited fires for typing but not for setText, so ShowState does not raise CaptionChanged.
    // The captured reference points into the session, which has to outlive the form.
    for (QLineEdit* e : {BezeichEdit1, BezeichEdit2, BezeichEdit3, Edit1})
        connect(e, &QLineEdit::textEdited, this, [&s] { s.CaptionChanged = true; });
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        TakeEdits();
        const ContactsSaveResult result = SaveContacts(session_);
        ShowRefusals(result.refusals);
        ShowState();
        if (result.outcome == ContactsSaveOutcome::Saved) {
            accept();
        } else if (result.outcome == ContactsSaveOutcome::DepartmentWithoutEmployees) {
            // Points the user to the department that blocks saving. This must follow ShowState,
            // whose refill would drop the selection, and the button is enabled by hand because
            // setCurrentRow emits no itemClicked.
            AbtLBox->setCurrentRow(result.departmentRow);
            DelAbtBtn->setEnabled(true);
        }
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        // ContactsMayCancel judges the state, so it has to hold what is on the screen first.
        TakeEdits();
        if (ContactsMayCancel(session_, AskYesNo)) reject();
    });
}

// A Refusal that tests true means the locks were not obtained, hence the negation: ShowIfLocked
// gets true only when nothing was refused.
int TMaTelefForm::ShowLocked() {
    const Refusal locked = TakeContactLocks(session_);
    ShowRefusal(locked);
    return ShowIfLocked(*this, !locked);
}

// Each showing loads the editor's state anew, before anything is displayed. No employee is chosen
// at this point, so the contact edits start disabled and grey until a name is clicked.
void TMaTelefForm::showEvent(QShowEvent* event) {
    ShowRefusals(LoadContactsEditor(session_));
    AbtEinfgBtn->setEnabled(false);
    DelAbtBtn->setEnabled(false);
    SetContactEditsEnabled(false);
    SetCaptionsEditable(false);
    const QSignalBlocker block(MaTelefLBox);
    MaTelefLBox->clear();
    MaTelefLBox->addItems(session_.staff.contacts.contactKeys);
    ShowState();
    QDialog::showEvent(event);
}

// The edits' texts into the dialog's state before a step that commits them.
void TMaTelefForm::TakeEdits() {
    EmployeeContactsState& s = session_.staff.contacts;
    s.phoneText = MaTelefEdit->text();
    s.mobileText = MaMobilEdit->text();
    s.mailText = MaMailEdit->text();
    s.personnelNumberText = MaPersNrEdit->text();
    s.departmentText = MaAbtEdit->text();
    s.phoneCaptionText = BezeichEdit1->text();
    s.mobileCaptionText = BezeichEdit2->text();
    s.mailCaptionText = BezeichEdit3->text();
}

// The counterpart of TakeEdits: whatever was typed and not taken over before is replaced. AbtEdit
// is not touched. The refill of AbtLBox drops its selection, so a row needed later must be read
// beforehand or set again.
void TMaTelefForm::ShowState() {
    const EmployeeContactsState& s = session_.staff.contacts;
    MaTelefSText->setText(s.chosenKey);
    StaticText8->setText(s.chosenLongName);
    MaTelefEdit->setText(s.phoneText);
    MaMobilEdit->setText(s.mobileText);
    MaMailEdit->setText(s.mailText);
    MaPersNrEdit->setText(s.personnelNumberText);
    MaAbtEdit->setText(s.departmentText);
    BezeichEdit1->setText(s.phoneCaptionText);
    BezeichEdit2->setText(s.mobileCaptionText);
    BezeichEdit3->setText(s.mailCaptionText);
    AbtLBox->clear();
    AbtLBox->addItems(s.departmentItems);
    RefillDepartmentColours();
}

void TMaTelefForm::RefillDepartmentColours() {
    const EmployeeContactsState& s = session_.staff.contacts;
    AbtFarbenLBox->clear();
    for (const QString& name : s.departmentItems) {
        // Constructing the item with the list as parent appends it and makes the list its owner;
        // clear() deletes it.
        auto* item = new QListWidgetItem(name, AbtFarbenLBox);
        item->setBackground(ColourFromText(s.EditColours.Value(name)));
    }
}

// MaAbtEdit is left out: it stays read-only and is filled from the state, through the allocation
// of a department.
void TMaTelefForm::SetContactEditsEnabled(bool enabled) {
    for (QLineEdit* e : {MaTelefEdit, MaMobilEdit, MaMailEdit, MaPersNrEdit}) {
        e->setEnabled(enabled);
        SetFace(e, enabled ? Qt::white : Qt::lightGray);
    }
}

// Only the first two captions can be unlocked. BezeichEdit3 and Edit1 stay read-only and grey
// whatever the argument, though they are set each time along with the others.
void TMaTelefForm::SetCaptionsEditable(bool editable) {
    for (QLineEdit* e : {BezeichEdit1, BezeichEdit2}) {
        e->setReadOnly(!editable);
        SetFace(e, editable ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
    }
    for (QLineEdit* e : {BezeichEdit3, Edit1}) {
        e->setReadOnly(true);
        SetFace(e, QColor(0xC0, 0xC0, 0xC0));
    }
}

// Saving, cancelling and Esc all pass through here, so CloseContactsEditor runs on each of these
// ways out. The base call comes first and hides the dialog; a refusal is shown after that.
void TMaTelefForm::done(int result) {
    QDialog::done(result);
    SetContactEditsEnabled(false);
    AbtEinfgBtn->setEnabled(false);
    DelAbtBtn->setEnabled(false);
    ShowRefusal(CloseContactsEditor(session_));
}
