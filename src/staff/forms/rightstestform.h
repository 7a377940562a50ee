#pragma once
#include <QDialog>
#include <array>

#include "staff/rightstest.h"

struct Session;

class QLabel;
class QPushButton;

// "  Benutzer - Rechte prüfen": the rights self-test of this user in the data
// folder and in the workstation settings, step by step.
class TRechteForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TRechteForm(Session& session, QWidget* parent = nullptr);

    QLabel* BenutzerLabel;
    QLabel* DeviceLabel;
    QLabel* KontotypLabel;
    QLabel* OrdnerLabel;
    QLabel* EinstellungenLabel;
    std::array<QLabel*, 4> FileStatus{};
    std::array<QLabel*, 4> SettingsStatus{};
    QLabel* FileResultLabel;
    QLabel* SettingsResultLabel;
    QPushButton* RechteFrage1Btn;
    QPushButton* RechteFrage2Btn;
    QPushButton* StartBtn;
    QPushButton* CloseBtn;

    void StartBtnClick();
    void RechteFrage1BtnClick();
    void RechteFrage2BtnClick();
    void ResetDisplay();
    // Lets a test stand in a read-back that differs.
    ReadBackFilter readBack;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowPanel(const RightsPanelResult& r, const std::array<QLabel*, 4>& status, QLabel* result,
                   QPushButton* why);
    int fileCode_ = 0, settingsCode_ = 0;
};
