#pragma once
// What every way out of the program does once: the workstation's window
// position and editor options into its settings, the style when it was
// switched, and this PC's employee out of the presence list.
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "core/upwardcalls.h"

struct CoreSession;

// The department and the named filter chosen in the employee selection
// (-1: none), remembered for the next start when the workstation asks for it.
struct ChosenSelection {
    int department = -1;
    int filter = -1;
};
// The employee selection, asked for what to remember.
class ChosenSelectionSource {
  public:
    virtual ~ChosenSelectionSource() = default;
    virtual ChosenSelection Chosen() = 0;
};

class IdleChosenSelectionSource : public ChosenSelectionSource {
  public:
    ChosenSelection Chosen() override { return {}; }
};

// The web publishing: it cancels every running upload and waits a bounded
// time for it, so that no transfer outlives the program's state. Every way
// out runs it first.
class RunningTransfers {
  public:
    virtual ~RunningTransfers() = default;
    virtual void CancelTransfers() = 0;
};

class IdleRunningTransfers : public RunningTransfers {
  public:
    void CancelTransfers() override {}
};

struct WaysOutCalls {
    UpwardSlot<ChosenSelectionSource, IdleChosenSelectionSource> chosenSelection{
        "session.waysOut.chosenSelection"};
    UpwardSlot<RunningTransfers, IdleRunningTransfers> transfers{"session.waysOut.transfers"};
};

// Runs once per run; a later way out finds it done and writes nothing.
// top and left: the main window's position; activeStyle: the style in use.
// A failure does not stop the way out; what failed is returned in order for
// the window to tell ("Registrierung kann nicht gelesen werden [24249]",
// "In Registrierung kann nicht geschrieben werden!", the presence lock's
// message).
[[nodiscard]] std::vector<Refusal> SaveSettingsOnClose(CoreSession& session, int top, int left,
                                                       const QString& activeStyle);
