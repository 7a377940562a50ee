#pragma once
// Making the local web site: the full run over every view of every month of
// the web period, and the two lighter runs after a change of the period or of
// appointments. The runs move the main window as its own buttons do; the
// pictures of its views come through the session's site writers, the pages from the site's
// page writers.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/stringlist.h"
#include "core/upwardcalls.h"
#include "webpublish/intakemarker.h"
#include "webpublish/websettings.h"
#include "webpublish/webupload.h"
#include "website/sitewriters.h"

// The months of the period in order, as YYYYMM.
[[nodiscard]] QList<int> PeriodMonths(const WebPeriod& period);

// The site the web settings describe on today: the local web root, the web
// period around today's month and the applied design colours.
[[nodiscard]] SiteContext WebSiteOf(const WebSettingsState& settings, const QDate& today);

// Puts the main window on year/month in the month view, day 1, first page.
void ShowWebMonth(WebPublishLayer& session, int year, int month);

// Counts of one run.
struct SiteRunCounts {
    int files = 0;       // pictures and pages made (2 per page group page)
    int failures = 0;    // writers that failed
    QStringList failed;  // the files named by the writers that failed, where they name them
};

// Renders every view of one month.
SiteRunCounts GenerateWebMonth(WebPublishLayer& session, const SiteContext& site, int year, int month);
// Rewrites every page of the root: placeholders first, then the entry
// scripts, group and navigation pages of each month.
SiteRunCounts WriteNavigationAndEntryPages(WebPublishLayer& session, const SiteContext& site);

enum class SiteRun { Done, Busy, NoWebDatabase, NotPrepared };
// "Alle Dateien erstellen".
[[nodiscard]] SiteRun GenerateWholeSite(WebPublishLayer& session, WebUploadState& state, int& webBusy,
                                        const SiteContext& site);
// The buttons "Nur Dateien infolge Änderung Zeitraum erstellen" and "Nur
// Dateien infolge Terminänderungen erstellen".
[[nodiscard]] SiteRun RegenerateForPeriodChangeButton(WebPublishLayer& session, WebUploadState& state,
                                                      int& webBusy, const SiteContext& site);
[[nodiscard]] SiteRun RegenerateForChangesButton(WebPublishLayer& session, WebUploadState& state,
                                                 int& webBusy, const SiteContext& site);

// The file names of the employees' pages and the keys the online entry takes,
// both judged over the whole employee list, into site.
void NameSiteEmployees(WebPublishLayer& session, SiteContext& site);
// Each pair of keys with one file-name form of which one is shown: a red log
// line names both and the later one's own file name. Returns how many.
int LogWebNameCollisions(WebUploadState& log, const SiteEmployeeNames& names,
                         const QStringList& shownEmployees);
// Each shown key that the online entry does not offer, as the intake could
// not store it: a red log line with the reason.
void LogKeysNotOffered(WebUploadState& log, const EmployeeKeyRule& rule, const QStringList& shownEmployees);
// A run's site: what its writers could not do goes into the run's log, and
// the window shows each refusal once when the run ended. Before anything is
// written, the log names the keys whose pages take a file name of their own and
// those the online entry does not offer. Made once by each run, however many
// regenerations it runs.
[[nodiscard]] SiteContext LoggingSite(WebPublishLayer& session, const SiteContext& site,
                                      WebUploadState& state);

// Lies in the local web root while a run makes pages there or an upload
// mends and reads the site, naming its process: of two workstations on one
// web folder only one works there at a time, and none mends what a live run
// writes. One whose process is gone, or that grew stale, is taken over.
class SiteRunMarker {
  public:
    // Taken at once or not at all; not taken, the log says in red that
    // another works on the site. Within a scope of this thread that holds
    // it already (the update run's upload), held.
    SiteRunMarker(const SiteContext& site, WebUploadState& state);
    ~SiteRunMarker();
    SiteRunMarker(const SiteRunMarker&) = delete;
    SiteRunMarker& operator=(const SiteRunMarker&) = delete;
    [[nodiscard]] bool Held() const { return held_; }
    // Its age shows another machine that the run still works. Written at
    // most once a second: the upload calls it for every piece it sends.
    static void RenewHeld();
    // The marker file held for this scope (its own or an enclosing one's),
    // for an upload whose sending goes on beyond the scope: the receiver
    // renews it while it sends and releases it at its end. Empty when none
    // is held; handed over once.
    [[nodiscard]] std::unique_ptr<RunMarkerFile> HandOver();

  private:
    QString path_;
    std::unique_ptr<RunMarkerFile> marker_;
    bool held_ = false;
    SiteRunMarker* outer_ = nullptr;
};

// Before a run that makes only some files, and before every upload: what a
// run stopped part way left in the site is mended. Its temporaries go, the
// former files a stopped run had moved aside come back wherever the site
// lacks them (so no page links to one that is gone), and while the last
// whole run has not ended the log says in red that the site is not whole and
// a whole run is needed. False then: the site must not reach the server.
// So too while a period run stopped part way, unless the caller's period run
// is about to mend it. Only under a SiteRunMarker held.
enum class PeriodRunMark { Refuses, MendedByCaller };
[[nodiscard]] bool MendStoppedSiteRuns(const SiteContext& site, WebUploadState& state,
                                       PeriodRunMark periodMark = PeriodRunMark::Refuses);

// The runs themselves (the update run calls them under its own guard).
struct PeriodChangeRun {
    int newMonths = 0;
    bool deleted = false;
    bool navigationWritten = false;
    bool stamped = false;
};
// finish runs after the run's stamp, while the run is still marked: the
// button's closing lines and second stamp, so that a lock taken there is
// given back too should the run stop in it.
PeriodChangeRun RegenerateForPeriodChange(WebPublishLayer& session, WebUploadState& state,
                                          const SiteContext& site, const std::function<void()>& finish = {});

// The page groups of one changes run: "YYYYMM", "YYYYMMkwNN", "YYYYMMDD" and
// "YYYYMM<key>" for the employee month.
struct ChangesRun {
    QSet<QString> madeGroups;
    int regeneratedFileCount = 0;
    int failures = 0;
};
ChangesRun RegenerateForChanges(WebPublishLayer& session, WebUploadState& state, const SiteContext& site);
// Renders what one changed day touches in one month: mode 0 the day's own
// month, -1 the month before, 1 the month after; changed is the day itself.
void MarkPagesForRegeneration(WebPublishLayer& session, ChangesRun& run, const SiteContext& site, int mode,
                              const QDate& changed, const QString& employeeKey, int year, int month);
// The days of the period on which the employee's recurring appointments
// fall, as journal names "YYYYMMDD<key>", each once.
[[nodiscard]] QStringList ExpandRecurringChange(WebPublishLayer& session, const WebPeriod& period,
                                                const QString& employeeKey);

// Writes lastupdatelocal into the web database (creating it) and the stamp
// picture; false after the red line when the database could not be written.
bool StampLocalUpdate(WebPublishLayer& session, WebUploadState& state, const SiteContext& site,
                      const QString& failureText);
