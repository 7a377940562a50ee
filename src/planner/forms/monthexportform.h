#pragma once
#include <QDialog>
#include <QStringList>
#include <optional>

#include "planner/navigation.h"

struct Session;
struct PlannerLayer;

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class TMaWahlForm;

// "  Termine in Dateien auslesen": one month's appointments as text lines,
// saved as a text file or a workbook. The main window's month follows the
// dialog's steps; its date, view and page come back on closing.
class TTermAusForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TTermAusForm(Session& session, TMaWahlForm* employeeChoice, QWidget* parent = nullptr);

    QLabel *MonatSText, *JahrSText;
    QToolButton *MonatM_SBtn, *MonatP_SBtn, *JahrM_SBtn, *JahrP_SBtn;
    QRadioButton *AlleRBtn, *MListeRBtn;
    QTextEdit* AuslesREdit;
    QLabel* ErrLabel;
    QPushButton *AnzeigeSBtn, *SaveTxtBtn, *SaveExcBtn, *TermDatDelBtn, *CancelBtn, *HilfeImage;
    QProgressBar* ProgressBar1;

    // The lines shown in AuslesREdit.
    const QStringList& ResultLines() const { return lines_; }
    void AnzeigeSBtnClick();
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowMonth();
    void ClearResult();
    void Step(void (*handler)(PlannerLayer&));
    void SaveTxtBtnClick();
    void SaveExcBtnClick();
    void TermDatDelBtnClick();

    TMaWahlForm* employeeChoice_;
    QStringList lines_;
    std::optional<MainViewKept> userView_;  // while the window is shown
};
