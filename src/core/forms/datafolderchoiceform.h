#pragma once
#include <QDialog>

#include "core/folderpicker.h"

struct Session;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The windows and steps it reaches, given at construction.
class DataFolderChoiceLinks {
  public:
    virtual ~DataFolderChoiceLinks() = default;
    // The main window's repaint once a folder is open.
    virtual void FormPaint() = 0;
};

// The data-folder dialog: chooses the shared data folder, or sets a new one up
// (the session's dataFolderDialog.newFolderMode), and opens it.
class TMaOpenForm : public QDialog {
    Q_OBJECT
    // First, so they are set before the controls are built.
    Session& session_;
    DataFolderChoiceLinks* windows_;

  public:
    // None where a test builds the form alone.
    TMaOpenForm(Session& session, DataFolderChoiceLinks* windows, QWidget* parent = nullptr);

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
