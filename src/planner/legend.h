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
