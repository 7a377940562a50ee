/*
 * Keeps one ZusFilterState, whose FilterREdit is rebuilt from the shared lines followed by the
 * personal ones.
 */
#include "staff/zusfilter.h"

ZusFilterState& ZusFilter() {
    static ZusFilterState state;
    return state;
}

void ResetZusFilterState() { ZusFilter() = ZusFilterState{}; }

void JoinFilterLines() {
    ZusFilterState& z = ZusFilter();
    z.FilterREdit.SetText(z.SharedFilterLines.Text() + z.PersonalFilterLines.Text());
}
