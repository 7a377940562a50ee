/*
 * Collects the web address, user and password for the site's password protection and runs the
 * check, activate and remove requests on them. Fields() is the one way the edits are read, and its
 * result goes to the composing, request and saving functions. window_ carries the state of one
 * showing from step to step: an address must be composed and verified before it can be copied.
 * Results are appended to the log view, while refusals appear as messages. Each way of closing
 * passes through CloseBtnClick, which compares the fields with initial_ and offers to save them.
 */
#include "webpublish/forms/webprotectionform.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "office/forms/passwordeye.h"
#include "office/officesession.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "webpublish/webpublishsession.h"

namespace {
constexpr int kHelpTopic = 3502;

// Builds a named edit with a length limit. The parent owns it, so the form's members are plain
// pointers that need no delete.
QLineEdit* Edit(const QString& name, int length, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    LimitCharacters(edit, length);
    return edit;
}
}  // namespace

TWebHtAccessForm::TWebHtAccessForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      WebDomainEdit(Edit(QStringLiteral("WebDomainEdit"), 60, this)),
      WebUnterordnerEdit(Edit(QStringLiteral("WebUnterordnerEdit"), 60, this)),
      UrlAdresseErstellenBtn(PlainButton(QStringLiteral("Zusammenstellen"), this)),
      UrlAdressePruefenBtn(PlainButton(QStringLiteral("Prüfen"), this)),
      UrlAdresseKopierenBtn(PlainButton(QStringLiteral("Kopieren"), this)),
      Label6(new QLabel(this)),
      WebBenutzerEdit(Edit(QStringLiteral("WebBenutzerEdit"), 40, this)),
      WebPasswdEdit(PasswordEdit(QStringLiteral("WebPasswdEdit"), this)),
      PwWebAnzeigenSBtn(new QToolButton(this)),
      UrlPasswdAktivierenBtn(PlainButton(QStringLiteral("Passwortschutz aktivieren"), this)),
      UrlPasswdEntfernenBtn(PlainButton(QStringLiteral("Passwortschutz entfernen"), this)),
      HtAccessProtokollREdit(new QPlainTextEdit(this)),
      ProtoLoeschenBtn(PlainButton(QStringLiteral("&Protokoll löschen"), this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    setObjectName(QStringLiteral("WebHtAccessForm"));
    setWindowTitle(QStringLiteral("  Passwortschutz für WEB-Seite mit htaccess - Verfahren"));
    UrlAdresseErstellenBtn->setObjectName(QStringLiteral("UrlAdresseErstellenBtn"));
    UrlAdressePruefenBtn->setObjectName(QStringLiteral("UrlAdressePruefenBtn"));
    UrlAdresseKopierenBtn->setObjectName(QStringLiteral("UrlAdresseKopierenBtn"));
    UrlAdresseKopierenBtn->setToolTip(QStringLiteral("der URL-Adresse in die Zwischenablage"));
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PwWebAnzeigenSBtn->setObjectName(QStringLiteral("PwWebAnzeigenSBtn"));
    // Sets the edit and its eye button together, so that both begin in the hidden state.
    SetPasswordShown(WebPasswdEdit, PwWebAnzeigenSBtn, false);
    UrlPasswdAktivierenBtn->setObjectName(QStringLiteral("UrlPasswdAktivierenBtn"));
    UrlPasswdEntfernenBtn->setObjectName(QStringLiteral("UrlPasswdEntfernenBtn"));
    HtAccessProtokollREdit->setObjectName(QStringLiteral("HtAccessProtokollREdit"));
    HtAccessProtokollREdit->setReadOnly(true);
    HtAccessProtokollREdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    ProtoLoeschenBtn->setObjectName(QStringLiteral("ProtoLoeschenBtn"));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("URL-Adresse der Domäne"), this), 0, 0);
    grid->addWidget(WebDomainEdit, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Startverzeichnis des (S)FTP-Zugangs"), this), 1, 0);
    grid->addWidget(WebUnterordnerEdit, 1, 1, 1, 3);
    grid->addWidget(UrlAdresseErstellenBtn, 2, 1);
    grid->addWidget(UrlAdressePruefenBtn, 2, 2);
    grid->addWidget(UrlAdresseKopierenBtn, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("URL-Adresse der VELORIN WEB-Seite"), this), 3, 0);
    grid->addWidget(Label6, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Benutzername"), this), 4, 0);
    grid->addWidget(WebBenutzerEdit, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Passwort"), this), 5, 0);
    grid->addWidget(WebPasswdEdit, 5, 1, 1, 2);
    grid->addWidget(PwWebAnzeigenSBtn, 5, 3, Qt::AlignLeft);
    grid->addWidget(UrlPasswdAktivierenBtn, 6, 1);
    grid->addWidget(UrlPasswdEntfernenBtn, 6, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("   Protokoll der letzten Aktionen"), this));
    layout->addWidget(HtAccessProtokollREdit, 1);
    layout->addLayout(ButtonRow({HelpImage(session_, kHelpTopic, this), ProtoLoeschenBtn, CloseBtn}));
    resize(640, 532);

    connect(UrlAdresseErstellenBtn, &QPushButton::clicked, this,
            &TWebHtAccessForm::UrlAdresseErstellenBtnClick);
    connect(UrlAdressePruefenBtn, &QPushButton::clicked, this, &TWebHtAccessForm::UrlAdressePruefenBtnClick);
    connect(UrlAdresseKopierenBtn, &QPushButton::clicked, this,
            &TWebHtAccessForm::UrlAdresseKopierenBtnClick);
    connect(UrlPasswdAktivierenBtn, &QPushButton::clicked, this,
            &TWebHtAccessForm::UrlPasswdAktivierenBtnClick);
    connect(UrlPasswdEntfernenBtn, &QPushButton::clicked, this,
            &TWebHtAccessForm::UrlPasswdEntfernenBtnClick);
    connect(PwWebAnzeigenSBtn, &QToolButton::clicked, this,
            [this] { TogglePasswordShown(WebPasswdEdit, PwWebAnzeigenSBtn); });
    // Empties the view only; window_ and the fields keep their state, so a composed address stays
    // usable.
    connect(ProtoLoeschenBtn, &QPushButton::clicked, HtAccessProtokollREdit, &QPlainTextEdit::clear);
    connect(CloseBtn, &QPushButton::clicked, this, &TWebHtAccessForm::CloseBtnClick);
}

// An empty password edit yields storedPassword_, whether it was left alone or emptied by hand.
// With "alt" stored, an empty edit gives "alt" and a typed "neu" gives "neu". Callers therefore
// get the password that applies and need not ask whether it was typed.
ProtectionFields TWebHtAccessForm::Fields() const {
    return {WebDomainEdit->text(), WebUnterordnerEdit->text(), WebBenutzerEdit->text(),
            WebPasswdEdit->text().isEmpty() ? storedPassword_ : WebPasswdEdit->text()};
}

// Rebuilds the whole window from the stored settings at each showing. The order matters: the edits
// and storedPassword_ must be set before Fields() is called for initial_, or the window would look
// changed when it is closed untouched.
void TWebHtAccessForm::showEvent(QShowEvent* event) {
    // Drops the composed and verified state of the last showing, in step with the cleared address
    // label.
    window_ = {};
    HtAccessProtokollREdit->clear();
    Label6->clear();
    const ProtectionFields stored = ReadProtectionFields(session_.folderSettings.settingsLines);
    WebDomainEdit->setText(stored.domain);
    WebUnterordnerEdit->setText(stored.subfolder);
    WebBenutzerEdit->setText(stored.user);
    // A stored password is never shown: the edit stays empty and stands for it.
    storedPassword_ = stored.password;
    WebPasswdEdit->clear();
    WebPasswdEdit->setPlaceholderText(stored.password.isEmpty() ? QStringLiteral("nicht gesetzt")
                                                                : QStringLiteral("gesetzt"));
    SetPasswordShown(WebPasswdEdit, PwWebAnzeigenSBtn, false);
    // Taken through Fields() and not from stored, so that closing compares two values read in the
    // same way.
    initial_ = Fields();
    // Appended after the log view was cleared above, so a failed upload is the first thing the
    // user reads there.
    const QString failed = session_.webPublish.webProtection.failedUpload;
    if (!failed.isEmpty()) AppendLog(ProtectionUploadFailureLines(failed));
    QDialog::showEvent(event);
}

void TWebHtAccessForm::AppendLog(const QStringList& lines) {
    for (const QString& line : lines) HtAccessProtokollREdit->appendPlainText(line);
    // Moves to the end even if the user had scrolled up, so that the newest line is in view.
    QScrollBar* bar = HtAccessProtokollREdit->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// An empty string from ComposeProtectionAddress means success. On a refusal the label keeps the
// address it showed before.
void TWebHtAccessForm::UrlAdresseErstellenBtnClick() {
    const QString refusal = ComposeProtectionAddress(window_, Fields());
    if (!refusal.isEmpty()) {
        ShowMessageDialog(refusal);
        return;
    }
    Label6->setText(window_.urls.site);
}

// The common path of the three request buttons. The fields are read once, so the refusal check,
// the consent question and the request itself all work on the same values.
void TWebHtAccessForm::Request(ProtectionRequest request) {
    const ProtectionFields fields = Fields();
    const QString refusal = ProtectionRequestRefusal(window_, fields, request);
    if (!refusal.isEmpty()) {
        ShowMessageDialog(refusal);
        return;
    }
    // Asked only after the refusal check, so the user is not bothered about a request that cannot
    // run. Only the answer 1 goes on; any other result ends here, before anything is run or
    // logged.
    if (ProtectionRequestNeedsConsent(fields, request) &&
        AskUser(QStringLiteral(
                    "Die Verbindung zur Domäne ist nicht verschlüsselt. Benutzername und Passwort werden "
                    "im Klartext übertragen.\n\nTrotzdem fortfahren ?"),
                10) != 1)
        return;
    // Besides the fields, the request gets window_ and the session's protection state, which
    // outlives this window; the lines it returns go straight to the log view.
    AppendLog(RunProtectionRequest(window_, fields, request, session_.webPublish.webProtection,
                                   session_.office.transferBounds, Clock::Now()));
}

void TWebHtAccessForm::UrlAdressePruefenBtnClick() {
    Request(ProtectionRequest::CheckUrl);
}
void TWebHtAccessForm::UrlPasswdAktivierenBtnClick() {
    Request(ProtectionRequest::Activate);
}
void TWebHtAccessForm::UrlPasswdEntfernenBtnClick() {
    Request(ProtectionRequest::Remove);
}

// The conditions are tested in the order the user has to work: compose, then check, then copy. An
// empty label is caught last, so that the clipboard is not overwritten with nothing. What gets
// copied is the text in Label6, not a new composition from the edits.
void TWebHtAccessForm::UrlAdresseKopierenBtnClick() {
    if (!window_.composed) {
        ShowMessageDialog(QStringLiteral("Die URL-Adresse muss zuerst zusammengestellt werden."));
    } else if (!window_.verified) {
        ShowMessageDialog(QStringLiteral("Die URL-Adresse muss noch geprüft werden."));
    } else if (Label6->text().isEmpty()) {
        ShowMessageDialog(
            QStringLiteral("Die URL-Adresse konnte nicht in die Zwischenablage kopiert werden."));
    } else {
        QGuiApplication::clipboard()->setText(Label6->text());
        ShowMessageDialog(QStringLiteral("Die URL-Adresse wurde in die Zwischenablage kopiert."));
    }
}

// Unchanged fields close without a question. Typing the stored password again counts as unchanged,
// since Fields() then returns the same text as for an empty edit.
void TWebHtAccessForm::CloseBtnClick() {
    const ProtectionFields now = Fields();
    if (!(now == initial_)) {
        // Only the answer 0 leads to saving; every other result drops the changes.
        if (AskUser(QStringLiteral("Änderungen verwerfen ?"), 10) != 0) {
            ShowMessageDialog(QStringLiteral("Änderungen werden verworfen !"));
        } else {
            // Saves now, the same snapshot that was compared above. The success message depends on
            // saved.saved, not on whether a refusal was shown.
            const MarkedSave saved = SaveProtectionFields(session_, now);
            (void)ShowRefusal(saved.refusal);
            if (saved.saved) ShowMessageDialog(QStringLiteral("Änderungen wurden gespeichert"));
        }
    }
    Finish();
}

void TWebHtAccessForm::Finish() {
    // Every opening needs a fresh connection test, which uploads a fresh script.
    session_.webPublish.webUpload.protectionUploaded = false;
    // The base class is named on purpose: a plain reject() would call the override below, which
    // leads through CloseBtnClick back to here without end.
    QDialog::reject();
}

// Escape and the title bar's close button reach a QDialog through reject(), so this override gives
// them the same question about changes as the close button.
void TWebHtAccessForm::reject() {
    CloseBtnClick();
}
