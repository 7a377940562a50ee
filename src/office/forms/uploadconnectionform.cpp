/*
 * Lets the user edit, test and save the connection for PDF uploads. showEvent loads the stored
 * settings and resets the test results; the two test buttons write to the log and note their
 * success. Saving and closing hand those results on, together with the edited and the earlier
 * values, and the store functions answer with what they did. The upload's activation is stored on
 * closing, not by the save button.
 */
#include "office/forms/uploadconnectionform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "office/forms/passwordeye.h"
#include "office/forms/serverkeyquestions.h"
#include "office/officesession.h"
#include "office/sftptransfer.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

TFtpVerbForm::TFtpVerbForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      RemoteArt2CBox(new QComboBox(this)),
      FtpServer2Edit(new QLineEdit(this)),
      FtpBenutzer2Edit(new QLineEdit(this)),
      FtpPasswort2Edit(new QLineEdit(this)),
      FtpStartordner2Edit(new QLineEdit(this)),
      FtpInternetAdresse2Edit(new QLineEdit(this)),
      AktivierePdfUpload2CBox(new QCheckBox(QStringLiteral("  Upload von PDF - Dateien"), this)),
      ProtokollREdit(new QTextEdit(this)),
      FTPVerbindungTestenBtn(PlainButton(QStringLiteral("Verbindung testen"), this)),
      InternetAdrTestenBtn(PlainButton(QStringLiteral("Internet-Adresse testen"), this)),
      SaveBtn(PlainButton(QStringLiteral("Einstellungen speichern"), this)),
      ProtoLoeschenBtn(PlainButton(QStringLiteral("&Protokoll löschen"), this)),
      CloseSBtn(PlainButton(QStringLiteral("S&chließen"), this)),
      PwAnzeigenSBtn(new QToolButton(this)) {
    setObjectName(QStringLiteral("FtpVerbForm"));
    setWindowTitle(QStringLiteral("  Verbindungseinstellungen für FTP / SFTP - Verbindung"));
    // The position is the protocol's number: showEvent sets the index from the stored value, Shown
    // reads it back, and index 1 starts the SFTP test. Reordering the entries would change the
    // meaning of stored settings.
    RemoteArt2CBox->addItems({QStringLiteral(" FTP - File Transfer Protokoll"),
                              QStringLiteral(" SFTP - File Transfer Protokoll")});
    // These limits equal the lengths the FTP code cuts to: 60 for server, user and folder, 20 for
    // the password and 120 for the web address. Change them together, or the transfer uses less
    // than the user typed.
    for (QLineEdit* e : {FtpServer2Edit, FtpBenutzer2Edit, FtpStartordner2Edit}) LimitCharacters(e, 60);
    LimitCharacters(FtpPasswort2Edit, 20);
    LimitCharacters(FtpInternetAdresse2Edit, 120);
    ProtokollREdit->setReadOnly(true);
    ProtokollREdit->setAcceptRichText(false);
    ProtokollREdit->setLineWrapMode(QTextEdit::NoWrap);
    // Gives the button its first icon and tooltip as well as hiding the text.
    HidePassword();

    auto* password = new QHBoxLayout;
    password->addWidget(FtpPasswort2Edit, 1);
    password->addWidget(PwAnzeigenSBtn);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Übertragungsprotokoll :"), RemoteArt2CBox);
    form->addRow(QStringLiteral("Adresse des Servers :"), FtpServer2Edit);
    form->addRow(QStringLiteral("Benutzername :"), FtpBenutzer2Edit);
    form->addRow(QStringLiteral("Passwort :"), password);
    form->addRow(QStringLiteral("FTP/SFTP-Ordner für PDF-Dateien :"), FtpStartordner2Edit);
    form->addRow(QStringLiteral("Internet-Adresse des Ordners :"), FtpInternetAdresse2Edit);
    auto* closing = ButtonRow({ProtoLoeschenBtn, CloseSBtn});
    closing->insertWidget(0, HelpImage(session_, 959, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({FTPVerbindungTestenBtn, InternetAdrTestenBtn, SaveBtn}));
    layout->addWidget(AktivierePdfUpload2CBox);
    layout->addWidget(ProtokollREdit, 1);
    layout->addLayout(closing);
    resize(640, 560);

    connect(PwAnzeigenSBtn, &QToolButton::clicked, this,
            [this] { TogglePasswordShown(FtpPasswort2Edit, PwAnzeigenSBtn); });
    connect(FTPVerbindungTestenBtn, &QPushButton::clicked, this, &TFtpVerbForm::FTPVerbindungTestenBtnClick);
    connect(InternetAdrTestenBtn, &QPushButton::clicked, this, &TFtpVerbForm::InternetAdrTestenBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TFtpVerbForm::SaveBtnClick);
    connect(ProtoLoeschenBtn, &QPushButton::clicked, ProtokollREdit, &QTextEdit::clear);
    connect(CloseSBtn, &QPushButton::clicked, this, &TFtpVerbForm::CloseSBtnClick);
}

void TFtpVerbForm::HidePassword() {
    SetPasswordShown(FtpPasswort2Edit, PwAnzeigenSBtn, false);
}

// The colour is set before each append because it applies to text inserted afterwards; it goes
// back to black at the end so that a red last line does not colour later text. Then the log
// scrolls to its newest line.
void TFtpVerbForm::AddLog(const TestLog& log) {
    for (const LogLine& line : log) {
        ProtokollREdit->setTextColor(line.red ? Qt::red : Qt::black);
        ProtokollREdit->append(line.text);
    }
    ProtokollREdit->setTextColor(Qt::black);
    ProtokollREdit->verticalScrollBar()->setValue(ProtokollREdit->verticalScrollBar()->maximum());
}

// The order follows the members of UploadFields, as in FieldsOf; four neighbouring strings could
// be swapped without a compile error.
UploadFields TFtpVerbForm::Shown() const {
    return {RemoteArt2CBox->currentIndex(), FtpServer2Edit->text(),      FtpBenutzer2Edit->text(),
            FtpPasswort2Edit->text(),       FtpStartordner2Edit->text(), FtpInternetAdresse2Edit->text()};
}

// Runs at each showing, so edits that were dropped and tests from an earlier showing do not carry
// over. The loaded fields and activation are kept as the base for the later comparisons.
void TFtpVerbForm::showEvent(QShowEvent* event) {
    const UploadConnectionState& s = session_.office.uploadConnection;
    shownFields_ = FieldsOf(s);
    RemoteArt2CBox->setCurrentIndex(shownFields_.protocol);
    FtpServer2Edit->setText(shownFields_.server);
    FtpBenutzer2Edit->setText(shownFields_.user);
    FtpPasswort2Edit->setText(shownFields_.password);
    FtpStartordner2Edit->setText(shownFields_.folder);
    FtpInternetAdresse2Edit->setText(shownFields_.webAddress);
    shownActivation_ = s.pdfUploadEnabled;
    AktivierePdfUpload2CBox->setChecked(shownActivation_);
    connectionTested_ = addressTested_ = settingsSaved_ = false;
    QDialog::showEvent(event);
}

void TFtpVerbForm::FTPVerbindungTestenBtnClick() {
    const std::pair<QLineEdit*, const char*> required[] = {
        {FtpServer2Edit, "Eingabefeld Adresse des Servers ist leer!"},
        {FtpBenutzer2Edit, "Eingabefeld Benutzername ist leer!"},
        {FtpPasswort2Edit, "Eingabefeld Passwort ist leer!"},
        {FtpStartordner2Edit, "Eingabefeld Remote-Ordner ist leer!"}};
    // The first empty field gets the message and the focus, and the test ends before the earlier
    // result or the log is touched.
    for (const auto& [edit, text] : required) {
        if (!edit->text().isEmpty()) continue;
        ShowMessageDialog(QString::fromUtf8(text));
        edit->setFocus();
        return;
    }
    // Reset before the attempt, so a failing test also takes back an earlier success.
    connectionTested_ = false;
    ProtokollREdit->clear();
    AddLog({{QStringLiteral("  Das Testen der Verbindung wurde gestartet."), false}, {QString(), false}});
    ShowBusyCursor(true);
    const TransferBounds& bounds = session_.office.transferBounds;
    // Empty when the file could not be written. The FTP test then still checks the folder but
    // skips the upload, so the connection does not count as tested.
    const QString testFile = WriteTestFile(session_);
    if (RemoteArt2CBox->currentIndex() == 1) {
        const SftpTestOutcome outcome =
            SftpTestPdf(Shown(), testFile, session_.dataFolder.path + kKnownHostsFileName, bounds,
                        AskingServerKeyQuestions());
        // The busy cursor is switched off on both paths, here and after the FTP test, before
        // results are shown.
        ShowBusyCursor(false);
        AddLog(outcome.log);
        // The SFTP test counts when it ran to its end and the file arrived. Its closing log line
        // is added here, while FtpTestConnection writes its own.
        connectionTested_ = outcome.reachedEnd && outcome.uploaded;
        if (connectionTested_)
            AddLog(
                {{QStringLiteral("  Verbindung testen wurde normal beendet."), false}, {QString(), false}});
        return;
    }
    const FtpTestOutcome outcome = FtpTestConnection(Shown(), testFile, bounds);
    ShowBusyCursor(false);
    AddLog(outcome.log);
    // Enough by itself: FtpTestConnection sets uploaded on the path that always goes on to its
    // end.
    connectionTested_ = outcome.uploaded;
}

// Checks that the test file can be fetched from the web address and equals the local one. The file
// must already lie on the server, so a successful connection test comes first. Unlike that test,
// this one adds to the log without clearing it.
void TFtpVerbForm::InternetAdrTestenBtnClick() {
    if (FtpStartordner2Edit->text().isEmpty()) {
        ShowMessageDialog(QStringLiteral("Eingabefeld FTP/SFTP-Ordner für PDF-Dateien ist leer!"));
        FtpStartordner2Edit->setFocus();
        return;
    }
    if (FtpInternetAdresse2Edit->text().isEmpty()) {
        ShowMessageDialog(
            QStringLiteral("Eingabefeld für Adresse des FTP/SFTP-Ordner für PDF-Dateien ist leer!"));
        FtpInternetAdresse2Edit->setFocus();
        return;
    }
    // Reached with both fields filled; an early return above leaves the earlier result as it was.
    addressTested_ = false;
    ShowBusyCursor(true);
    const AddressTestOutcome outcome =
        TestInternetAddress(Shown(), WriteTestFile(session_), session_.office.transferBounds);
    ShowBusyCursor(false);
    AddLog(outcome.log);
    addressTested_ = outcome.valid;
}

void TFtpVerbForm::SaveBtnClick() {
    const UploadFields shown = Shown();
    // Gets the new values, the earlier ones and both test results, and decides from them whether
    // to store.
    const SettingsSave<UploadSave> saved =
        SaveUploadConnection(session_, shown, shownFields_, connectionTested_, addressTested_);
    if (saved.result == UploadSave::Stored) {
        // What was just stored becomes the new base, so CloseSBtnClick compares with it instead of
        // with the values loaded at showing.
        shownFields_ = shown;
        settingsSaved_ = true;
    }
    // Refusals come first and the message for the overall result last, whether or not the settings
    // were stored.
    for (const Refusal& refusal : saved.refusals) ShowRefusal(refusal);
    ShowMessageDialog(UploadSaveMessage(saved.result));
}

// Closing has three steps that can each matter to the next: the question about unsaved edits, the
// storing of the activation, and the check whether a test is still needed. An answer other than 1
// keeps the dialog open with nothing stored.
void TFtpVerbForm::CloseSBtnClick() {
    if (!settingsSaved_ && Shown() != shownFields_ &&
        AskUser(QStringLiteral("Wollen Sie die Änderungen an den Einstellungen verwerfen?"), 10) != 1)
        return;
    const SettingsSave<UploadActivation> stored = StoreUploadActivation(
        session_, AktivierePdfUpload2CBox->isChecked(), shownActivation_, connectionTested_, addressTested_);
    for (const Refusal& refusal : stored.refusals) ShowRefusal(refusal);
    const UploadActivation result = stored.result;
    // The dialog stays open so that the user can run the named test. The box is unticked, so
    // closing again without a test asks for no activation.
    if (result == UploadActivation::NeedsConnectionTest || result == UploadActivation::NeedsAddressTest) {
        AktivierePdfUpload2CBox->setChecked(false);
        ShowMessageDialog(UploadActivationMessage(result));
        return;
    }
    OfferPdfChoices(session_);
    accept();
}
