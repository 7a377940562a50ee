/*
 * Declares the mail account dialog, whose private state pairs the values last known as stored with
 * flags for what was done since it was shown.
 */
#pragma once
#include <QDialog>

#include "office/mailaccount.h"

struct Session;

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "  Verbindungseinstellungen für E-Mail": sets up, tests and stores the mail account.
class TEmailVerbForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TEmailVerbForm(Session& session, QWidget* parent = nullptr);

    QLineEdit* MailAdresseEdit;
    QLineEdit* MailKennwortEdit;
    QLineEdit* PostAusgServerEdit;
    QLineEdit* PortEdit;
    QCheckBox* SSLCBox;
    QCheckBox* AktivierePdfEmailCBox;
    QCheckBox* AktiviereEteminEmailCBox;
    QPushButton* EinstellTestenSBtn;
    QPushButton* SaveBtn;
    QPushButton* DelSBtn;
    QPushButton* CloseSBtn;
    QToolButton* PwAnzeigenSBtn;

    // Hides the password again, as the settings window does before showing.
    void HidePassword();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    MailAccountFields Shown() const;
    void Show(const MailAccountFields& fields);
    MailSwitches ShownSwitches() const;
    void EinstellTestenSBtnClick();
    void SaveBtnClick();
    void DelSBtnClick();
    void CloseSBtnClick();
    void PwAnzeigenSBtnClick();

    // Follows each successful save or deletion; closing compares the fields with it and restores
    // them from it.
    MailAccountFields remembered_;
    // Taken on showing; a switch that is on now but off here counts as newly turned on.
    MailSwitches rememberedSwitches_;
    bool tested_ = false;
    // Set by a successful save or deletion; closing then skips the question about discarding
    // changes.
    bool saved_ = false;
};
