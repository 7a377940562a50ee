#pragma once
// What the two appointment statistics windows share: the department choice,
// the search text, the kind boxes (shared flags of the run), the counting
// mode, the info lines, the result list and the buttons.
#include <QDialog>
#include <QLabel>
#include <functional>

#include "core/busycursor.h"
#include "statistics/appointmentstatistics.h"
#include "statistics/statisticssession.h"
#include "statistics/statisticsworkbook.h"

struct Session;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

class TStatisticsForm : public QDialog {
    Q_OBJECT
  public:
    QComboBox* AbtCBox;
    QLabel* Label5;
    QLineEdit* SuchFo2Edit;
    QToolButton* DelSBtn;
    QLabel* Label8;
    QLabel* HilfeImage;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Image1;
    QTableWidget* ListView;  // named by the window
    QGroupBox* GroupBox1;
    QRadioButton* StundenRBtn;
    QRadioButton* AnzahlRBtn;
    QProgressBar* ProgressBar1;
    QPushButton* AnzeigeBtn;
    QPushButton* SaveBtn;
    QPushButton* CloseBtn;

    // Asks where the workbook goes (proposed name in, path out; empty: cancelled).
    std::function<QString(const QString& proposed)> AskSavePath;

    // Forgets the result: both info lines, the progress, the table and the list.
    void StundenRBtnClick();
    void AbtCBoxChange();
    void DelSBtnClick();
    void SuchFo2EditClick();
    virtual void AnzeigeBtnClick() = 0;
    virtual void SaveBtnClick() = 0;

    // The kind box position at a point of the window, -1 for none.
    int KindBoxAt(const QPoint& at) const;
    QPoint KindBoxCentre(int position) const;
    // Size and place as the settings window opens it, then shown modally.
    void OpenFromSettings(int width);

  protected:
    // The busy cursor while a scope lasts, reset on every way out.
    struct BusyCursorScope {
        BusyCursorScope() { ShowBusyCursor(true); }
        ~BusyCursorScope() { ShowBusyCursor(false); }
    };

    TStatisticsForm(Session& session, QWidget* parent, StatisticsWindowState& state);
    StatisticsWindowState& State() const { return state_; }

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The part of the opening both windows do: sizes, the list's columns, the departments.
    void LayOutBelowList(int listTop);
    void FillDepartments();
    // The choice of the window as it stands; the search text's one-character
    // refusal and the kind line are the caller's.
    StatisticsChoice CurrentChoice() const;
    // The start of a computation: refuses a search text of one character
    // (false), else shows the info line and the chosen kinds, or the message
    // that none is ticked.
    bool StartComputation(const StatisticsChoice& choice, const QString& infoLine);
    bool NoKindChosen() const { return Label2->text() == kNoKindsMessage; }
    void ShowWarning(const QString& text);
    bool ShowsWarning() const;
    void ShowTable(const StatisticsTable& table);
    // The export, with the proposed name made for the time of the click.
    void Export(const StatisticsSheetLayout& layout,
                const std::function<QString(const QDateTime& now)>& stemAt);
    // The column-heading band: words at their x positions.
    static QPixmap HeadingBand(int width, int height, const QVector<QPair<int, QString>>& words);

    Session& session_;
    int x0_ = 0, y0_ = 0;  // the kind boxes' origin
    bool initialised_ = false;

  private:
    StatisticsWindowState& state_;
    int hoveredBox_ = -1;
};
