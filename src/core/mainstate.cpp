#include "core/mainstate.h"

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/mainlayout.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/coresession.h"

MainState& Main() {
    return ActiveCoreSession().main;
}
