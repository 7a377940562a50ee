#include "core/openinghooks.h"

void ShowHelpTopic(int) {}
