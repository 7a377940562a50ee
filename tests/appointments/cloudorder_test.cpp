// One Windows user on three computers in cloud mode: the workstations share
// one data folder, or two data folders that a copier keeps in step as a cloud
// service does. A change made after seeing another computer's change must be
// what every workstation shows, after every read and after a restart, however
// many files each computer wrote and whether or not the counter file keeps up.
#include <QDir>
#include <QFile>
#include <map>
#include <memory>
#include <optional>

#include "app/unitimplementers.h"
#include "appointments/daystore.h"
#include "cloudworkstation.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/presence.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "platform/clock.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/passwordfile.h"
#include "staff/passwords.h"
#include "support/testenv.h"

namespace {

const QString kSharedDay = QStringLiteral("20240305CD=E08000900Team#");

// One program on one computer: its own session, started anew by Start().
class Station {
  public:
    Station(QString computer, QString folder) : computer_(std::move(computer)), folder_(std::move(folder)) {
        Start();
    }
    ~Station() { units_.reset(); }
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // The program starts (again): nothing of an earlier run is kept.
    void Start() {
        units_.reset();  // lets go of the old session before it goes
        session_ = std::make_unique<Session>();
        units_ = std::make_unique<UnitImplementers>(*session_);
        units_->Connect();
        Session& s = *session_;
        PlaceWorkstation(s, computer_, folder_);
        s.user.userPrivilege = 1;
        s.folderSettings.cloudMode = true;
        s.workstation.showPresenceLamp = true;
        s.workstation.workstationEmployee = QStringLiteral("AB");
        Read();
    }

    // The change poll with every check due: the month, presence and recurring
    // appointments, with the own change files laid over them.
    void Read() {
        Clock::Advance(10 * 1000);
        for (const Refusal& r : PollChangedFiles(*session_))
            ADD_FAILURE() << computer_.toStdString() << ": " << RefusalText(r).toStdString();
    }

    // Saves one employee-day as the editor does; empty value: the day is emptied.
    void SaveDay(const QString& key, const QString& value) {
        DayChange change;
        change.key = key;
        change.newLine = value.isEmpty() ? QString() : key + u'=' + value;
        change.itemCount = int(value.count(u'#'));
        const DaySaveOutcome save = StoreDay(*session_, change, nullptr);
        ASSERT_EQ(save.result, DaySaveResult::Stored) << computer_.toStdString();
    }

    // The shown month's days, sorted.
    QStringList Month() const {
        QStringList days = session_->shownMonth.monthEntries.Lines();
        days.sort();
        return days;
    }
    bool Present(const QString& key) const {
        return session_->employeeLists.presenceList.IndexOfName(key) >= 0;
    }
    QStringList RecurringLinesOf(const QString& key) const {
        QStringList lines;
        for (const QString& line : session_->recurring.store.RecurringList.Lines())
            if (line.startsWith(key + u'=')) lines << line;
        return lines;
    }
    QString Password(const QString& key) {
        StringList lines;
        EXPECT_EQ(LoadPasswordLines(*session_, lines).state, PasswordFileWrite::Written);
        return ReadStoredPassword(lines, key);
    }

    Session& session() { return *session_; }
    const QString& computer() const { return computer_; }
    const QString& folder() const { return folder_; }
    // How far this computer's clock is behind the others, in seconds: the
    // times its change files get.
    int behindSeconds = 0;

  private:
    QString computer_, folder_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<UnitImplementers> units_;
};

// How the counter file dxnum.vld is kept: the synchronisation runs (the file
// is fresh), but no number is ever written into it, or one that lags behind.
struct Counter {
    const char* name;
    QStringList lines;
};
const Counter kCounters[] = {{"dxnum.vld never written", {}}, {"dxnum.vld lags behind", {"0002"}}};

// Where the three computers work: all on one folder, or A on one and B and C
// on another, with a copier between the two.
enum class Layout { OneFolder, TwoFolders };

class CloudOrder : public VelorinTest {
  protected:
    // Fresh folders for one run; the stations A, B and C started on them.
    void Begin(Layout layout, const Counter& counter) {
        stations.clear();
        model.clear();
        const QString root = tempRoot.path() + QStringLiteral("/run%1/").arg(++runs);
        folders = {root + QStringLiteral("x/")};
        if (layout == Layout::TwoFolders) folders << root + QStringLiteral("y/");
        for (const QString& folder : folders) {
            ASSERT_TRUE(QDir().mkpath(folder));
            Put(folder, QStringLiteral("dvma3.vld"), {"AB", "CD"});
            Put(folder, QStringLiteral("dv202403.vld"), {kSharedDay});
            Put(folder, QStringLiteral("de202403.vld"), {});
            Put(folder, QStringLiteral("dvanwe.vld"), {});
            Put(folder, QStringLiteral("dvwtermin.vld"), {"CD=W10101012024310320241E08000900alt#"});
            StringList passwords{QStringLiteral("AB=mivo"), QStringLiteral("CD=mivo")};
            ASSERT_TRUE(WriteStoredPassword(passwords, QStringLiteral("CD"), QStringLiteral("start1")));
            Put(folder, QStringLiteral("dvmapass.vld"), passwords.Lines());
            Put(folder, QStringLiteral("dxnum.vld"), counter.lines);
        }
        model[QStringLiteral("20240305CD")] = kSharedDay;
        stations.push_back(std::make_unique<Station>(QStringLiteral("PC-A"), folders.first()));
        stations.push_back(std::make_unique<Station>(QStringLiteral("PC-B"), folders.last()));
        stations.push_back(std::make_unique<Station>(QStringLiteral("PC-C"), folders.last()));
    }
    Station& A() { return *stations[0]; }
    Station& B() { return *stations[1]; }
    Station& C() { return *stations[2]; }

    static void Put(const QString& folder, const QString& name, const QStringList& lines) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Utf8FileBytes(lines));
    }

    // The copier: every change file one folder lacks is copied into it (a new
    // file with a modification time of its own).
    void Carry() {
        if (folders.size() < 2) return;
        for (const QString& from : folders)
            for (const QString& to : folders) {
                if (from == to) continue;
                for (const QString& name : QDir(from).entryList({QStringLiteral("dx_*")}, QDir::Files)) {
                    if (QFile::exists(to + name)) continue;
                    ASSERT_TRUE(QFile::copy(from + name, to + name));
                    QFile copy(to + name);
                    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
                    ASSERT_TRUE(
                        copy.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
                }
            }
    }

    // A day saved at a station; the model takes it, since the station had
    // seen every earlier change before it saved.
    void Save(Station& station, const QString& key, const QString& value) {
        const QStringList before = ChangeFilesIn(station.folder());
        station.SaveDay(key, value);
        // The times of the new files by the station's clock, to whole seconds
        // where the file system keeps no more.
        for (const QString& name : ChangeFilesIn(station.folder())) {
            if (before.contains(name) || (station.behindSeconds == 0 && !wholeSeconds)) continue;
            QFile file(station.folder() + name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QDateTime time = QDateTime::currentDateTime().addSecs(-station.behindSeconds);
            if (wholeSeconds) time = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch());
            ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
        }
        if (value.isEmpty())
            model.erase(key);
        else
            model[key] = key + u'=' + value;
        // The saving workstation shows its own change at once.
        EXPECT_EQ(station.Month(), Expected()) << station.computer().toStdString() << " right after its save";
        Carry();
    }
    QStringList Expected() const {
        QStringList lines;
        for (const auto& [key, line] : model) lines << line;
        lines.sort();
        return lines;
    }

    // Every station reads twice, then starts anew and reads again; check
    // looks at each every time.
    template <typename Check>
    void EveryReadAndRestart(Check check) {
        for (int round = 0; round < 3; ++round)
            for (auto& station : stations) {
                SCOPED_TRACE(station->computer().toStdString() +
                             (round < 2 ? " read " + std::to_string(round + 1) : " after a restart"));
                if (round == 2)
                    station->Start();
                else
                    station->Read();
                check(*station);
            }
    }

    // Computer A works a lot: five days of its employee, each a change file.
    void BusyA() {
        for (int day = 10; day <= 14; ++day)
            Save(A(), QString::asprintf("202403%.2iAB", day),
                 QString::asprintf("E%.2i00%.2i00A#", day - 2, day - 1));
    }

    static QStringList ChangeFilesIn(const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("dx_*")}, QDir::Files);
    }

    std::vector<std::unique_ptr<Station>> stations;
    QStringList folders;
    bool wholeSeconds = false;
    std::map<QString, QString> model;  // day key -> the line every station must show
    int runs = 0;
};

const Layout kLayouts[] = {Layout::OneFolder, Layout::TwoFolders};

std::string NameOf(Layout layout, const Counter& counter) {
    return std::string(layout == Layout::OneFolder ? "one folder, " : "two folders and a copier, ") +
           counter.name;
}

}  // namespace

// B has saved once, A five times; B deletes A's last day after reading it,
// C changes another of A's days after reading that. The deletion and the
// change stand everywhere, for good.
TEST_F(CloudOrder, AChangeOfAnotherComputersDayMadeAfterReadingItStands) {
    for (Layout layout : kLayouts)
        for (const Counter& counter : kCounters) {
            SCOPED_TRACE(NameOf(layout, counter));
            Begin(layout, counter);
            Save(B(), QStringLiteral("20240301CD"), QStringLiteral("U01150130#"));
            BusyA();
            B().Read();
            ASSERT_TRUE(B().Month().contains(model[QStringLiteral("20240314AB")]));
            Save(B(), QStringLiteral("20240314AB"), QString());
            C().Read();
            Save(C(), QStringLiteral("20240312AB"), QStringLiteral("S14001500C#"));
            A().Read();
            Save(A(), QStringLiteral("20240301CD"), QStringLiteral("U02000300A#"));
            EveryReadAndRestart([this](Station& s) { EXPECT_EQ(s.Month(), Expected()); });
        }
}

// A and B change one day before either has seen the other's file: every
// workstation ends with one and the same of the two, also after a restart.
TEST_F(CloudOrder, ChangesThatSawNothingOfEachOtherEndAlikeEverywhere) {
    for (const Counter& counter : kCounters)
        for (bool busyA : {false, true}) {
            SCOPED_TRACE(NameOf(Layout::TwoFolders, counter) + (busyA ? ", A busy" : ""));
            Begin(Layout::TwoFolders, counter);
            if (busyA) BusyA();
            A().SaveDay(QStringLiteral("20240305CD"), QStringLiteral("E09001000A#"));
            B().SaveDay(QStringLiteral("20240305CD"), QStringLiteral("E09001000B#"));
            Carry();
            A().Read();
            const QStringList month = A().Month();
            const bool aWon = month.contains(QStringLiteral("20240305CD=E09001000A#"));
            EXPECT_TRUE(aWon || month.contains(QStringLiteral("20240305CD=E09001000B#")));
            EveryReadAndRestart([&](Station& s) { EXPECT_EQ(s.Month(), month); });
        }
}

// The computer that wrote fewer files changes last, each time after reading
// what A did: a presence sign-out, a password and recurring appointments.
TEST_F(CloudOrder, PresencePasswordAndRecurringChangedLastOnTheQuieterComputerStand) {
    const QString recurringA = QStringLiteral("CD=W10101012024310320241E08000900A#");
    const QString recurringB = QStringLiteral("CD=W10101012024310320241E10001100B#");
    const auto setPassword = [](Station& s, const QString& password) {
        const PasswordFileOutcome written = ChangePasswordFile(
            s.session(), QStringLiteral("MaPass"),
            [&](StringList& lines) { WriteStoredPassword(lines, QStringLiteral("CD"), password); });
        EXPECT_EQ(written.state, PasswordFileWrite::Written) << RefusalText(written.refusal).toStdString();
    };
    const auto setRecurring = [](Station& s, const QString& line) {
        const RecurringWriteOutcome out = WriteRecurringFileLocked(
            s.session(), QStringLiteral("CD"),
            [&](const QStringList&) { return std::optional<QStringList>(QStringList{line}); }, {});
        EXPECT_TRUE(out.Written());
    };
    for (Layout layout : kLayouts)
        for (const Counter& counter : kCounters) {
            SCOPED_TRACE(NameOf(layout, counter));
            Begin(layout, counter);
            BusyA();
            EXPECT_TRUE(SignInWorkstation(A().session()).empty());
            setPassword(A(), QStringLiteral("alpha1"));
            setRecurring(A(), recurringA);
            Carry();

            B().Read();
            ASSERT_TRUE(B().Present(QStringLiteral("AB")));
            ASSERT_EQ(B().Password(QStringLiteral("CD")), QStringLiteral("alpha1"));
            ASSERT_EQ(B().RecurringLinesOf(QStringLiteral("CD")), QStringList{recurringA});
            EXPECT_TRUE(SignOut(B().session()).empty());
            setPassword(B(), QStringLiteral("beta22"));
            setRecurring(B(), recurringB);
            EXPECT_EQ(B().Password(QStringLiteral("CD")), QStringLiteral("beta22"));
            EXPECT_EQ(B().RecurringLinesOf(QStringLiteral("CD")), QStringList{recurringB});
            Carry();

            EveryReadAndRestart([&](Station& s) {
                EXPECT_FALSE(s.Present(QStringLiteral("AB")));
                EXPECT_EQ(s.Password(QStringLiteral("CD")), QStringLiteral("beta22"));
                EXPECT_EQ(s.RecurringLinesOf(QStringLiteral("CD")), QStringList{recurringB});
            });
        }
}

// The numbers wrap after 9999 just as A saves a day (its files 9998 and 9999,
// or 9999 and 0001): B reads it and deletes the day, its file numbered after
// the wrap; then A changes another day after reading that. B's clock runs
// behind, or the file system keeps whole seconds only: the numbers decide,
// and the deletion stands everywhere.
TEST_F(CloudOrder, ASaveAfterReadingStandsAcrossTheWrapWithAClockBehind) {
    const struct {
        const char* name;
        int behind;
        bool wholeSeconds;
    } clocks[] = {{"whole seconds", 0, true},
                  {"B 1 s behind", 1, false},
                  {"B 60 s behind", 60, true},
                  {"B 600 s behind", 600, false}};
    for (const char* last : {"9996", "9997", "9998"})
        for (const auto& clock : clocks)
            for (Layout layout : kLayouts) {
                const Counter counter{last, {QString::fromLatin1(last)}};
                SCOPED_TRACE(NameOf(layout, counter) + ", " + clock.name);
                Begin(layout, counter);
                wholeSeconds = clock.wholeSeconds;
                B().behindSeconds = clock.behind;
                Save(A(), QStringLiteral("20240307AB"), QStringLiteral("E10001100A#"));
                B().Read();
                ASSERT_TRUE(B().Month().contains(model[QStringLiteral("20240307AB")]));
                Save(B(), QStringLiteral("20240307AB"), QString());
                A().Read();
                EXPECT_EQ(A().Month(), Expected());
                Save(A(), QStringLiteral("20240308AB"), QStringLiteral("E11001200A#"));
                C().Read();
                Save(C(), QStringLiteral("20240305CD"), QString());
                EveryReadAndRestart([this](Station& s) { EXPECT_EQ(s.Month(), Expected()); });
                // The numbers did wrap.
                EXPECT_FALSE(ChangeFilesIn(folders.last()).filter(QStringLiteral("dx_0001_")).isEmpty());
            }
}
