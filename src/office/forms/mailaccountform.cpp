/*
 * Lets the user enter, test, save and delete the mail account and switch on its two uses. Each
 * showing copies the session's settings into the widgets and into remembered copies, which later
 * tell changed input from stored input. The test, save and delete buttons pass the widgets' or
 * remembered values to the account functions and show their result. The two switches are stored on
 * closing, not by the save button, and the result of the last test goes along with both steps.
 */
#include "office/forms/mailaccountform.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/busycursor.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "office/forms/passwordeye.h"
#include "office/officesession.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

TEmailVerbForm::TEmailVerbForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      MailAdresseEdit(new QLineEdit(this)),
      MailKennwortEdit(new QLineEdit(this)),
      PostAusgServerEdit(new QLineEdit(this)),
      PortEdit(new QLineEdit(this)),
      SSLCBox(new QCheckBox(QStringLiteral("  SSL / TLS verwenden"), this)),
      AktivierePdfEmailCBox(new QCheckBox(QStringLiteral("  Versand von PDF - Dateien"), this)),
      AktiviereEteminEmailCBox(new QCheckBox(QStringLiteral("  Mitteilung von Einzelterminen"), this)),
      EinstellTestenSBtn(PlainButton(QStringLiteral("Anmeldung testen"), this)),
      SaveBtn(PlainButton(QStringLiteral("Einstellungen speichern"), this)),
      DelSBtn(PlainButton(QStringLiteral("Einstellungen löschen"), this)),
      CloseSBtn(PlainButton(QStringLiteral("S&chließen"), this)),
      PwAnzeigenSBtn(new QToolButton(this)) {
    setObjectName(QStringLiteral("EmailVerbForm"));
    setWindowTitle(QStringLiteral("  Verbindungseinstellungen für E-Mail"));
    for (QLineEdit* e : {MailAdresseEdit, MailKennwortEdit, PostAusgServerEdit}) LimitCharacters(e, 60);
    // Five digits: servers listen on any port, not only on three-digit ones.
    PortEdit->setMaxLength(5);
    // The pattern takes digits only and also matches an empty field, so the port can be cleared.
    // It sets no upper limit: 99999 can be typed, and an unusable port is reported by the test as
    // PortInvalid.
    PortEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    HidePassword();

    auto* password = new QHBoxLayout;
    password->addWidget(MailKennwortEdit, 1);
    password->addWidget(PwAnzeigenSBtn);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("E-Mail - Adresse :"), MailAdresseEdit);
    form->addRow(QStringLiteral("Kennwort :"), password);
    form->addRow(QStringLiteral("Postausgangsserver (SMTP) :"), PostAusgServerEdit);
    form->addRow(QStringLiteral("Port :"), PortEdit);
    form->addRow(QString(), SSLCBox);
    auto* switches = new QVBoxLayout;
    switches->addWidget(new QLabel(QStringLiteral("E-Mail verwenden für:"), this));
    switches->addWidget(AktivierePdfEmailCBox);
    switches->addWidget(AktiviereEteminEmailCBox);
    auto* actions = ButtonRow({EinstellTestenSBtn, SaveBtn, DelSBtn});
    auto* closing = ButtonRow({CloseSBtn});
    closing->insertWidget(0, HelpImage(session_, 958, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(actions);
    layout->addLayout(switches);
    layout->addStretch();
    layout->addLayout(closing);
    resize(520, 360);

    // Tied to clicked, which setChecked does not emit. Show can therefore tick the box and fill in
    // a stored port such as 465 without it being replaced by 587 or 25; only a click by the user
    // sets these defaults.
    connect(SSLCBox, &QCheckBox::clicked, this,
            [this](bool on) { PortEdit->setText(on ? QStringLiteral("587") : QStringLiteral("25")); });
    connect(PwAnzeigenSBtn, &QToolButton::clicked, this, &TEmailVerbForm::PwAnzeigenSBtnClick);
    connect(EinstellTestenSBtn, &QPushButton::clicked, this, &TEmailVerbForm::EinstellTestenSBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TEmailVerbForm::SaveBtnClick);
    connect(DelSBtn, &QPushButton::clicked, this, &TEmailVerbForm::DelSBtnClick);
    connect(CloseSBtn, &QPushButton::clicked, this, &TEmailVerbForm::CloseSBtnClick);
}

void TEmailVerbForm::HidePassword() {
    SetPasswordShown(MailKennwortEdit, PwAnzeigenSBtn, false);
}

void TEmailVerbForm::PwAnzeigenSBtnClick() {
    TogglePasswordShown(MailKennwortEdit, PwAnzeigenSBtn);
}

// Collects the account as it stands in the widgets, saved or not; testing, saving and the
// comparison on closing all read it from here.
MailAccountFields TEmailVerbForm::Shown() const {
    return {MailAdresseEdit->text(), MailKennwortEdit->text(), PostAusgServerEdit->text(), PortEdit->text(),
            SSLCBox->isChecked()};
}

void TEmailVerbForm::Show(const MailAccountFields& f) {
    MailAdresseEdit->setText(f.address);
    MailKennwortEdit->setText(f.password);
    PostAusgServerEdit->setText(f.server);
    PortEdit->setText(f.port);
    SSLCBox->setChecked(f.useTls);
}

MailSwitches TEmailVerbForm::ShownSwitches() const {
    return {AktivierePdfEmailCBox->isChecked(), AktiviereEteminEmailCBox->isChecked()};
}

// Starts a new round: fields and switches come from the session again, replacing what an earlier
// showing left in the widgets. Both flags are cleared, so a test or save from that showing counts
// for nothing now.
void TEmailVerbForm::showEvent(QShowEvent* event) {
    const OfficeSession& office = session_.office;
    remembered_ = FieldsOf(office);
    Show(remembered_);
    rememberedSwitches_ = {office.mailConnection.pdfMailEnabled,
                           office.mailConnection.appointmentMailEnabled};
    AktivierePdfEmailCBox->setChecked(rememberedSwitches_.pdfMail);
    AktiviereEteminEmailCBox->setChecked(rememberedSwitches_.appointmentMail);
    tested_ = false;
    saved_ = false;
    QDialog::showEvent(event);
}

void TEmailVerbForm::EinstellTestenSBtnClick() {
    // Cleared first, so an earlier pass does not stand while the new test runs; only Passed sets
    // it again.
    tested_ = false;
    ShowBusyCursor(true);
    const MailTestResult result = TestMailAccount(Shown(), session_.office.transferBounds);
    ShowBusyCursor(false);
    ShowMessageDialog(MailTestMessage(result, MailAdresseEdit->text()));
    tested_ = result == MailTestResult::Passed;
    // The focus moves after the message has been closed, to the field the result names. Other
    // failures leave it where it was.
    if (result == MailTestResult::AddressEmpty) MailAdresseEdit->setFocus();
    if (result == MailTestResult::PasswordEmpty) MailKennwortEdit->setFocus();
    if (result == MailTestResult::ServerEmpty) PostAusgServerEdit->setFocus();
    if (result == MailTestResult::PortInvalid) PortEdit->setFocus();
}

void TEmailVerbForm::SaveBtnClick() {
    // Read once, so that remembered_ takes exactly the values handed to SaveMailAccount. When
    // storing fails, remembered_ keeps the previous account and closing still sees the input as
    // changed.
    const MailAccountFields shown = Shown();
    const SettingsSave<AccountStore> stored = SaveMailAccount(session_, shown, remembered_, tested_);
    if (stored.result == AccountStore::Stored) {
        remembered_ = shown;
        saved_ = true;
    }
    for (const Refusal& refusal : stored.refusals) ShowRefusal(refusal);
    ShowMessageDialog(SaveMessage(stored.result));
}

void TEmailVerbForm::DelSBtnClick() {
    // The fields are emptied before the deletion is tried. If it fails, remembered_ still holds
    // the old account, so closing without an earlier save finds a difference, asks, and can put
    // the old values back.
    Show(MailAccountFields{});
    AktivierePdfEmailCBox->setChecked(false);
    const SettingsSave<AccountStore> deleted = DeleteMailAccount(session_, remembered_);
    if (deleted.result == AccountStore::Stored) {
        remembered_ = MailAccountFields{};
        saved_ = true;
    }
    for (const Refusal& refusal : deleted.refusals) ShowRefusal(refusal);
    ShowMessageDialog(DeleteMessage(deleted.result));
}

void TEmailVerbForm::CloseSBtnClick() {
    // Any answer but 1 keeps the window open with the input untouched. On 1 the remembered account
    // returns to the fields, while the switches keep their present state and are still stored
    // below.
    if (!saved_ && Shown() != remembered_) {
        if (AskUser(QStringLiteral("Wollen Sie die Änderungen an den Einstellungen verwerfen ?"), 10) != 1)
            return;
        Show(remembered_);
    }
    const MailSwitches now = ShownSwitches();
    const SettingsSave<SwitchStore> stored = StoreMailSwitches(session_, now, rememberedSwitches_, tested_);
    for (const Refusal& refusal : stored.refusals) ShowRefusal(refusal);
    if (stored.result == SwitchStore::NeedsTest) {
        ShowMessageDialog(kMailSwitchNeedsTest);
        // Only switches turned on since the last load are taken back. If PDF mail was already on
        // and appointment mail was just ticked, PDF stays ticked and appointment mail is cleared.
        // The window stays open, so the user can test the account and tick it again.
        if (now.pdfMail && !rememberedSwitches_.pdfMail) AktivierePdfEmailCBox->setChecked(false);
        if (now.appointmentMail && !rememberedSwitches_.appointmentMail)
            AktiviereEteminEmailCBox->setChecked(false);
        return;
    }
    // Reached only when the switches needed no further test; the PDF choices are offered before
    // the window closes.
    OfferPdfChoices(session_);
    accept();
}
