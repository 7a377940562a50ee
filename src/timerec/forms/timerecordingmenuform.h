#pragma once
// "  Zeiterfassung": the administration menu of time recording. Dialogs that
// change a shared file under a lock open only when the lock was taken.
#include <QDialog>
#include <QRect>

struct Session;

class HourPickerWindow;
class QPushButton;
class TLBoxMessageForm;
class TMonatGrafikZeForm;
class TimeRangePickerWindow;
class TZeitGrenzenForm;
class TZeitKorrForm;
class TZeitMonatForm;
class TZeitPauseForm;
class TZeitSollForm;
class TZeitVorgabeForm;

// Where the monthly evaluation opens on a screen of that size: 904 wide, the
// screen's height less 60, top 8, centred.
[[nodiscard]] QRect EvaluationWindowGeometry(int screenWidth, int screenHeight);

class TZeitVerwForm : public QDialog {
    Q_OBJECT
  public:
    // The menu's dialogs are its own; the pickers, the month graphic and the
    // text window are the program's (none where a test builds the menu alone).
    TZeitVerwForm(Session& session, HourPickerWindow* hourPicker, TimeRangePickerWindow* timePicker,
                  TMonatGrafikZeForm* graphic, TLBoxMessageForm* textWindow, QWidget* parent = nullptr);

    QPushButton* ChgMonSollZBtn;
    QPushButton* ChgExtZeitenBtn;
    QPushButton* ChgMPauseBtn;
    QPushButton* ChgBZeitGrenzBtn;
    QPushButton* ChgZeitKorrBtn;
    QPushButton* ChgMonAuswBtn;
    QPushButton* CloseBtn;

    // The dialogs of the buttons.
    TZeitVorgabeForm* const ExternalKinds;
    TZeitPauseForm* const BreakWindows;
    TZeitGrenzenForm* const BookingLimits;
    TZeitSollForm* const Targets;
    TZeitKorrForm* const Corrections;
    TZeitMonatForm* const Evaluation;
};
