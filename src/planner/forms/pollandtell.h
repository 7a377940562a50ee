#pragma once
// The main window's poll of the shared files, with the telling of what it met.
struct PlannerLayer;

// Polls as every view painter does first, then tells what waits in the
// session's RefusalsMet, the poll's own refusals first, while no modal dialog
// shows; the rest waits for the main window's next idle moment.
void PollAndTell(PlannerLayer& session);
