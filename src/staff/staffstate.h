#pragma once

struct StaffLayer;
// Installs the change poll's steps of the employee units.
void InstallStaffPollSteps(StaffLayer& session);
