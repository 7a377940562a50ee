/*
 * Lets the user enter one short PIN per employee and writes the changed set together on saving.
 * LoadPinEditor fills editor_ at each showing, and the list takes its names from there. Choosing a
 * row, by click or by Enter, first hands the field's text to editor_ and then shows the newly
 * chosen employee. typed_ ties these steps together: it tells a PIN typed by the user from text
 * the window put there itself. Saving stores the field once more before SavePins runs, and the
 * window closes only on an outcome that leaves nothing to correct.
 */
#include "webpublish/forms/pincodeform.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/websettings.h"

TMaWebIDForm::TMaWebIDForm(Session& session, QWidget* parent, QString localWebRoot)
    : QDialog(parent),
      session_(session),
      MaOnlineIDLBox(new QListWidget(this)),
      MaOnlineIDSText(new QLabel(this)),
      MaOnlineIDEdit(new QLineEdit(this)),
      PinStateLabel(new QLabel(this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)),
      localWebRoot_(std::move(localWebRoot)) {
    setObjectName(QStringLiteral("MaWebIDForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter - PIN - Code erfassen"));
    MaOnlineIDLBox->setObjectName(QStringLiteral("MaOnlineIDLBox"));
    MaOnlineIDSText->setObjectName(QStringLiteral("MaOnlineIDSText"));
    MaOnlineIDEdit->setObjectName(QStringLiteral("MaOnlineIDEdit"));
    LimitCharacters(MaOnlineIDEdit, kPinLength);
    MaOnlineIDEdit->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel(QStringLiteral("Bei der automat. Übernahme \nvon online erfassten Terminen \n"
                                           "in die Termindatenbank wird \ngeprüft, ob der mitgesendete \n"
                                           "PIN-Code mit dem hier \neingetragenen übereinstimmt.\n"),
                            this);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Mitarbeiter"), this));
    right->addWidget(MaOnlineIDSText);
    right->addWidget(new QLabel(QStringLiteral("PIN - Code"), this));
    right->addWidget(MaOnlineIDEdit);
    right->addWidget(PinStateLabel);
    // The 4 is fixed text; it does not follow kPinLength, which sets the real limit of the field.
    right->addWidget(new QLabel(QStringLiteral("max. 4 Zeichen"), this));
    right->addWidget(note);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("alphabetische Mitarbeiter - Liste"), this));
    left->addWidget(MaOnlineIDLBox, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* buttons = ButtonRow({SaveBtn, CancelBtn});
    auto* help = HelpImage(session_, 350, this);
    help->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    buttons->insertWidget(0, help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(480, 400);

    // Both widgets are watched, so Enter moves on to the next employee whether the focus is in the
    // field or in the list.
    MaOnlineIDEdit->installEventFilter(this);
    MaOnlineIDLBox->installEventFilter(this);
    // textEdited comes only from the user's own editing, not from setText or clear, so filling the
    // field from code leaves typed_ as it is.
    connect(MaOnlineIDEdit, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(MaOnlineIDLBox, &QListWidget::itemClicked, this, [this] { Choose(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        // The PIN in the field reaches editor_ only when another employee is chosen, so the last
        // one typed has to be stored here before SavePins reads editor_.
        StorePin(editor_, typed_, MaOnlineIDEdit->text());
        // The local site of the web settings unless one was given.
        const QString root =
            localWebRoot_.isEmpty() ? LocalWebRoot(session_.webPublish.webSettings) : localWebRoot_;
        const PinSave saved = SavePins(session_, editor_, root);
        for (const Refusal& refusal : editor_.refusals) (void)ShowRefusal(refusal);
        switch (saved) {
            case PinSave::Saved:
            case PinSave::NothingChosen:
                accept();
                break;
            case PinSave::Locked:
            case PinSave::Failed:
                break;  // told why above; the edits stay
        }
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts afresh at each showing: the list, the field and typed_ are reset, so nothing typed in an
// earlier showing carries over.
void TMaWebIDForm::showEvent(QShowEvent* event) {
    const QSignalBlocker block(MaOnlineIDLBox);
    MaOnlineIDLBox->clear();
    const PinEditorLoad load = LoadPinEditor(session_, editor_);
    for (const Refusal& refusal : editor_.refusals) (void)ShowRefusal(refusal);
    switch (load) {
        // The list stays empty here, and NextEmployee returns at once on an empty list.
        case PinEditorLoad::NoEmployees:
            break;
        // A missing PIN file is only reported; the list is still filled, so that PINs can be
        // entered for the employees.
        case PinEditorLoad::NoPinFile:
            ShowMessageDialog(QStringLiteral("Keine Datei mit Mitarbeiter WEB Online ID's gefunden !"));
            [[fallthrough]];
        case PinEditorLoad::Loaded:
            MaOnlineIDLBox->addItems(editor_.employees);
            break;
    }
    MaOnlineIDSText->clear();
    MaOnlineIDEdit->clear();
    PinStateLabel->clear();
    typed_ = false;
    MaOnlineIDEdit->setFocus();
    QDialog::showEvent(event);
}

bool TMaWebIDForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true ends the key press here; passed on, it could reach the dialog, where
        // Enter clicks a default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            NextEmployee();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Steps down the list and wraps round. With 3 employees, row 0 leads to 1 and row 2 back to 0;
// with no current row, currentRow is -1 and the step gives row 0. setCurrentRow does not emit
// itemClicked, so Choose has to be called here.
void TMaWebIDForm::NextEmployee() {
    const int count = MaOnlineIDLBox->count();
    if (count == 0) return;
    const int row = MaOnlineIDLBox->currentRow();
    MaOnlineIDLBox->setCurrentRow(row < count - 1 ? row + 1 : 0);
    Choose();
    MaOnlineIDEdit->setFocus();
}

// Runs after the list has moved on, while the field still holds the previous employee's text. That
// text and typed_ must go to editor_ before ShowEmployee overwrites both.
void TMaWebIDForm::Choose() {
    QListWidgetItem* item = MaOnlineIDLBox->currentItem();
    if (!item) return;
    // A PIN typed before any employee was chosen belongs to nobody.
    ChoosePinEmployee(editor_, item->text(), typed_, MaOnlineIDEdit->text());
    ShowEmployee();
}

void TMaWebIDForm::ShowEmployee() {
    MaOnlineIDSText->setText(editor_.editedEmployee);
    const bool set = HasPin(editor_, editor_.editedEmployee);
    // A stand-in, not the PIN: emptying it deletes the PIN, typing over it replaces it.
    MaOnlineIDEdit->setText(set ? QString(kPinLength, u'*') : QString());
    // With everything selected, the first key typed replaces all the stars, so none of them end up
    // inside a new PIN.
    MaOnlineIDEdit->selectAll();
    typed_ = false;
    PinStateLabel->setText(set ? QStringLiteral("gesetzt") : QStringLiteral("nicht gesetzt"));
}
