/*
 * Declares the dialog that edits and tests the PDF upload connection, with the values and test
 * results it keeps between showing and closing.
 */
#pragma once
#include <QDialog>

#include "office/ftptransfer.h"

struct Session;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

// "  Verbindungseinstellungen für FTP / SFTP - Verbindung": the PDF upload connection.
class TFtpVerbForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TFtpVerbForm(Session& session, QWidget* parent = nullptr);

    // Each widget is created with the dialog as parent, so Qt deletes it with the dialog.
    QComboBox* RemoteArt2CBox;
    QLineEdit* FtpServer2Edit;
    QLineEdit* FtpBenutzer2Edit;
    QLineEdit* FtpPasswort2Edit;
    QLineEdit* FtpStartordner2Edit;
    QLineEdit* FtpInternetAdresse2Edit;
    QCheckBox* AktivierePdfUpload2CBox;
    QTextEdit* ProtokollREdit;
    QPushButton* FTPVerbindungTestenBtn;
    QPushButton* InternetAdrTestenBtn;
    QPushButton* SaveBtn;
    QPushButton* ProtoLoeschenBtn;
    QPushButton* CloseSBtn;
    QToolButton* PwAnzeigenSBtn;

    void HidePassword();
    // Appends lines to the test log (red ones in red).
    void AddLog(const TestLog& log);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    UploadFields Shown() const;
    void FTPVerbindungTestenBtnClick();
    void InternetAdrTestenBtnClick();
    void SaveBtnClick();
    void CloseSBtnClick();

    // The values loaded at showing or last stored; the base for detecting edits.
    UploadFields shownFields_;
    // The activation as loaded, handed to StoreUploadActivation beside the box's current state.
    bool shownActivation_ = false;
    // Results of the latest tests in this showing; both start false at every showing.
    bool connectionTested_ = false;
    bool addressTested_ = false;
    bool settingsSaved_ = false;
};
