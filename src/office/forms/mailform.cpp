/*
 * Shows a prepared mail for a last edit and sends it. Recipient and attachment are read from the
 * window's own labels and members, so they must be filled in before it is shown; showing it resets
 * the status and check boxes and blocks sending when sender or recipient is lacking. Two check
 * boxes insert or remove standard lines in the body, and the one for a deleted appointment also
 * takes the attachment off and puts it back. Sending checks the form first and leaves the outcome
 * in the status line and in ErrLabelTag.
 */
#include "office/forms/mailform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/busycursor.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "office/mailtext.h"
#include "office/officesession.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

TPdfEmailForm::TPdfEmailForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      VonMailadresseLabel(new QLabel(this)),
      Label7(new QLabel(this)),
      AnMailadresseLabel(new QLabel(this)),
      KopieAnLabel(new QLabel(this)),
      KopieCBox(new QCheckBox(QStringLiteral("  Kopie an ? senden"), this)),
      BetreffEdit(new QLineEdit(this)),
      BodyREdit(new QPlainTextEdit(this)),
      AngefuegtLabel(new QLabel(this)),
      AngefuegtImage(new QLabel(this)),
      TerminGeloeschtCBox(new QCheckBox(QStringLiteral("  Text: ... Termin wurde gelöscht"), this)),
      AbsenCBox(new QCheckBox(QStringLiteral("  Text: Info von ?"), this)),
      InfoImage2(InfoImage(QStringLiteral("InfoImage2"), this)),
      ErrLabel(new QLabel(this)),
      SendSBtn(PlainButton(QStringLiteral("Senden"), this)),
      CancelSBtn(PlainButton(QStringLiteral("Schließen"), this)) {
    setObjectName(QStringLiteral("PdfEmailForm"));
    setWindowTitle(QStringLiteral("  Pdf - Datei per E - Mail versenden "));
    // Holds the bare sender address out of sight, while Label7 shows it with the program's name
    // around it.
    VonMailadresseLabel->hide();
    LimitCharacters(BetreffEdit, 60);
    auto* attachment = new QHBoxLayout;
    attachment->addWidget(AngefuegtImage);
    attachment->addWidget(AngefuegtLabel, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Von :"), Label7);
    form->addRow(QStringLiteral("An :"), AnMailadresseLabel);
    form->addRow(KopieCBox, KopieAnLabel);
    form->addRow(QStringLiteral("Betreff :"), BetreffEdit);
    form->addRow(QStringLiteral("Angefügt :"), attachment);
    auto* switches = new QHBoxLayout;
    switches->addWidget(TerminGeloeschtCBox);
    switches->addWidget(AbsenCBox);
    switches->addWidget(InfoImage2);
    switches->addStretch();
    auto* buttons = ButtonRow({SendSBtn, CancelSBtn});
    buttons->insertWidget(0, HelpImage(session_, 958, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(BodyREdit, 1);
    layout->addLayout(switches);
    layout->addWidget(ErrLabel);
    layout->addLayout(buttons);
    resize(700, 520);

    connect(SendSBtn, &QPushButton::clicked, this, &TPdfEmailForm::SendSBtnClick);
    connect(CancelSBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TerminGeloeschtCBox, &QCheckBox::clicked, this, &TPdfEmailForm::TerminGeloeschtCBoxClick);
    connect(AbsenCBox, &QCheckBox::clicked, this, &TPdfEmailForm::AbsenCBoxClick);
    OnClick(InfoImage2, [] {
        ShowMessageDialog(
            QStringLiteral("Um die beiden ausgegrauten Checkboxen zu aktivieren,\n"
                           "muss der 'Mitarbeiter an diesem PC' ausgewählt sein.\n"
                           "( System-Einstellungen -> Lokale Einstellungen 4 )"));
    });
}

void TPdfEmailForm::SetStatus(const QString& text, bool failed) {
    ErrLabel->setText(text);
    ErrLabel->setStyleSheet(failed ? QStringLiteral("color: rgb(185, 0, 0);")
                                   : QStringLiteral("color: green;"));
}

// Changes only the display: the file name without its folder, and the image only when there is a
// path. AttachmentPath and HasAttachment, which decide what is sent, are set by the caller.
void TPdfEmailForm::ShowAttachment(const QString& path) {
    AngefuegtLabel->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    AngefuegtImage->setVisible(!path.isEmpty());
}

void TPdfEmailForm::showEvent(QShowEvent* event) {
    sent_ = false;
    ErrLabelTag = 0;
    SetStatus(QStringLiteral("Die E-Mail wurde noch nicht gesendet."), false);
    // setChecked does not emit clicked, so resetting the boxes runs none of the handlers that
    // rewrite the body or change the attachment.
    for (QCheckBox* box : {TerminGeloeschtCBox, KopieCBox, AbsenCBox}) box->setChecked(false);
    // Enabled first, because the two checks below only ever disable it. When both the sender and
    // the recipient's address are missing, both messages appear in turn.
    SendSBtn->setEnabled(true);
    const QString sender = session_.office.mailConnection.address;
    QDialog::showEvent(event);
    if (sender.isEmpty()) {
        SendSBtn->setEnabled(false);
        ShowMessageDialog(kNoMailAccount);
        VonMailadresseLabel->clear();
        Label7->setText(QStringLiteral("Terminplaner VELORIN PRO - Keine E-Mail-Verbindung eingerichtet!"));
    } else {
        VonMailadresseLabel->setText(sender);
        Label7->setText(QStringLiteral("Terminplaner VELORIN PRO  [") + sender + u']');
    }
    // The recipient's label doubles as the signal: it holds the text kNoAddressFound instead of an
    // address when none was found.
    if (AnMailadresseLabel->text() == kNoAddressFound) {
        SendSBtn->setEnabled(false);
        ShowMessageDialog(QStringLiteral(
            "Für den Empfänger ist keine E-Mail-Adresse erfasst !\n\nInformieren Sie den Administrator."));
    }
    // Kept because ticking the deleted line empties AttachmentPath; unticking it restores the path
    // from here.
    rememberedAttachment_ = AttachmentPath;
    BodyREdit->setFocus();
}

void TPdfEmailForm::SendSBtnClick() {
    // Asks only after a successful sending in this showing. A failed attempt leaves sent_ false,
    // so trying again needs no confirmation.
    if (sent_ && AskUser(QStringLiteral("Die E-Mail wurde bereits gesendet. Erneut senden ?"), 10) != 1)
        return;
    OfficeSession& office = session_.office;
    // The copy address goes in only when its box is both enabled and ticked, so a ticked but
    // disabled box sends no copy. The attachment likewise depends on HasAttachment being 1, not on
    // the path alone.
    OutgoingMail mail{AnMailadresseLabel->text(),
                      KopieCBox->isEnabled() && KopieCBox->isChecked() ? KopieAnLabel->text() : QString(),
                      BetreffEdit->text(), BodyREdit->toPlainText(),
                      HasAttachment == 1 ? AttachmentPath : QString()};
    const MailFormCheck check = CheckMailForm(!office.mailConnection.address.isEmpty(), mail,
                                              HasAttachment == 1, AngefuegtLabel->text());
    if (check != MailFormCheck::Ready) {
        // The focus then goes to the subject when that is missing, and to the body for every other
        // result.
        ShowMessageDialog(MailFormCheckMessage(check));
        (check == MailFormCheck::NoSubject ? static_cast<QWidget*>(BetreffEdit) : BodyREdit)->setFocus();
        return;
    }
    SetStatus(QStringLiteral("Die Übermittlung der E-Mail beginnt ..."), false);
    // Drawn at once, because sending runs in this same handler and an ordinary update would wait
    // until it had returned.
    ErrLabel->repaint();
    ShowBusyCursor(true);
    const int sent = SendPreparedMail(office, mail);
    ShowBusyCursor(false);
    // Only 1 counts as sent; ErrLabelTag keeps the returned number itself.
    sent_ = sent == 1;
    ErrLabelTag = sent;
    if (sent_)
        SetStatus(QStringLiteral("Die Übermittlung der E-Mail wurde normal beendet."), false);
    else
        SetStatus(QStringLiteral("Die Übermittlung der E-Mail ist fehlgeschlagen!"), true);
}

void TPdfEmailForm::TerminGeloeschtCBoxClick(bool checked) {
    QString body = BodyREdit->toPlainText();
    // Works on a copy of the body. When the function refuses because the text no longer fits, the
    // handler leaves before the edit field or the attachment is changed.
    if (!SwitchDeletedLine(body, checked, selectedEntryKind == QLatin1String("-"))) {
        ShowMessageDialog(
            QStringLiteral("Der E-Mail-Text wurde manuell geändert.\nEin Einfügen oder Entfernen "
                           "von automatisierten Texten\nist daher nicht möglich!"));
        return;
    }
    BodyREdit->setPlainText(body);
    // With a remembered "plan.pdf", ticking empties the path and sets HasAttachment to 0;
    // unticking brings back the path and 1. If nothing was attached on showing, both states stay
    // without an attachment.
    const bool attach = !checked && !rememberedAttachment_.isEmpty();
    AttachmentPath = attach ? rememberedAttachment_ : QString();
    HasAttachment = attach ? 1 : 0;
    ShowAttachment(AttachmentPath);
}

void TPdfEmailForm::AbsenCBoxClick(bool checked) {
    QString body = BodyREdit->toPlainText();
    // The body is written back only when the line really changed. setPlainText would otherwise
    // reset the cursor and the undo history for nothing.
    const InfoLineChange change = SwitchInfoLine(body, checked, workstationEmployeeName);
    if (change == InfoLineChange::AlreadyThere)
        ShowMessageDialog(QStringLiteral("Der Text 'Info von ...' ist bereits vorhanden!"));
    else if (change != InfoLineChange::Unchanged)
        BodyREdit->setPlainText(body);
}
