#pragma once
// The legend of the twelve kinds in use, four groups of three; the group of
// the absence kinds G, U and K doubles as the quick-kind buttons.
#include <QString>

void PaintLegend();

// Kind numbers (1..12) of legend group g (1..4), top to bottom.
const int* LegendGroupKinds(int g);

// The wrap-around of the department and filter stepping over n items: after
// the last comes none (-1), then the first again; backward from none comes the last.
int StepSelection(int index, int count, bool forward);

// The tool bar's stepping through the departments ("+"/"-" beside
// "Abteilung"), which passes over "keine" while nobody is without a
// department, and through the named filters; both show the new selection
// from page 1 with the main window's own repaint held back meanwhile.
void StepDepartment(bool forward);
void StepFilter(bool forward);

// The quick pickers and the department colour overview: the lines they
// would offer, or the message that there are none. 1 when there are lines.
int OfferDepartmentColours();
int OfferQuickChoice(int mode);  // FilterChoiceMode: 0 departments, 1 named filters
