/*
 * Copies appointments from one employee key to another, either all of them or those of a range of
 * months. StartBtnClick puts the typed texts into a TransferRequest, and CheckTransfer judges them
 * against the known employee keys. A failed check leads to a message and puts the focus on the
 * field concerned; a passed one goes to TransferAppointments together with the request. When the
 * run was not stopped and the new key is not yet in the employee list, the key is kept for the
 * owner of the dialog to read through OfferedNewKey.
 */
#include "recurring/forms/appointmenttransferform.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "recurring/appointmenttransfer.h"
#include "recurring/forms/runwidgets.h"
#include "session/session.h"

namespace {
// Limits the length, not the kind of characters: letters can still be typed, so the content has to
// be judged by CheckTransfer.
QLineEdit* TwoDigits(const QString& placeholder, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(2);
    e->setPlaceholderText(placeholder);
    e->setFixedWidth(36);
    return e;
}
}  // namespace

TTermDatKopForm::TTermDatKopForm(Session& session, const QString& oldKey, const StringList& employeeKeys,
                                 QWidget* parent)
    : QDialog(parent),
      session_(session),
      VonMitarbeiterLabel(new QLabel(oldKey, this)),
      MitarbeiterNeuEdit(new QLineEdit(this)),
      AlleMonRBtn(new QRadioButton(QStringLiteral("alle Termine"), this)),
      VonBisRBtn(new QRadioButton(QStringLiteral("Termine von Monat"), this)),
      MonvonEdit(TwoDigits(QStringLiteral("MM"), this)),
      JahvonEdit(TwoDigits(QStringLiteral("JJ"), this)),
      MonbisEdit(TwoDigits(QStringLiteral("MM"), this)),
      JahbisEdit(TwoDigits(QStringLiteral("JJ"), this)),
      Label3(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      ProtokollREdit(ProtocolBox(this)),
      ProtoLoeschenBtn(new QPushButton(QStringLiteral("&Protokoll löschen"), this)),
      StartBtn(new QPushButton(QStringLiteral("Ausführen"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Schließen"), this)),
      HilfeImage(new QPushButton(QStringLiteral("?"), this)),
      employeeKeys_(employeeKeys) {
    setWindowTitle(QStringLiteral("  Übertragen von Terminen"));
    setObjectName(QStringLiteral("TermDatKopForm"));
    LimitCharacters(MitarbeiterNeuEdit, 10);
    Label3->hide();
    QFont bold = VonMitarbeiterLabel->font();
    bold.setBold(true);
    VonMitarbeiterLabel->setFont(bold);
    ShowInRed(ErrLabel);

    auto* keys = new QGridLayout;
    keys->addWidget(new QLabel(QStringLiteral("Termine übertragen von Mitarbeiter"), this), 0, 0);
    keys->addWidget(VonMitarbeiterLabel, 0, 1);
    keys->addWidget(new QLabel(QStringLiteral("zu Mitarbeiter"), this), 1, 0);
    keys->addWidget(MitarbeiterNeuEdit, 1, 1);
    keys->addWidget(new QLabel(QStringLiteral("max. 10 Zeichen"), this), 1, 2);
    keys->setColumnStretch(3, 1);
    auto* range = new QHBoxLayout;
    range->addWidget(VonBisRBtn);
    range->addWidget(MonvonEdit);
    range->addWidget(new QLabel(QStringLiteral("/"), this));
    range->addWidget(JahvonEdit);
    range->addWidget(new QLabel(QStringLiteral("bis"), this));
    range->addWidget(MonbisEdit);
    range->addWidget(new QLabel(QStringLiteral("/"), this));
    range->addWidget(JahbisEdit);
    range->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addWidget(AlleMonRBtn);
    layout->addLayout(range);
    layout->addWidget(Label3);
    layout->addWidget(ErrLabel);
    layout->addWidget(ProtokollREdit, 1);
    AddRunButtons(layout, ProtoLoeschenBtn, HilfeImage, StartBtn, CancelBtn);
    resize(560, 460);

    // Lets eventFilter see what happens in the four range fields; the field for the new key is
    // left out because it applies to both choices.
    for (QLineEdit* e : {MonvonEdit, JahvonEdit, MonbisEdit, JahbisEdit}) e->installEventFilter(this);
    connect(ProtoLoeschenBtn, &QPushButton::clicked, ProtokollREdit, &QTextEdit::clear);
    connect(StartBtn, &QPushButton::clicked, this, &TTermDatKopForm::StartBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HilfeImage, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, 960); });
}

// Entering a range field selects the range option, so typed months are not ignored because "alle
// Termine" is still chosen. FocusIn covers the Tab key and setFocus; the mouse press covers a
// click into a field that already has the focus.
bool TTermDatKopForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        VonBisRBtn->setChecked(true);
    // The event is passed on, not swallowed, so the field still gets its cursor and its focus.
    return QDialog::eventFilter(watched, event);
}

void TTermDatKopForm::showEvent(QShowEvent* event) {
    ProtokollREdit->clear();
    for (QLineEdit* e : {MitarbeiterNeuEdit, MonvonEdit, JahvonEdit, MonbisEdit, JahbisEdit}) e->clear();
    ErrLabel->clear();
    AlleMonRBtn->setChecked(true);
    QDialog::showEvent(event);
    // This field has no event filter, so focusing it leaves "alle Termine" selected; focusing a
    // range field here would switch the choice to the range.
    MitarbeiterNeuEdit->setFocus();
}

void TTermDatKopForm::StartBtnClick() {
    ErrLabel->clear();
    ProtokollREdit->clear();
    TransferRequest r;
    r.oldKey = VonMitarbeiterLabel->text();
    r.newKey = MitarbeiterNeuEdit->text();
    // The four range texts are filled in for both choices; this value tells whether they count.
    r.months = VonBisRBtn->isChecked() ? TransferMonths::Range : TransferMonths::All;
    r.fromMonth = MonvonEdit->text();
    r.fromYear = JahvonEdit->text();
    r.toMonth = MonbisEdit->text();
    r.toYear = JahbisEdit->text();
    const TransferCheck check = CheckTransfer(r, employeeKeys_);
    if (!check.Ready()) {
        // The check decides how its text is told, as a message box or in the red line of the form.
        if (check.asMessage)
            ShowMessageDialog(check.text);
        else
            ErrLabel->setText(check.text);
        // Any field value other than the four of the range leads to the new key.
        QLineEdit* focus = check.field == TransferField::FromMonth  ? MonvonEdit
                           : check.field == TransferField::ToMonth  ? MonbisEdit
                           : check.field == TransferField::FromYear ? JahvonEdit
                           : check.field == TransferField::ToYear   ? JahbisEdit
                                                                    : MitarbeiterNeuEdit;
        focus->setFocus();
        return;
    }
    // Shows the months and years as the check returned them, so the user sees the values it
    // settled on. The request keeps the typed texts, which is why the check is handed to the
    // transfer as well.
    if (r.months == TransferMonths::Range) {
        MonvonEdit->setText(check.fromMonth);
        JahvonEdit->setText(check.fromYear);
        MonbisEdit->setText(check.toMonth);
        JahbisEdit->setText(check.toYear);
    }
    // No return may come between the two cursor calls, or the busy cursor would stay. It is
    // switched off before the refusal is shown, so that a message does not appear under it.
    ShowBusyCursor(true);
    const TransferResult result = TransferAppointments(session_, session_.dataFolder.path, r, check);
    ShowBusyCursor(false);
    ShowRefusal(result.refusal);
    // Leaves the protocol box empty, as cleared at the start, and does not offer the new key.
    if (result.backupFolderFailed) return;
    Label3->setText(result.rangeText);
    ProtokollREdit->setPlainText(result.protocol.join(u'\n'));
    // A stopped run left the key without its appointments (or with a part of
    // them): the list must not take it as if they had moved.
    if (!result.aborted && !employeeKeys_.Lines().contains(r.newKey)) offeredNewKey_ = r.newKey;
}
