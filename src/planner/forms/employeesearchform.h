#pragma once
// "  Mitarbeiter oder Termine suchen": finds an employee among the planner's
// rows, or the appointments whose description holds a text in the shown
// month or a period; the hits are listed latest first and can be saved,
// printed, and their day shown in the main window.
#include <QDialog>

#include "planner/employeesearch.h"

struct Session;

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QPrinter;
class QFrame;
class FoundDayWindow;
class TMaWahlForm;

// The windows it reaches and the main window's search marker, given at construction.
class EmployeeSearchLinks {
  public:
    virtual ~EmployeeSearchLinks() = default;
    virtual TMaWahlForm* maWahlForm() const = 0;
    virtual FoundDayWindow* foundDayWindow() const = 0;
    // The red marker the main window shows beside a found employee's row.
    virtual QFrame* SearchMarker() const = 0;
};

// Draws the hit list with its summary onto printer, page by page.
void PrintSearchHits(QPrinter& printer, const QString& summary, const QStringList& hitLines);

class TMaSuchForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    TMaSuchForm(Session& session, EmployeeSearchLinks* windows, QWidget* parent = nullptr);

    QRadioButton* MaRBtn;
    QRadioButton* TMonatRBtn;
    QRadioButton* TJahrRBtn;
    QLineEdit* MaSuchMEdit;
    QPushButton* SucheBtn;
    QPushButton* SucheneuBtn;
    QPushButton* CancelBtn;
    QLabel* ErrLabel;
    QLabel* StaticText3;
    QListWidget* LangBezLBox;
    QProgressBar* ProgressBar1;
    QPushButton* TabCopyBtn;
    QPushButton* TabPrintBtn;
    QPushButton* TagWahlBtn;
    QLabel* MaNameSText;  // hidden: the chosen employee's key
    QLabel* Label8;       // two blanks and the chosen employee's name
    QPushButton* ChooseBtn;
    QToolButton* DelSBtn;
    QLineEdit* MonvonEdit;
    QLineEdit* JahvonEdit;
    QLineEdit* MonbisEdit;
    QLineEdit* JahbisEdit;
    QLabel* Label5;
    QLabel* Label6;

    // The search of the last appointment search (working lines, request).
    const AppointmentSearchResult& LastResult() const { return result_; }
    // Where "&Speichern" proposes to write; the user may choose another place.
    QString saveFolder;

    void SucheBtnClick();
    void SucheneuBtnClick();
    void TabCopyBtnClick();
    void TagWahlBtnClick();
    void TabPrintBtnClick();
    // Shows the day of the marked hit read-only; nothing without a marked hit.
    void LangBezLBoxDblClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

  private:
    void Reset(bool focusEdit);
    void SearchEmployee();
    void SearchAppointmentText();
    void ChooseBtnClick();
    QLineEdit* PeriodEdit(PeriodField field) const;
    void ShowMarker(int row);
    void EnableOutput();

    EmployeeSearchLinks* windows_;
    int employeeSearchNext_ = 0;
    AppointmentSearchRequest request_;
    AppointmentSearchResult result_;
};
