// Making the local site with the real main window: the full run, the period
// run and the changes run, with page writers that note what they were asked
// to render.
#include "webpublish/sitegeneration.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/mainform.h"
#include "appointments/daystore.h"
#include "core/catalogue.h"
#include "core/datafolderchoice.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/storetelling.h"
#include "core/opening.h"
#include "core/viewdate.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "support/childprocess.h"
#include "support/testenv.h"
#include "support/testtime.h"
#include "support/upwardfakes.h"
#include "webpublish/webpublishsession.h"

namespace {
// The picture writers here take month, view and day from the session, so the names in rendered
// show where a run had really stepped the main view. Each writer also leaves a small file in the
// month's folder, because the runs look at the folders too. A test sets start and end (year and
// month as one number), lets Site turn them into the context, calls a run and then compares
// rendered, the log, the journal and the files. The session is shared by the writers and the runs,
// and rendered grows until a test clears it.
class SiteGeneration : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        // Configuration and employees are written over the default files and before the folder is
        // opened, so that the session comes up with them.
        WriteDataFile("dvconfig.vld", {"zeitraum_von=6", "zeitraum_bis=18", "dbversion=13081"});
        QStringList employees{"Meier"};
        // Meier is the first and MA02 to MA25 follow, so the number in a name is also its place in
        // the list of 25.
        for (int i = 2; i <= 25; ++i) employees << QStringLiteral("MA%1").arg(i, 2, 10, QLatin1Char('0'));
        WriteDataFile("dvma3.vld", employees);
        ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);
        ShowMonthAt(session(), 2024, 3);
        ASSERT_EQ(session().employeeLists.shownEmployees.Count(), 25);
        root = dataFolder + "web/rararidova";
        QDir().mkpath(root);
        pictures.overview = [this](const SiteContext&, int page) {
            const ViewState& v = session().view;
            QString name;
            if (v.viewMode == ViewMode::Month)
                name = QString::asprintf("m_%4.4i%2.2i", v.shownYear, v.shownMonth);
            if (v.viewMode == ViewMode::Week)
                name = QString::asprintf("w_%4.4i%2.2i_%2.2i", v.shownYear, v.shownMonth, v.shownDay);
            if (v.viewMode == ViewMode::Day)
                name = QString::asprintf("d_%4.4i%2.2i%2.2i", v.shownYear, v.shownMonth, v.shownDay);
            // A run must have set the view's page before it asks for that page's picture. If it
            // has not, the name gets a suffix that the full run's test searches for.
            if (page != v.currentPage) name += "_falscheSeite";
            rendered << name + QStringLiteral("_p%1").arg(page);
            return Touch(name + QStringLiteral("_p%1.jpg").arg(page));
        };
        // The group goes into the noted name but not into the file's name, so a test can check
        // which group an employee was put in.
        pictures.employeeMonth = [this](const SiteContext&, const QString& key, int group) {
            rendered << QString::asprintf("e_%4.4i%2.2i_", session().view.shownYear,
                                          session().view.shownMonth) +
                            key + QStringLiteral("_g%1").arg(group);
            return Touch(
                QString::asprintf("e_%4.4i%2.2i_", session().view.shownYear, session().view.shownMonth) +
                key + ".jpg");
        };
        session().webPublish.siteWriters.Connect(pictures);
    }
    void TearDown() override {
        // The writers belong to the fixture, so the session has to let go of them before the base
        // class clears up.
        session().webPublish.siteWriters.Release(pictures);
        ProgramWindowsTest::TearDown();
    }
    // The folder is made when needed, since a run may have removed it. The result becomes the
    // writer's answer to the run: true only if all three bytes were written.
    bool Touch(const QString& name) {
        const QString folder = QString::asprintf("%s/dir_%4.4i_%2.2i", qPrintable(root),
                                                 session().view.shownYear, session().view.shownMonth);
        QDir().mkpath(folder);
        QFile f(folder + u'/' + name);
        return f.open(QIODevice::WriteOnly) && f.write("jpg") == 3;
    }
    // The site of the months start to end.
    SiteContext Site() const {
        SiteContext site;
        site.root = root;
        // The last argument is the number of months after the first. For 202411 to 202501 it is
        // (2025 - 2024) * 12 + 1 - 11 = 2, and for a single month 0.
        site.period = ComputeWebPeriod(start / 100, start % 100, 0,
                                       (end / 100 - start / 100) * 12 + end % 100 - start % 100);
        return site;
    }
    QStringList Starting(const QString& prefix) const {
        return rendered.filter(QRegularExpression("^" + prefix));
    }
    WebUploadState& web() { return session().webPublish.webUpload; }
    QStringList LogTexts() {
        QStringList out;
        for (const WebLogLine& l : web().log) out << l.text;
        return out;
    }
    QStringList RedLines() {
        QStringList out;
        for (const WebLogLine& l : web().log)
            if (l.colour == LogColour::Red) out << l.text;
        return out;
    }
    // Replaces the whole journal. A name is either a date with an employee's key, as
    // 20240515Meier, or wdk_ with a key for a change to recurring entries; an empty list gives an
    // empty journal.
    void Journal(const QStringList& names) {
        QStringList lines;
        for (const QString& n : names) lines << n + "=1";
        WriteDataFile("zureride.vld", lines);
    }

    SitePicturesByTest pictures;
    QString root;
    int start = 202411, end = 202412;
    QStringList rendered;
};
}  // namespace

TEST_F(SiteGeneration, TheFullRunRendersEveryViewOfEveryMonthAndKeepsWhatIsNotAMonthFolder) {
    // The leftovers cover each case of the clearing: dir_2019_03 is a month outside the period and
    // must go, as must the old page alt.html, while dir_bilder and the plain file dir_x merely
    // begin like a month folder and must stay.
    QDir().mkpath(root + "/dir_bilder");
    QDir().mkpath(root + "/dir_2019_03");
    QFile(root + "/dir_x").open(QIODevice::WriteOnly);
    QFile(root + "/alt.html").open(QIODevice::WriteOnly);
    const int pageCount = session().planner.view.PageCount;
    ASSERT_GE(pageCount, 1);

    EXPECT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()), SiteRun::Done);
    EXPECT_EQ(session().webPublish.webBusy, 0);
    EXPECT_TRUE(QFileInfo(root + "/dir_bilder").isDir());
    EXPECT_FALSE(QFileInfo::exists(root + "/dir_2019_03"));
    EXPECT_TRUE(QFileInfo(root + "/dir_x").isFile());
    EXPECT_FALSE(QFileInfo::exists(root + "/alt.html"));
    // December 2024 begins on a Sunday and has 31 days: six week rows.
    EXPECT_EQ(Starting("w_202412").size(), 6 * pageCount);
    EXPECT_EQ(Starting("d_202412").size(), 31 * pageCount);
    EXPECT_EQ(Starting("m_202412").size(), pageCount);
    EXPECT_TRUE(rendered.filter("falscheSeite").isEmpty());
    EXPECT_EQ(Starting("e_202412").size(), 25);
    // The groups hold twelve employees in list order: MA12 is the last of the first group, MA13
    // opens the second, and MA25 is alone in the third. Hence there are pages e1 to e3 and no e4.
    EXPECT_TRUE(rendered.contains("e_202412_MA25_g3"));
    EXPECT_TRUE(rendered.contains("e_202412_MA12_g1"));
    EXPECT_TRUE(rendered.contains("e_202412_MA13_g2"));
    for (const char* group : {"e1", "e2", "e3"})
        EXPECT_GT(QFileInfo(root + "/x2024__12_monat_" + group + ".html").size(), 100) << group;
    EXPECT_FALSE(QFile::exists(root + "/x2024__12_monat_e4.html"));
    EXPECT_TRUE(QFile::exists(root + "/x2024__11_monat_a.html"));
    // The run has stepped through November and December, yet the view of March 2024 set up by the
    // fixture is back.
    EXPECT_EQ(CurrentShownView(session()), (ShownView{2024, 3, 1, ViewMode::Month, 1}));
    StringList db;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.WebDataFilePath, db), 1);
    EXPECT_EQ(db.Value("lastupdatelocal"), "12.03.2024  10:30:00");

    // A second click while a run holds the guard does nothing.
    rendered.clear();
    // The guard is set by hand in place of a run under way, so the call has to return before it
    // draws anything.
    session().webPublish.webBusy = 1;
    EXPECT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()), SiteRun::Busy);
    EXPECT_TRUE(rendered.isEmpty());
    session().webPublish.webBusy = 0;

    // A web database that cannot be written: a red line, and the guard is free.
    QFile::remove(session().catalogue.WebDataFilePath);
    // A folder in the file's place cannot be read as a file even by root, whom missing permissions
    // would not stop.
    QDir().mkpath(session().catalogue.WebDataFilePath);
    web().log.clear();
    MessageRecorder told;  // in place of the program's message window
    EXPECT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()),
              SiteRun::NoWebDatabase);
    EXPECT_EQ(web().log.back().text, "  Keine WEB-Datenbankdatei gefunden ! Daei-Erstellung nicht möglich");
    EXPECT_EQ(web().log.back().colour, LogColour::Red);
    EXPECT_TRUE(told.Texts().isEmpty()) << "the window tells it after the run";
    EXPECT_EQ(RefusalTextsToShow(web()),
              QStringList{"Zugriffsfehler\n\nDatei dvwebdb.vld konnte nicht gelesen werden [Err15a]"});
    EXPECT_EQ(session().webPublish.webBusy, 0);
}

// The runs step the main view through every view of the period; afterwards
// it shows the user's date, view and page again, its month computed anew.
TEST_F(SiteGeneration, TheRunsPutBackTheDateViewAndPageTheUserHad) {
    // All three lie outside the period of November and December 2024, so a view left where the run
    // ended would be noticed. They differ in view and page as well, and 29 February exists in leap
    // years only.
    const ShownView cases[] = {
        {2024, 2, 29, ViewMode::Day, 3}, {2024, 3, 14, ViewMode::Week, 2}, {2025, 1, 20, ViewMode::Month, 4}};
    for (const ShownView& had : cases) {
        SCOPED_TRACE(QString::asprintf("%i.%i.%i", had.day, had.month, had.year).toStdString());
        ShowView(session(), had);
        // Shows that the view could be reached at all, so that a difference later on is the run's
        // doing.
        ASSERT_EQ(CurrentShownView(session()), had);
        EXPECT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()), SiteRun::Done);
        EXPECT_EQ(CurrentShownView(session()), had);
        // February is the telling case: it needs 29 days, while a grid left over from December
        // would have 31. March and January have 31 days themselves.
        EXPECT_EQ(session().shownMonth.grid.DayCount, QDate(had.year, had.month, 1).daysInMonth());
        // Without a journal entry the changes run would have no day to draw and no reason to move
        // the view. The picture of 3 December below proves that it did move.
        Journal({"20241203Meier"});
        rendered.clear();
        EXPECT_EQ(RegenerateForChangesButton(session(), web(), session().webPublish.webBusy, Site()),
                  SiteRun::Done);
        EXPECT_TRUE(rendered.contains("d_20241203_p1"));
        EXPECT_EQ(CurrentShownView(session()), had);
    }
}

TEST_F(SiteGeneration, DecemberOfTheLastCalendarYearIsComplete) {
    start = end = 203012;
    // Called directly, without the guard and the clearing of a whole run, to look at one month by
    // itself.
    const SiteRunCounts counts = GenerateWebMonth(session(), Site(), 2030, 12);
    const int pageCount = session().planner.view.PageCount;
    EXPECT_EQ(counts.failures, 0);
    EXPECT_EQ(Starting("m_203012").size(), pageCount);
    // 1 December 2030 is a Sunday and forms a row alone; then come the rows from the 2nd, 9th,
    // 16th, 23rd and 30th, six in all.
    EXPECT_EQ(Starting("w_203012").size(), 6 * pageCount);
    EXPECT_EQ(Starting("d_203012").size(), 31 * pageCount);
    EXPECT_EQ(Starting("e_203012").size(), 25);
    // One month, six week and 31 day pictures make 38 for each page, and one for each of the 25
    // employees is added. The total also rules out pictures of any other month.
    EXPECT_EQ(rendered.size(), 38 * pageCount + 25);
    // The view stays on the month just drawn. Putting the user's view back is left to the runs
    // that call this for a whole period.
    EXPECT_EQ(session().view.shownYear * 100 + session().view.shownMonth, 203012);
}

TEST_F(SiteGeneration, AChangedDayRendersItsMonthWeekDayAndEmployeeOnce) {
    start = 202404;
    end = 202405;
    const int pageCount = session().planner.view.PageCount;
    Journal({"20240515Meier", "20240516Meier"});
    const ChangesRun run = RegenerateForChanges(session(), web(), Site());
    // 15 and 16 May share a week row; April shows neither day.
    QStringList expected;
    // The week is named by its first day, Monday 13 May, and covers both changed days. April is
    // drawn as a month picture only, being the neighbour of the changed month.
    for (const char* group : {"m_202405", "w_202405_13", "d_20240515", "d_20240516", "m_202404"})
        for (int p = 1; p <= pageCount; ++p) expected << QStringLiteral("%1_p%2").arg(group).arg(p);
    expected << "e_202405_Meier_g1";
    QStringList got = rendered;
    // The order of drawing is not tested, but sorting keeps duplicates, so a picture drawn twice
    // would still make the lists differ.
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
    // The run counts two files for each picture noted here: with 5 * pageCount + 1 pictures it
    // reports 10 * pageCount + 2.
    EXPECT_EQ(run.regeneratedFileCount, 2 * expected.size());
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("  %1 Datei(en) neu erstellt infolge Terminänderungen ")
                                        .arg(run.regeneratedFileCount)));
    StringList journal;
    ASSERT_EQ(LoadDataFile(session(), session().catalogue.LatestChangesFilePath, journal), 1);
    EXPECT_TRUE(journal.IsEmpty());
}

TEST_F(SiteGeneration, NeighbouringMonthsRenderTheRowThatShowsTheChangedDate) {
    struct Case {
        const char* name;
        int start, end;
        QString day;
        QStringList groups;  // page groups rendered, first page
    };
    // 28 January 2024 is a Sunday and ends the row from the 22nd, and 28 December lies in the row
    // from the 23rd, so no neighbour shows either day in a row of its own. 1 March is a Friday in
    // the row from 26 February: February's last row shows it too, and March's own row is named 01,
    // its first day within the month. The last case lies outside the period and draws nothing.
    const QVector<Case> cases = {
        {"28 January: December and February only as months",
         202312,
         202402,
         "20240128Meier",
         {"m_202401", "w_202401_22", "d_20240128", "m_202312", "m_202402"}},
        {"28 December: November and the next January",
         202411,
         202501,
         "20241228Meier",
         {"m_202412", "w_202412_23", "d_20241228", "m_202411", "m_202501"}},
        {"1 March: February's boundary row",
         202402,
         202403,
         "20240301Meier",
         {"m_202403", "w_202403_01", "d_20240301", "m_202402", "w_202402_26"}},
        {"a month outside the period", 202406, 202407, "20240301Meier", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start = c.start;
        end = c.end;
        rendered.clear();
        Journal({c.day});
        (void)RegenerateForChanges(session(), web(), Site());
        // The first page stands for the others, as each group is drawn page by page. Chopping the
        // three characters of "_p1" leaves the group's name.
        QStringList got = rendered.filter("_p1");
        for (QString& g : got) g.chop(3);
        got.removeAll(QString());
        QStringList firstPages = got.filter(QRegularExpression("^[mwd]_"));
        QStringList expected = c.groups;
        firstPages.sort();
        expected.sort();
        EXPECT_EQ(firstPages, expected);
        StringList journal;
        ASSERT_EQ(LoadDataFile(session(), session().catalogue.LatestChangesFilePath, journal), 1);
        // This holds for the month outside the period too: its entry is dropped although nothing
        // was drawn for it.
        EXPECT_TRUE(journal.IsEmpty());
    }
}

TEST_F(SiteGeneration, ARecurringChangeRendersEachMondayLessItsExceptionDay) {
    // The line with the underscore names the exception day, 20 May 2024, which is itself a Monday.
    WriteDataFile("dvwtermin.vld", {"Meier=W100105202431122024E08001000Team#", "_Meier=20052024#"});
    ASSERT_FALSE(RereadRecurringList(session()));
    start = 202405;
    end = 202406;
    // The period bounds the list: May and June have eight Mondays, the last being 24 June, and
    // without 20 May seven remain.
    const QStringList days = ExpandRecurringChange(session(), Site().period, "Meier");
    EXPECT_EQ(days, (QStringList{"20240506Meier", "20240513Meier", "20240527Meier", "20240603Meier",
                                 "20240610Meier", "20240617Meier", "20240624Meier"}));
    Journal({"wdk_Meier"});
    (void)RegenerateForChanges(session(), web(), Site());
    EXPECT_EQ(Starting("d_").filter("_p1").size(), 7);
    EXPECT_FALSE(rendered.contains("d_20240520_p1"));
}

// A journal name spelt otherwise than the list's key (a key respelt in an
// earlier list) is drawn for the key it matches when letter case is ignored.
TEST_F(SiteGeneration, AJournalNameInAnotherLetterCaseReachesTheKeysPage) {
    WriteDataFile("dvwtermin.vld", {"Meier=W100105202431052024E08001000Team#"});
    ASSERT_FALSE(RereadRecurringList(session()));
    start = 202405;
    end = 202405;
    // Both kinds of journal name are tried, the single day and the recurring change, since each
    // carries the key in its own form.
    for (const char* name : {"20240515MEIER", "wdk_mEIER"}) {
        rendered.clear();
        Journal({name});
        (void)RegenerateForChanges(session(), web(), Site());
        // The page must carry the list's spelling, Meier, and be drawn once; a page under the
        // journal's spelling would be a second one beside it.
        EXPECT_EQ(Starting("e_"), QStringList{"e_202405_Meier_g1"}) << name;
    }
    // rendered was cleared in each pass, so this counts the pictures of the recurring change
    // alone: 6, 13, 20 and 27 May.
    EXPECT_EQ(Starting("d_").filter("_p1").size(), 4);  // Meier's Mondays of May
}

TEST_F(SiteGeneration, ThePeriodRunMakesOnlyWhatIsMissing) {
    start = 202411;
    end = 202412;
    ASSERT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()), SiteRun::Done);
    const QDateTime navigationTime = QFileInfo(root + "/x2024__11_monat_a.html").lastModified();
    QFile::remove(root + "/x2024__11_monat_a.html");
    QFile(root + "/x2024__11_monat_a.html").open(QIODevice::WriteOnly);  // marks an untouched page

    rendered.clear();
    web().log.clear();
    PeriodChangeRun run = RegenerateForPeriodChange(session(), web(), Site());
    EXPECT_EQ(run.newMonths, 0);
    EXPECT_FALSE(run.navigationWritten);
    EXPECT_TRUE(rendered.isEmpty());
    // Still empty, so the run has not written the page again. The same marker serves after the
    // next run, where a size above 0 means that it was written.
    EXPECT_EQ(QFileInfo(root + "/x2024__11_monat_a.html").size(), 0);
    EXPECT_TRUE(LogTexts().contains("  0 neue(n) Monat(e) mit Dateien erstellt"));
    (void)navigationTime;

    // December's pages lead on to January now; November's stay as they are.
    end = 202501;
    run = RegenerateForPeriodChange(session(), web(), Site());
    // December is drawn again as well, but it had its files already, so January alone counts as
    // new.
    EXPECT_EQ(run.newMonths, 1);
    EXPECT_TRUE(run.navigationWritten);
    EXPECT_TRUE(Starting("m_202411").isEmpty());
    EXPECT_FALSE(Starting("m_202412").isEmpty());
    EXPECT_FALSE(Starting("m_202501").isEmpty());
    EXPECT_TRUE(QFile::exists(root + "/x2025__01_monat_a.html"));
    // November's pictures are left alone, but its navigation page is written anew along with the
    // others.
    EXPECT_GT(QFileInfo(root + "/x2024__11_monat_a.html").size(), 0);

    // November leaves with its navigation pages; December leads back to it no more.
    rendered.clear();
    start = 202412;
    run = RegenerateForPeriodChange(session(), web(), Site());
    EXPECT_TRUE(run.deleted);
    // No month is new, yet December has to be drawn again because its earlier neighbour is gone.
    // January's neighbours are the same as before, so it is left as it is.
    EXPECT_EQ(run.newMonths, 0);
    EXPECT_FALSE(QFileInfo::exists(root + "/dir_2024_11"));
    EXPECT_FALSE(QFileInfo::exists(root + "/x2024__11_monat_a.html"));
    EXPECT_FALSE(Starting("m_202412").isEmpty());
    EXPECT_TRUE(Starting("m_202501").isEmpty());
}

// Another workstation saves a day while the changes run draws it (a second
// process saving through the day store): the run leaves that day listed and
// the next run draws it. A run killed while it draws, and a day whose picture
// failed, leave their days for the next run too.
TEST_F(SiteGeneration, ADaySavedMeanwhileKilledOrFailedIsDrawnByTheNextChangesRun) {
    start = 202405;
    end = 202405;
    // A copy of the fixture's writer, so that the writers put in its place below can call it and
    // it can be set back afterwards.
    const auto draw = pictures.overview;
    const auto journal = [this] {
        StringList lines;
        EXPECT_EQ(LoadDataFile(session(), session().catalogue.LatestChangesFilePath, lines), 1);
        return lines.Lines();
    };
    const auto drawsDay = [&](const QString& day) {
        rendered.clear();
        (void)RegenerateForChanges(session(), web(), Site());
        return rendered.contains("d_" + day + "_p1");
    };

    Journal({"20240515Meier"});
    WriteDataFile("dv202405.vld", {});
    bool saved = false;
    pictures.overview = [&](const SiteContext& site, int page) {
        // The writer is called for many pictures; exchange sets the flag and yields its former
        // value, so the first call alone starts the other process.
        if (!std::exchange(saved, true)) {
            // The child works on its own copy of the session, so showing May there does not move
            // the view that this run is drawing. Waiting for its exit code makes sure that the
            // save is complete before the drawing goes on.
            const pid_t other = RunInChild([&] {
                ShowMonthAt(session(), 2024, 5);
                DayChange change;
                change.key = "20240515Meier";
                change.newLine = "20240515Meier=E09001000Neu#";
                change.itemCount = 1;
                return int(StoreDay(session(), change).result);
            });
            EXPECT_EQ(ExitCodeOf(other), int(DaySaveResult::Stored));
        }
        return draw(site, page);
    };
    EXPECT_TRUE(drawsDay("20240515"));
    EXPECT_TRUE(saved);
    // The day was drawn and is listed all the same: its entry was saved again during the run, so
    // the pictures may show the state before that save.
    EXPECT_EQ(journal(), QStringList{"20240515Meier=1"});
    pictures.overview = draw;
    EXPECT_TRUE(drawsDay("20240515"));
    EXPECT_TRUE(journal().isEmpty());

    Journal({"20240516Meier"});
    // The child makes this file when it has reached a picture, which tells the parent that the run
    // is truly under way and may be killed.
    const QString drawing = dataFolder + "zeichnet";
    const pid_t killed = RunInChild([&] {
        pictures.overview = [&](const SiteContext&, int) {
            QFile(drawing).open(QIODevice::WriteOnly);
            // pause returns after a handled signal, hence the loop. The child stays inside the
            // writer until SIGKILL, which leaves it no chance to tidy up.
            for (;;) pause();
            return true;
        };
        (void)RegenerateForChanges(session(), web(), Site());
        return 0;
    });
    // Looks every 10 ms; a wait of 10000 ms gives 1000 rounds. It ends early as soon as the child
    // has made the file.
    for (int i = 0; i < TestWait(10000) / 10 && !QFile::exists(drawing); ++i) usleep(10000);
    EXPECT_TRUE(QFile::exists(drawing));
    kill(killed, SIGKILL);
    EXPECT_EQ(ExitCodeOf(killed), -1);
    EXPECT_TRUE(drawsDay("20240516"));
    EXPECT_TRUE(journal().isEmpty());

    Journal({"20240517Meier"});
    pictures.overview = [&](const SiteContext& site, int page) {
        // Fails for day pictures only. As draw is not called for them, they are not noted in
        // rendered either, and the day must stay listed although its month and week were drawn.
        return session().view.viewMode != ViewMode::Day && draw(site, page);
    };
    (void)drawsDay("20240517");
    EXPECT_EQ(journal(), QStringList{"20240517Meier=1"});
    pictures.overview = draw;
    EXPECT_TRUE(drawsDay("20240517"));
    EXPECT_TRUE(journal().isEmpty());
}

// A whole run killed part way (its first month made again, the second under
// way with a picture's temporary file beside it): the next changes run puts
// the former files back wherever the site lacks them, removes the temporary
// and says in red that a whole run is needed, until one has ended.
TEST_F(SiteGeneration, AWholeRunKilledPartWayIsToldAndItsFormerFilesComeBack) {
    // Hidden files are listed too, so a leftover with a leading dot in a month folder would show
    // up when the lists are compared.
    const auto files = [this] {
        QStringList out;
        for (const QString& month : {QStringLiteral("dir_2024_11"), QStringLiteral("dir_2024_12")})
            for (const QString& name : QDir(root + u'/' + month).entryList(QDir::Files | QDir::Hidden))
                out << month + u'/' + name;
        return out + QDir(root).entryList({"*.html"}, QDir::Files);
    };
    const QString incomplete =
        "  Die lokalen WEB-Dateien sind unvollständig, da 'Alle Dateien erstellen' abgebrochen wurde. Bitte "
        "'Alle Dateien erstellen' ausführen.";
    // With an empty journal the changes run has no day to draw, so the files found after it can
    // only come from putting the former ones back.
    Journal({});
    ASSERT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()), SiteRun::Done);
    const QStringList whole = files();
    ASSERT_GT(whole.filter("dir_2024_12/").size(), 2);

    const QString drawing = dataFolder + "zeichnet";
    const QString temporary = root + "/dir_2024_12/w_20241202_p1.jpg.~5eed";
    const auto draw = pictures.overview;
    const pid_t killed = RunInChild([&] {
        pictures.overview = [&](const SiteContext& site, int page) {
            // By now November and December's month pictures are made and December's weeks are
            // begun, which is a state with new, missing and half-written files at once.
            if (session().view.shownMonth == 12 && session().view.viewMode == ViewMode::Week) {
                QDir().mkpath(root + "/dir_2024_12");
                QFile(temporary).open(QIODevice::WriteOnly);
                QFile(drawing).open(QIODevice::WriteOnly);
                for (;;) pause();
            }
            return draw(site, page);
        };
        (void)GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site());
        return 0;
    });
    // A whole run reaches December's week pictures only after every page
    // before them: a slowed build takes a while. The child is killed before
    // anything is asserted, so that a failed wait leaves no process behind.
    for (int i = 0; i < TestWait(20000) / 10 && !QFile::exists(drawing); ++i) usleep(10000);
    kill(killed, SIGKILL);
    EXPECT_EQ(ExitCodeOf(killed), -1);
    ASSERT_TRUE(QFile::exists(drawing));
    // Shows that the killed run really left gaps; otherwise the mend below would have nothing to
    // prove.
    EXPECT_LT(files().size(), whole.size());
    EXPECT_TRUE(QFile::exists(temporary));

    web().log.clear();
    EXPECT_EQ(RegenerateForChangesButton(session(), web(), session().webPublish.webBusy, Site()),
              SiteRun::Done);
    EXPECT_EQ(files(), whole);
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(root + "/.vorher_monate"));
    EXPECT_EQ(RedLines(), QStringList{incomplete});
    // The number depends on how far the child came, so any number is accepted, but the line must
    // appear exactly once.
    EXPECT_EQ(LogTexts()
                  .filter(QRegularExpression("^  \\d+ Datei\\(en\\) einer abgebrochenen Erstellung wurden "
                                             "wiederhergestellt$"))
                  .size(),
              1)
        << LogTexts().join('\n').toStdString();
    // Told again until a whole run has ended; then no more.
    web().log.clear();
    // The files are complete again by now, but they are the former ones, so the red line has to
    // come back until a whole run replaces them.
    EXPECT_EQ(RegenerateForChangesButton(session(), web(), session().webPublish.webBusy, Site()),
              SiteRun::Done);
    EXPECT_EQ(RedLines(), QStringList{incomplete});
    ASSERT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()), SiteRun::Done);
    EXPECT_EQ(files(), whole);
    web().log.clear();
    EXPECT_EQ(RegenerateForChangesButton(session(), web(), session().webPublish.webBusy, Site()),
              SiteRun::Done);
    EXPECT_TRUE(RedLines().isEmpty()) << RedLines().join('\n').toStdString();
}

// A whole or period run that could not draw a picture of December keeps its
// mark: the mend before an upload tells the site incomplete, and that the run
// could not make every page (it was not broken off), until a run of that
// kind has made every page. A run of that kind killed after it is told as
// broken off.
TEST_F(SiteGeneration, ARunThatCouldNotWriteEveryPageKeepsItsMark) {
    Journal({});
    ASSERT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()), SiteRun::Done);
    const auto draw = pictures.overview;
    // Refuses December's week pictures without calling draw, so no file is made for them, while
    // the rest is drawn as usual.
    const auto failingInDecember = [&](const SiteContext& site, int page) {
        return !(session().view.shownMonth == 12 && session().view.viewMode == ViewMode::Week) &&
               draw(site, page);
    };
    // Each kind of run has its own mark file in the site's root and its own name in the message;
    // what is expected of them is otherwise the same.
    const struct {
        const char* mark;
        QString runName;
        std::function<void()> run;
    } runs[] = {
        {".alle_dateien_unvollstaendig", "Alle Dateien erstellen",
         [&] { (void)GenerateWholeSite(session(), web(), session().webPublish.webBusy, Site()); }},
        // January joins: December's pages lead on to it.
        {".zeitraum_unvollstaendig", "Nur Dateien infolge Änderung Zeitraum erstellen",
         [&] {
             // Later calls set the same end again. That the killed child below still reaches a
             // picture shows that the failed run has left work to do although the period no longer
             // changes.
             end = 202501;
             (void)RegenerateForPeriodChange(session(), web(), Site());
         }},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.mark);
        const auto told = [&](const char* why) {
            // The run's name fills both places of %1, and the reason, which tells a failed run
            // from a killed one, fills %2.
            return QStringList{
                QStringLiteral("  Die lokalen WEB-Dateien sind unvollständig, da '%1' %2. Bitte "
                               "'%1' ausführen.")
                    .arg(r.runName, QLatin1String(why))};
        };
        pictures.overview = failingInDecember;
        r.run();
        EXPECT_TRUE(QFileInfo::exists(root + u'/' + r.mark));
        web().log.clear();
        EXPECT_FALSE(MendStoppedSiteRuns(Site(), web()));
        EXPECT_EQ(RedLines(), told("nicht jede Datei erstellen konnte"));

        const QString drawing = dataFolder + "zeichnet";
        // The former pass left this file behind. If it stayed, the wait would end at once and the
        // child might be killed before it had begun to draw.
        QFile::remove(drawing);
        const pid_t killed = RunInChild([&] {
            // This changes the child's copy only; in the parent the failing writer stays in place
            // until draw is set back below.
            pictures.overview = [&](const SiteContext&, int) {
                QFile(drawing).open(QIODevice::WriteOnly);
                for (;;) pause();
                return true;
            };
            r.run();
            return 0;
        });
        for (int i = 0; i < TestWait(20000) / 10 && !QFile::exists(drawing); ++i) usleep(10000);
        kill(killed, SIGKILL);
        EXPECT_EQ(ExitCodeOf(killed), -1);
        ASSERT_TRUE(QFile::exists(drawing));
        web().log.clear();
        EXPECT_FALSE(MendStoppedSiteRuns(Site(), web()));
        // The mark was there before, but the reason told must now be that of the latest run, which
        // was killed.
        EXPECT_EQ(RedLines(), told("abgebrochen wurde"));
        pictures.overview = draw;
        // With the normal writer the run makes every page, and only that removes the mark and lets
        // the mend answer true.
        r.run();
        EXPECT_FALSE(QFileInfo::exists(root + u'/' + r.mark));
        EXPECT_TRUE(MendStoppedSiteRuns(Site(), web()));
    }
}
