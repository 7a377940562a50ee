#pragma once
// Making the local web site: the full run over every view of every month of
// the web period, and the two lighter runs after a change of the period or of
// appointments. The runs move the main window as its own buttons do; the
// pictures and pages are drawn by the site's page writers, which the web
// window's unit installs into SiteWriters().
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/hooks.h"
#include "core/stringlist.h"
#include "webpublish/webupload.h"

// The web period and where the local site lies.
struct WebPeriod {
    int start = 0;  // YYYYMM, first month
    int end = 0;    // YYYYMM, last month
    QString localWebFolder;  // ends with "/": the folder above the site
    QString localWebRoot;    // localWebFolder + "rararidova"
};
// The months of the period in order, as YYYYMM.
[[nodiscard]] QList<int> PeriodMonths(const WebPeriod& period);

// What writes the site's pictures and pages. Each writer returns false when a
// file could not be written (the run then gives a red line).
struct SiteWriterHooks {
    // The web period of the web settings and the local site's folders.
    Hook<WebPeriod()> ComputeWebPeriod{"SiteWriters().ComputeWebPeriod"};
    // Makes the local site's folders; false ends the update run.
    Hook<bool()> PrepareLocalWebFolder{"SiteWriters().PrepareLocalWebFolder"};
    // The picture and page of the main window's current view on this page.
    Hook<bool(const WebPeriod& period, int page)> RenderOverviewImages{"SiteWriters().RenderOverviewImages"};
    // The month picture and pages of one employee of the shown month (its
    // month list included); group counts from 1, 12 employees each.
    Hook<bool(const WebPeriod& period, const QString& employeeKey, int group)> RenderEmployeeMonthImages{
        "SiteWriters().RenderEmployeeMonthImages"};
    Hook<bool(const WebPeriod& period, int groups)> WriteOnlineEntryScripts{"SiteWriters().WriteOnlineEntryScripts"};
    Hook<bool(const WebPeriod& period, int year, int month, int group, int groups)> WriteEmployeeGroupPages{
        "SiteWriters().WriteEmployeeGroupPages"};
    Hook<bool(const WebPeriod& period, int year, int month)> WriteNavigationPages{
        "SiteWriters().WriteNavigationPages"};
    Hook<bool(const WebPeriod& period)> WriteUpdateStampImage{"SiteWriters().WriteUpdateStampImage"};
    // Fetches and enters the online entries (the update run's first step).
    Hook<void(WebUploadState& state)> DownloadOnlineEntries{"SiteWriters().DownloadOnlineEntries"};
};
SiteWriterHooks& SiteWriters();
// Interim owners until the web window's unit installs its writers: the
// period of the web settings below the data folder, writers that make nothing.
void InstallSiteWriterOwners();

// Puts the main window on year/month in the month view, day 1, first page.
void ShowWebMonth(int year, int month);

// Counts of one run.
struct SiteRunCounts {
    int files = 0;     // pictures and pages made (2 per page group page)
    int failures = 0;  // writers that failed
};

// Renders every view of one month.
SiteRunCounts GenerateWebMonth(const WebPeriod& period, int year, int month);
// Rewrites every page of the root: placeholders first, then the entry
// scripts, group and navigation pages of each month.
SiteRunCounts WriteNavigationAndEntryPages(const WebPeriod& period);

enum class SiteRun { Done, Busy, NoWebDatabase, NotPrepared };
// "Alle Dateien erstellen".
[[nodiscard]] SiteRun GenerateWholeSite(WebUploadState& state, int& webBusy);
// The buttons "Nur Dateien infolge Änderung Zeitraum erstellen" and "Nur
// Dateien infolge Terminänderungen erstellen".
[[nodiscard]] SiteRun RegenerateForPeriodChangeButton(WebUploadState& state, int& webBusy);
[[nodiscard]] SiteRun RegenerateForChangesButton(WebUploadState& state, int& webBusy);

// The runs themselves (the update run calls them under its own guard).
struct PeriodChangeRun {
    int newMonths = 0;
    bool deleted = false;
    bool navigationWritten = false;
    bool stamped = false;
};
PeriodChangeRun RegenerateForPeriodChange(WebUploadState& state, const WebPeriod& period);

// The page groups of one changes run: "YYYYMM", "YYYYMMkwNN", "YYYYMMDD" and
// "YYYYMM<key>" for the employee month.
struct ChangesRun {
    QSet<QString> madeGroups;
    int regeneratedFileCount = 0;
    int failures = 0;
};
ChangesRun RegenerateForChanges(WebUploadState& state, const WebPeriod& period);
// Renders what one changed day touches in one month: mode 0 the day's own
// month, -1 the month before, 1 the month after; changed is the day itself.
void MarkPagesForRegeneration(ChangesRun& run, const WebPeriod& period, int mode, const QDate& changed,
                              const QString& employeeKey, int year, int month);
// The days of the period on which the employee's recurring appointments
// fall, as journal names "YYYYMMDD<key>", each once.
[[nodiscard]] QStringList ExpandRecurringChange(const WebPeriod& period, const QString& employeeKey);

// Writes lastupdatelocal into the web database (creating it) and the stamp
// picture; false after the red line when the database could not be written.
bool StampLocalUpdate(WebUploadState& state, const WebPeriod& period, const QString& failureText);
