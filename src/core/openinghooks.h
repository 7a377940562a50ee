#pragma once
// Steps of opening a data folder and of the main window's first show that
// belong to units built later. Until a
// unit lands, its step here does nothing; the unit then defines the function
// in its own source and drops the empty one from openinghooks.cpp.
#include <QString>

struct Session;

// First opening of a run: empty a presence list of an earlier day and enter
// this workstation's employee (dvanwe.vld under "~dvanwe.vld").
void EnterWorkstationPresence();
// First opening of a run: load dvthinw.vld in one try into the appointment
// hints (merging the hint change files in cloud mode), and caption the hints
// button "Termin !" in colour 185 when this workstation's employee has a hint.
void LoadAppointmentHintsAtFirstOpening(Session& session);
// First opening of a run: build the planner's gradient and button bitmaps.
void BuildPlannerBitmaps(Session& session);
// Writes one line into the event log (only called while it is on).
void WriteEventLog(const QString& text);
// Opens the help pages at a topic.
void ShowHelpTopic(int topic);
// The planner's mini calendar with the legend of kinds.
void PaintMiniCalendar(Session& session);
// While the ticker strip shows: forget the grid cell under the mouse, empty
// the ticker's employee and clear its strip.
void ClearTickerStrip();
