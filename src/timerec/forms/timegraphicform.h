#pragma once
// "  Grafische Monatsübersicht der Zeitbuchungen, externen Zeiten, Urlaub- und
// Krankzeiten": one employee's month as a picture.
#include <QDialog>
#include <QImage>
#include <QPoint>

struct Session;
class QLabel;
class QPushButton;
class QScrollArea;

class TMonatGrafikZeForm : public QDialog {
    Q_OBJECT
  public:
    explicit TMonatGrafikZeForm(Session& session, QWidget* parent = nullptr);
    QPushButton* CloseBtn;
    QLabel *FirmBezLabel, *ZeigMonatJahrSText, *StaticText6, *StaticText3, *InfoImage1;
    QLabel *Label1, *Label2, *Label3;
    QLabel *ZEImage, *MUImage;
    QScrollArea* MUPanel;
    QString KindNameShown;  // the legend's kind name under the pointer

    // Shows the graphic of employee (display name, key) for the shown month.
    void ShowFor(const QString& name, const QString& key);
    void DrawMonthGraphic();
    [[nodiscard]] QPoint LegendOrigin() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Session& session_;
};
