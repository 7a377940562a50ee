#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
struct Session;

// "  Programm-Info": the program's name, build and version. The caller fills
// the two labels and the notice before showing it.
class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutForm(Session& session, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* VersionLabel;
    QLabel* NoticeLabel;
    QLabel* ContactLabel1;
    QLabel* ContactLabel2;
    QLabel* ContactLabel3;
    QPushButton* CloseBtn;

    // The build notice.
    void Image1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& session_;
};
