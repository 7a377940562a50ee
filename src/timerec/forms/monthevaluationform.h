#pragma once
// "  Zeiterfassung  -  Ist-Soll": the month's actual and target hours of every
// employee, its workbook, the carry into the next month, and the
// external-times evaluation ("  Zeiterfassung  -  Terminarten").
#include <QDialog>
#include <QStringList>
#include <functional>

#include "timerec/monthevaluation.h"

struct Session;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class TZeitExternForm : public QDialog {
    Q_OBJECT
  public:
    explicit TZeitExternForm(Session& session, QWidget* parent = nullptr);
    QLabel *Label5, *Label1;
    std::array<QLabel*, 8> HeaderCells{}, NumberCells{};
    QPlainTextEdit* StundenREdit;
    QStringList ZeitExternLBox;  // filled by the evaluation
    QStringList TableLines;      // the table as shown
    QString PeriodText;          // set by the evaluation
    QRadioButton *DezimalRBtn, *StdMinRBtn;
    QProgressBar* ProgressBar1;
    QPushButton *AnzeigeBtn, *SaveBtn, *CloseBtn;
    EvaluationUnit Preset = EvaluationUnit::Decimal;
    std::function<QString(const QString& proposedName)> AskWorkbookPath;

    void AnzeigeBtnClick();
    void SaveBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
};

class TZeitMonatForm : public QDialog {
    Q_OBJECT
  public:
    explicit TZeitMonatForm(Session& session, QWidget* parent = nullptr);
    QLabel *Label5, *Label1;
    QTreeWidget* ZeitMonatListView;
    QStringList StundenREdit;  // the text table
    QStringList IstSollREdit;  // "<key>=%8.2f" of column 9
    QPushButton *AnzeigeBtn, *SaveBtn, *UeFolgemonatBtn, *CloseBtn, *ExtZeitBtn;
    QRadioButton *DezimalRBtn, *StdMinRBtn;
    QProgressBar* ProgressBar1;
    TZeitExternForm* ZeitExternForm;
    EvaluationUnit EvaluationDisplayMode = EvaluationUnit::Decimal;

    void AnzeigeBtnClick();
    void SaveBtnClick();
    void UeFolgemonatBtnClick();
    std::function<QString(const QString& proposedName)> AskWorkbookPath;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    Session& session_;
    QString period_;
};
