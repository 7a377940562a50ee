#include "core/viewdate.h"

#include "core/coresession.h"
