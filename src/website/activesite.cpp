/*
 * Turns the live session into the plain input records that the site's writers take, and passes
 * them on. For a month picture, ActiveSitePictures has EmployeeMonthInputsOf copy the shown month,
 * captions, kind colours, work hours and month list into one record, then calls the free render
 * function with it. For the online entry, OnlineEntryInputOf gathers employees, months and pins
 * for WriteOnlineEntryScripts. Both builders also replace the session's contact lines while they
 * run, so calling them changes shared state.
 */
#include "website/activesite.h"

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "planner/fonts.h"
#include "planner/plannerstate.h"
#include "planner/viewinputs.h"
#include "printing/employeemonthlist.h"
#include "staff/contacts.h"
#include "staff/employeekeys.h"
#include "staff/passwords.h"
#include "website/overviewpictures.h"
#include "website/sitelayout.h"
#include "website/websitesession.h"

namespace {
// After the clear, the session holds only the lines this reload adds, so an entry that has since
// been removed does not linger.
void ReadContactLinesAgain(WebsiteLayer& session) {
    session.staff.contacts.ContactLines.Clear();
    ReloadContactLines(session);
}
QStringList KindNames(WebsiteLayer& session) {
    QStringList names;
    for (int k = 0; k < 12; ++k) names << KindNameAt(session, k);
    return names;
}
}  // namespace

EmployeeMonthInputs EmployeeMonthInputsOf(WebsiteLayer& session, const QString& key) {
    const ViewState& v = session.view;
    EmployeeMonthInputs in;
    in.key = key;
    // A twin that differs only in case lends no line.
    const QString longName = session.employeeLists.longNames.Value(key, kEmployeeLineMatch);
    in.displayName = longName.isEmpty() ? key : longName;
    in.year = v.shownYear;
    in.month = v.shownMonth;
    in.monthCaption = session.planner.view.monthCaption.isEmpty() ? WebMonthName(v.shownMonth)
                                                                  : session.planner.view.monthCaption;
    in.programTitle = ApplicationTitle();
    in.applicationTitle = ApplicationTitle();
    in.todayCaption = QString::asprintf("%2.2i.%2.2i.%4.4i", v.todayDay, v.todayMonth, v.todayYear);
    in.clockCaption = session.poll.clockCaption;
    in.monthList = BuildEmployeeMonthList(session, key, v.shownYear, v.shownMonth,
                                          session.shownMonth.monthEntries, NameMatch::Exact);
    // Colours are stored by the position of the letter in kKindLetters. The drawing reads them,
    // like kindNames, at the kind number minus one, so these orders have to stay in step.
    for (int k = 0; k < 12; ++k) {
        const KindColours colours = KindColoursOf(session, kKindLetters[k]);
        in.kindColours[k] = colours.fill;
        in.kindTextColours[k] = colours.text;
    }
    in.kindNames = KindNames(session);
    in.pixelsPerInch = Screen().PixelsPerInch;
    in.hasPassword = !EmployeeHasNoPassword(session, key);
    in.workHoursFrom = session.systemSettings.workHoursFrom;
    in.workHoursTo = session.systemSettings.workHoursTo;
    ReadContactLinesAgain(session);
    return in;
}

OnlineEntrySiteInput OnlineEntryInputOf(WebsiteLayer& session, const SiteContext& site) {
    ReadContactLinesAgain(session);
    OnlineEntrySiteInput in;
    in.webRoot = site.root;
    // Only keys the intake can store are offered; the run logs the others.
    QStringList offered;
    for (const QString& key : session.employeeLists.shownEmployees.Lines())
        if (site.keyRule.Unstorable(key).isEmpty()) offered << key;
    in.employees = OnlineEntryEmployees(offered, session.staff.contacts.ContactLines,
                                        [&site](const QString& key) { return site.names.Of(key); });
    in.kindNames = KindNames(session).mid(0, kKindsInUse);
    in.fiveMinuteGrid = session.folderSettings.fiveMinuteGrid;
    in.workHoursFrom = session.systemSettings.workHoursFrom;
    in.workHoursTo = session.systemSettings.workHoursTo;
    in.colours = site.colours;
    // Stops at whichever is smaller, the period's month count or kMaxWebMonths. Captions are cut
    // to ten characters, and a year that is not a number becomes 0.
    for (int i = 0; i < site.period.monthCount && i < kMaxWebMonths; ++i)
        in.months << WebMonthChoice{site.period.monthList[i], site.period.names[i].left(10),
                                    site.period.years[i].toInt()};
    // The outcome of loading the pins is handed to TellSite and does not end the function; the
    // input is returned either way.
    TellSite(site, LoadData(session, session.catalogue.WebPinFilePath, in.pins));
    return in;
}

OnlineEntryWriteResult WriteOnlineEntryScriptsOf(WebsiteLayer& session, const SiteContext& site) {
    return WriteOnlineEntryScripts(OnlineEntryInputOf(session, site));
}

bool ActiveSitePictures::RenderOverviewImages(const SiteContext& site, int page) {
    return ::RenderOverviewImages(session_, site, page);
}

// True means that no file is listed as failed. When the site has a picture queue, the render call
// returns an empty result at once, so true then says only that the picture was submitted; a later
// failure is reported to the queue instead.
bool ActiveSitePictures::RenderEmployeeMonthImages(const SiteContext& site, const QString& employeeKey,
                                                   int group) {
    return ::RenderEmployeeMonthImages(session_, site, EmployeeMonthInputsOf(session_, employeeKey), group)
        .failed.isEmpty();
}
