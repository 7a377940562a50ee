#include "core/shownmonth.h"

#include "core/coresession.h"

ShownMonthState& DisplayedMonth() {
    return ActiveCoreSession().shownMonth;
}
