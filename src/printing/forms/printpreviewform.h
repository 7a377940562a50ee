#pragma once
// "  Druckvorschau": the main view as one page, redrawn from the recorded
// display list on every paint, and printed scaled to fit the page.
#include <QDialog>
#include <QImage>

struct Session;
class QPrinter;
class QPushButton;

class TUeDruckForm : public QDialog {
    Q_OBJECT
  public:
    TUeDruckForm(Session& session, QWidget* parent = nullptr);

    QPushButton* DruckBtn;
    QPushButton* CloseBtn;

    // The page as the window shows it, without the buttons.
    QImage PageImage() const;
    void DruckBtnClick();
    // Prints the page onto a printer already chosen, uniformly scaled to fit.
    void PrintPageTo(QPrinter& printer) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Session& session_;
};
