#pragma once
// "  Wochenübersicht": one employee's calendar week of the shown month in
// seven day boxes, printed or written as a PDF from its week list.
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <array>

#include "printing/weekoverview.h"
#include "printing/weekreport.h"

struct Session;
class QLabel;
class QPrinter;
class QPushButton;
class QToolButton;
class PdfMailLinks;

class TMaWocheForm : public QDialog {
    Q_OBJECT
  public:
    TMaWocheForm(Session& session, PdfMailLinks* windows, QWidget* parent = nullptr);

    QWidget* Panel1;
    QLabel* StaticText3;
    std::array<QLabel*, 6> KWSTexts{};  // KW0_SText .. KW5_SText
    QToolButton* KWminusSBtn;
    QToolButton* KWplusSBtn;
    QLabel* ZeigMonatSText;
    QLabel* StaticText2;
    QLabel* StaticText1;
    QLabel* HilfeImage;
    QPushButton* DruckenBtn;
    QPushButton* ExportPdfBtn;
    QPushButton* CloseBtn;

    int WeekOverviewWeekIndex = 0;
    int WeekOverviewLastRowIndex = 3;
    int PdfBuilt = 0;
    QString EmployeeKeyCopy;
    QString PdfFolder, PdfFileName;
    // The week as built for the shown row; its week list is KWListBox.
    WeekBuild Week;
    const QStringList& KWListBox() const { return Week.weekList; }

    void FormShow();
    void KW_STextClick(int row);
    void KWminusSBtnClick();
    void KWplusSBtnClick();
    // A press at (x, y) of the window: the paging button of a day box.
    void PageAt(int x, int y);
    void DruckenBtnClick();
    void ExportPdfBtnClick();
    void PrintWeekTo(QPrinter& printer);
    // What the printout and the PDF are made of.
    WeekPrintout CurrentPrintout() const;
    // The picture of the boxes as last painted.
    const QImage& Picture() const { return picture_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Session& session_;
    void MarkWeekButtons();
    void WeekChange();
    void BuildAndPaintWeek();
    void Repaint();
    QString WeekNumberShown() const;
    PdfMailLinks* windows_;
    WeekRows rows_;
    bool previousLoaded_ = false, nextLoaded_ = false;
    QString weekPlan_;
    QImage picture_;
    QVector<WeekReportRow> pdfRows_;
    QDateTime pdfHeaderTime_;
};
