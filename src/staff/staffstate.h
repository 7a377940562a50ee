#pragma once
// Back to a freshly started program for the employee units (used by tests).
void ResetStaffState();
