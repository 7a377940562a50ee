#pragma once
#include <QDialog>

#include "core/noticewindow.h"

class QLabel;
class QPushButton;
struct Session;

// The borderless notice window. The caller sets BotschaftLabel's text (or
// prepares a canned notice) and, when OK is to confirm overwriting the
// clipboard, the purpose OverwriteQuestion, then shows it modally. It returns to its start state on closing.
class TZeigeBotschaftForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TZeigeBotschaftForm(Session& session, QWidget* parent = nullptr);

    void ShowNoSyncNotice();
    void ShowChooseEmployeeNotice();
    void ShowNoSyncReasons();
    // Shows text modally (the notice window behind ShowNotice).
    void ShowText(const QString& text);

    NoticePurpose purpose = NoticePurpose::Plain;
    QLabel* Label1 = nullptr;  // title strip
    QLabel* BotschaftLabel = nullptr;
    QLabel* SynchroImage = nullptr;
    QLabel* GrafikSText = nullptr;  // colour chip of the account look
    QPushButton* OKBtn = nullptr;
    QPushButton* AbbruchBtn = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

  private:
    void ResetToStart();
    void SetLabelHeight(int height);
    void FitLabelToText();
    void PrepareCanned(const struct CannedNotice& notice);
    void ApplyLook(const struct NoticeLook& look);
};
