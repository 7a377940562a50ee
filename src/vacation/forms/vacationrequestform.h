#pragma once
// "  Formular Urlaubsantrag": the request of this workstation's employee,
// previewed, printed as a blank form, or mailed as a PDF to an approver.
#include <QDialog>
#include <array>

#include "core/forms/datepickertargets.h"
#include "core/stringlist.h"
#include "vacation/vacationrequest.h"

struct Session;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPdfEmailForm;
class TUrlGenMaForm;

class TUrlAntragForm : public QDialog {
    Q_OBJECT
    TPdfEmailForm* mailForm_;  // first, so it is set before the controls are built
  public:
    explicit TUrlAntragForm(Session& session, TPdfEmailForm* mailForm, QWidget* parent = nullptr);

    QLabel *MaNameLabel, *ViewMaNameLabel, *AbtLabel, *PersNrLabel, *MaNameEmailLabel;
    QLabel *RVjLabel, *KorrLabel, *UrlLabel, *GesLabel, *VerLabel, *RvALabel, *RnALabel;
    QLabel *AntrDatumLabel, *ViewAntrStellerLabel, *AntrGenehmiLabel, *ViewAntrGenehmiLabel,
        *GemehmiEmailLabel;
    // BU, UA, SU, UU in this order.
    std::array<QCheckBox*, kLeaveKindCount> KindCBox{};
    std::array<QLineEdit*, kLeaveKindCount> VonLabel{}, BisLabel{}, TageEdit{};
    QPlainTextEdit* BemerkungREdit;
    QPushButton *MaWahlBtn, *DelSBtn, *PreviewBtn, *PreviewBlankBtn, *PdfCreateSendBtn, *HilfeImage,
        *CloseBtn;
    DatePickerTargets DatePickerFields;

    // What the form shows, as one request.
    VacationRequest CurrentRequest() const;
    // Refreshes applicant, account, date and master data; the entries stay.
    void FormShow();
    void KindCBoxClick(int kind);
    void TageEditChange(int kind);
    // The chooser's result taken over; cancelled leaves everything as it was.
    void TakeApprover(const QString& key);
    void DelSBtnClick();
    void PdfCreateSendBtnClick();
    // The mail dialog the send fills (the one given, else one of its own).
    TPdfEmailForm* MailForm();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
    void UpdateRemainingAfter();
    void BemerkungREditChange();
    void MaWahlBtnClick();
    void ShowPreview(const VacationReportRecord& record, const QString& pdfName);

    std::array<double, kLeaveKindCount> requestedDays_{};
    StringList contacts_;
    QDateTime openedAt_;
    TPdfEmailForm* ownMailForm_ = nullptr;
};
