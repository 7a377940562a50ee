#pragma once
// "  Jahrestermine aller Mitarbeiter": the appointments of the main window's
// shown year for all shown employees, drawn once per showing into four images
// that the scroll bars move; printed on one large page or saved as a picture.
#include <QDateTime>
#include <QDialog>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class TMainForm;

class TJahrTermForm : public QDialog {
    Q_OBJECT
public:
    TJahrTermForm(TMainForm* mainWindow, QWidget* parent = nullptr);

    // Layout values of the window.
    static constexpr int WindowMargin = 40;
    static constexpr int RowHeight = 28;
    static constexpr int NameColumnWidth = 196;
    static constexpr int DayColumnWidth = 12;
    static constexpr int DayColumnCount = 378;

    QPushButton* CloseBtn;
    QPushButton* DruckenBtn;
    QPushButton* JpgDateiBtn;
    QWidget* BtnPanel;
    QLabel* BtnImage;
    QWidget* KalPanel;
    QLabel* KalImage;
    QWidget* MitPanel;
    QLabel* MitImage;
    QWidget* TerPanel;
    QLabel* TerImage;
    QScrollBar* HorzScrollBar;
    QScrollBar* VertScrollBar;

    void FormShow();
    void DrawOverview();
    void FormPaint();
    void FormResize();
    void HorzScrollBarScroll(int position);
    void VertScrollBarScroll(int position);
    void FormClose();
    void DruckenBtnClick();
    void PrintOverview();
    // The printout of the chart as the overview was last built, on a printer
    // set up for it (600 dpi, the notice's paper, the job title).
    void PrintOverviewTo(QPrinter& printer);
    void SetUpPrinter(QPrinter& printer) const;
    void JpgDateiBtnClick();
    void ExportJPG();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TMainForm* mainWindow_;
    QString lastPictureFolder_;  // the save dialog opens where it last was
};
