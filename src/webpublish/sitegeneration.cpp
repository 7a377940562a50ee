#include "webpublish/sitegeneration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/changejournal.h"
#include "core/employeelists.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "planner/minicalendar.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "platform/clock.h"
#include "platform/noreplacemove.h"
#include "platform/wholefile.h"
#include "recurring/recurringslots.h"
#include "staff/employeekeys.h"
#include "webpublish/intakemarker.h"
#include "webpublish/webdatabase.h"
#include "webpublish/webpublishsession.h"
#include "website/activesite.h"
#include "website/picturequeue.h"
#include "website/updatestamp.h"

namespace {
constexpr int kLastYearMonth = 203012;

int NextMonth(int ym) {
    if (ym >= kLastYearMonth) return kLastYearMonth;
    return ym % 100 == 12 ? (ym / 100 + 1) * 100 + 1 : ym + 1;
}
int PreviousMonth(int ym) {
    if (ym <= 198001) return 198001;
    return ym % 100 == 1 ? (ym / 100 - 1) * 100 + 12 : ym - 1;
}
bool InPeriod(const WebPeriod& p, int ym) {
    return p.Contains(ym / 100, ym % 100);
}
int GroupCount(WebPublishLayer& session) {
    return (session.employeeLists.shownEmployees.Count() + kEmployeesPerGroupPage - 1) /
           kEmployeesPerGroupPage;
}

// Month folders "dir_YYYY_MM" of the root; dir_bilder and plain files stay.
bool IsMonthFolderName(const QString& name) {
    return name.startsWith(QLatin1String("dir")) && name.mid(4, 3) != QLatin1String("bil");
}
int MonthOfFolderName(const QString& name) {
    return name.mid(4, 4).toInt() * 100 + name.mid(9, 2).toInt();
}
// Deletes a file or folder without following a symbolic link out of it.
void DeleteSiteEntry(const QFileInfo& info) {
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(info.filePath());
        return;
    }
    QDir(info.filePath()).removeRecursively();
}
// Moves back from aside into folder every entry whose place there is free,
// and into a month folder that exists the files it lacks; counts the files.
int GiveBack(const QString& aside, const QString& folder) {
    int given = 0;
    for (const QFileInfo& entry :
         QDir(aside).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = folder + u'/' + entry.fileName();
        const bool folderEntry = entry.isDir() && !entry.isSymLink();
        const int files =
            folderEntry ? int(QDir(entry.filePath()).entryList(QDir::Files | QDir::Hidden).size()) : 1;
        const NoReplaceMove moved = MoveWithoutReplacing(entry.filePath(), target);
        if (moved == NoReplaceMove::Moved)
            given += files;
        else if (moved == NoReplaceMove::NameTaken && folderEntry && QFileInfo(target).isDir() &&
                 !QFileInfo(target).isSymLink())
            given += GiveBack(entry.filePath(), target);
    }
    return given;
}

// Gives back what a run stopped part way left aside in the hidden folder
// name of the root; what the site holds under the same name meanwhile was
// made anew, so the rest goes. Counts the files given back.
int GiveBackFormerFiles(const QString& root, const QString& name) {
    const QString aside = root + u'/' + name;
    const QFileInfo info(aside);
    if (info.isSymLink() || !info.isDir()) return 0;
    const int given = GiveBack(aside, root);
    QDir(aside).removeRecursively();
    return given;
}

// A run makes its files afresh, as from an empty folder; the former files
// wait in a hidden folder of the root (FormerCopyPath). A file made again
// with the same bytes gets its former file back from the writer, so its time
// stays and an upload of changes leaves it out; the rest goes at the end.
// Former files that a stopped run left waiting may be the only copy of pages
// the site lacks: they come back first and wait again with the rest, so that
// whichever run comes after a stopped one still finds every former file.
class FormerFiles {
  public:
    FormerFiles(const QString& root, const QString& name) : aside_(root + u'/' + name) {
        (void)GiveBackFormerFiles(root, name);
        QFile::remove(aside_);
        ready_ = QDir().mkdir(aside_);
    }
    ~FormerFiles() {
        if (ready_) QDir(aside_).removeRecursively();
    }
    FormerFiles(const FormerFiles&) = delete;
    FormerFiles& operator=(const FormerFiles&) = delete;
    // Takes an entry of the root out of the site; deleted when it cannot wait.
    // It waits only under a name still free there: nothing found there is replaced.
    void Remove(const QFileInfo& entry) {
        if (ready_ &&
            MoveWithoutReplacing(entry.filePath(), aside_ + u'/' + entry.fileName()) == NoReplaceMove::Moved)
            return;
        DeleteSiteEntry(entry);
    }

  private:
    QString aside_;
    bool ready_ = false;
};

const QString kSiteRunMarkerName = QStringLiteral(".erstellung_laeuft");

// The marker the innermost scope of this thread holds.
thread_local SiteRunMarker* heldMarker = nullptr;

// Lies in the root from the start of a whole run to its end: a run that
// finds it knows the last whole run stopped part way. A dot name: the upload
// leaves it out.
const QString kWholeRunMark = QStringLiteral(".alle_dateien_unvollstaendig");

// Lies in the root while a period run works, naming the months it makes
// ("YYYYMM" a line): a run that finds it makes them again with the
// navigation, and no upload sends the site meanwhile.
const QString kPeriodRunMark = QStringLiteral(".zeitraum_unvollstaendig");

// The line a run that ended without every page writes into its mark: the
// site is not whole then, but the run was not broken off. Readers of the
// months and locks in a mark pass over it.
const QByteArray kEndedWithFailuresLine = QByteArrayLiteral("nicht_jede_datei_erstellt");

// Whether the mark at path was left by a run that ended without every page.
bool LeftByRunWithFailures(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().split('\n').contains(kEndedWithFailuresLine);
}

// The months a stopped period run was making (its mark's content), those of
// the period among them; every month of the period when its mark cannot be read.
QList<int> MarkedMonths(const std::optional<QByteArray>& mark, const QList<int>& period) {
    if (!mark) return period;
    QList<int> out;
    for (const QByteArray& line : mark->split('\n')) {
        const int ym = line.trimmed().toInt();
        if (period.contains(ym) && !out.contains(ym)) out << ym;
    }
    return out;
}

// The period run's mark: the months it makes, then each lock of the data
// folder it takes, so that the run that finds the mark of a stopped one gives
// those locks back, whatever their age.
class PeriodRunMarkFile : public LockLedger {
  public:
    PeriodRunMarkFile(QString path, QString dataFolder, const QList<int>& months)
        : path_(std::move(path)), dataFolder_(std::move(dataFolder)) {
        for (const int ym : months) content_ += QByteArray::number(ym) + '\n';
    }
    [[nodiscard]] bool Write() const { return WriteWholeFile(path_, content_, DiskSync::NoSync); }
    // The run ended without every page: the mark stays for the next run and says so.
    void EndedWithFailures() {
        content_ += kEndedWithFailuresLine + '\n';
        (void)Write();
    }
    void LockTaken(const QString& path, const LockFileIdentity& lock) override {
        if (QFileInfo(path).absolutePath() != QDir(dataFolder_).absolutePath()) return;
        content_ += MarkerLockLine(lock);
        (void)Write();
    }

  private:
    QString path_, dataFolder_;
    QByteArray content_;
};

// Gives back the locks a stopped period run's mark names that are still the
// very files it took.
void ReleaseStoppedRunLocks(WebPublishLayer& session, WebUploadState& state, const QByteArray& mark) {
    for (const LockFileIdentity& lock : MarkerLocksOf(mark))
        if (ReleaseLedgerLock(session.dataFolder.path, lock) == LedgerLockRelease::Released)
            AppendWebLog(state,
                         QStringLiteral("  Die Sperrdatei '%1' der abgebrochenen Erstellung wurde aufgehoben")
                             .arg(lock.name));
}

// The whole-file writer's temporary files ("<file>.~<hex>") in the folders the
// runs write: the site is made by one run at a time, so any found at a run's
// start was left by a run that was stopped.
void RemoveWriterTemporaries(const QString& root) {
    static const QRegularExpression temporary(QStringLiteral("\\.~[0-9a-f]{1,16}$"));
    QStringList folders{root};
    for (const QFileInfo& info : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!info.isSymLink()) folders << info.filePath();
    for (const QString& folder : folders)
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (temporary.match(info.fileName()).hasMatch()) QFile::remove(info.filePath());
}

QFileInfoList MonthFolders(const QString& root) {
    QFileInfoList out;
    for (const QFileInfo& info : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (IsMonthFolderName(info.fileName())) out << info;
    return out;
}

// All pages of the current view: first page, then each page in turn.
SiteRunCounts RenderAllPages(WebPublishLayer& session, const SiteContext& site) {
    SiteRunCounts counts;
    ShowFirstPage(session);
    for (int page = 1; page <= session.planner.view.PageCount; ++page) {
        if (session.webPublish.siteWriters->RenderOverviewImages(site, page))
            counts.files += 2;
        else
            ++counts.failures;
        ShowNextPage(session);
    }
    return counts;
}
void Add(SiteRunCounts& to, const SiteRunCounts& from) {
    to.files += from.files;
    to.failures += from.failures;
    to.failed += from.failed;
}
bool RenderEmployee(WebPublishLayer& session, const SiteContext& site, int index) {
    const QString key = session.employeeLists.shownEmployees[index];
    return session.webPublish.siteWriters->RenderEmployeeMonthImages(site, key,
                                                                     index / kEmployeesPerGroupPage + 1);
}

// A writer's pictures are drawn on all cores and written in order by the end
// of the scope; a picture that failed then counts as a failure in place of
// its two files.
class PicturesOnAllCores {
  public:
    explicit PicturesOnAllCores(const SiteContext& site) : site_(site) { site_.pictures = &queue_; }
    const SiteContext& Site() const { return site_; }
    // Writes what is still open; returns the counts' correction for the failed pictures.
    SiteRunCounts Finish() {
        SiteRunCounts correction;
        const int failed = queue_.Finish();
        correction.files = -2 * failed;
        correction.failures = failed;
        return correction;
    }

  private:
    PictureQueue queue_;
    SiteContext site_;
};

// The run steps the main window through every view only to record it; no
// event is handled meanwhile, so nobody sees those views on the screen: they
// are recorded without being drawn there. Resume draws the window's state
// before the run's last view step, as the last steps drew it.
class ScreenPaintPaused {
  public:
    explicit ScreenPaintPaused(WebPublishLayer& session)
        : session_(session), backend_(session.planner.canvas.Backend()) {
        session.planner.canvas.SetBackend(nullptr);
    }
    ~ScreenPaintPaused() { Resume(); }
    ScreenPaintPaused(const ScreenPaintPaused&) = delete;
    ScreenPaintPaused& operator=(const ScreenPaintPaused&) = delete;
    void Resume() {
        if (resumed_) return;
        resumed_ = true;
        session_.planner.canvas.SetBackend(backend_);
        if (backend_) PaintMiniCalendar(session_);
    }

  private:
    WebPublishLayer& session_;
    CanvasBackend* backend_;
    bool resumed_ = false;
};

void LogHeader(WebUploadState& state, const QString& button, const QString& started) {
    AppendWebLog(state, QString());
    AppendWebLog(state, QStringLiteral("  > Schalter '%1' wurde betätigt <").arg(button));
    AppendWebLog(state, QString());
    AppendWebLog(state, WebStampLine(started));
    AppendWebLog(state, QString());
}
void LogFailures(WebUploadState& state, int failures, const QStringList& failed = {}) {
    for (const QString& file : failed)
        AppendWebLog(state, QStringLiteral("  Datei %1 konnte nicht erstellt werden").arg(file),
                     LogColour::Red);
    if (failures > 0)
        AppendWebLog(state, QStringLiteral("  %1 WEB-Datei(en) konnten nicht erstellt werden").arg(failures),
                     LogColour::Red);
}
}  // namespace

int LogWebNameCollisions(WebUploadState& log, const SiteEmployeeNames& names,
                         const QStringList& shownEmployees) {
    int count = 0;
    for (const SiteEmployeeNames::Renamed& r : names.RenamedKeys()) {
        if (!shownEmployees.contains(r.first) && !shownEmployees.contains(r.later)) continue;
        AppendWebLog(log,
                     QStringLiteral("  Mitarbeiter '%1' und '%2' ergeben denselben Dateinamen '%3' - die "
                                    "Seiten von '%2' erhalten den Dateinamen '%4'")
                         .arg(r.first, r.later, r.name, r.laterName),
                     LogColour::Red);
        ++count;
    }
    return count;
}

void LogKeysNotOffered(WebUploadState& log, const EmployeeKeyRule& rule, const QStringList& shownEmployees) {
    for (const QString& key : shownEmployees) {
        const QString why = rule.Unstorable(key);
        if (why.isEmpty()) continue;
        AppendWebLog(log,
                     QStringLiteral("  Mitarbeiter '%1' wird für online erfasste Termine nicht angeboten: %2")
                         .arg(key, why),
                     LogColour::Red);
    }
}

void NameSiteEmployees(WebPublishLayer& session, SiteContext& site) {
    // Over the whole list, so that a filter never hands one key's name to another.
    const QStringList& keys = session.employeeLists.allEmployees.Lines();
    site.names = SiteEmployeeNames(keys);
    site.keyRule = EmployeeKeyRule(keys);
}

SiteContext LoggingSite(WebPublishLayer& session, const SiteContext& site, WebUploadState& state) {
    SiteContext logging = site;
    logging.tell = [&state](const Refusal& refusal) { LogRefusal(state, refusal); };
    NameSiteEmployees(session, logging);
    const QStringList shown = session.employeeLists.shownEmployees.Lines();
    (void)LogWebNameCollisions(state, logging.names, shown);
    LogKeysNotOffered(state, logging.keyRule, shown);
    return logging;
}

SiteContext WebSiteOf(const WebSettingsState& settings, const QDate& today) {
    SiteContext site;
    site.root = LocalWebRoot(settings);
    site.period = ComputeWebPeriod(today.year(), today.month(), settings.CBoxVormonat, settings.CBoxFolmonat);
    site.colours = BuildHtmlColourFragments(settings.backgroundColour, settings.buttonColour);
    site.buttonColour = settings.buttonColour;
    site.todayYear = today.year();
    site.todayMonth = today.month();
    return site;
}

QList<int> PeriodMonths(const WebPeriod& period) {
    QList<int> out;
    if (period.start <= 0 || period.end < period.start) return out;
    for (int ym = period.start;; ym = NextMonth(ym)) {
        out << ym;
        if (ym >= period.end || ym >= kLastYearMonth) break;
    }
    return out;
}

void ShowWebMonth(WebPublishLayer& session, int year, int month) {
    // The month step back from the month after recomputes the month as the
    // button does; the last month of the calendar has no month after it.
    if (year * 100 + month >= kLastYearMonth) {
        ShowMonthAt(session, 2030, 12);
    } else {
        const int next = NextMonth(year * 100 + month);
        session.view.shownYear = next / 100;
        session.view.shownMonth = next % 100;
        session.view.shownDay = 1;
        ShowPreviousMonth(session);
    }
    ShowFirstPage(session);
}

SiteRunCounts GenerateWebMonth(WebPublishLayer& session, const SiteContext& runSite, int year, int month) {
    SiteRunMarker::RenewHeld();
    PicturesOnAllCores pictures(runSite);
    const SiteContext& site = pictures.Site();
    ScreenPaintPaused screen(session);
    SiteRunCounts counts;
    ShowWebMonth(session, year, month);
    Add(counts, RenderAllPages(session, site));
    ShowWeekViewMode(session);
    for (int row = 0; row < 6 && session.view.shownYear == year && session.view.shownMonth == month; ++row) {
        Add(counts, RenderAllPages(session, site));
        ShowNextWeek(session);
    }
    ShowWebMonth(session, year, month);
    const int days = session.shownMonth.grid.DayCount;
    for (int day = 1; day <= days; ++day) {
        session.view.shownDay = day - 1;
        ShowNextDay(session);
        Add(counts, RenderAllPages(session, site));
    }
    ShowFirstPage(session);
    for (int i = 0; i < session.employeeLists.shownEmployees.Count(); ++i) {
        if (RenderEmployee(session, site, i))
            counts.files += 2;
        else
            ++counts.failures;
    }
    screen.Resume();
    ShowMonthViewMode(session);
    Add(counts, pictures.Finish());
    return counts;
}

SiteRunCounts WriteNavigationAndEntryPages(WebPublishLayer& session, const SiteContext& site) {
    SiteRunCounts counts;
    const int groups = GroupCount(session);
    const QDir root(site.root);
    // The navigation pages stay in place until each is written again: a run
    // stopped meanwhile leaves the complete former page, never a placeholder
    // in its place. The other pages wait aside and go unless made again.
    static const QRegularExpression navigationPage(
        QStringLiteral("^x\\d{4}__\\d{2}_monat_(a|e\\d+)\\.html$"));
    FormerFiles former(site.root, kFormerPagesFolder);
    QStringList formerNavigation;
    for (const QFileInfo& info : root.entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
        if (navigationPage.match(info.fileName()).hasMatch() && !info.isSymLink())
            formerNavigation << info.fileName();
        else
            former.Remove(info);
    }
    const auto track = [&counts](bool written) {
        if (written)
            ++counts.files;
        else
            ++counts.failures;
    };
    // Links to a neighbouring month are written only to pages that exist, so
    // every navigation page of the period exists before the first real one:
    // a placeholder where the site has none yet.
    const QList<int> months = PeriodMonths(site.period);
    QStringList navigation;
    for (const int ym : months) {
        navigation << QString::asprintf("x%4.4i__%2.2i_monat_a.html", ym / 100, ym % 100);
        for (int g = 1; g <= groups; ++g)
            navigation << QString::asprintf("x%4.4i__%2.2i_monat_e%i.html", ym / 100, ym % 100, g);
    }
    // A month that left the period leaves with its navigation pages, before
    // a page of its neighbour could link to them.
    for (const QString& name : formerNavigation)
        if (!navigation.contains(name)) QFile::remove(root.filePath(name));
    for (const QString& name : navigation)
        track(formerNavigation.contains(name) ||
              WriteGeneratedFile(root.filePath(name), QByteArrayLiteral("\xEF\xBB\xBF<html></html>\r\n")));
    const OnlineEntryWriteResult entry = WriteOnlineEntryScriptsOf(session, site);
    track(entry.written);
    if (!entry.written) counts.failed << entry.failedFile;
    const QStringList shown = session.employeeLists.shownEmployees.Lines();
    const auto written = [&counts](const SiteWriteResult& result) {
        counts.files += result.written.size();
        counts.failures += result.failed.size();
        counts.failed += result.failed;
    };
    for (const int ym : months) {
        for (int g = 1; g <= groups; ++g)
            written(
                WriteEmployeeGroupPages(site, ym / 100, ym % 100, g, shown, session.employeeLists.longNames));
        written(WriteNavigationPages(site, ym / 100, ym % 100));
    }
    return counts;
}

bool StampLocalUpdate(WebPublishLayer& session, WebUploadState& state, const SiteContext& site,
                      const QString& failureText) {
    if (const WebDbSaving saved =
            SaveWebDbEntries(session, {{QStringLiteral("lastupdatelocal"), WebStampText()}}, true);
        saved.result != WebDbSave::Saved) {
        LogRefusal(state, saved.refusal);
        // A file that is there, only held or unreadable, is not missing: its refusal says what.
        if (!QFileInfo(session.catalogue.WebDataFilePath).isFile())
            AppendWebLog(state, failureText, LogColour::Red);
        return false;
    }
    const QDateTime now = Clock::Now();
    const Outcome<bool> stamped = WriteUpdateStampImage(site.root, now);
    if (stamped.value) {
        session.main.status.webPublishMarkHint = UpdateStampHint(now);
    } else {
        LogRefusal(state, stamped.refusal);
        AppendWebLog(state, QStringLiteral("  Bild akt_stand.jpg konnte nicht erstellt werden"),
                     LogColour::Red);
    }
    return true;
}

namespace {
const QString kNoDbCreate =
    QStringLiteral("  Keine WEB-Datenbankdatei gefunden ! Daei-Erstellung nicht möglich");
const QString kNoDbCreateChanges =
    QStringLiteral("  Keine WEB-Datenbankdatei gefunden ! Datei-Erstellung nicht möglich");
}  // namespace

SiteRunMarker::SiteRunMarker(const SiteContext& site, WebUploadState& state)
    : path_(QDir(site.root).absoluteFilePath(kSiteRunMarkerName)), outer_(heldMarker) {
    for (const SiteRunMarker* outer = heldMarker; outer && !held_; outer = outer->outer_)
        held_ = outer->held_ && outer->path_ == path_;
    if (!held_) {
        marker_ = std::make_unique<RunMarkerFile>(path_);
        const MarkerFile taken = marker_->Take(1, 0);
        held_ = taken == MarkerFile::Created;
        if (taken == MarkerFile::Held)
            AppendWebLog(
                state,
                QStringLiteral("  Die lokalen WEB-Dateien werden gerade an einem anderen Arbeitsplatz "
                               "bearbeitet"),
                LogColour::Red);
        else if (!held_)
            AppendWebLog(state,
                         QStringLiteral("  Datei %1 konnte nicht erstellt werden").arg(kSiteRunMarkerName),
                         LogColour::Red);
    }
    heldMarker = this;
}

SiteRunMarker::~SiteRunMarker() {
    heldMarker = outer_;
}

std::unique_ptr<RunMarkerFile> SiteRunMarker::HandOver() {
    if (!held_) return nullptr;
    for (SiteRunMarker* m = this; m; m = m->outer_)
        if (m->marker_ && m->held_ && m->path_ == path_) return std::move(m->marker_);
    return nullptr;
}

void SiteRunMarker::RenewHeld() {
    for (const SiteRunMarker* m = heldMarker; m; m = m->outer_)
        if (m->marker_ && m->held_) m->marker_->RenewWhileWorking();
}

bool MendStoppedSiteRuns(const SiteContext& site, WebUploadState& state, PeriodRunMark periodMark) {
    RemoveWriterTemporaries(site.root);
    int given = 0;
    for (const QString& name : {kFormerMonthsFolder, kFormerPagesFolder})
        given += GiveBackFormerFiles(site.root, name);
    if (given > 0)
        AppendWebLog(state,
                     QStringLiteral("  %1 Datei(en) einer abgebrochenen Erstellung wurden wiederhergestellt")
                         .arg(given));
    QString run = QStringLiteral("Alle Dateien erstellen");
    QString mark = site.root + u'/' + kWholeRunMark;
    if (!QFileInfo::exists(mark)) {
        mark = site.root + u'/' + kPeriodRunMark;
        if (periodMark == PeriodRunMark::MendedByCaller || !QFileInfo::exists(mark)) return true;
        run = QStringLiteral("Nur Dateien infolge Änderung Zeitraum erstellen");
    }
    AppendWebLog(
        state,
        QStringLiteral("  Die lokalen WEB-Dateien sind unvollständig, da '%1' %2. Bitte '%1' ausführen.")
            .arg(run, LeftByRunWithFailures(mark) ? QStringLiteral("nicht jede Datei erstellen konnte")
                                                  : QStringLiteral("abgebrochen wurde")),
        LogColour::Red);
    return false;
}

SiteRun GenerateWholeSite(WebPublishLayer& session, WebUploadState& state, int& webBusy,
                          const SiteContext& runSite) {
    const WebBusyScope guard(webBusy);
    if (!guard.Taken()) return SiteRun::Busy;
    RunRefusalsIntoLog refusalsIntoLog(session.refusalsMet, state);
    const MainViewKept userView(session);
    LogHeader(state, QStringLiteral("Alle Dateien erstellen "), QStringLiteral("Erstellung gestartet"));
    const SiteContext site = LoggingSite(session, runSite, state);
    if (!QDir().mkpath(site.root)) {
        AppendWebLog(state, QStringLiteral("  Lokaler WEB-Ordner kann nicht erstellt werden"),
                     LogColour::Red);
        return SiteRun::NotPrepared;
    }
    const SiteRunMarker working(site, state);
    if (!working.Held()) return SiteRun::Busy;
    // A run stopped part way left the site without the pages it had not made
    // again: this run makes them all, and the mark stays until it has.
    RemoveWriterTemporaries(site.root);
    // This run ends a stopped period run too, and gives back what it held.
    if (QFile period(site.root + u'/' + kPeriodRunMark); period.open(QIODevice::ReadOnly))
        ReleaseStoppedRunLocks(session, state, period.readAll());
    // Written afresh: a mark a run left that ended without every page would
    // otherwise tell a stop of this run as that.
    const QString mark = site.root + u'/' + kWholeRunMark;
    if (!WriteWholeFile(mark, QByteArray(), DiskSync::NoSync))
        AppendWebLog(state, QStringLiteral("  Datei %1 konnte nicht erstellt werden").arg(kWholeRunMark),
                     LogColour::Red);
    FormerFiles former(site.root, kFormerMonthsFolder);
    for (const QFileInfo& info : MonthFolders(site.root)) former.Remove(info);
    SiteRunCounts total;
    const QList<int> months = PeriodMonths(site.period);
    for (const int ym : months) {
        Add(total, GenerateWebMonth(session, site, ym / 100, ym % 100));
        refusalsIntoLog.Log();
        AppendWebLog(
            state, QString::asprintf("    WEB-Dateien für Monat %2.2i / %4.4i erstellt", ym % 100, ym / 100));
    }
    AppendWebLog(state, QString());
    AppendWebLog(
        state,
        QStringLiteral("    Insgesamt %1 lokale(n) WEB-Ordner mit Dateien erstellt").arg(months.size()));
    Add(total, WriteNavigationAndEntryPages(session, site));
    // A page it could not write may be one a page links to: the next run makes it.
    if (total.failures == 0) {
        QFile::remove(mark);
        QFile::remove(site.root + u'/' + kPeriodRunMark);  // every month was made
    } else {
        (void)WriteWholeFile(mark, kEndedWithFailuresLine + '\n', DiskSync::NoSync);
    }
    AppendWebLog(state, QString());
    AppendWebLog(state, QStringLiteral("    WEB-Dateien für Navigation erstellt"));
    AppendWebLog(state, QString());
    LogFailures(state, total.failures, total.failed);
    AppendWebLog(state, QString());
    AppendWebLog(state, WebStampLine(QStringLiteral("Erstellung beendet")));
    AppendWebLog(state, QString());
    AppendWebLog(state, WebLogRule());
    return StampLocalUpdate(session, state, site, kNoDbCreate) ? SiteRun::Done : SiteRun::NoWebDatabase;
}

PeriodChangeRun RegenerateForPeriodChange(WebPublishLayer& session, WebUploadState& state,
                                          const SiteContext& site, const std::function<void()>& finish) {
    RunRefusalsIntoLog refusalsIntoLog(session.refusalsMet, state);
    PeriodChangeRun run;
    RemoveWriterTemporaries(site.root);
    const QString markPath = site.root + u'/' + kPeriodRunMark;
    const bool stopped = QFileInfo::exists(markPath);
    std::optional<QByteArray> former;
    if (QFile file(markPath); stopped && file.open(QIODevice::ReadOnly)) former = file.readAll();
    if (former) ReleaseStoppedRunLocks(session, state, *former);
    const QList<int> months = PeriodMonths(site.period);
    QSet<int> present;
    QFileInfoList fallenOut;
    for (const QFileInfo& info : MonthFolders(site.root)) {
        const int ym = MonthOfFolderName(info.fileName());
        present.insert(ym);
        if (!InPeriod(site.period, ym)) fallenOut << info;
    }
    // What a stopped run was making is made whole; a month's links to its
    // neighbours follow the period's ends, so a month that had a neighbour the
    // period no longer holds, or lacked one it now holds, is written again.
    QList<int> make = stopped ? MarkedMonths(former, months) : QList<int>{};
    for (const int ym : months) {
        const bool previousChanged = present.contains(PreviousMonth(ym)) != (ym > site.period.start);
        const bool nextChanged = present.contains(NextMonth(ym)) != (ym < site.period.end);
        if (!make.contains(ym) && (!present.contains(ym) || previousChanged || nextChanged)) make << ym;
    }
    std::sort(make.begin(), make.end());
    const bool changing = stopped || !make.isEmpty() || !fallenOut.isEmpty();
    // Marked until the stamp is written too, so that a lock left is given back.
    PeriodRunMarkFile mark(markPath, session.dataFolder.path, make);
    if (!mark.Write())
        AppendWebLog(state, QStringLiteral("  Datei %1 konnte nicht erstellt werden").arg(kPeriodRunMark),
                     LogColour::Red);
    const LockLedgerScope ledger(mark);
    for (const QFileInfo& info : fallenOut) {
        DeleteSiteEntry(info);
        run.deleted = true;
    }
    SiteRunCounts total;
    for (const int ym : make) {
        Add(total, GenerateWebMonth(session, site, ym / 100, ym % 100));
        if (!present.contains(ym)) ++run.newMonths;
    }
    if (changing) {
        Add(total, WriteNavigationAndEntryPages(session, site));
        run.navigationWritten = true;
    }
    refusalsIntoLog.Log();
    LogFailures(state, total.failures, total.failed);
    AppendWebLog(state, QStringLiteral("  %1 neue(n) Monat(e) mit Dateien erstellt").arg(run.newMonths));
    run.stamped = StampLocalUpdate(session, state, site, kNoDbCreate);
    if (run.stamped && finish) finish();
    // What it could not write, the next run makes again with its months.
    if (total.failures == 0)
        QFile::remove(markPath);
    else
        mark.EndedWithFailures();
    return run;
}

QStringList ExpandRecurringChange(WebPublishLayer& session, const WebPeriod& period,
                                  const QString& employeeKey) {
    LoadRecurringSlots(session, employeeKey, NameMatch::Exact);
    const QVector<RecurringSlot> entries = session.recurring.loadedSlots.entries;
    QStringList out;
    QSet<QString> seen;
    for (const int ym : PeriodMonths(period)) {
        const int days = DaysInMonth(ym / 100, ym % 100);
        for (int d = 1; d <= days; ++d) {
            const QDate date(ym / 100, ym % 100, d);
            const RecurrenceDay day = DescribeRecurrenceDay(date);
            for (int k = 0; k < entries.size(); ++k) {
                if (!SlotFallsOn(session, entries[k], k, employeeKey, day, NameMatch::Exact)) continue;
                const QString name = date.toString(QStringLiteral("yyyyMMdd")) + employeeKey;
                if (!seen.contains(name)) {
                    seen.insert(name);
                    out << name;
                }
                break;
            }
        }
    }
    return out;
}

void MarkPagesForRegeneration(WebPublishLayer& session, ChangesRun& run, const SiteContext& runSite, int mode,
                              const QDate& changed, const QString& employeeKey, int year, int month) {
    SiteRunMarker::RenewHeld();
    PicturesOnAllCores pictures(runSite);
    const SiteContext& site = pictures.Site();
    ScreenPaintPaused screen(session);
    const auto renderGroup = [&](const QString& key) {
        if (run.madeGroups.contains(key)) return;
        const SiteRunCounts c = RenderAllPages(session, site);
        run.regeneratedFileCount += c.files;
        run.failures += c.failures;
        run.madeGroups.insert(key);
    };
    ShowWebMonth(session, year, month);
    renderGroup(QString::asprintf("%4.4i%2.2i", year, month));

    // The week row that shows the changed date; in a neighbouring month that
    // is the boundary row holding days of the changed month, if any.
    const QDate changedMonday = changed.addDays(1 - changed.dayOfWeek());
    ShowWeekViewMode(session);
    for (int step = 0; step < 6 && session.view.shownYear == year && session.view.shownMonth == month;
         ++step) {
        const int row = WeekRowOfDay(session, session.view.shownDay);
        const int first = session.shownMonth.grid.Rows[row][1];
        if (first != kUnusedRow) {
            const QDate firstDate(year, month, first);
            if (firstDate.addDays(1 - firstDate.dayOfWeek()) == changedMonday) {
                ShowFirstPage(session);
                renderGroup(QString::asprintf("%4.4i%2.2ikw", year, month) +
                            session.shownMonth.grid.WeekNumbers[row]);
            }
        }
        ShowNextWeek(session);
    }

    if (mode == 0) {
        ShowWebMonth(session, year, month);
        session.view.shownDay = changed.day() - 1;
        ShowNextDay(session);
        renderGroup(QString::asprintf("%4.4i%2.2i%2.2i", year, month, changed.day()));
        ShowFirstPage(session);
        const QString employeeGroup = QString::asprintf("%4.4i%2.2i", year, month) + employeeKey;
        for (int i = 0; i < session.employeeLists.shownEmployees.Count(); ++i) {
            if (session.employeeLists.shownEmployees[i] != employeeKey ||
                run.madeGroups.contains(employeeGroup))
                continue;
            if (RenderEmployee(session, site, i))
                run.regeneratedFileCount += 2;
            else
                ++run.failures;
            run.madeGroups.insert(employeeGroup);
        }
    }
    screen.Resume();
    ShowMonthViewMode(session);
    ShowFirstPage(session);
    const SiteRunCounts late = pictures.Finish();
    run.regeneratedFileCount += late.files;
    run.failures += late.failures;
}

namespace {
// The list's key a journal name's key stands for: itself when the list holds
// it, else the first key equal to it once letter case is ignored (the one the
// site offers), so that a line left in another spelling still reaches a page.
QString ListedKey(const StringList& keys, const QString& key) {
    if (keys.Lines().contains(key)) return key;
    for (const QString& listed : keys.Lines())
        if (listed.compare(key, Qt::CaseInsensitive) == 0) return listed;
    return key;
}
}  // namespace

ChangesRun RegenerateForChanges(WebPublishLayer& session, WebUploadState& state, const SiteContext& site) {
    RunRefusalsIntoLog refusalsIntoLog(session.refusalsMet, state);
    ChangesRun run;
    // The names are taken when the run starts: a day saved while it draws is
    // listed anew and waits for the next run.
    TakenJournal taken;
    const JournalRead read = TakeChangeJournal(session, taken);
    LogRefusal(state, taken.refusal);
    if (read == JournalRead::Failed)
        AppendWebLog(state, QStringLiteral("  Datei zureride.vld konnte nicht gelesen werden"),
                     LogColour::Red);
    if (read == JournalRead::Read) {
        const StringList& journal = taken.lines;
        QStringList days;
        for (int i = journal.Count() - 1; i >= 0; --i) {
            const QString name = journal.Name(i);
            if (name.startsWith(QLatin1String("wdk_"))) {
                const QString key =
                    ListedKey(session.employeeLists.allEmployees, CutEmployeeKey(name.mid(4)));
                for (const QString& day : ExpandRecurringChange(session, site.period, key))
                    if (!days.contains(day)) days << day;
            }
        }
        QStringList lines;
        for (int i = 0; i < journal.Count(); ++i)
            if (!journal.Name(i).startsWith(QLatin1String("wdk_"))) lines << journal.Name(i);
        lines += days;
        // A day whose pages were not all made is listed again for the next run.
        QStringList unfinished;
        for (const QString& name : lines) {
            const int y = name.left(4).toInt(), m = name.mid(4, 2).toInt(), d = name.mid(6, 2).toInt();
            const QDate date(y, m, d);
            if (!date.isValid()) continue;
            const QString key = ListedKey(session.employeeLists.allEmployees, CutEmployeeKey(name.mid(8)));
            const int ym = y * 100 + m;
            const int failuresBefore = run.failures;
            if (InPeriod(site.period, ym)) MarkPagesForRegeneration(session, run, site, 0, date, key, y, m);
            const int before = PreviousMonth(ym);
            if (before != ym && InPeriod(site.period, before))
                MarkPagesForRegeneration(session, run, site, -1, date, key, before / 100, before % 100);
            const int after = NextMonth(ym);
            if (d > 21 && after != ym && InPeriod(site.period, after))
                MarkPagesForRegeneration(session, run, site, 1, date, key, after / 100, after % 100);
            if (run.failures > failuresBefore) unfinished << name;
        }
        if (!taken.mark.isEmpty()) {
            const Outcome<bool> given = GiveBackChangeJournal(session, taken.mark, unfinished);
            LogRefusal(state, given.refusal);
            if (!given.value)
                AppendWebLog(state, QStringLiteral("  Datei zureride.vld konnte nicht gespeichert werden"),
                             LogColour::Red);
        } else if (!journal.IsEmpty()) {
            AppendWebLog(state, QStringLiteral("  Datei zureride.vld konnte nicht gespeichert werden"),
                         LogColour::Red);
        }
    }
    refusalsIntoLog.Log();
    LogFailures(state, run.failures);
    AppendWebLog(state, QStringLiteral("  %1 Datei(en) neu erstellt infolge Terminänderungen ")
                            .arg(run.regeneratedFileCount));
    return run;
}

namespace {
SiteRun RegenerationButton(WebPublishLayer& session, WebUploadState& state, int& webBusy,
                           const SiteContext& runSite, const QString& button, bool changes) {
    const WebBusyScope guard(webBusy);
    if (!guard.Taken()) return SiteRun::Busy;
    const RunRefusalsIntoLog refusalsIntoLog(session.refusalsMet, state);
    const MainViewKept userView(session);
    LogHeader(state, button, QStringLiteral("Aktualisierung gestartet"));
    const SiteContext site = LoggingSite(session, runSite, state);
    const SiteRunMarker working(site, state);
    if (!working.Held()) return SiteRun::Busy;
    (void)MendStoppedSiteRuns(site, state, changes ? PeriodRunMark::Refuses : PeriodRunMark::MendedByCaller);
    bool stamped = false;
    const auto finish = [&] {
        AppendWebLog(state, QString());
        AppendWebLog(state, WebStampLine(QStringLiteral("Aktualisierung beendet")));
        AppendWebLog(state, QString());
        AppendWebLog(state, WebLogRule());
        stamped = StampLocalUpdate(session, state, site, changes ? kNoDbCreateChanges : kNoDbCreate);
    };
    if (changes) {
        (void)RegenerateForChanges(session, state, site);
        finish();
    } else {
        // The second stamp within the period run's mark: a lock it leaves is the run's.
        (void)RegenerateForPeriodChange(session, state, site, finish);
    }
    return stamped ? SiteRun::Done : SiteRun::NoWebDatabase;
}
}  // namespace

SiteRun RegenerateForPeriodChangeButton(WebPublishLayer& session, WebUploadState& state, int& webBusy,
                                        const SiteContext& site) {
    return RegenerationButton(session, state, webBusy, site,
                              QStringLiteral("Nur Dateien infolge Änderung Zeitraum erstellen"), false);
}

SiteRun RegenerateForChangesButton(WebPublishLayer& session, WebUploadState& state, int& webBusy,
                                   const SiteContext& site) {
    return RegenerationButton(session, state, webBusy, site,
                              QStringLiteral("Nur Dateien infolge Terminänderungen erstellen"), true);
}
