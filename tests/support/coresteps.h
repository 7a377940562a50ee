#pragma once
// The units above core that implement its calls from the opening, the ways
// out and the year calendar, connected to one session as the program connects
// them. The mini calendar's captions and the program's end belong to the main
// window: a test that wants them connects its own.
#include "planner/maintimer.h"
#include "staff/employeeselection.h"
#include "webpublish/webupload.h"

struct Session;

class CoreStepUnits {
  public:
    explicit CoreStepUnits(Session& session);
    ~CoreStepUnits();
    CoreStepUnits(const CoreStepUnits&) = delete;
    CoreStepUnits& operator=(const CoreStepUnits&) = delete;

  private:
    Session& session_;
    PlannerOpeningSteps openingSteps_;
    EmployeeSelectionChoice chosenSelection_;
    WebTransferCancel transfers_;
};
