#pragma once
#include <QDialog>

#include "webpublish/webprotection.h"

struct Session;

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "  Passwortschutz für WEB-Seite mit htaccess - Verfahren": protects the web
// start folder through the script the last connection test uploaded.
class TWebHtAccessForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TWebHtAccessForm(Session& session, QWidget* parent = nullptr);

    QLineEdit* WebDomainEdit;
    QLineEdit* WebUnterordnerEdit;
    QPushButton* UrlAdresseErstellenBtn;
    QPushButton* UrlAdressePruefenBtn;
    QPushButton* UrlAdresseKopierenBtn;
    QLabel* Label6;
    QLineEdit* WebBenutzerEdit;
    QLineEdit* WebPasswdEdit;
    QToolButton* PwWebAnzeigenSBtn;
    QPushButton* UrlPasswdAktivierenBtn;
    QPushButton* UrlPasswdEntfernenBtn;
    QPlainTextEdit* HtAccessProtokollREdit;
    QPushButton* ProtoLoeschenBtn;
    QPushButton* CloseBtn;

    void UrlAdresseErstellenBtnClick();
    void UrlAdressePruefenBtnClick();
    void UrlAdresseKopierenBtnClick();
    void UrlPasswdAktivierenBtnClick();
    void UrlPasswdEntfernenBtnClick();
    void CloseBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    // The fields as typed; an untouched password edit stands for the stored one.
    ProtectionFields Fields() const;
    void Request(ProtectionRequest request);
    void AppendLog(const QStringList& lines);
    void Finish();

    ProtectionWindow window_;
    ProtectionFields initial_;
    QString storedPassword_;
};
