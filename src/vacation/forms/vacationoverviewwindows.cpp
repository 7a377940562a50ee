#include "vacation/forms/vacationoverviewwindows.h"

#include "app/mainform.h"
#include "core/forms/modal.h"
#include "core/mainlayout.h"
#include "session/session.h"
#include "staff/adminpages.h"
#include "staff/forms/settingsform.h"
#include "vacation/forms/absenceoverviewform.h"
#include "vacation/forms/daylistform.h"
#include "vacation/forms/yearcalendarform.h"
#include "vacation/yearcalendar.h"

void InstallVacationOverviewWindows(TMainForm& w) {
    Session& session = w.session();
    auto* overview = new TUeJahrForm(session, &w);
    auto* list = new TUrlEinzelUeForm(session, &w);
    auto* calendar = new TJahrKalForm(session, &w);
    overview->listWindow = list;

    w.SetCommandHandler(QStringLiteral("UeJahrSBtn"), [overview] {
        overview->shownKind = AbsenceYearKind::Vacation;
        ShowModal(*overview);
    });
    w.SetCommandHandler(QStringLiteral("JahrKalSBtn"), [calendar, &session] {
        calendar->setFixedSize(
            kYearCalendarWidth,
            kYearCalendarHeight + static_cast<int>(session.windowLayout.windowHeightReserve));
        ShowModal(*calendar);
    });
    if (TSteuerForm* s = w.steuerForm())
        s->SetButtonOpener(AdminButton::SickLeaveYearOverview, [overview] {
            overview->shownKind = AbsenceYearKind::Sick;
            overview->setWindowState(overview->windowState() | Qt::WindowMaximized);
            ShowModal(*overview);
            overview->setWindowState(overview->windowState() & ~Qt::WindowMaximized);
        });
}
