#include "core/viewdate.h"

ViewState& View() {
    static ViewState state;
    return state;
}
