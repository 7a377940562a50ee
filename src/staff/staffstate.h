#pragma once

struct Session;
// Installs the change poll's steps of the employee units.
void InstallStaffPollSteps(Session& session);
