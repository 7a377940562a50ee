#pragma once
// The talk of a window: its questions and notes in the program's message box.
#include "core/usertalk.h"

UserTalk MessageBoxTalk();
