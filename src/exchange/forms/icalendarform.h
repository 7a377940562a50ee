#pragma once
// "   Termine im iCal-Format ": the import page lists the events of a dropped
// .ics file, judges the chosen one and stores it for the dialog's employee;
// the export page writes chosen days or all recurring appointments as .ics.
#include <QDialog>
#include <QListWidget>
#include <QTimeZone>
#include <functional>

#include "core/forms/datepickertargets.h"
#include "exchange/icalendarevents.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendarverdict.h"

struct Session;
class TMaWahlForm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

// The white drop area: one local .ics file at a time.
class TDnDListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit TDnDListBox(QWidget* parent = nullptr);
    std::function<void(const QStringList& paths)> AcceptDroppedIcsFile;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class TIcalTerminForm : public QDialog, public IcsExportWindow {
    Q_OBJECT
  public:
    TIcalTerminForm(Session& session, TMaWahlForm* employeeChooser, QWidget* parent = nullptr);
    ~TIcalTerminForm() override;
    void ExportItemToIcs(const QString& item, const QString& day, bool direct,
                         const QString& employeeKey) override;

    // Opens for the employee (the main window passes the planner's employee).
    void ShowFor(const QString& employeeKey);
    // Reads the dropped paths as the drop area does.
    void DropFiles(const QStringList& paths);
    // Selects display line i and judges it.
    void SelectEvent(int i);
    // The save dialog; tests give the path.
    std::function<QString(const QString& suggestedName)> AskSavePath;
    // This computer's zone (tests give another).
    QTimeZone Zone = QTimeZone::systemTimeZone();
    // The day dialog's export mark: direct writes into "ics-dateien".
    void ExportAppointmentToIcs(const QString& item, const QString& day, bool direct,
                                const QString& employeeKey);

    QTabWidget* PageControl1;
    QWidget* ImportTSheet;
    QWidget* ExportTSheet;
    QLabel* MaNameSText;
    QLabel* ViewMaNameSText;
    QPushButton* WaehleMaBtn;
    TDnDListBox* DropListBox;
    QLabel* AnzIcalTermineLabel;
    QLabel* StaticText25;
    QLineEdit *KategorieEdit, *BetreffEdit, *OrtEdit, *BeginntEdit, *UzVonEdit, *EndetEdit, *UzBisEdit;
    QPlainTextEdit* BodyMemo;
    QLabel *LastModiTimeSText, *PattRecurrTypeSText, *PattIntervalSText, *PattDayOfWeekSText,
        *PattDayOfWeekMonthSText, *PattStartSText, *PattEndSText;
    QLabel *EinmalTSText, *GanztagsSText, *MehrtaegigSText, *SerienTSText, *SerienTypSText;
    QLabel* KompatibelSText;
    QLabel* ErrLabel;
    QComboBox* ArtCBox1;
    QLabel* FarbeShape1;
    QPushButton* ImportierenBtn;
    QToolButton* ImportResetSBtn;
    QProgressBar* ProgressBar1;

    QLineEdit* TagEinzelnEdit;
    DatePickerTargets DatePickerFields;
    QToolButton* DelTagSBtn;
    QPushButton* TagEinfuegBtn;
    QPushButton* MonatEinfuegBtn;
    QListWidget* IcalDirectLBox;
    QPushButton* DelRowBtn;
    QPushButton* DelTabelleBtn;
    QPushButton* EinmalUebertragBtn;
    QPushButton* WdkUebertragBtn;
    QPlainTextEdit* IcsTerminREdit;
    QLabel* StaticText4;
    QLabel* StaticText9;
    QPushButton* CloseBtn;

    const IcsStores& Stores() const { return stores_; }
    const IcsEventList& Events() const { return events_; }
    const QStringList& ExportDayKeys() const { return exportDayKeys_; }

  private:
    Session& session_;
    TMaWahlForm* employeeChooser_;
    void FormShow();
    void ResetImportDisplay();
    void FillKinds();
    bool EnsureEmployee();
    void WaehleMaBtnClick();
    void ParseIcsFile(const QString& path);
    void CheckIcsCompatibility();
    void ProbeKinds();
    void ArtCBox1Change(int index);
    void ImportierenBtnClick();
    void ShowImportResult(const struct IcsImportResult& r);
    void TagEinfuegBtnClick();
    void MonatEinfuegBtnClick();
    void DelRowBtnClick();
    void DelTabelleBtnClick();
    void EinmalUebertragBtnClick();
    void WdkUebertragBtnClick();
    bool MayExportFor(const QString& employeeKey);
    bool AddDay(const QString& dotted, bool quiet);
    void UpdateExportButton();
    struct IcsImportRequest CurrentRequest(int kindIndex) const;

    IcsStores stores_;
    IcsEventList events_;
    IcsEventDetail detail_;
    IcsVerdict verdict_;
    QStringList exportDayKeys_;
};
