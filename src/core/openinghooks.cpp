#include "core/openinghooks.h"


