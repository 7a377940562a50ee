#pragma once
#include <QDialog>
#include <QVector>

#include "exchange/outlookexport.h"

struct Session;
class QFileDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class TMaWahlForm;

// "   Termine exportieren für Import in Outlook": one employee's one-time
// appointments of the shown month as lines, saved as an import file for
// Outlook (comma-separated text or a workbook).
class TExpOutlookForm : public QDialog {
    Q_OBJECT
  public:
    explicit TExpOutlookForm(Session& session, TMaWahlForm* employeeChoice, QWidget* parent = nullptr);

    QLabel *MonatSText, *JahrSText, *MaNameSText, *ViewMaNameSText, *ErrLabel;
    QPushButton *ChooseBtn, *AuslesBtn, *SaveCSVBtn, *SaveExcBtn, *CancelBtn, *HilfeImage;
    QTextEdit* ExcOutREdit;
    QProgressBar* ProgressBar1;

    void ChooseBtnClick();
    void AuslesBtnClick();
    void SaveCSVBtnClick();
    void SaveExcBtnClick();
    const OutlookListing& Listing() const { return listing_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
    void ClearResult();
    // The save dialog (no filter) with the proposed name; empty when cancelled.
    QString AskFileName(const QString& title, const QString& proposed);

    TMaWahlForm* employeeChoice_;
    OutlookListing listing_;
};
