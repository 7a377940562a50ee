#pragma once
// A year overview window of all shown employees: four images (chart, calendar
// strip, name column, corner box) that the scroll bars move, each painted only
// where it shows; printed on one large page or saved as a picture. The
// overviews differ in what they build and draw; the window's handling is this one.
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QWidget>
#include <array>

#include "vacation/yearappointments.h"
#include "vacation/yearappointmentsimages.h"

class QPrinter;
class QPushButton;
class QScrollBar;
struct OverviewLook;
struct Session;

// One of the window's images: as large as the whole image, painted only in
// the part its panel shows, from the same drawing as the whole image.
class OverviewCanvas : public QWidget {
  public:
    explicit OverviewCanvas(QWidget* parent);
    void SetPicture(OverviewPicture picture);
    const OverviewPicture& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    OverviewPicture picture_;
};

class YearOverviewWindow : public QDialog {
    Q_OBJECT
  public:
    YearOverviewWindow(Session& session, const QString& objectName, const QString& caption, QWidget* parent);

    static constexpr int WindowMargin = 40;

    QPushButton* CloseBtn;
    QPushButton* DruckenBtn;
    QPushButton* JpgDateiBtn;
    QWidget* BtnPanel;
    OverviewCanvas* BtnImage;
    QWidget* KalPanel;
    OverviewCanvas* KalImage;
    QWidget* MitPanel;
    OverviewCanvas* MitImage;
    QWidget* TerPanel;
    OverviewCanvas* TerImage;
    QScrollBar* HorzScrollBar;
    QScrollBar* VertScrollBar;

    void FormShow();
    void DrawOverview();
    void FormPaint();
    void FormResize();
    void HorzScrollBarScroll(int position);
    void VertScrollBarScroll(int position);
    virtual void FormClose();
    void DruckenBtnClick();
    void PrintOverview();
    // The printout of the chart as the overview was last built, on a printer
    // set up for it (600 dpi, the notice's paper, the job title).
    void PrintOverviewTo(QPrinter& printer);
    void SetUpPrinter(QPrinter& printer) const;
    void JpgDateiBtnClick();
    void ExportJPG();

  protected:
    Session& session_;

    // Builds the overview of the shown year; the window then draws Chart().
    virtual void BuildOverview() = 0;
    virtual const YearAppointmentsOverview& Chart() const = 0;
    virtual int NameWidth() const = 0;
    // Chart, strip, name column, corner box, drawn from Chart() and what it keeps.
    virtual std::array<OverviewPicture, 4> Pictures(const OverviewLook& look) const = 0;
    virtual QString PrintJobTitle() const = 0;
    virtual QString PictureName(const QDateTime& taken) const = 0;
    // The buttons of the top line, left to right; hidden ones take no place.
    virtual QList<QPushButton*> Buttons() const;
    void PlaceButtons();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString lastPictureFolder_;  // the save dialog opens where it last was
};
