/*
 * Dialog for changing the administrator passwords, with one row per role holding a new password
 * and its repetition. ShowLocked opens it under the password lock, and each showing starts with
 * empty fields and fresh captions. The dialog does not judge the entries itself: SaveBtnClick
 * hands all rows to SaveAdminPasswords and follows its result, either closing or showing the error
 * and leading the user to the row concerned. One row index serves the captions, both sets of
 * fields and the entries, so their order must stay the same.
 */
#include "staff/forms/adminpasswordsform.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/listeditdialog.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"

namespace {
// The rows' edit names: system, appointment, sick-leave, vacation, time.
constexpr const char* kNames[kAdminRoleCount] = {"NPassw", "TPassw", "KPassw", "UPassw", "ZPassw"};
}  // namespace

TAdminPassForm::TAdminPassForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      ErrLabel(MakeErrorLabel(this)),
      InfoImage(new QLabel(this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("AdminPassForm"));
    setWindowTitle(QStringLiteral(" Administrator - Passworte ändern"));
    setFixedSize(511, 345);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral(" Neues Passwort eingeben"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("und wiederholen"), this), 0, 2);
    for (int row = 0; row < kAdminRoleCount; ++row) {
        RowCaption[row] = new QLabel(this);
        // Builds both fields of a row in one go, each named from the row's prefix and a suffix:
        // row 0 gets "NPasswEMaskEdit" and "NPasswBMaskEdit".
        for (auto [edits, suffix] :
             {std::pair{&PasswEMaskEdit, "EMaskEdit"}, {&PasswBMaskEdit, "BMaskEdit"}}) {
            (*edits)[row] =
                PasswordEdit(QString::fromLatin1(kNames[row]) + QString::fromLatin1(suffix), this);
        }
        // Grid row 0 holds the two headings, so the roles start one row lower.
        grid->addWidget(RowCaption[row], row + 1, 0);
        grid->addWidget(PasswEMaskEdit[row], row + 1, 1);
        grid->addWidget(PasswBMaskEdit[row], row + 1, 2);
    }
    RowCaption[2]->setObjectName(QStringLiteral("StaticText11"));
    RowCaption[3]->setObjectName(QStringLiteral("StaticText15"));
    auto* hint = new QLabel(QStringLiteral("Passwortlänge min.1 Zeichen max. 10 Zeichen  "), this);
    UseSmallFontsOnDenseScreens({hint});
    SetStandardPixmapOnShow(InfoImage, QStyle::SP_MessageBoxInformation, 20);
    InfoImage->setToolTip(QStringLiteral("Info anzeigen"));
    OnClick(InfoImage, [this] {
        // Fetched at each click, so the text follows the session's current state; refusals met on
        // the way are shown before it.
        const AdminPasswordInfo info = AdminPasswordInfoText(session_);
        ShowRefusals(info.refusals);
        ShowMessageDialog(info.text);
    });
    ErrLabel->setWordWrap(true);

    auto* buttons = ButtonRow({SaveBtn, CancelBtn});
    buttons->insertWidget(0, InfoImage);
    // Also inserted at position 0, which pushes InfoImage to the right: help comes first, then
    // info, then the buttons.
    buttons->insertWidget(0, HelpImage(session_, 954, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(hint, 0, Qt::AlignRight);
    layout->addWidget(ErrLabel);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(SaveBtn, &QPushButton::clicked, this, &TAdminPassForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TAdminPassForm::ShowLocked() {
    // Declared outside the condition so that the guard lives until the function ends and the lock
    // covers the whole time the dialog is open. In cloud mode it stays empty and the dialog opens
    // without a lock; otherwise a lock that is not held keeps it closed.
    std::optional<LockFileGuard> lock;
    if (!session_.folderSettings.cloudMode &&
        !lock.emplace(session_, session_.catalogue.AdminPasswordLockName).Held())
        return;
    ShowModal(*this);
}

void TAdminPassForm::showEvent(QShowEvent* event) {
    // Read at each showing, so renamed kinds appear without building the dialog anew. The fields
    // are emptied as well, so input from an earlier showing does not come back.
    const auto captions = AdminRoleCaptions(session_.folderSettings.KindNames);
    for (int row = 0; row < kAdminRoleCount; ++row) {
        RowCaption[row]->setText(captions[row]);
        PasswEMaskEdit[row]->clear();
        PasswBMaskEdit[row]->clear();
    }
    ErrLabel->clear();
    QDialog::showEvent(event);
    PasswEMaskEdit[0]->setFocus();
}

void TAdminPassForm::SaveBtnClick() {
    AdminPasswordEntries entries;
    for (int row = 0; row < kAdminRoleCount; ++row)
        entries[row] = {PasswEMaskEdit[row]->text(), PasswBMaskEdit[row]->text()};
    const AdminPasswordResult r = SaveAdminPasswords(session_, entries, session_.folderSettings.KindNames);
    // Error text and refusal are passed on whatever the status, so a refusal that accompanies a
    // successful save is still handed over before the dialog closes.
    ErrLabel->setText(r.error);
    ShowRefusal(r.refusal);
    if (r.status == AdminPasswordSave::Saved) {
        accept();
        return;
    }
    // A negative row means that the result concerns no single row; it must not reach the field
    // arrays below.
    if (r.row < 0) return;
    // Both fields are emptied together when the result asks for it; otherwise the input stays for
    // correction. The focus then goes to the repetition or the password, as the result says.
    if (r.clearRow) {
        PasswEMaskEdit[r.row]->clear();
        PasswBMaskEdit[r.row]->clear();
    }
    (r.focusConfirmation ? PasswBMaskEdit : PasswEMaskEdit)[r.row]->setFocus();
}
