// Cloud mode switched on while other workstations work, each on a copy of the
// data folder: A switches it on in its copy, a copier brings the settings and
// the counter file to the other copies, and their users save a day at once,
// before the next change poll has looked at the folder.
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <vector>

#include "app/unitimplementers.h"
#include "appointments/daystore.h"
#include "cloudworkstation.h"
#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "platform/clock.h"
#include "session/session.h"
#include "support/childprocess.h"
#include "support/testenv.h"

namespace {

QStringList Settings(const char* cloudMode) {
    return {"dbversion=13081",
            "zeitraum_von=7",
            "zeitraum_bis=17",
            "arbzeit_von=800",
            "arbzeit_bis=1630",
            "ganztags_std=8.0",
            QStringLiteral("cachemodus=") + cloudMode};
}

bool Put(const QString& path, const QStringList& lines) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Utf8FileBytes(lines)) >= 0;
}

// As a copier writes: the file whole under its name, with the time it had.
bool CopyKeepingTime(const QString& from, const QString& to) {
    const QString temp = to + QStringLiteral(".kopie");
    QFile::remove(temp);
    if (!QFile::copy(from, temp)) return false;
    QFile f(temp);
    if (!f.open(QIODevice::ReadWrite) ||
        !f.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime))
        return false;
    f.close();
    return ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) == 0;
}

// A workstation in a process of its own: started and polled while its copy
// is plain, it saves a day of its employee the moment the copier has brought
// the switch. 0 when the day was stored as a change file; what it was told
// goes to told.txt.
int SaveRightAfterTheSwitch(const QString& folder, const QString& computer, const QString& employee) {
    Clock::ClearFixed();
    Session s;
    UnitImplementers units(s);
    units.Connect();
    PlaceWorkstation(s, computer, folder);
    if (ReloadSettings(s)) return 2;
    ApplySystemSettings(s);
    s.poll.lastEmployeeCheckSecond = s.poll.lastMonthCheckSecond = -100;
    (void)PollChangedFiles(s);
    if (s.folderSettings.cloudMode || !Put(folder + QStringLiteral("polled"), {})) return 3;
    QElapsedTimer waiting;
    waiting.start();
    while (!FolderInCloudMode(s)) {
        if (waiting.elapsed() > 30000) return 4;
        ::usleep(1000);
    }
    DayChange change;
    change.key = QStringLiteral("20240312") + employee;
    change.newLine = change.key + QStringLiteral("=E08000900neu#");
    change.itemCount = 1;
    const DaySaveOutcome save = StoreDay(s, change, nullptr);
    QStringList told;
    for (const Refusal& r : save.refusals) told << RefusalText(r);
    Put(folder + QStringLiteral("told.txt"), told);
    if (save.result != DaySaveResult::Stored) return 5;
    return QDir(folder).entryList({QStringLiteral("dx_*_1202403_tester_*")}, QDir::Files).size() == 1 ? 0 : 6;
}

using CloudSwitchOn = VelorinTest;

}  // namespace

TEST_F(CloudSwitchOn, ASaveRightAfterTheSwitchStoresAloneAndBesideAnother) {
    const QStringList computers = {"PC-A", "PC-B", "PC-C"}, employees = {"EF", "AB", "CD"};
    for (const int saving : {1, 2}) {
        SCOPED_TRACE(saving);
        std::vector<QString> copies;
        for (int i = 0; i <= saving; ++i) {
            copies.push_back(tempRoot.path() + QStringLiteral("/%1/%2/").arg(saving).arg(computers[i]));
            const QString& copy = copies.back();
            ASSERT_TRUE(QDir().mkpath(copy));
            for (const auto& [name, lines] : std::initializer_list<std::pair<const char*, QStringList>>{
                     {"dvma3.vld", {"AB", "CD", "EF"}},
                     {"dv202403.vld", {"20240301EF=E08000900Fest#"}},
                     {"de202403.vld", {}},
                     {"gv202403.vld", {}},
                     {"dvanwe.vld", {}},
                     {"dvwtermin.vld", {}},
                     {"dvmapass.vld", {"AB=mivo", "CD=mivo", "EF=mivo"}},
                     {"dvconfig.vld", Settings("aus")}})
                ASSERT_TRUE(Put(copy + QString::fromLatin1(name), lines));
        }
        std::vector<pid_t> stations;
        for (int i = 1; i <= saving; ++i)
            stations.push_back(RunInChild(
                [&, i] { return SaveRightAfterTheSwitch(copies[i], computers[i], employees[i]); }));
        for (int i = 1; i <= saving; ++i)
            for (int wait = 0; wait < 3000 && !QFile::exists(copies[i] + QStringLiteral("polled")); ++wait)
                ::usleep(10000);

        // A's settings window makes the counter file and stores "an"; the
        // copier brings both, the counter first.
        const QString& a = copies[0];
        EXPECT_TRUE(Put(a + QStringLiteral("dxnum.vld"), {}));
        EXPECT_TRUE(Put(a + QStringLiteral("dvconfig.vld"), Settings("an")));
        for (int i = 1; i <= saving; ++i)
            for (const QString& name : {QStringLiteral("dxnum.vld"), QStringLiteral("dvconfig.vld")})
                EXPECT_TRUE(CopyKeepingTime(a + name, copies[i] + name));

        for (int i = 1; i <= saving; ++i) {
            QFile told(copies[i] + QStringLiteral("told.txt"));
            const int code = ExitCodeOf(stations[i - 1]);
            EXPECT_EQ(code, 0) << computers[i].toStdString() << ": "
                               << (told.open(QIODevice::ReadOnly) ? told.readAll().toStdString() : "");
        }
    }
}
