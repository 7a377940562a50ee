/*
 * Creates the overview windows once and shows them again on each command. The absence overview
 * serves both vacation and sick leave, so whoever opens it sets shownKind first.
 */
#include "vacation/forms/vacationoverviewwindows.h"

#include "core/forms/modal.h"
#include "core/mainlayout.h"
#include "session/session.h"
#include "staff/adminpages.h"
#include "staff/forms/settingsform.h"
#include "vacation/forms/absenceoverviewform.h"
#include "vacation/forms/daylistform.h"
#include "vacation/forms/yearcalendarform.h"
#include "vacation/yearcalendar.h"

TUeJahrForm* CreateVacationOverviewWindows(Session& session, QWidget* parent,
                                           VacationOverviewLinks& windows) {
    auto* overview = new TUeJahrForm(session, parent);
    auto* list = new TUrlEinzelUeForm(session, parent);
    auto* calendar = new TJahrKalForm(session, parent);
    overview->listWindow = list;

    // The handlers keep plain pointers; the windows belong to the parent and must live as long as
    // the commands can be called.
    windows.SetCommandHandler(QStringLiteral("UeJahrSBtn"), [overview] {
        overview->shownKind = AbsenceYearKind::Vacation;
        ShowModal(*overview);
    });
    windows.SetCommandHandler(QStringLiteral("JahrKalSBtn"), [calendar, &session] {
        // Worked out at each opening, so a changed height reserve takes effect.
        calendar->setFixedSize(
            kYearCalendarWidth,
            kYearCalendarHeight + static_cast<int>(session.windowLayout.windowHeightReserve));
        ShowModal(*calendar);
    });
    return overview;
}

void ShowSickLeaveYearOverview(TUeJahrForm& overview) {
    overview.shownKind = AbsenceYearKind::Sick;
    // Only the maximised flag is added and later removed; the other window states stay, and the
    // vacation overview does not open maximised because of this.
    overview.setWindowState(overview.windowState() | Qt::WindowMaximized);
    ShowModal(overview);
    overview.setWindowState(overview.windowState() & ~Qt::WindowMaximized);
}
