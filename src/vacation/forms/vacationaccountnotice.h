#pragma once
// The planner's click on a row shows the employee's vacation account in the
// notice window, in the account look.
#include "core/viewwindows.h"

struct VacationLayer;

class VacationAccountNotice : public VacationAccountView {
  public:
    explicit VacationAccountNotice(VacationLayer& session) : session_(session) {}
    void ShowVacationAccount(const QString& employeeKey) override;

  private:
    VacationLayer& session_;
};
