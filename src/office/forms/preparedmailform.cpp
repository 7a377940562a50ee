/*
 * Copies a prepared mail into the mail dialog's widgets and shows it modally. FillMailForm sets
 * texts, attachment and check boxes before the dialog opens; ShowPreparedMail then returns the
 * flag the dialog left behind.
 */
#include "office/forms/preparedmailform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include "core/forms/modal.h"
#include "office/forms/mailform.h"

void FillMailForm(TPdfEmailForm& form, const PreparedMail& mail) {
    form.setWindowTitle(mail.caption);
    form.AnMailadresseLabel->setText(mail.recipient);
    form.BetreffEdit->setText(mail.subject);
    form.BodyREdit->clear();
    form.BodyREdit->setPlainText(mail.lines.join(u'\n'));
    const bool attached = !mail.attachmentPath.isEmpty();
    // Path and flag must agree: an empty path gives HasAttachment 0, a hidden picture and an empty
    // label.
    form.AttachmentPath = mail.attachmentPath;
    form.HasAttachment = attached ? 1 : 0;
    form.AngefuegtImage->setVisible(attached);
    if (attached) {
        const QStyle::StandardPixmap icon = mail.picture == PreparedMail::Picture::Ics
                                                ? QStyle::SP_FileDialogDetailedView
                                                : QStyle::SP_FileIcon;
        form.AngefuegtImage->setPixmap(form.style()->standardIcon(icon).pixmap(24, 24));
    }
    // Shows the part after the last slash: "/data/out/Termin.ics" gives "Termin.ics".
    form.AngefuegtLabel->setText(attached ? mail.attachmentPath.section(u'/', -1) : QString());
    form.selectedEntryKind = mail.selectedEntryKind;
    form.workstationEmployeeName = mail.senderName;
    if (mail.noticeBoxes) {
        form.TerminGeloeschtCBox->setText(mail.deletedCaption);
        form.TerminGeloeschtCBox->show();
        form.KopieCBox->show();
        form.AbsenCBox->show();
        form.KopieCBox->setText(mail.copyCaption);
        // Copy and sender boxes share copyEnabled; the info picture appears exactly when both are
        // disabled.
        form.KopieCBox->setEnabled(mail.copyEnabled);
        form.KopieAnLabel->setText(mail.copyAddress);
        form.AbsenCBox->setText(mail.senderCaption);
        form.AbsenCBox->setEnabled(mail.copyEnabled);
        form.InfoImage2->setVisible(!mail.copyEnabled);
        return;
    }
    form.TerminGeloeschtCBox->hide();
    form.InfoImage2->hide();
    form.KopieAnLabel->clear();
    // Mails without notice boxes either keep these two boxes greyed out, with their captions as
    // they were, or hide them.
    if (mail.boxesDisabledOnly) {
        form.KopieCBox->setEnabled(false);
        form.AbsenCBox->setEnabled(false);
    } else {
        form.KopieCBox->hide();
        form.AbsenCBox->hide();
    }
}

int ShowPreparedMail(Session& session, const PreparedMail& mail, QWidget* parent) {
    TPdfEmailForm form(session, parent);
    FillMailForm(form, mail);
    ShowModal(form);
    // Read while the form still exists; it is destroyed on return.
    return form.ErrLabelTag;
}
