#pragma once
// Fixture of the appointment store: a data folder showing March 2024, this
// workstation's names, and every store state fresh.
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <functional>
#include <utility>

#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/refresh.h"
#include "core/useridentity.h"
#include "core/usertalk.h"
#include "support/childprocess.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

class AppointmentStore : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        // The safeguard copy goes to the Documents folder: never the real one.
        savedHome = qgetenv("HOME");
        savedXdgConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", tempRoot.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (tempRoot.path() + QStringLiteral("/xdg")).toUtf8());
        BuildCatalogue(session());
        session().poll.monthFileSeenTime.clear();
        session().user.userName = QStringLiteral("tester");
        session().user.computerName = QStringLiteral("PC-TEST");
        session().user.userPrivilege = 1;
    }

    void TearDown() override {
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedXdgConfig);
        VelorinTest::TearDown();
    }

    // Saves one employee-day as the editor does, with the descriptions,
    // records and hints gathered in pending; lastSave says what became of it.
    int Save(const QString& dayKey, const QString& value, DayWriter writer = DayWriter::Editor,
             const UserTalk* talk = nullptr) {
        // Each save carries its own change: what was pending goes with this one.
        DayChange change = std::exchange(pending, DayChange{});
        change.key = dayKey;
        change.newLine = value.isEmpty() ? QString() : dayKey + u'=' + value;
        change.itemCount = static_cast<int>(value.count(u'#'));
        change.writer = writer;
        DaySaveOutcome save = StoreDay(session(), change, talk);
        lastSave = save.result;
        lastRefusals = save.refusals;
        lastRefusal = save.refusals.empty() ? Refusal{} : save.refusals.back();
        lastLinesAtRisk = save.linesAtRisk;
        return save.Stored() ? 1 : 0;
    }
    DayChange pending;
    DaySaveResult lastSave = DaySaveResult::Stored;
    std::vector<Refusal> lastRefusals;  // what the caller tells, in order
    Refusal lastRefusal;                // the last of them: why nothing was stored
    StringList lastLinesAtRisk;

    // Cloud mode with the synchronisation running.
    void SynchronisedCloud() {
        session().folderSettings.cloudMode = true;
        WriteDataFile(QStringLiteral("dxnum.vld"), {});
        session().changeFiles.synchronisationNotRunning = 0;
    }

    QByteArray savedHome, savedXdgConfig;

    StringList Lines(const QString& name) {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), DataPath(name), l), 1);
        return l;
    }
};
