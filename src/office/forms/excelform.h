#pragma once
#include <QDialog>

struct Session;

class QPushButton;

// "  Excel-Export": the window of the Excel operations; never shown in normal
// use. Its one button checks that a workbook can be opened.
class TExcelRemoteControlForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TExcelRemoteControlForm(Session& session, QWidget* parent = nullptr);

    QPushButton* TestExcelOle;
    void TestExcelOleClick();
};
