#include "core/employeelists.h"

#include "core/coresession.h"
