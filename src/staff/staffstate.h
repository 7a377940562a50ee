/*
 * Gives the change poll access to the employee units through the StaffPollSteps interface. The
 * session type is only declared, which is enough for a reference.
 */
#pragma once
// The change poll's steps of the employee units.
#include "core/refresh.h"

struct StaffLayer;

class StaffPollUnit : public StaffPollSteps {
  public:
    explicit StaffPollUnit(StaffLayer& session) : session_(session) {}
    QStringList EmployeeSelection() override;
    void ReloadContacts() override;
    void ReloadDepartments() override;
    void ReloadNamedFilters() override;
    void ReloadPasswords() override;
    void RestoreDepartment(int index) override;
    void RestoreFilter(int index) override;

  private:
    // Not owned; the session must outlive this object.
    StaffLayer& session_;
};
