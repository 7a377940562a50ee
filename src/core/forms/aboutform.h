#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "  Programm-Info": the program's name, build and version. The caller fills
// the two labels before showing it.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* VersionLabel;
    QPushButton* CloseBtn;
};
