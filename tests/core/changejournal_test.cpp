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
    static QStringList Names(const StringList& lines) {
        QStringList out;
        for (int i = 0; i < lines.Count(); ++i) out << lines.Name(i);
        return out;
    }
};
}  // namespace

TEST_F(ChangeJournal, NamesAreListedOnceAndOthersWrittenMeanwhileSurvive) {
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedRecurring(session(), "Meier").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::AlreadyListed);
    EXPECT_EQ(Lines(), (QStringList{"20240515Meier=1", "wdk_Meier=1"}));
    EXPECT_FALSE(QFile::exists(DataPath("~zureride.vld")));

    TakenJournal taken;
    ASSERT_EQ(TakeChangeJournal(session(), taken), JournalRead::Read);
    EXPECT_EQ(Names(taken.lines), (QStringList{"20240515Meier", "wdk_Meier"}));
    // Another workstation adds a day while the run works, and saves a taken one again.
    EXPECT_EQ(RecordChangedDay(session(), "20240516Huber").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::AlreadyListed);
    ASSERT_TRUE(GiveBackChangeJournal(session(), taken.mark, {}).value);
    EXPECT_EQ(Lines(), (QStringList{"20240515Meier=1", "20240516Huber=1"}));
    ASSERT_EQ(TakeChangeJournal(session(), taken), JournalRead::Read);
    // Huber's pages were not made: listed again.
    ASSERT_TRUE(GiveBackChangeJournal(session(), taken.mark, {"20240516Huber"}).value);
    EXPECT_EQ(Lines(), QStringList{"20240516Huber=1"});

    // A held lock writes nothing, says so, and keeps the save waiting less than a second.
    QFile lock(DataPath("~zureride.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QDateTime start = Clock::Now();
    EXPECT_EQ(RecordChangedDay(session(), "20240517Huber").value, JournalWrite::LockHeld);
    EXPECT_LT(start.msecsTo(Clock::Now()), 1000);
    EXPECT_FALSE(GiveBackChangeJournal(session(), taken.mark, {}).value);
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

// Keys that differ only in letter case are two employees: one's day is never
// taken for listed by the other's line.
TEST_F(ChangeJournal, ANameInAnotherLetterCaseIsListedOfItsOwn) {
    EXPECT_EQ(RecordChangedDay(session(), "20240515MEIER").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::Written);
    EXPECT_EQ(RecordChangedDay(session(), "20240515Meier").value, JournalWrite::AlreadyListed);
    EXPECT_EQ(Lines(), (QStringList{"20240515MEIER=1", "20240515Meier=1"}));
}

TEST_F(ChangeJournal, AMissingJournalReadsAsMissing) {
    TakenJournal taken;
    EXPECT_EQ(TakeChangeJournal(session(), taken), JournalRead::Missing);
    EXPECT_TRUE(taken.lines.IsEmpty());
    EXPECT_FALSE(QFile::exists(session().catalogue.LatestChangesFilePath));
}

// A day this workstation could not record reaches its next changes run even
// when no later change wrote it.
TEST_F(ChangeJournal, ADayNotRecordedReachesTheNextRunOfThisWorkstation) {
    WriteDataFile("zureride.vld", {"20240516Meier=1"});
    WriteDataFile("~zureride.vld", {});
    EXPECT_EQ(RecordChangedDay(session(), "20240517Huber").value, JournalWrite::LockHeld);
    TakenJournal taken;
    EXPECT_EQ(TakeChangeJournal(session(), taken), JournalRead::Failed);  // still held: kept
    QFile::remove(DataPath("~zureride.vld"));
    ASSERT_EQ(TakeChangeJournal(session(), taken), JournalRead::Read);
    EXPECT_EQ(Names(taken.lines), (QStringList{"20240516Meier", "20240517Huber"}));
    EXPECT_TRUE(session().changeJournal.unrecorded.isEmpty());
}

// A run that was killed after it took the names gave none back: the next run
// takes them again, and the dead run's mark removes nothing any more. Names
// whose pages were not made are listed again by the run's give-back.
TEST_F(ChangeJournal, ARunThatDiesLosesNoNameAndUnfinishedOnesAreListedAgain) {
    WriteDataFile("zureride.vld", {"20240516Meier=1", "wdk_Huber=1"});
    TakenJournal dead, next;
    ASSERT_EQ(TakeChangeJournal(session(), dead), JournalRead::Read);
    ASSERT_FALSE(dead.mark.isEmpty());
    EXPECT_TRUE(Lines().filter("=1").isEmpty()) << Lines().join(' ').toStdString();
    ASSERT_EQ(TakeChangeJournal(session(), next), JournalRead::Read);
    EXPECT_NE(next.mark, dead.mark);
    EXPECT_EQ(Names(next.lines), (QStringList{"20240516Meier", "wdk_Huber"}));
    ASSERT_TRUE(GiveBackChangeJournal(session(), dead.mark, {}).value);
    EXPECT_EQ(Lines().size(), 2);
    ASSERT_TRUE(GiveBackChangeJournal(session(), next.mark, {"20240516Meier", "20240520Huber"}).value);
    EXPECT_EQ(Lines(), (QStringList{"20240516Meier=1", "20240520Huber=1"}));

    // The names a held lock kept out go in with a longer wait, once it is given back.
    WriteDataFile("~zureride.vld", {});
    EXPECT_EQ(RecordChangedDay(session(), "20240521Huber").value, JournalWrite::LockHeld);
    EXPECT_EQ(RecordUnrecordedNames(session(), 3, 10).value, JournalWrite::LockHeld);
    QFile::remove(DataPath("~zureride.vld"));
    EXPECT_EQ(RecordUnrecordedNames(session(), 3, 10).value, JournalWrite::Written);
    EXPECT_EQ(Lines(), (QStringList{"20240516Meier=1", "20240520Huber=1", "20240521Huber=1"}));
    EXPECT_TRUE(session().changeJournal.unrecorded.isEmpty());

    // An empty journal is taken without a mark and written by nobody.
    WriteDataFile("zureride.vld", {});
    ASSERT_EQ(TakeChangeJournal(session(), next), JournalRead::Read);
    EXPECT_TRUE(next.lines.IsEmpty());
}
