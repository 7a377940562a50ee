#pragma once
// The legend of the twelve kinds in use, four groups of three; the group of
// the absence kinds G, U and K doubles as the quick-kind buttons.
#include <QRect>
#include <QString>
#include <QStringList>

#include "core/refusal.h"
#include "planner/plannerstate.h"

struct PlannerLayer;

void PaintLegend(PlannerLayer& session);

// Kind numbers (1..12) of legend group g (1..4), top to bottom.
const int* LegendGroupKinds(int g);

// The wrap-around of the department and filter stepping over n items: after
// the last comes none (-1), then the first again; backward from none comes the last.
int StepSelection(int index, int count, bool forward);

// The tool bar's stepping through the departments ("+"/"-" beside
// "Abteilung"), which passes over "keine" while nobody is without a
// department, and through the named filters; both show the new selection
// from page 1 with the main window's own repaint held back meanwhile. With
// nothing to step through the selection goes to none and the step is refused
// with the message that there is none.
[[nodiscard]] Refusal StepDepartment(PlannerLayer& session, bool forward);
[[nodiscard]] Refusal StepFilter(PlannerLayer& session, bool forward);

// The quick pickers and the department colour overview: the lines they
// would offer, or refused with the message that there are none.
[[nodiscard]] Refusal OfferDepartmentColours(PlannerLayer& session);
[[nodiscard]] Refusal OfferQuickChoice(PlannerLayer& session, QuickChoiceKind choice);

// The quick picker's entries for choice: the names of the offered lines, sorted
// like the selection's combo boxes, so that a position names the same entry.
QStringList QuickChoiceNames(PlannerLayer& session, QuickChoiceKind choice);
// Picks the entry at row (-1: "Keine Auswahl", all employees again) and shows
// the selection from page 1.
void ApplyQuickChoice(PlannerLayer& session, QuickChoiceKind choice, int row);
// The picker's place: the list 18 pixels a line plus 18, at most 400; the
// picker below the list's top by that and 70, standing 80 above the main
// window's bottom and 500 right of its left, moved back onto the screen.
struct QuickChoiceLayout {
    int listHeight = 0;
    QRect frame;
};
QuickChoiceLayout QuickChoiceGeometry(int lineCount, int listTop, int width, const QRect& mainWindow,
                                      const QRect& screen);
