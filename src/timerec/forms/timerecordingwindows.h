#pragma once
// The time-recording windows joined to the main window: the employee card on
// a name field, the go-to-page dialog on the page caption, and the menu that
// the settings window's button opens.
#include "core/forms/commandtarget.h"

struct Session;
class QWidget;
class TAuswStdForm;
class TAuswZeitForm;
class TLBoxMessageForm;
class TMaAnzTelForm;
class TZeitVerwForm;

// The windows and commands they are joined to.
class TimeRecordingLinks : public CommandTarget {
  public:
    virtual TLBoxMessageForm* lBoxMessageForm() const = 0;
    virtual TAuswStdForm* auswStdForm() const = 0;
    virtual TAuswZeitForm* auswZeitForm() const = 0;
};

// What the main window keeps of them: the menu the settings window opens and
// the employee card the planner's hover shows.
struct TimeRecordingWindows {
    TZeitVerwForm* menu = nullptr;
    TMaAnzTelForm* employeeCard = nullptr;
};

// The windows are created as children of parent.
TimeRecordingWindows CreateTimeRecordingWindows(Session& session, QWidget* parent,
                                                TimeRecordingLinks& windows);
