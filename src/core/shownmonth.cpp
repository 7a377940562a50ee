#include "core/shownmonth.h"

#include "core/coresession.h"
