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

void ResetMainState() {
    Main() = MainState{};
    // Today and the shown date stay: the clock and navigation own them.
    ViewState& view = View();
    ViewState fresh;
    fresh.todayYear = view.todayYear;
    fresh.todayMonth = view.todayMonth;
    fresh.todayDay = view.todayDay;
    fresh.shownYear = view.shownYear;
    fresh.shownMonth = view.shownMonth;
    fresh.shownDay = view.shownDay;
    view = fresh;
    WindowLayout() = WindowLayoutState{};
    DataFolder() = DataFolderPaths{};
    PollState& poll = Poll();
    poll.lastEmployeeCheckSecond = poll.lastMonthCheckSecond = 0;
    poll.monthFileSeenTime.clear();
    poll.restoreDepartmentIndex = poll.restoreFilterIndex = -5;
    Cipher() = CipherSettings{};
}
