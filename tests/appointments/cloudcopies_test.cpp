// Computers that each work on their own synced copy of the data folder, with
// a copier between each copy and the main site's folder, where a stand-in
// for the synchronisation program folds the change files. A switches cloud
// mode off while B's change file of the 11th is still on its way: whatever
// the copier's timing, the 11th ends on every computer and on one started
// afresh, B's save never leaves B's view, and no change file stays unread.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/unitimplementers.h"
#include "appointments/daystore.h"
#include "cloudworkstation.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "mainsite.h"
#include "planner/navigation.h"
#include "platform/clock.h"
#include "session/session.h"
#include "sharedmonth.h"
#include "staff/systemoptions.h"
#include "support/testenv.h"

namespace {

const QStringList kStartMonth = {"20240301EF=E08000900Fest#", "20240311CD=E08000900alt#"};
const QString kDay = QStringLiteral("20240311AB");
const QString kSavedByB = QStringLiteral("E09001000B#");
const QString kChangedByC = QStringLiteral("E14001500C#");

// One program on one computer of its own user, started as a program starts.
class Computer {
  public:
    Computer(QString user, QString computer, QString folder)
        : user_(std::move(user)), computer_(std::move(computer)), folder_(std::move(folder)) {
        Start();
    }
    ~Computer() { units_.reset(); }
    Computer(const Computer&) = delete;
    Computer& operator=(const Computer&) = delete;

    void Start() {
        units_.reset();
        session_ = std::make_unique<Session>();
        units_ = std::make_unique<UnitImplementers>(*session_);
        units_->Connect();
        Session& s = *session_;
        PlaceWorkstation(s, computer_, folder_);
        s.user.userName = user_;
        EXPECT_FALSE(ReloadSettings(s));
        ApplySystemSettings(s);
        Read();
    }
    // The change poll with every check due.
    void Read() {
        Clock::Advance(10 * 1000);
        session_->poll.lastEmployeeCheckSecond = session_->poll.lastMonthCheckSecond = -100;
        for (const Refusal& r : PollChangedFiles(*session_))
            ADD_FAILURE() << computer_.toStdString() << ": " << RefusalText(r).toStdString();
    }
    // The day saved as the editor saves it, with its change records; an
    // empty value deletes it.
    void SaveDay(const QString& key, const QString& value) {
        const DaySaveOutcome save = StoreDay(*session_, EditorDayChange(*session_, key, value), nullptr);
        QStringList told;
        for (const Refusal& r : save.refusals) told << RefusalText(r);
        ASSERT_EQ(save.result, DaySaveResult::Stored)
            << computer_.toStdString() << ": " << told.join(u'\n').toStdString();
    }
    // The same, whatever the outcome.
    DaySaveResult TryDay(const QString& key, const QString& value) {
        return StoreDay(*session_, EditorDayChange(*session_, key, value), nullptr).result;
    }
    // Cloud mode switched off in the system options window; the texts told.
    QStringList SwitchOff() {
        Session& s = *session_;
        HeldLock lock(s, s.catalogue.ConfigLockName);
        EXPECT_TRUE(lock.Held());
        EXPECT_FALSE(ReloadSettings(s));
        QStringList told;
        for (const Refusal& r : SaveSystemOptions(s, OptionsSwitchingCloudOff(s)).refusals)
            told << RefusalText(r);
        EXPECT_FALSE(lock.Release());
        return told;
    }
    // The month view of another month, as the month steps show it.
    void Show(int year, int month) { ShowMonthAt(*session_, year, month); }
    QStringList Month() const {
        QStringList days = session_->shownMonth.monthEntries.Lines();
        days.sort();
        return days;
    }
    bool Cloud() const { return session_->folderSettings.cloudMode; }
    const QString& folder() const { return folder_; }
    const QString& name() const { return computer_; }

  private:
    QString user_, computer_, folder_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<UnitImplementers> units_;
};

// The copier of a cloud service between two folders: the newer file wins,
// a file removed on one side since the last carry is removed on the other.
class Copier {
  public:
    // The folder's files as they are at the start.
    void Know(const QString& folder) { start_[folder] = Names(folder); }
    // lateRemovals: the files, not yet the removals, as a service may carry them.
    void Carry(const QString& from, const QString& to, bool lateRemovals = false) {
        if (from == to) return;
        ::usleep(3000);  // a file written after this carry is newer than every one it carries
        QSet<QString>& seen = Seen(from, to);
        QSet<QString>& back = Seen(to, from);
        const QSet<QString> now = Names(from);
        QSet<QString> removalsDue;
        for (const QString& name : seen)
            if (!now.contains(name) && (lateRemovals || !QFile::remove(to + name) || !back.remove(name)))
                removalsDue.insert(name);
        for (const QString& name : now) {
            const QFileInfo source(from + name), target(to + name);
            if (target.exists() && target.lastModified() >= source.lastModified()) continue;
            QFile::remove(to + name);
            ASSERT_TRUE(QFile::copy(from + name, to + name)) << name.toStdString();
            QFile copy(to + name);
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
            ASSERT_TRUE(copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime));
            back.insert(name);
        }
        seen = lateRemovals ? now + removalsDue : now;
    }

    // One file alone, as a service may carry the settings before the month.
    void CarryOne(const QString& from, const QString& to, const QString& name) {
        const QFileInfo source(from + name), target(to + name);
        ASSERT_TRUE(source.exists()) << name.toStdString();
        if (target.exists() && target.lastModified() >= source.lastModified()) return;
        QFile::remove(to + name);
        ASSERT_TRUE(QFile::copy(from + name, to + name)) << name.toStdString();
        QFile copy(to + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime));
        Seen(to, from).insert(name);
    }

  private:
    static QSet<QString> Names(const QString& folder) {
        QSet<QString> names;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (!name.startsWith(u'~') && !name.endsWith(QLatin1String(".neu"))) names << name;
        return names;
    }
    // What the copier knows of from's files since its last carry to to.
    QSet<QString>& Seen(const QString& from, const QString& to) {
        const auto [it, added] = seen_.try_emplace({from, to});
        if (added) it->second = start_[from];
        return it->second;
    }
    std::map<QString, QSet<QString>> start_;
    std::map<std::pair<QString, QString>, QSet<QString>> seen_;
};

class CloudCopies : public VelorinTest {
  protected:
    // Fresh folders: the main site's and one copy per computer, or (twoFolders)
    // A on the main site's folder and B and C sharing one copy.
    void Begin(bool keepFolding, bool twoFolders = false) {
        keepFolding_ = keepFolding;
        computers_.clear();
        copier_ = Copier();
        lastFolded_ = 0;
        const QString root = tempRoot.path() + QStringLiteral("/run%1/").arg(++runs_);
        main_ = root + QStringLiteral("main/");
        const QString a = twoFolders ? main_ : root + QStringLiteral("a/");
        const QString b = root + QStringLiteral("b/");
        const QString c = twoFolders ? b : root + QStringLiteral("c/");
        for (const QString& folder : QSet<QString>{main_, a, b, c}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            Put(folder, "dvma3.vld", {"AB", "CD", "EF"});
            Put(folder, "dv202403.vld", kStartMonth);
            Put(folder, "de202403.vld", {});
            Put(folder, "gv202403.vld", {});
            Put(folder, "dvanwe.vld", {});
            Put(folder, "dvwtermin.vld", {});
            Put(folder, "dvmapass.vld", {"AB=mivo", "CD=mivo", "EF=mivo"});
            Put(folder, "dxnum.vld", {});
            Put(folder, "dvconfig.vld",
                {"dbversion=13081", "zeitraum_von=7", "zeitraum_bis=17", "arbzeit_von=800",
                 "arbzeit_bis=1630", "ganztags_std=8.0", "cachemodus=an"});
            copier_.Know(folder);
        }
        computers_.push_back(std::make_unique<Computer>("anna", "PC-A", a));
        computers_.push_back(std::make_unique<Computer>("bernd", "PC-B", b));
        computers_.push_back(std::make_unique<Computer>("carla", "PC-C", c));
        model_.clear();
        for (const QString& line : kStartMonth) model_[KeyOf(line)] = line;
    }
    Computer& A() { return *computers_[0]; }
    Computer& B() { return *computers_[1]; }
    Computer& C() { return *computers_[2]; }

    static void Put(const QString& folder, const char* name, const QStringList& lines) {
        QFile f(folder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Utf8FileBytes(lines));
    }

    // A save every computer must end with.
    void Save(Computer& computer, const QString& key, const QString& value) {
        computer.SaveDay(key, value);
        if (value.isEmpty())
            model_.erase(key);
        else
            model_[key] = key + u'=' + value;
    }
    // B looks; its own save of the 11th, or the change C made after seeing
    // it, stays in its view whatever mode its folder is in.
    void LookB() {
        B().Read();
        const auto day = model_.find(kDay);
        const QString line = day == model_.end() ? QString() : day->second;
        const QStringList month = B().Month();
        const bool shown = std::any_of(month.cbegin(), month.cend(), [&](const QString& l) {
            return line.isEmpty() ? l.startsWith(kDay + u'=') : l == line;
        });
        EXPECT_EQ(shown, !line.isEmpty())
            << "B's view of " << kDay.toStdString() << " is not " << line.toStdString();
    }
    // The copier between a computer's folder and the main site's.
    void Up(Computer& c) { copier_.Carry(c.folder(), main_); }
    void Down(Computer& c, bool lateRemovals = false) { copier_.Carry(main_, c.folder(), lateRemovals); }
    void Sync(Computer& c) {
        Up(c);
        Down(c);
    }
    // One round of the main site's program: while the folder is in cloud
    // mode, and after it when it keeps folding.
    void MainSite() {
        QFile settings(main_ + QStringLiteral("dvconfig.vld"));
        const bool cloud =
            settings.open(QIODevice::ReadOnly) && !settings.readAll().contains("cachemodus=aus");
        ::usleep(25000);  // the stand-in lets a new file settle
        if (cloud || keepFolding_) ASSERT_TRUE(MainSiteFoldRound(main_, lastFolded_));
    }
    // The settings alone from the main site's folder to c's copy.
    void SettingsDown(Computer& c) { copier_.CarryOne(main_, c.folder(), QStringLiteral("dvconfig.vld")); }
    void SwitchOffAtA() {
        const QStringList told = A().SwitchOff();
        ASSERT_FALSE(A().Cloud()) << told.join(u'\n').toStdString();
    }

    // Everything settles: rounds of the copier, the main site and every
    // computer's look; then every computer, and one started afresh on every
    // folder, shows the model and no change file lies anywhere.
    void EveryComputerEndsWithEverySave() {
        for (int round = 0; round < 3; ++round) {
            for (auto& c : computers_) {
                Sync(*c);
                MainSite();
                c->Read();
            }
            LookB();
        }
        QStringList expected;
        for (const auto& [key, line] : model_) expected << line;
        expected.sort();
        for (auto& c : computers_) {
            c->Read();
            EXPECT_FALSE(c->Cloud()) << c->name().toStdString();
            EXPECT_EQ(c->Month(), expected) << c->name().toStdString();
            Computer fresh(QStringLiteral("dora"), QStringLiteral("PC-D"), c->folder());
            EXPECT_EQ(fresh.Month(), expected)
                << "started afresh on the folder of " << c->name().toStdString();
        }
        for (const QString& folder : {main_, A().folder(), B().folder(), C().folder()})
            EXPECT_EQ(QDir(folder).entryList({QStringLiteral("dx_*")}, QDir::Files), QStringList())
                << folder.toStdString();
    }

    std::vector<std::unique_ptr<Computer>> computers_;
    std::map<QString, QString> model_;

  private:
    QString main_;
    Copier copier_;
    bool keepFolding_ = true;
    int lastFolded_ = 0;
    int runs_ = 0;
};

// Whether the main site goes on folding after the switch (as the help asks)
// or stops with it.
const bool kMainSiteKeepsFolding[] = {true, false};

std::string Trace(bool keepFolding) {
    return keepFolding ? "main site keeps folding" : "main site stops folding";
}

}  // namespace

// B's change file reaches the main site only after B followed the switch:
// B lays it itself before it writes plainly.
TEST_F(CloudCopies, ALateCopierLosesNoSave) {
    for (bool keepFolding : kMainSiteKeepsFolding) {
        SCOPED_TRACE(Trace(keepFolding));
        Begin(keepFolding);
        Save(B(), kDay, kSavedByB);
        LookB();
        SwitchOffAtA();
        Sync(A());
        Down(B());
        LookB();
        Down(C());
        C().Read();
        Up(B());
        MainSite();
        LookB();
        EveryComputerEndsWithEverySave();
    }
}

// B's change file reaches the main site and A's copy before the switch
// reaches B: A, the first to see it out of cloud mode, lays it.
TEST_F(CloudCopies, AChangeFileArrivingAfterTheSwitchIsLaidByTheFirstToSeeIt) {
    for (bool keepFolding : kMainSiteKeepsFolding) {
        SCOPED_TRACE(Trace(keepFolding));
        Begin(keepFolding);
        Save(B(), kDay, kSavedByB);
        Up(B());
        SwitchOffAtA();
        Sync(A());
        A().Read();
        EXPECT_TRUE(A().Month().contains(model_[kDay]));
        MainSite();
        Sync(C());
        C().Read();
        Down(B());
        LookB();
        EveryComputerEndsWithEverySave();
    }
}

// B is offline while A switches off and C saves without cloud mode; B saves
// once more in cloud mode, then comes back.
TEST_F(CloudCopies, AnOfflineComputerComingBackLosesNoSave) {
    for (bool keepFolding : kMainSiteKeepsFolding) {
        SCOPED_TRACE(Trace(keepFolding));
        Begin(keepFolding);
        Save(B(), kDay, kSavedByB);
        SwitchOffAtA();
        Sync(A());
        Sync(C());
        C().Read();
        ASSERT_FALSE(C().Cloud());
        Save(C(), QStringLiteral("20240312CD"), QStringLiteral("E10001100C#"));
        Sync(C());
        LookB();
        Save(B(), QStringLiteral("20240313AB"), QStringLiteral("E11001200B#"));
        LookB();
        Sync(B());
        LookB();
        MainSite();
        Sync(B());
        LookB();
        EveryComputerEndsWithEverySave();
    }
}

// The main site folded B's 11th; C changed that day after seeing it, in
// cloud mode, before the switch reached C. C's change stands everywhere,
// and B's file, folded already, is never laid again over it.
TEST_F(CloudCopies, AChangeToTheDayBeforeTheSwitchArrivedStands) {
    for (bool keepFolding : kMainSiteKeepsFolding) {
        SCOPED_TRACE(Trace(keepFolding));
        Begin(keepFolding);
        Save(B(), kDay, kSavedByB);
        Up(B());
        MainSite();
        Down(C());
        C().Read();
        ASSERT_TRUE(C().Month().contains(model_[kDay]));
        Save(C(), kDay, kChangedByC);
        SwitchOffAtA();
        Sync(A());
        Down(C());
        C().Read();
        ASSERT_FALSE(C().Cloud());
        Up(C());
        // The month and its history reach B before the removal of B's own
        // file, folded already at the main site.
        Down(B(), true);
        ASSERT_TRUE(QFileInfo::exists(B().folder() + "dx_0001_1202403_bernd_PC-B_11__AB.vld"));
        LookB();
        EveryComputerEndsWithEverySave();
    }
}

// A works on the main site's folder, B and C share one copy: C follows the
// switch first and lays B's file too.
TEST_F(CloudCopies, TwoFoldersLoseNoSave) {
    for (bool keepFolding : kMainSiteKeepsFolding) {
        SCOPED_TRACE(Trace(keepFolding));
        Begin(keepFolding, true);
        Save(B(), kDay, kSavedByB);
        LookB();
        SwitchOffAtA();
        Down(C());
        C().Read();
        ASSERT_FALSE(C().Cloud());
        LookB();
        Save(C(), QStringLiteral("20240312CD"), QStringLiteral("E10001100C#"));
        Up(C());
        MainSite();
        EveryComputerEndsWithEverySave();
    }
}

// B and C each hold a change file that has not gone up when the switch
// reaches them: each lays its own into its own copy, and the copier keeps
// one version of the month and its history, C's or B's. The other computer
// lays its file again over the version kept; neither refuses a later save.
TEST_F(CloudCopies, TwoComputersLayingTheirOwnFilesIntoTheirCopiesLoseNoSave) {
    for (bool keepFolding : kMainSiteKeepsFolding)
        for (bool bFirst : {true, false}) {
            SCOPED_TRACE(Trace(keepFolding) + (bFirst ? ", B's copy goes up first" : ", C's goes up first"));
            Begin(keepFolding);
            Save(B(), kDay, kSavedByB);
            Save(C(), QStringLiteral("20240312CD"), QStringLiteral("E10001100C#"));
            SwitchOffAtA();
            Up(A());
            Down(B());
            Down(C());
            B().Read();
            C().Read();
            ASSERT_FALSE(B().Cloud());
            ASSERT_FALSE(C().Cloud());
            // The copy that goes up last is newer: the copier keeps it.
            Computer& first = bFirst ? B() : C();
            Computer& last = bFirst ? C() : B();
            Up(first);
            Up(last);
            MainSite();
            Down(first);
            first.Read();
            Up(first);
            MainSite();
            Down(last);
            last.Read();
            LookB();
            // Later saves, each on a copy the others' saves reached.
            Save(B(), QStringLiteral("20240314AB"), QStringLiteral("E11001200B#"));
            Up(B());
            Down(C());
            C().Read();
            Save(C(), QStringLiteral("20240315CD"), QStringLiteral("E12001300C#"));
            Up(C());
            EveryComputerEndsWithEverySave();
        }
}

// C is a laptop offline while B's save is folded; it saves in cloud mode,
// and its copy receives the settings of the switch before the month: the
// copy is behind what the folder held at the switch, so C lays nothing into
// it and keeps its save in view until the copier brought the rest.
TEST_F(CloudCopies, AnOfflineLaptopWhoseCopyGetsTheSettingsFirstLosesNoSave) {
    for (bool keepFolding : kMainSiteKeepsFolding) {
        SCOPED_TRACE(Trace(keepFolding));
        Begin(keepFolding);
        Save(B(), kDay, kSavedByB);
        Up(B());
        MainSite();
        Sync(A());
        A().Read();
        const QString laptopDay = QStringLiteral("20240312CD");
        Save(C(), laptopDay, QStringLiteral("E10001100C#"));
        SwitchOffAtA();
        Up(A());
        SettingsDown(C());
        C().Read();
        ASSERT_FALSE(C().Cloud());
        EXPECT_TRUE(C().Month().contains(model_[laptopDay])) << "the laptop lost its save from its view";
        EXPECT_EQ(C().TryDay(QStringLiteral("20240313CD"), QStringLiteral("E10001100C#")),
                  DaySaveResult::CopyBehind);
        Up(C());
        MainSite();
        Down(C());
        C().Read();
        EXPECT_TRUE(C().Month().contains(model_[kDay]));
        EXPECT_TRUE(C().Month().contains(model_[laptopDay]));
        Up(C());
        MainSite();
        for (Computer* c : {&A(), &B()}) {
            Down(*c);
            c->Read();
        }
        Save(C(), QStringLiteral("20240315CD"), QStringLiteral("E12001300C#"));
        Up(C());
        MainSite();
        Down(B());
        B().Read();
        Save(B(), QStringLiteral("20240314AB"), QStringLiteral("E11001200B#"));
        Up(B());
        EveryComputerEndsWithEverySave();
    }
}

// B's file of the 11th reaches C's copy after C followed the switch, while C
// shows May: C lays it into March, and no look at March follows. B deletes
// the day; back in March, C takes the deletion, recorded after the entry it
// laid, as the entry's end: its saves store, the 11th gone everywhere.
TEST_F(CloudCopies, ADeletionAfterAFileLaidHereEndsItsItem) {
    Begin(false);
    Save(B(), kDay, kSavedByB);
    SwitchOffAtA();
    Up(A());
    Down(C());
    C().Read();
    ASSERT_FALSE(C().Cloud());
    C().Show(2024, 5);
    Up(B());
    Down(C());
    C().Read();
    ASSERT_EQ(QDir(C().folder()).entryList({QStringLiteral("dx_*")}, QDir::Files), QStringList());
    Up(C());
    Down(B());
    LookB();
    Save(B(), kDay, QString());
    Up(B());
    Down(C());
    C().Show(2024, 3);
    C().Read();
    Save(C(), QStringLiteral("20240312CD"), QStringLiteral("E10001100C#"));
    Save(C(), QStringLiteral("20240313CD"), QStringLiteral("E11001200C#"));
    Up(C());
    EveryComputerEndsWithEverySave();
}
