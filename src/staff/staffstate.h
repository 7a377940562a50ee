#pragma once
// Installs the change poll's steps of the employee units.
void InstallStaffPollSteps();
