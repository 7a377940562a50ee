#pragma once
// Back to a freshly started program for the employee units (used by tests).
void ResetStaffState();
// Installs the change poll's steps of the employee units.
void InstallStaffPollSteps();
