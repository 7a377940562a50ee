#pragma once
// "  Zeiterfassung": the administration menu of time recording. Dialogs that
// change a shared file under a lock open only when the lock was taken.
#include <QDialog>
#include <QRect>
#include <functional>

struct Session;

class QPushButton;

// Where the monthly evaluation opens on a screen of that size: 904 wide, the
// screen's height less 60, top 8, centred.
[[nodiscard]] QRect EvaluationWindowGeometry(int screenWidth, int screenHeight);

class TZeitVerwForm : public QDialog {
    Q_OBJECT
  public:
    explicit TZeitVerwForm(Session& session, QWidget* parent = nullptr);

    QPushButton* ChgMonSollZBtn;
    QPushButton* ChgExtZeitenBtn;
    QPushButton* ChgMPauseBtn;
    QPushButton* ChgBZeitGrenzBtn;
    QPushButton* ChgZeitKorrBtn;
    QPushButton* ChgMonAuswBtn;
    QPushButton* CloseBtn;

    // The dialogs of the buttons; the start-up joins them to their windows.
    std::function<void()> OpenExternalKinds, OpenBreakWindows, OpenBookingLimits;
    std::function<void()> OpenTargets, OpenCorrections, OpenEvaluation;
};
