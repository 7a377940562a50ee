#pragma once
// The writers a generation run calls to make the local web site. Each takes
// what it writes from its arguments and returns what it wrote; none keeps
// state between calls. The run (web publishing) decides the order: the
// period's placeholders, the group pages and the month page of every month,
// the pictures and their pages for every month, day, week and employee, then
// the update stamp.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "core/upwardcalls.h"
#include "staff/employeekeys.h"
#include "website/sitelayout.h"
#include "website/webcolours.h"

class PictureQueue;

// What every writer of one run shares.
struct SiteContext {
    QString root;  // the local web root (…/rararidova), without a trailing "/"
    WebPeriod period;
    HtmlColourFragments colours;
    int buttonColour = kStandardButton;  // applied design colours
    int todayYear = 0, todayMonth = 0;
    // The run's pictures are drawn on all cores when set; else each picture
    // is drawn and written before its writer returns.
    PictureQueue* pictures = nullptr;
    // Where a writer leaves what it could not do (a folder not made, a page
    // outside the site): the run writes each into its log. Unset, nobody is told.
    std::function<void(const Refusal&)> tell;
    // The file names of the employees' pages in this run.
    SiteEmployeeNames names;
    // Which keys the online entry takes: the others get no entry, change or deletion pages.
    EmployeeKeyRule keyRule;
};

// Hands refusal to the run's tell, where there is one.
void TellSite(const SiteContext& site, const Refusal& refusal);

// What a writer did: the files written (relative to the root, "/" separated)
// and those it could not write (why goes to the site's tell).
struct SiteWriteResult {
    QStringList written;
    QStringList failed;
    void Add(const SiteWriteResult& other) {
        written += other.written;
        failed += other.failed;
    }
};

// The month page of year/month for all employees, "x%4.4i__%2.2i_monat_a.html",
// and, for today's month, "index.html" from the same lines.
[[nodiscard]] SiteWriteResult WriteNavigationPages(const SiteContext& site, int year, int month);
// Group page group (from 1) of year/month, "x%4.4i__%2.2i_monat_e%i.html".
[[nodiscard]] SiteWriteResult WriteEmployeeGroupPages(const SiteContext& site, int year, int month, int group,
                                                      const QStringList& shownEmployees,
                                                      const StringList& longNames);

// The pages around the pictures of a month folder.
struct PicturePageInputs {
    int year = 0, month = 0, day = 1;
    int page = 1;       // N, 1-based page of employee rows
    int pageCount = 1;  // pages of employee rows
    int width = 0, height = 0;
    QString weekText;        // the week overview's two-digit week number
    QStringList svgLinkMap;  // the overview pages' link map
    QString employeeKey;     // the employee month page
    int employeeGroup = 1;   // its navigation group page
};
[[nodiscard]] SiteWriteResult WriteEmployeeMonthPage(const SiteContext& site, const PicturePageInputs& in);
[[nodiscard]] SiteWriteResult WriteMonthOverviewPage(const SiteContext& site, const PicturePageInputs& in);
[[nodiscard]] SiteWriteResult WriteWeekOverviewPage(const SiteContext& site, const PicturePageInputs& in);
[[nodiscard]] SiteWriteResult WriteDayOverviewPage(const SiteContext& site, const PicturePageInputs& in);

// The pictures of the main window's views, which only the window can draw,
// and of an employee's month, which the planner's month list feeds. The
// generation run calls them through the session's slot
// (WebPublishSession::siteWriters); each returns false when a file could not
// be written.
class SitePictureWriter {
  public:
    virtual ~SitePictureWriter() = default;
    // The overview picture and its page of the main window's current view on page.
    virtual bool RenderOverviewImages(const SiteContext& site, int page) = 0;
    // The month picture and pages of one employee of the shown month (the
    // choice page included); group counts from 1, 12 employees each.
    virtual bool RenderEmployeeMonthImages(const SiteContext& site, const QString& employeeKey,
                                           int group) = 0;
};

// Unconnected: no picture is drawn, so each counts as a file not written.
class IdleSitePictureWriter : public SitePictureWriter {
  public:
    bool RenderOverviewImages(const SiteContext&, int) override { return false; }
    bool RenderEmployeeMonthImages(const SiteContext&, const QString&, int) override { return false; }
};

using SitePictureSlot = UpwardSlot<SitePictureWriter, IdleSitePictureWriter>;
