#pragma once
// "  Jahr <year>": the shown year's target hours, carry-overs and correction
// hours of every employee, with the prefill from hours per day, the copy of
// one employee's targets and the three workbooks.
#include <QDialog>
#include <functional>
#include <vector>

#include "core/stringlist.h"
#include "timerec/targeteditor.h"

struct Session;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

class TZeitSollVorbelForm : public QDialog {
    Q_OBJECT
  public:
    explicit TZeitSollVorbelForm(QWidget* parent = nullptr);
    QLineEdit* ArbStdProTagEdit;
    QPushButton *ResumeSBtn, *CancelSBtn;
    double HoursPerDay = 0;  // the last value that passed every check
    void ResumeSBtnClick();
};

class TZeitUeberForm : public QDialog {
    Q_OBJECT
  public:
    explicit TZeitUeberForm(QWidget* parent = nullptr);
    QLineEdit *VonEdit, *NachEdit;
    QPushButton *DoBtn, *CancelBtn;
    // Copies the targets of one grid row to another (rows from 1).
    std::function<void(int from, int to)> CopyRow;
    std::function<int()> RowCount;
    std::function<void()> Changed;
    void DoBtnClick();
};

class TZeitSollForm : public QDialog {
    Q_OBJECT
  public:
    explicit TZeitSollForm(Session& session, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget *MS_TabSheet, *MU_TabSheet, *KStd_TabSheet;
    QTableWidget *ZeitSollSGrid, *UebMonatSGrid, *KorrUebMonatSGrid;
    QPushButton *MS_ExportExcelBtn, *MS_ZeileKopBtn, *SollZeitVorbelSBtn, *SaveBtn;
    QPushButton* MU_ExportExcelBtn;
    QPushButton *KMU_ExportExcelBtn, *Save2Btn;
    QPushButton* CancelBtn;
    TZeitSollVorbelForm* VorbelForm;
    TZeitUeberForm* UeberForm;

    StringList TargetList;  // the shown year's lines as last loaded or saved
    QString SavedLimitsLine;

    // Takes the year file's lock, shows the dialog and gives the lock back;
    // nothing shows when the lock is held.
    bool ShowModalLocked();
    void FormShow();
    void SaveBtnClick();
    void PrefillTargets();
    void ExportGrid(TargetColumn column);

    // Where a workbook is saved; empty: cancelled.
    std::function<QString(const QString& proposedName)> AskWorkbookPath;

  private:
    Session& session_;
    QTableWidget* GridOf(TargetColumn column) const;
    std::vector<TargetRow> RowsFromGrids() const;
    void MarkChanged(bool corrections);
    QStringList keys_;
};
