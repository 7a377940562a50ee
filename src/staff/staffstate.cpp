#include "staff/staffstate.h"

#include "core/presence.h"
#include "staff/aktpass.h"
#include "staff/mafilter.h"
#include "staff/malbez.h"
#include "staff/matelef.h"
#include "staff/mawahl.h"
#include "staff/mliste.h"
#include "staff/steuer.h"
#include "staff/zusfilter.h"

void ResetStaffState() {
    ResetSteuerState();
    ResetAktPassState();
    ResetMaFilterState();
    ResetMaLBezState();
    ResetMaTelefState();
    ResetMaWahlState();
    ResetMListeState();
    ResetZusFilterState();
    ResetPresenceState();
}
