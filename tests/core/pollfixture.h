#pragma once
// A data folder for the change poll and the change files: a built catalogue,
// the poll's and the change files' state reset, files with chosen
// modification times.
#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/useridentity.h"
#include "planner/neighbourmonths.h"
#include "platform/clock.h"
#include "recurring/recurringstore.h"
#include "staff/weekplans.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "vacation/vacationaccounts.h"

class PollTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        session().poll = PollState{};
        session().pollCalls = PollCalls{};
        session().user.userName = QStringLiteral("tester");
        session().user.computerName = QStringLiteral("PC-TEST");
    }
    void TearDown() override {
        session().pollCalls = PollCalls{};
        VelorinTest::TearDown();
    }

    // Writes the file and gives it the modification time "now + secondsFromNow"
    // by the test clock, so that every rewrite can carry a new time.
    void Write(const QString& name, const QStringList& lines, int secondsFromNow = 0) {
        WriteDataFile(name, lines);
        SetWritten(name, secondsFromNow);
    }
    void SetWritten(const QString& name, int secondsFromNow) {
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(Clock::Now().addSecs(secondsFromNow), QFileDevice::FileModificationTime));
    }
    // Writes the file as another computer (the main site) does: its time is
    // the folder's clock, secondsAgo back, whatever the test clock says.
    void WriteOnFolderClock(const QString& name, const QStringList& lines, qint64 secondsAgo) {
        WriteDataFile(name, lines);
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                  QFileDevice::FileModificationTime));
    }
    bool Exists(const QString& name) const { return QFileInfo::exists(DataPath(name)); }
    QStringList Lines(const QString& name) const {
        StringList l;
        LoadTextFileOnce(DataPath(name), l);
        return l.Lines();
    }
    static QStringList L(const StringList& list) { return list.Lines(); }
};
