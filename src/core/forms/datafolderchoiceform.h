#pragma once
#include <QDialog>

#include "office/folderpicker.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The data-folder dialog: chooses the shared data folder, or sets a new one up
// (NewDataFolderMode), and opens it.
class TMaOpenForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaOpenForm(QWidget* parent = nullptr);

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

extern TMaOpenForm* MaOpenForm;
