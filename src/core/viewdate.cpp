#include "core/viewdate.h"
#include "core/coresession.h"

ViewState& View() {
    return ActiveCoreSession().view;
}
