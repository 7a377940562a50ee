#pragma once
#include <QDialog>
#include <QString>

struct Session;

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "  Pdf - Datei per E - Mail versenden ": sends one prepared mail; callers fill
// it, show it modally and read ErrLabelTag afterwards.
class TPdfEmailForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TPdfEmailForm(Session& session, QWidget* parent = nullptr);

    QLabel* VonMailadresseLabel;
    QLabel* Label7;
    QLabel* AnMailadresseLabel;
    QLabel* KopieAnLabel;
    QCheckBox* KopieCBox;
    QLineEdit* BetreffEdit;
    QPlainTextEdit* BodyREdit;
    QLabel* AngefuegtLabel;
    QLabel* AngefuegtImage;
    QCheckBox* TerminGeloeschtCBox;
    QCheckBox* AbsenCBox;
    QLabel* InfoImage2;
    QLabel* ErrLabel;
    QPushButton* SendSBtn;
    QPushButton* CancelSBtn;

    // Set by the caller before every showing.
    QString AttachmentPath;
    int HasAttachment = 0;
    // The kind of the appointment a notice is about ("-": one-time) and the
    // display name of this workstation's employee, for the two text switches.
    QString selectedEntryKind;
    QString workstationEmployeeName;
    // 1 when the server accepted the last mail of this showing, else 0.
    int ErrLabelTag = 0;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SendSBtnClick();
    void TerminGeloeschtCBoxClick(bool checked);
    void AbsenCBoxClick(bool checked);
    void SetStatus(const QString& text, bool failed);
    void ShowAttachment(const QString& path);

    bool sent_ = false;
    QString rememberedAttachment_;
};
