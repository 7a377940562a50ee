/*
 * Lays one user's numbered change files over lists in memory and compares the results, order
 * included, with what is expected. The kind digit in a file's name picks the merge that reads it,
 * and files take effect in the order of their numbers. Hand-made files come in pairs, the second
 * under a foreign user whose lines must not turn up. Several tests merge again into the merged
 * list, which must then stay as it is. The last test builds its files with the program's own line
 * builders, so that builders and merges have to agree on the format.
 */
#include "core/changemerge.h"

#include "core/employeelists.h"
#include "core/shownmonth.h"
#include "pollfixture.h"
#include "session/session.h"

namespace {

class ChangeMergeTest : public PollTest {
  protected:
    // An own change file with the running number n; another user's file of
    // the same kind beside it, which no merge may apply.
    void Own(int n, QChar kind, const QString& month, const QString& suffix, const QStringList& lines) {
        // Number 1, kind 1, month 202403 and suffix 05__AB give
        // dx_0001_1202403_tester_PC-TES_05__AB.vld: the number is padded to four digits, and kind
        // and month stand together without a separator.
        const QString name = QStringLiteral("dx_%1_%2%3_tester_PC-TES_%4.vld")
                                 .arg(QString::asprintf("%4.4i", n), kind, month, suffix);
        // The offset rises with the number (-9999 for 1, -9998 for 2), so it never contradicts the
        // number order, even where a test writes file 2 first.
        Write(name, lines, n - 10000);
        // Would show in the target list of every kind.
        Write(QString(name).replace("_tester_", "_fremd_"), {"vorher_bis_Zeile=1", "ZZ=in", "ZZ=in", "ZZ=in"},
              n - 10000);
    }
};

}  // namespace

TEST_F(ChangeMergeTest, MonthFilesReplaceDaysAndDescriptions) {
    // The lines with "vorher" hold the state before the change, the others the state after it. A
    // replaced day leaves its place and goes to the end of the list, which is why 20240307EF comes
    // first in the expected lists.
    Own(1, u'1', "202403", "05__AB",
        {"vorher20240305AB=E08000900Alt#", "20240305AB=E10001100Neu#", "vorher20240305AB0800-E=alt",
         "20240305AB1000-E=neu"});
    // The value "delete" takes the day out. Its description goes too, because it is listed as a
    // "vorher" line with no new one to follow.
    Own(2, u'1', "202403", "06__CD",
        {"vorher20240306CD=E08000900x#", "20240306CD=delete", "vorher20240306CD0800-E=weg"});
    // Carries no description lines, so the description "neu" from file 1 stays although the entry
    // itself is replaced once more.
    Own(3, u'1', "202403", "05__AB", {"vorher20240305AB=E10001100Neu#", "20240305AB=E12001300Neuer#"});
    // An April file: it must leave the March lists alone and is picked up only by the merge for
    // 2024, 4 below.
    Own(4, u'1', "202404", "01__AB", {"vorher20240401AB=keinTermin", "20240401AB=E0800#"});
    Own(5, u'1', "202403", "07__AB", {"nur eine Zeile"});

    StringList entries{"20240305AB=E08000900Alt#", "20240306CD=E08000900x#", "20240307EF=E0900#"};
    StringList descriptions{"20240305AB0800-E=alt", "20240306CD0800-E=weg", "20240307EF0900-E=bleibt"};
    MergeMonthChangeFilesInto(session(), entries, &descriptions, 2024, 3);
    const QStringList expectedEntries{"20240307EF=E0900#", "20240305AB=E12001300Neuer#"};
    const QStringList expectedDescriptions{"20240307EF0900-E=bleibt", "20240305AB1000-E=neu"};
    EXPECT_EQ(L(entries), expectedEntries);
    EXPECT_EQ(L(descriptions), expectedDescriptions);

    // Twice is once.
    MergeMonthChangeFilesInto(session(), entries, &descriptions, 2024, 3);
    EXPECT_EQ(L(entries), expectedEntries);
    EXPECT_EQ(L(descriptions), expectedDescriptions);

    // The targets: the neighbour lists take the days only.
    session().planner.neighbourMonths.NextMonthList = StringList{"20240401AB=alt"};
    // The target list holds "alt" for this day while the file says "keinTermin" came before. The
    // day is still replaced and not doubled, so the name decides and not the recorded old value.
    MergeMonthChangeFiles(session(), 2, 2024, 4);
    EXPECT_EQ(L(session().planner.neighbourMonths.NextMonthList), QStringList{"20240401AB=E0800#"});
    session().shownMonth.monthEntries = StringList{"20240306CD=E08000900x#"};
    // File 2 deletes 20240306CD, file 1 adds 20240305AB and file 3 replaces it, which leaves one
    // entry.
    MergeMonthChangeFiles(session(), 1, 2024, 3);
    EXPECT_EQ(session().shownMonth.monthEntries.Count(), 1);
    EXPECT_EQ(L(session().shownMonth.monthDescriptions), QStringList{"20240305AB1000-E=neu"});
}

TEST_F(ChangeMergeTest, RecurringFilesReplaceOneEmployee) {
    Own(1, u'6', "202403", "wdk_01AB",
        {"vorher_bis_Zeile=4", "AB=T00101012024310320241E08000900Alt#", "_AB=12032024#",
         "AB_erw08000900T00E=alt", "AB=W10101012024310320241E10001100Neu#", "AB_erw10001100W10E=neu"});
    Own(2, u'6', "202403", "wdk_00CD", {"vorher_bis_Zeile=2", "CD=T00101012024310320241E0800#", "CD=delete"});
    Own(3, u'6', "202403", "wdk_01EF", {"vorher_bis_Zeile=1", "EF=T00101012024310320241U0800#"});
    // The header points past the last line, so the file brings no new lines. GH then ends up with
    // none, even though its line in the list differs from the one in the file.
    Own(4, u'6', "202403", "wdk_01GH", {"vorher_bis_Zeile=9", "GH=x"});

    // AB_erwin is an employee of his own whose key merely begins like AB's "AB_erw" lines.
    // Replacing AB must not touch him.
    StringList recurring{"AB=T00101012024310320241E08000900Alt#",
                         "_AB=12032024#",
                         "AB_erw08000900T00E=alt",
                         "AB_erwin=T00101012024310320241E0800#",
                         "CD=T00101012024310320241E0800#",
                         "GH=bleibt"};
    MergeRecurringChangeFiles(session(), recurring);
    const QStringList expected{"AB_erwin=T00101012024310320241E0800#",
                               "AB=W10101012024310320241E10001100Neu#", "AB_erw10001100W10E=neu",
                               "EF=T00101012024310320241U0800#"};
    EXPECT_EQ(L(recurring), expected);
    MergeRecurringChangeFiles(session(), recurring);
    EXPECT_EQ(L(recurring), expected);
}

TEST_F(ChangeMergeTest, HintsAreAddedWithoutDoublesAndRemovedInOneOrder) {
    Own(1, u'3', "202403", "05hwAB", {"AB=Termin 05.03. von CD", "AB=Termin 06.03. von CD"});
    Own(2, u'3', "202403", "07hwEF", {"EF=Termin 07.03. von CD", "AB=Termin 05.03. von CD"});
    // Additions (kind 3) and removals (kind 5) run in one sequence: file 1 adds the hint of
    // 06.03., this one removes it, file 5 adds it again at the end. Handling all removals after
    // all additions would lose it.
    Own(3, u'5', "202403", "dlhwAB", {"AB=Termin 06.03. von CD"});
    Own(4, u'5', "202403", "dlhwGH", {"GH=nicht vorhanden"});
    Own(5, u'3', "202404", "08hwAB", {"AB=Termin 06.03. von CD"});  // given again after its removal

    // The two equal KL lines must both stay: only hints being added are checked for doubles, not
    // those already in the list.
    StringList hints{"AB=Termin 05.03. von CD", "KL=alt", "KL=alt"};
    MergeHintChangeFiles(session(), hints);
    const QStringList expected{"AB=Termin 05.03. von CD", "KL=alt", "KL=alt", "EF=Termin 07.03. von CD",
                               "AB=Termin 06.03. von CD"};
    EXPECT_EQ(L(hints), expected);
    MergeHintChangeFiles(session(), hints);
    EXPECT_EQ(L(hints), expected);
}

TEST_F(ChangeMergeTest, PresenceFollowsEntriesAndRemovals) {
    Own(1, u'7', "202403", "aw1AB", {"AB=in"});
    Own(2, u'7', "202403", "aw1CD", {"CD=in"});      // present already
    Own(3, u'7', "202403", "aw0EF", {"EF=delete"});  // not present
    Own(4, u'7', "202403", "aw0GH", {"GH=delete"});
    Own(5, u'7', "202403", "aw1GH", {"GH=in"});  // back later

    // GH is removed by file 4 and added by file 5, so it moves from second place to the end. CD
    // keeps its place because adding a present name changes nothing.
    session().employeeLists.presenceList = StringList{"CD=in", "GH=in", "KL=in"};
    MergePresenceChangeFiles(session());
    const QStringList expected{"CD=in", "KL=in", "AB=in", "GH=in"};
    EXPECT_EQ(L(session().employeeLists.presenceList), expected);
    MergePresenceChangeFiles(session());
    EXPECT_EQ(L(session().employeeLists.presenceList), expected);
}

TEST_F(ChangeMergeTest, BookingsOfComeAndGo) {
    // AB: come 07:45, go 16:30. CD: go without come, then a second go.
    // EF: come twice. GH: counter 2 but booking 02 is missing. IJ: 22:00 to 06:00.
    Own(1, u'8', "202403", "AB", {"AB", "20240312", "1", "745"});
    Own(2, u'8', "202403", "AB", {"AB", "20240312", "2", "1630"});
    Own(3, u'8', "202403", "CD", {"CD", "20240312", "2", "1200"});
    Own(4, u'8', "202403", "CD", {"CD", "20240312", "2", "1300"});
    Own(5, u'8', "202403", "EF", {"EF", "20240312", "1", "800"});
    Own(6, u'8', "202403", "EF", {"EF", "20240312", "1", "1300"});
    Own(7, u'8', "202403", "GH", {"GH", "20240312", "2", "1700"});
    Own(8, u'8', "202403", "GH", {"GH", "20240312", "1"});          // too short
    Own(9, u'8', "202403", "IJ", {"IJ", "20240312", "1", "2200"});  // a night shift
    Own(10, u'8', "202403", "IJ", {"IJ", "20240312", "2", "600"});

    const StringList loaded{"2024031200GH=2", "2024031201GH=010800029999030000"};
    StringList bookings = loaded;
    MergeTimeChangeFiles(session(), bookings);
    // Names are day, two-digit booking number and employee, with number 00 holding the counter. A
    // value joins 01 and the come time, 02 and the go time, 03 and the minutes; 9999 marks a
    // missing time. CD's second go finds booking 01 closed and is dropped. GH's go looks for
    // booking 02, finds none and opens 03, leaving the open 01 alone.
    const QStringList expected{
        "2024031200GH=3",
        "2024031201GH=010800029999030000",
        "2024031201AB=010745021630030525",  // 07:45 to 16:30 is 525 minutes
        "2024031200AB=1",
        "2024031201CD=019999021200030000",  // no come time: duration 0000, not negative
        "2024031200CD=1",
        "2024031201EF=010800029999030000",
        "2024031200EF=2",
        "2024031202EF=011300029999030000",
        "2024031203GH=019999021700030000",
        "2024031201IJ=012200020600030480",  // goes on the next day: 480 minutes
        "2024031200IJ=1",
    };
    EXPECT_EQ(L(bookings), expected);

    // A fresh load merged again gives the same list.
    StringList again = loaded;
    // Starts from the loaded list and not from the merged one, unlike the repeats above: a come
    // opens a further booking, as EF shows, instead of replacing one.
    MergeTimeChangeFiles(session(), again);
    EXPECT_EQ(L(again), expected);
}

TEST_F(ChangeMergeTest, PasswordsWholeListThenOneLine) {
    // The whole list replaces what was loaded, so EF disappears. File 2 then changes AB in its
    // place, and a repeated merge goes through AB=1 to AB=neu again.
    Own(1, u'9', "202403", "pwMliste", {"AB=1", "CD=2", "tadmin=3"});
    Own(2, u'9', "202403", "pwAB", {"AB=neu"});
    Own(3, u'9', "202403", "pwXY", {"XY=nie"});  // a name the list lacks is not added

    StringList passwords{"AB=alt", "EF=alt"};
    MergePasswordChangeFiles(session(), passwords);
    const QStringList expected{"AB=neu", "CD=2", "tadmin=3"};
    EXPECT_EQ(L(passwords), expected);
    MergePasswordChangeFiles(session(), passwords);
    EXPECT_EQ(L(passwords), expected);
}

TEST_F(ChangeMergeTest, EventLogLinesAreAppendedInOrder) {
    // Written before file 1 on purpose: the log must follow the numbers, not the order of writing.
    Own(2, u'0', "202403", "12ProtoEreignis", {"zweites"});
    Own(1, u'0', "202403", "12ProtoEreignis", {"erstes"});
    StringList log{"alt"};
    MergeLogChangeFiles(session(), log);
    EXPECT_EQ(L(log), (QStringList{"alt", "erstes", "zweites"}));
}

TEST_F(ChangeMergeTest, WrittenChangesComeBackThroughTheMerges) {
    // Both calls give true when they refuse. A failed ASSERT leaves only this lambda, so the test
    // itself runs on.
    auto write = [this](const ChangeFileName& name, const StringList& lines) {
        ASSERT_FALSE(TakeChangeNumber(session()));
        ASSERT_FALSE(AddChangeFile(session(), name, lines));
    };
    // A day that had appointments and keeps none.
    const StringList dayLines =
        DayChangeLines("20240305AB", "E08000900Alt#", QString(), {"20240305AB0800-E=alt"}, {});
    EXPECT_EQ(L(dayLines), (QStringList{"vorher20240305AB=E08000900Alt#", "20240305AB=delete",
                                        "vorher20240305AB0800-E=alt"}));
    write(DayChangeFile("20240305AB"), dayLines);
    // A null old value is written as "keinTermin", just as the null new value above became
    // "delete".
    const StringList newDay =
        DayChangeLines("20240306AB", QString(), "U01150130#", {}, {"20240306AB0115-U=Kur"});
    EXPECT_EQ(newDay[0], "vorher20240306AB=keinTermin");
    write(DayChangeFile("20240306AB"), newDay);
    // Recurring appointments of an employee who had none, and of one who keeps none.
    const StringList first = RecurringChangeLines("CD", {}, {"CD=T00101012024310320241E0800#"});
    EXPECT_EQ(L(first), (QStringList{"vorher_bis_Zeile=1", "CD=T00101012024310320241E0800#"}));
    write(RecurringChangeFile(session(), 1, "CD"), first);
    // Two old lines and no new ones: the merge below must remove both EF's own line and the one
    // under "_EF".
    write(RecurringChangeFile(session(), 0, "EF"),
          RecurringChangeLines("EF", {"EF=alt", "_EF=12032024#"}, {}));
    write(PresenceChangeFile(session(), false, "AB"), PresenceChangeLines(false, "AB"));

    StringList entries{"20240305AB=E08000900Alt#"}, descriptions{"20240305AB0800-E=alt"};
    MergeMonthChangeFilesInto(session(), entries, &descriptions, 2024, 3);
    EXPECT_EQ(L(entries), QStringList{"20240306AB=U01150130#"});
    EXPECT_EQ(L(descriptions), QStringList{"20240306AB0115-U=Kur"});
    StringList recurring{"EF=alt", "_EF=12032024#"};
    MergeRecurringChangeFiles(session(), recurring);
    EXPECT_EQ(L(recurring), QStringList{"CD=T00101012024310320241E0800#"});
    StringList presence{"AB=in"};
    MergePresenceChangeFiles(session(), presence);
    EXPECT_TRUE(presence.IsEmpty());
}
