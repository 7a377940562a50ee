#pragma once
// "Grafische Monatsübersicht einzelner Mitarbeiter": the month overview's
// list as a time chart, with a legend whose names show under the pointer.
#include <QDialog>
#include <QImage>

#include "printing/monthgraphic.h"

struct Session;
class QLabel;
class QPushButton;
class QScrollBar;

class TMonatGrafikForm : public QDialog {
    Q_OBJECT
  public:
    TMonatGrafikForm(Session& session, QWidget* parent = nullptr);

    QPushButton* CloseBtn;
    QLabel* FirmBezLabel;
    QLabel* ZeigMonatJahrSText;
    QLabel* StaticText6;
    QLabel* StaticText3;
    QLabel* ErrLabel;
    QLabel* InfoImage1;
    QWidget* ZEPanel;
    QLabel* ZEImage;
    QWidget* MUPanel;
    QLabel* MUImage;
    QScrollBar* VertScrollBar;

    MonthGraphicGeometry Geometry;
    QString HoveredKindName;

    // Lays out and draws from the month list as the month overview built it.
    void ShowFor(const QString& monthYear, const QString& longName, const QString& employee);
    void HoverAt(int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Session& session_;
    int pictureHeight_ = 0;
    int hoverX_ = 0, hoverY_ = 0;
};
