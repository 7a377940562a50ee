/*
 * Reaches the main window's state through whichever core session is active.
 */
#include "core/mainstate.h"

#include "core/coresession.h"

MainState& Main() {
    return ActiveCoreSession().main;
}
