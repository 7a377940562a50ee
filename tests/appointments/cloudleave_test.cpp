// Cloud mode switched off while other workstations keep saving: workstations
// B and C save and delete days, each in a process of its own, a stand-in for
// the main site's synchronisation folds the change files into the month and
// its history in number order and removes them, and workstation A switches
// cloud mode off in the system options. No day and no deletion stored before
// or after the switch may be missing from any view, also after a restart.
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/unitimplementers.h"
#include "appointments/daystore.h"
#include "cloudworkstation.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "mainsite.h"
#include "platform/clock.h"
#include "session/session.h"
#include "sharedmonth.h"
#include "staff/systemoptions.h"
#include "support/testenv.h"

namespace {

// Days of the month that no station touches, and one day of each station's
// employee stored before the run that it deletes, before and after the switch.
const QStringList kStartMonth = {"20240301EF=E08000900Fest#", "20240329AB=E08000900alt#",
                                 "20240330AB=E08000900alt#", "20240329CD=E08000900alt#",
                                 "20240330CD=E08000900alt#"};

// The stand-in runs until stop exists (or the test is gone) and keeps the
// counter file fresh. It folds while the folder is in cloud mode, and after
// the switch when keepFolding, as the help asks of the main site, until no
// change file arrives.
int MainSite(const QString& folder, const QString& stop, pid_t test, bool keepFolding) {
    int lastFolded = 0;
    QElapsedTimer fresh, running;
    fresh.start();
    running.start();
    while (!QFile::exists(stop)) {
        if (::getppid() != test || running.elapsed() > 180000) return 4;
        QFile settings(folder + QStringLiteral("dvconfig.vld"));
        const bool cloud =
            settings.open(QIODevice::ReadOnly) && !settings.readAll().contains("cachemodus=aus");
        if ((cloud || keepFolding) && !MainSiteFoldRound(folder, lastFolded)) return 1;
        if (fresh.elapsed() > 500) {
            WriteWhole(folder + QStringLiteral("dxnum.vld"), {QString::asprintf("%4.4i", lastFolded)});
            fresh.restart();
        }
        ::usleep(3000);
    }
    return 0;
}

// One program on one computer, started as a program starts: cloud mode as
// the folder's settings say.
class Workstation {
  public:
    Workstation(const QString& computer, const QString& folder) {
        session_ = std::make_unique<Session>();
        units_ = std::make_unique<UnitImplementers>(*session_);
        units_->Connect();
        Session& s = *session_;
        PlaceWorkstation(s, computer, folder);
        EXPECT_FALSE(ReloadSettings(s));
        ApplySystemSettings(s);
        Read();
    }
    ~Workstation() { units_.reset(); }

    // The change poll with every check due (the clock runs as it does).
    void Read() {
        session_->poll.lastEmployeeCheckSecond = session_->poll.lastMonthCheckSecond = -100;
        (void)PollChangedFiles(*session_);
    }
    // The day saved as the editor saves it, with its change records.
    DaySaveOutcome SaveDay(const QString& key, const QString& value) {
        return StoreDay(*session_, EditorDayChange(*session_, key, value), nullptr);
    }
    // Saved again after a look, until stored, as a user does when told the
    // month is being saved elsewhere or cloud mode just went off; whether the
    // save that stored was a cloud-mode one, nothing when none stored.
    std::optional<bool> Store(const QString& key, const QString& value) {
        for (int attempt = 0; attempt < 300; ++attempt) {
            Read();
            // A user deletes only a day he sees: a look made while the main
            // site folded may miss it for a moment.
            if (value.isEmpty() && session_->shownMonth.monthEntries.IndexOfName(key) < 0) {
                ::usleep(5000);
                continue;
            }
            const bool cloud = session_->folderSettings.cloudMode;
            const DaySaveOutcome saved = SaveDay(key, value);
            if (saved.result == DaySaveResult::Stored) return cloud;
            lastRefused.clear();
            for (const Refusal& r : saved.refusals) lastRefused << RefusalText(r);
            // A month or its history another workstation holds for a moment,
            // or the switch in the very instant of the save, as announced:
            // nothing else.
            const bool held = saved.result == DaySaveResult::MonthLockHeld ||
                              (saved.result == DaySaveResult::HistoryUnavailable && lastRefused.size() == 1 &&
                               lastRefused[0].startsWith(QStringLiteral("Datei ist momentan gesperrt !")));
            if (!held && lastRefused != QStringList{CloudModeLeftText()})
                unexpected << lastRefused.join(u' ');
            ::usleep(5000);
        }
        return std::nullopt;
    }
    QStringList Month() const {
        QStringList days = session_->shownMonth.monthEntries.Lines();
        days.sort();
        return days;
    }
    Session& session() { return *session_; }
    QStringList lastRefused;  // what the last refused save told
    QStringList unexpected;   // what any save was refused with but the switch's own refusal

  private:
    std::unique_ptr<Session> session_;
    std::unique_ptr<UnitImplementers> units_;
};

// Station n (1: PC-B for AB, 2: PC-C for CD) saves days 1..days of its
// employee and deletes every fourth one two days back and its days stored
// before the run; each save is tried again until it is stored, as a user
// does when told. Every stored save is reported ("C" in cloud mode, "P"
// without, then the line or "key="). Done, it waits for the other station
// and writes its view.
int Station(int n, const QString& folder, int days) {
    Clock::ClearFixed();
    const QString employee = n == 1 ? QStringLiteral("AB") : QStringLiteral("CD");
    Workstation w(n == 1 ? QStringLiteral("PC-B") : QStringLiteral("PC-C"), folder);
    QFile out(folder + QStringLiteral("station%1.txt").arg(n));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) return 2;
    int failures = 0;
    const auto store = [&](int day, const QString& value) {
        const QString key = QString::asprintf("202403%.2i", day) + employee;
        const std::optional<bool> cloud = w.Store(key, value);
        if (!cloud) {
            ++failures;
            out.write("-" + key.toUtf8() + " " + w.lastRefused.join(u'|').toUtf8().replace('\n', ' ') + "\n");
            return;
        }
        out.write((*cloud ? "C" : "P") + key.toUtf8() + "=" + value.toUtf8() + "\n");
        for (const QString& told : std::exchange(w.unexpected, {}))
            out.write("!" + key.toUtf8() + " " + told.toUtf8().replace('\n', ' ') + "\n");
        out.flush();
    };
    for (int day = 1; day <= days; ++day) {
        store(day, QString::asprintf("E%.2i00%.2i00S%i#", 6 + day % 10, 7 + day % 10, n));
        if (day % 4 == 0) store(day - 2, QString());
        if (day == 2) store(29, QString());
        if (day == days) store(30, QString());
        ::usleep(40000);
    }
    QFile(folder + QStringLiteral("station%1.done").arg(n)).open(QIODevice::WriteOnly);
    const QString other = folder + QStringLiteral("station%1.done").arg(3 - n);
    for (int i = 0; i < 6000 && !QFile::exists(other); ++i) ::usleep(10000);
    ::usleep(50000);
    w.Read();
    QFile view(folder + QStringLiteral("station%1.view").arg(n));
    if (!view.open(QIODevice::WriteOnly)) return 3;
    view.write(w.Month().join(u'\n').toUtf8());
    return failures;
}

class CloudLeave : public VelorinTest {
  protected:
    QString folder;

    void SetUp() override {
        VelorinTest::SetUp();
        Prepare(QStringLiteral("wolke"));
    }
    // A fresh folder in cloud mode.
    void Prepare(const QString& name) {
        folder = tempRoot.path() + u'/' + name + u'/';
        ASSERT_TRUE(QDir().mkpath(folder));
        Put("dvma3.vld", {"AB", "CD", "EF"});
        Put("dv202403.vld", kStartMonth);
        Put("de202403.vld", {});
        Put("gv202403.vld", {});
        Put("dvanwe.vld", {});
        Put("dvwtermin.vld", {});
        Put("dvmapass.vld", {"AB=mivo", "CD=mivo", "EF=mivo"});
        Put("dxnum.vld", {});
        Put("dvconfig.vld", {"dbversion=13081", "zeitraum_von=7", "zeitraum_bis=17", "arbzeit_von=800",
                             "arbzeit_bis=1630", "ganztags_std=8.0", "cachemodus=an"});
    }
    void Put(const QString& name, const QStringList& lines) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Utf8FileBytes(lines));
    }
    QStringList Read(const QString& name) {
        QFile f(folder + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

    void SwitchOffWhileOthersSave(bool keepFolding);

    // A workstation on the folder out of cloud mode whose own save made the
    // month its judged look (in month, for today's history another's).
    std::unique_ptr<Workstation> LookingWorkstation(int month = 3) {
        Put("dvconfig.vld", {"dbversion=13081", "cachemodus=aus"});
        Clock::ClearFixed();
        auto c = std::make_unique<Workstation>(QStringLiteral("PC-C"), folder);
        c->session().view.todayMonth = month;
        EXPECT_EQ(c->SaveDay(QStringLiteral("20240304CD"), QStringLiteral("E09001000C#")).result,
                  DaySaveResult::Stored);
        return c;
    }
    // One round of the main site, the change files let settle first.
    void MainSiteRound() {
        ::usleep(30000);
        ASSERT_TRUE(MainSiteFoldRound(folder, lastFolded));
    }
    // The save of another day stores, unasked.
    static void NextSaveStores(Workstation& c) {
        const DaySaveOutcome saved = c.SaveDay(QStringLiteral("20240305CD"), QStringLiteral("E09001000C#"));
        QStringList told;
        for (const Refusal& r : saved.refusals) told << RefusalText(r);
        EXPECT_EQ(saved.result, DaySaveResult::Stored) << told.join(u'\n').toStdString();
    }
    int lastFolded = 0;

    // A switches cloud mode off in the system options window, again and
    // again while it is refused; the texts it was told.
    QStringList SwitchOff(Workstation& a) {
        Session& s = a.session();
        QStringList told;
        QElapsedTimer trying;
        trying.start();
        while (trying.elapsed() < 60000) {
            HeldLock lock(s, s.catalogue.ConfigLockName);
            EXPECT_TRUE(lock.Held());
            EXPECT_FALSE(ReloadSettings(s));
            const OptionsSaveResult r = SaveSystemOptions(s, OptionsSwitchingCloudOff(s));
            for (const Refusal& refusal : r.refusals) told << RefusalText(refusal);
            if (r.outcome == OptionsSaveOutcome::Saved && !s.folderSettings.cloudMode) break;
            EXPECT_NE(r.outcome, OptionsSaveOutcome::WriteFailed);
            EXPECT_FALSE(lock.Release());
            ::usleep(2000);
        }
        return told;
    }
};

}  // namespace

void CloudLeave::SwitchOffWhileOthersSave(bool keepFolding) {
    const QString stop = folder + QStringLiteral("stop");
    const int days = 24;
    const pid_t test = ::getpid();
    const pid_t mainSite = RunInChild([&] { return MainSite(folder, stop, test, keepFolding); });
    const pid_t b = RunInChild([&] { return Station(1, folder, days); });
    const pid_t c = RunInChild([&] { return Station(2, folder, days); });
    // However the test ends, the other processes end with it.
    struct Ending {
        QString stop;
        pid_t b, c, mainSite;
        int codes[3] = {-1, -1, -1};
        bool ended = false;
        void End() {
            if (ended) return;
            ended = true;
            codes[0] = ExitCodeOf(b);
            codes[1] = ExitCodeOf(c);
            QFile(stop).open(QIODevice::WriteOnly);
            codes[2] = ExitCodeOf(mainSite);
        }
        ~Ending() { End(); }
    } ending{stop, b, c, mainSite};

    Clock::ClearFixed();
    Workstation a(QStringLiteral("PC-A"), folder);
    ASSERT_TRUE(a.session().folderSettings.cloudMode);
    // Both stations have stored some days in cloud mode.
    for (int i = 0; i < 3000 && (Read("station1.txt").size() < 6 || Read("station2.txt").size() < 6); ++i)
        ::usleep(10000);
    const QStringList told = SwitchOff(a);
    ASSERT_FALSE(a.session().folderSettings.cloudMode) << told.join("\n").toStdString();
    for (const QString& text : told) EXPECT_TRUE(text.contains("nicht ausgeschaltet")) << text.toStdString();
    // A stores a day of its own in the folder as it now is.
    EXPECT_EQ(a.Store(QStringLiteral("20240320EF"), QStringLiteral("E09001000A#")),
              std::optional<bool>(false))
        << a.lastRefused.join(u'\n').toStdString();

    ending.End();
    EXPECT_EQ(ending.codes[0], 0) << "PC-B";
    EXPECT_EQ(ending.codes[1], 0) << "PC-C";
    EXPECT_EQ(ending.codes[2], 0) << "main site";

    // What every save reported, laid over the month in its order.
    std::map<QString, QString> model;
    for (const QString& line : kStartMonth) model[KeyOf(line)] = line;
    model[QStringLiteral("20240320EF")] = QStringLiteral("20240320EF=E09001000A#");
    int inCloud = 0, plain = 0;
    for (const QString& file : {QStringLiteral("station1.txt"), QStringLiteral("station2.txt")})
        for (const QString& report : Read(file)) {
            EXPECT_NE(report[0], u'-') << report.toStdString();
            EXPECT_NE(report[0], u'!') << report.toStdString();
            if (report[0] == u'-' || report[0] == u'!') continue;
            (report[0] == u'C' ? inCloud : plain)++;
            const QString line = report.mid(1);
            if (line.endsWith(u'='))
                model.erase(KeyOf(line));
            else
                model[KeyOf(line)] = line;
        }
    EXPECT_GT(inCloud, 0);
    EXPECT_GT(plain, 0);
    QStringList expected;
    for (const auto& [key, line] : model) expected << line;
    expected.sort();

    EXPECT_EQ(Read("station1.view"), expected) << "PC-B";
    EXPECT_EQ(Read("station2.view"), expected) << "PC-C";
    a.Read();
    EXPECT_EQ(a.Month(), expected) << "PC-A";
    for (const char* computer : {"PC-A", "PC-B", "PC-C"}) {
        Workstation restarted(QString::fromLatin1(computer), folder);
        EXPECT_FALSE(restarted.session().folderSettings.cloudMode) << computer;
        EXPECT_EQ(restarted.Month(), expected) << computer << " after a restart";
    }
    EXPECT_TRUE(ChangeFilesInFolder(a.session()).isEmpty());
}

// The main site goes on folding after the switch, or stops with it: the
// workstations then lay what still arrives themselves.
TEST_F(CloudLeave, NoDayOrDeletionIsLostWhenCloudModeGoesOffWhileOthersSave) {
    SwitchOffWhileOthersSave(true);
}
TEST_F(CloudLeave, NoDayOrDeletionIsLostWhenTheMainSiteStopsFoldingWithTheSwitch) {
    SwitchOffWhileOthersSave(false);
}

// The switch again and again while both stations save, the main site folding
// on or stopping: no save is ever refused but by the switch in its instant.
TEST_F(CloudLeave, ThirtySwitchesWhileOthersSaveRefuseNoSaveButInTheirInstant) {
    for (int run = 1; run <= 30 && !HasFailure(); ++run) {
        SCOPED_TRACE(run);
        Prepare(QStringLiteral("wolke%1").arg(run));
        SwitchOffWhileOthersSave(run % 2 == 1);
    }
}

// A change file laid after the switch writes its records into the history of
// the month it changes, not today's: a workstation whose look came before it
// counts them too, whoever laid it, and stores its next save unasked.
TEST_F(CloudLeave, ADeletionLaidIntoTheMonthsOwnHistoryAfterALookStoresTheNextSave) {
    for (const bool byTheMainSite : {false, true}) {
        SCOPED_TRACE(byTheMainSite ? "laid by the main site" : "laid by another workstation");
        Prepare(byTheMainSite ? QStringLiteral("hauptstandort") : QStringLiteral("arbeitsplatz"));
        // In April, so that today's history is not the month's own.
        const std::unique_ptr<Workstation> c = LookingWorkstation(4);
        ASSERT_TRUE(c->Month().contains("20240329AB=E08000900alt#"));
        // What PC-B stored in cloud mode just before the switch, arriving now.
        Put("dx_0001_1202403_anna_PC-B_29__AB.vld", {"vorher20240329AB=E08000900alt#", "20240329AB=delete"});
        Put("dx_0002_A202403_anna_PC-B_29AB.vld",
            {"100000#18.12. 09:00#anna#9#TA#AB#29.03.24#E#08:00-09:00#alt#"});
        if (byTheMainSite) {
            MainSiteRound();
        } else {
            Workstation b(QStringLiteral("PC-B"), folder);
        }
        ASSERT_FALSE(Read("dv202403.vld").contains("20240329AB=E08000900alt#"));
        ASSERT_EQ(Read("gv202403.vld").size(), 1);

        NextSaveStores(*c);
        c->Read();
        EXPECT_FALSE(c->Month().contains("20240329AB=E08000900alt#"));
        EXPECT_TRUE(c->Month().contains("20240305CD=E09001000C#"));
    }
}

// The main site laid a day file before its records arrived; this workstation
// lays the records later. Its look at the month came before the day was laid,
// so the records are not yet part of its look: its next save stores.
TEST_F(CloudLeave, RecordsLaidHereAfterTheirDayWasLaidElsewhereStayPartOfTheNextJudgement) {
    const std::unique_ptr<Workstation> c = LookingWorkstation();
    Put("dx_0001_1202403_anna_PC-B_29__AB.vld", {"vorher20240329AB=E08000900alt#", "20240329AB=delete"});
    MainSiteRound();
    ASSERT_FALSE(Read("dv202403.vld").contains("20240329AB=E08000900alt#"));
    Put("dx_0002_A202403_anna_PC-B_29AB.vld",
        {"100000#12.03. 09:00#anna#9#TA#AB#29.03.24#E#08:00-09:00#alt#"});
    c->Read();
    ASSERT_TRUE(ChangeFilesInFolder(c->session()).isEmpty());
    NextSaveStores(*c);
}

// The main site lays a day file in one round and its records in the next: a
// workstation that read the month between the two holds the day before its
// record; when the day is deleted later, with its record, the next save
// stores: the day is not counted twice. A twin of the item recorded since the
// look is another item: a day deleted with one record then lost the other.
TEST_F(CloudLeave, ADayReadBeforeItsRecordsArrivedIsNotCountedTwice) {
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "a twin added since the look" : "the record came after the look");
        Prepare(twin ? QStringLiteral("zwilling") : QStringLiteral("spaet"));
        const std::unique_ptr<Workstation> c = LookingWorkstation();
        const QString record = "#12.03. 09:00#anna#9#TA#AB#06.03.24#Externer Termin#12:00-13:00#S1#";
        const QString item = "E12001300S1#";
        Put("dx_0001_1202403_anna_PC-B_06__AB.vld", {"vorher20240306AB=keinTermin", "20240306AB=" + item});
        if (twin) Put("dx_0002_A202403_anna_PC-B_06AB.vld", {"200000" + record});
        MainSiteRound();
        c->Read();
        ASSERT_TRUE(c->Month().contains("20240306AB=" + item));
        if (twin)
            Put("dx_0003_1202403_anna_PC-B_06__AB.vld",
                {"vorher20240306AB=" + item, "20240306AB=" + item + item});
        Put("dx_0004_A202403_anna_PC-B_06AB.vld", {"200000" + record});
        MainSiteRound();
        Put("dx_0005_1202403_anna_PC-B_06__AB.vld",
            {"vorher20240306AB=" + (twin ? item + item : item), "20240306AB=delete"});
        Put("dx_0006_A202403_anna_PC-B_06AB.vld", {"100000" + record});
        MainSiteRound();
        ASSERT_EQ(Read("gv202403.vld").size(), twin ? 4 : 3);

        if (twin) {
            EXPECT_NE(c->SaveDay(QStringLiteral("20240305CD"), QStringLiteral("E09001000C#")).result,
                      DaySaveResult::Stored);
            continue;
        }
        NextSaveStores(*c);
        c->Read();
        EXPECT_FALSE(c->Month().contains("20240306AB=" + item));
    }
}
