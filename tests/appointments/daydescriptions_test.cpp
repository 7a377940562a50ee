/*
 * Tests the listing of a day's extended descriptions and the removal of orphans, descriptions
 * whose appointment no longer exists. The fixture writes a month file and its description file,
 * then builds the day list the listing works from. The listing returns a text and the orphan keys;
 * those keys go to the removal, which must judge them against the files as they are by then. Other
 * workstations are imitated by rewriting the files between these two steps, or by leaving a month
 * lock in place.
 */
#include "recurring/daydescriptions.h"

#include <gtest/gtest.h>

#include "core/changehistory.h"
#include "core/employeelists.h"
#include "core/forms/storetelling.h"
#include "core/viewdate.h"
#include "editorfixture.h"
#include "support/childprocess.h"

namespace {

// MA1 and MA10 share a date; MA1's descriptions hold one carried by its
// appointment, one left behind by an end-time change, and MA10's own.
class DayDescriptions : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        session().view.currentEmployeeKey = QStringLiteral("MA1");
        session().staff.passwords.passwordLines =
            StringList{QStringLiteral("MA1=mivo"), QStringLiteral("MA10=mivo")};
        session().employeeLists.longNames = StringList{QStringLiteral("MA1=Max Alt")};
        // MA1 has an appointment from 8:00 to 9:00 only, so its description keyed 08000930 below
        // has nothing to belong to.
        WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315MA1=E08000900Termin#"),
                                                       QStringLiteral("20240315MA10=E08000930Fremd#")});
        // A key is date, employee key, start and end time. MA1's keys at 08:00 therefore also
        // begin with "20240315MA10", so comparing beginnings alone would mix up the two employees.
        // In the value, $§ separates the place from the detail text.
        WriteDataFile(QStringLiteral("de202403.vld"),
                      {QStringLiteral("20240315MA108000900---E=Ort$§Detail"),
                       QStringLiteral("20240315MA108000930---E=Alt$§vorher"),
                       QStringLiteral("20240315MA1008000930---E=Fremd$§MA10")});
        // Forgetting when the month file was last seen makes the next BuildDayList take up the
        // files just written; the tests repeat this after changing them.
        session().poll.monthFileSeenTime.clear();
        BuildDayList(session());
    }
    QString DayLocks() {
        StringList lines;
        EXPECT_TRUE(LoadDataFile(session(), dataFolder + QStringLiteral("lockterm.vld"), lines));
        return lines.Lines().join(u' ');
    }
    // Reads the file itself rather than the session's lists, so the tests compare what was really
    // stored.
    StringList Descriptions() {
        StringList lines;
        EXPECT_TRUE(LoadDataFile(session(), dataFolder + QStringLiteral("de202403.vld"), lines));
        return lines;
    }
};

}  // namespace

TEST_F(DayDescriptions, ListsTheDayAndItsOrphansOnly) {
    const DayDescriptionListing listing = ListCurrentDayDescriptions(session());
    EXPECT_EQ(listing.orphanKeys, QStringList{QStringLiteral("20240315MA108000930---E")});
    EXPECT_TRUE(
        listing.text.contains(QStringLiteral("08:00 - 09:00  Externer Termin\nTermin\n\nOrt\nDetail")))
        << listing.text.toStdString();
    EXPECT_TRUE(listing.text.contains(
        QStringLiteral("OHNE TERMIN\n20240315MA108000930---E  Externer Termin\nAlt\nvorher")));
    // This word occurs in both MA10's appointment and its description, so neither may have slipped
    // in.
    EXPECT_FALSE(listing.text.contains(QStringLiteral("Fremd")));
    EXPECT_FALSE(listing.text.contains(QStringLiteral("Keine erweiterten Beschreibungen vorhanden")));

    // Orphans only: the closing line follows them. The day is changed as
    // another workstation changes it, recording what it deletes.
    QStringList records;
    for (const char* old : {"20240315MA1=E08000900Termin#", "20240315MA10=E08000930Fremd#"})
        records << DeletionRecordsOfDayLine(session(), QString::fromUtf8(old), QStringLiteral("FE"));
    // The records are appended in a process of its own, as they would be by another workstation;
    // exit code 1 means that AppendRecords was refused.
    ASSERT_EQ(ExitCodeOf(RunInChild([&] { return AppendRecords(session(), records) ? 1 : 0; })), 0);
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315MA1=E10001100Ohne#")});
    session().poll.monthFileSeenTime.clear();
    BuildDayList(session());
    const QString text = ListCurrentDayDescriptions(session()).text;
    // The new appointment at 10:00 has no description, so both of MA1's are now orphans. MA10's
    // has lost its appointment too but must not be counted.
    EXPECT_EQ(text.count(QStringLiteral("OHNE TERMIN")), 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Keine erweiterten Beschreibungen vorhanden")));
}

TEST_F(DayDescriptions, DeletionKeepsWhatOthersWroteSinceTheListing) {
    WriteDataFile(QStringLiteral("de202403.vld"), {QStringLiteral("20240315MA108000900---E=Ort$§Detail"),
                                                   QStringLiteral("20240315MA108000930---E=Alt$§vorher"),
                                                   QStringLiteral("20240315MA110001100---E=Bald$§"),
                                                   QStringLiteral("20240315MA1008000930---E=Fremd$§MA10")});
    session().poll.monthFileSeenTime.clear();
    BuildDayList(session());
    // The keys are taken before the files change: 08000930 and 10001100. The day list is
    // deliberately not rebuilt afterwards, so the removal starts from an outdated listing.
    const QStringList orphans = ListCurrentDayDescriptions(session()).orphanKeys;
    ASSERT_EQ(orphans.size(), 2);
    // Another workstation: an appointment for one orphan, and a new description.
    WriteDataFile(QStringLiteral("dv202403.vld"),
                  {QStringLiteral("20240315MA1=E08000900Termin#E10001100Bald#"),
                   QStringLiteral("20240315MA10=E08000930Fremd#")});
    StringList now = Descriptions();
    now.Add(QStringLiteral("20240315MA111001200---E=Neu$§"));
    WriteDataFile(QStringLiteral("de202403.vld"), now.Lines());

    // Of the two keys only 08000930 may go, since 10001100 has gained an appointment. 11001200 has
    // none either, but it was not in the listing the user saw, so it stays.
    const OrphanDeletionOutcome deleted = RemoveOrphanedDescriptions(session(), orphans);
    EXPECT_EQ(deleted.result, OrphanDeletion::Deleted);
    EXPECT_TRUE(deleted.refusals.empty());
    const StringList after = Descriptions();
    EXPECT_LT(after.IndexOfName(QStringLiteral("20240315MA108000930---E")), 0);
    for (const char* kept : {"20240315MA108000900---E", "20240315MA110001100---E", "20240315MA111001200---E",
                             "20240315MA1008000930---E"})
        EXPECT_GE(after.IndexOfName(QString::fromLatin1(kept)), 0) << kept;
    // Both locks, the month's lock file and the day's entry, must be released after the deletion.
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("~dv202403.vld")));
    EXPECT_FALSE(DayLocks().contains(QStringLiteral("MA1")));
}

TEST_F(DayDescriptions, HeldMonthLockRemovesNothingAndFreesTheDay) {
    const QStringList orphans = ListCurrentDayDescriptions(session()).orphanKeys;
    WriteDataFile(QStringLiteral("~dv202403.vld"), {});
    // A lock file an hour old still counts as held; the removal must neither override nor delete
    // it.
    SetModified(QStringLiteral("~dv202403.vld"), fixedNow.addSecs(-3600));
    const OrphanDeletionOutcome held = RemoveOrphanedDescriptions(session(), orphans);
    EXPECT_EQ(held.result, OrphanDeletion::MonthLockHeld);
    // Stops the test here if there is no refusal, because back() on an empty list is undefined.
    ASSERT_FALSE(held.refusals.empty());
    EXPECT_TRUE(RefusalText(held.refusals.back())
                    .startsWith(QStringLiteral("Fehler bei Termindatei sperren (exists ~datei)")));
    EXPECT_EQ(Descriptions().Count(), 3);
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("~dv202403.vld")));
    // The day lock must be given back on this failing path as well, or MA1's day would stay
    // blocked for others.
    EXPECT_FALSE(DayLocks().contains(QStringLiteral("MA1")));
}
