// The journal of changed appointments that the web site's changes run reads.
#include "core/changejournal.h"

#include <QFile>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "platform/clock.h"
#include "support/testenv.h"

namespace {
class ChangeJournal : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
    QStringList Lines() {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), session().catalogue.LatestChangesFilePath, l), 1);
        return l.Lines();
    }
};
}  // namespace

TEST_F(ChangeJournal, NamesAreListedOnceAndOthersWrittenMeanwhileSurvive) {
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedRecurring(session(), "Meier").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::AlreadyListed);
    EXPECT_EQ(Lines(), (QStringList{"20240515Meier=1", "wdk_Meier=1"}));
    EXPECT_FALSE(QFile::exists(DataPath("~zureride.vld")));

    StringList read;
    ASSERT_EQ(ReadChangeJournal(session(), read), JournalRead::Read);
    // Another workstation adds a day while the run works.
    EXPECT_EQ(RecordChangedDay(session(), "20240516Huber").value, JournalWrite::Written);
    ASSERT_TRUE(RemoveNames(session(), {read.Name(0), read.Name(1)}).value);
    EXPECT_EQ(Lines(), QStringList{"20240516Huber=1"});

    // A held lock writes nothing, says so, and keeps the save waiting less than a second.
    QFile lock(DataPath("~zureride.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QDateTime start = Clock::Now();
    EXPECT_EQ(RecordChangedDay(session(), "20240517Huber").value, JournalWrite::LockHeld);
    EXPECT_LT(start.msecsTo(Clock::Now()), 1000);
    EXPECT_FALSE(RemoveNames(session(), {"20240516Huber"}).value);
    QFile::remove(DataPath("~zureride.vld"));
    EXPECT_EQ(Lines(), QStringList{"20240516Huber=1"});
    // The day not written goes in with the next change.
    EXPECT_EQ(RecordChangedDay(session(), "20240516Huber").value, JournalWrite::AlreadyListed);
    EXPECT_EQ(Lines(), (QStringList{"20240516Huber=1", "20240517Huber=1"}));
    EXPECT_TRUE(session().changeJournal.unrecorded.isEmpty());

    session().folderSettings.cloudMode = true;
    EXPECT_EQ(RecordChangedDay(session(), "20240518Huber").value, JournalWrite::CloudMode);
    EXPECT_EQ(Lines(), (QStringList{"20240516Huber=1", "20240517Huber=1"}));
}

TEST_F(ChangeJournal, AMissingJournalReadsAsMissing) {
    StringList read{"alt=1"};
    EXPECT_EQ(ReadChangeJournal(session(), read), JournalRead::Missing);
    EXPECT_EQ(read.Lines(), QStringList{"alt=1"});
}

// A day this workstation could not record reaches its next changes run even
// when no later change wrote it.
TEST_F(ChangeJournal, ADayNotRecordedReachesTheNextRunOfThisWorkstation) {
    WriteDataFile("zureride.vld", {"20240516Meier=1"});
    WriteDataFile("~zureride.vld", {});
    EXPECT_EQ(RecordChangedDay(session(), "20240517Huber").value, JournalWrite::LockHeld);
    StringList read;
    EXPECT_EQ(ReadChangeJournal(session(), read), JournalRead::Failed);  // still held: kept
    QFile::remove(DataPath("~zureride.vld"));
    ASSERT_EQ(ReadChangeJournal(session(), read), JournalRead::Read);
    EXPECT_EQ(read.Lines(), (QStringList{"20240516Meier=1", "20240517Huber=1"}));
    EXPECT_TRUE(session().changeJournal.unrecorded.isEmpty());
}
