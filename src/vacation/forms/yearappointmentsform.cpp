/*
 * Supplies the shared year overview window with the appointments chart, its pictures and its
 * names; the chart is kept in the session, not in the form.
 */
#include "vacation/forms/yearappointmentsform.h"

#include "core/forms/refusalview.h"
#include "session/session.h"
#include "vacation/yearappointmentsimages.h"

TJahrTermForm::TJahrTermForm(Session& session, QWidget* parent)
    : YearOverviewWindow(session, QStringLiteral("JahrTermForm"),
                         QStringLiteral("  Jahrestermine aller Mitarbeiter"), parent) {}

// Must run before Chart is of use, since the pictures and both names read what is stored here.
// Months that could not be read are reported one by one after the overview has been stored, so
// they do not prevent it.
void TJahrTermForm::BuildOverview() {
    session_.vacation.yearAppointments =
        BuildYearAppointments(session_, ShownYearAppointmentsInput(session_));
    for (const Refusal& unread : session_.vacation.yearAppointments.unreadMonths) ShowRefusal(unread);
}

const YearAppointmentsOverview& TJahrTermForm::Chart() const {
    return session_.vacation.yearAppointments;
}

std::array<OverviewPicture, 4> TJahrTermForm::Pictures(const OverviewLook& look) const {
    const YearAppointmentsOverview& o = Chart();
    return {ChartPicture(o, look), StripPicture(o, look), NamePicture(o, look), CornerPicture(o, look)};
}

QString TJahrTermForm::PrintJobTitle() const {
    return QString::asprintf("velorin_termine_%i", Chart().tables.year);
}

QString TJahrTermForm::PictureName(const QDateTime& taken) const {
    return YearAppointmentsPictureName(Chart().tables.year, taken);
}
