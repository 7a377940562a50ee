#pragma once
#include <QDialog>
#include <functional>

#include "core/forms/datepickertargets.h"
#include "exchange/directexchange.h"
#include "exchange/icalendarimport.h"

struct Session;
class QComboBox;
class QLabel;
class QProgressBar;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QToolButton;

class TMaWahlForm;
class TAuswTagForm;

// The windows and steps it reaches, given at construction.
class DirectExchangeLinks {
  public:
    virtual ~DirectExchangeLinks() = default;
    virtual TMaWahlForm* maWahlForm() const = 0;
    virtual TAuswTagForm* auswTagForm() const = 0;
};

// "  Datenaustausch mit Outlook": one employee's appointments exchanged with
// a calendar of the calendar server. The export page writes the days of the
// transfer table (from the change log or chosen by hand) and the recurring
// appointments into the connected calendar. No command of the main window
// opens it.
class TOlDirectForm : public QDialog {
    Q_OBJECT
  public:
    explicit TOlDirectForm(Session& session, DirectExchangeLinks* windows, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QLabel *MaNameSText, *ViewMaNameLabel;
    QPushButton* WaehleMaBtn;
    QToolButton* ChgKalenderBtn;
    QLineEdit* FolderPathEdit;
    QPushButton *AnzeigenBtn, *TageResetBtn;
    QLineEdit* TagEinzelnEdit;
    QToolButton* DelTagSBtn;
    QPushButton *TagEinfuegBtn, *MonatEinfuegBtn, *DelTabelleBtn;
    QPushButton *EinmalUebertragBtn, *WdkUebertragBtn, *BtnWdkAktivBtn, *CloseBtn;
    QListWidget* OlDirectLBox;
    QLabel *StaticText1, *StaticText12, *StaticText3, *StaticText4, *StaticText8, *StaticText9, *ErrLabel;
    // The import page: the items changed within a period, one shown in detail.
    QLineEdit *LMVonEdit, *LMBisEdit;
    QPushButton *OutlookTEinlesenBtn, *ImportierenBtn;
    QTreeWidget* OlDirectListView;
    QLineEdit *BetreffEdit, *OrtEdit, *BeginntEdit, *UzVonEdit, *EndetEdit, *UzBisEdit, *KategorieEdit;
    QTextEdit* BodyMemo;
    QLabel *LastModiTimeSText, *EinmalTSText, *SerienTSText, *GanztagsSText, *MehrtaegigSText;
    QLabel *SerienTypSText, *PattRecurrTypeSText, *PattIntervalSText, *PattDayOfWeekSText, *PattStartSText,
        *PattEndSText;
    QLabel* KompatibelSText;
    QComboBox* ArtCBox1;
    QLabel* FarbeShape1;
    QProgressBar* ProgressBar1;  // the export's progress over the items it writes

    void WaehleMaBtnClick();
    void ChgKalenderBtnClick();
    void AnzeigenBtnClick();
    void TageResetBtnClick();
    void TagEinfuegBtnClick();
    void MonatEinfuegBtnClick();
    void DelTabelleBtnClick();
    void EinmalUebertragBtnClick();
    void WdkUebertragBtnClick();

    void TagEinzelnEditClick();
    void OutlookTEinlesenBtnClick();
    void OlDirectListViewClick();
    void LMVonEditChange();
    void ArtCBox1Change(int index);
    void ImportierenBtnClick();
    // Offers to prune the change log of what was transferred, then repaints the main view.
    void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& session_;
    void ClearResults();
    void ClearDetails();
    IcsImportRequest CurrentRequest(int kindIndex) const;
    void ShowImportResult(const IcsImportResult& result);
    void ProbeKinds();
    QWidget* ImportPage();
    void ShowTable();
    bool EditRightGranted();
    void AddDay(const QDate& date);
    // The checks, counts and messages both exports share; refused counts the
    // items the server refused in ErrLabel, a message lists them.
    ExchangeCounts RunExport(
        QLabel* deletedLabel, QLabel* writtenLabel, const QString& deleted, const QString& written,
        const QString& refused,
        const std::function<ExchangeCounts(CalendarFolder&, const ExportInput&, const ExportProgress&)>& run);

    DirectExchangeLinks* windows_;
    DatePickerTargets pickerTargets_;
    QStringList itemLines_;       // the listing's item lines, sorted; the rows show them from the last
    QVector<int> weekInstances_;  // per item line
    QStringList calendarTexts_;   // per item line
    IcsEventDetail detail_;       // the item shown in detail
    QString calendarText_;        // and its calendar object
    IcsVerdict verdict_;
    bool rowsMatchLines_ = false;  // false after a period change until the next listing
};
