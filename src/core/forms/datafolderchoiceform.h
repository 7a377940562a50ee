#pragma once
#include <QDialog>

#include "core/folderpicker.h"

class TMainForm;
struct Session;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The data-folder dialog: chooses the shared data folder, or sets a new one up
// (the session's dataFolderDialog.newFolderMode), and opens it.
class TMaOpenForm : public QDialog {
    Q_OBJECT
    // First, so they are set before the controls are built.
    Session& session_;
    TMainForm* mainWindow_;

  public:
    // The main window reaches the other windows (none where a test builds the form alone).
    TMaOpenForm(Session& session, TMainForm* mainWindow, QWidget* parent = nullptr);

    void FormShow();
    void OrdnerBtnClick();
    void UebernehmenBtnClick();
    void CancelBtnClick();
    void HilfeImageClick();
    void G12OrdnerImageDblClick();

    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* OrdnerBtn = nullptr;
    QPushButton* UebernehmenBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* HilfeImage = nullptr;
    QLabel* G12OrdnerImage = nullptr;
    TSelectDir FolderPicker;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
