/*
 * Tests the dialog logic for employees' long names, from showing through choosing and editing to
 * saving. MaLBezFormShow loads the keys, MaLBezChoose brings up one long name, and MaLBezSave lays
 * the edited names over a fresh read of dvlbez.vld under its lock. That file also holds the
 * read-only flags as "_lbez" lines, which a save has to keep.
 */
#include "staff/longnames.h"

#include "core/employeelists.h"
#include "core/viewwindows.h"
#include "session/session.h"
#include "staffenv.h"
#include "support/upwardfakes.h"

namespace {

class LongNameTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        WriteDataFile("dvma3.vld", {"Udo", "anna", "Bert"});
        WriteDataFile("dvlbez.vld", {"Bert=Bert Brandt", "Bert_lbez=1"});
        views.ConnectTo(session());
        EXPECT_TRUE(MaLBezFormShow(session()).empty());
    }
    // Edits as a user would: the key is chosen first, because the text belongs to the key chosen
    // last.
    void Edit(const QString& key, const QString& longName) {
        MaLBezChoose(session(), key);
        session().staff.longNames.longNameText = longName;
    }
    RecordingViews views;
};

TEST_F(LongNameTest, KeysAreSortedAndTheEditShowsTheLongName) {
    EXPECT_EQ(session().staff.longNames.longNameKeys, QStringList({"anna", "Bert", "Udo"}));
    MaLBezChoose(session(), "Bert");
    EXPECT_EQ(session().staff.longNames.longNameText, "Bert Brandt");
}

TEST_F(LongNameTest, SavingLaysTheOwnChangesOverAFreshRead) {
    Edit("Bert", "");
    Edit("anna", "Anna Abcdefghijklmnopq");
    // Another workstation set a read-only flag meanwhile.
    WriteDataFile("dvlbez.vld", {"Bert=Bert Brandt", "Bert_lbez=1", "Udo_lbez=1"});

    const LongNamesSaving saving = MaLBezSave(session());
    EXPECT_TRUE(saving.closes);
    EXPECT_FALSE(saving.refusal);
    // Bert's emptied name loses its line but his flag stays, and the flag set meanwhile for Udo is
    // kept. Anna's 22 characters are cut to 20.
    EXPECT_EQ(Lines("dvlbez.vld"), QStringList({"Bert_lbez=1", "Udo_lbez=1", "anna=Anna Abcdefghijklmno"}));
    EXPECT_EQ(session().employeeLists.longNames.Lines(), Lines("dvlbez.vld"));
    EXPECT_TRUE(Exists("dvchange.vld"));
    EXPECT_FALSE(Exists("~dvlbez.vld"));
    EXPECT_EQ(views.Count("dayview"), 1);
}

TEST_F(LongNameTest, NothingChangedNothingChosenOrLocked) {
    Edit("Bert", "Bert Brandt");
    LongNamesSaving saving = MaLBezSave(session());
    EXPECT_TRUE(saving.closes);
    EXPECT_EQ(RefusalText(saving.refusal), "Sie haben keine Änderungen vorgenommen.");
    // Even without a change the day view is repainted once; the count stays at 1 below because a
    // save with nobody chosen repaints nothing.
    EXPECT_EQ(views.Count("dayview"), 1);

    EXPECT_TRUE(MaLBezFormShow(session()).empty());
    const auto before = Snapshot();
    saving = MaLBezSave(session());
    EXPECT_TRUE(saving.closes);
    EXPECT_FALSE(saving.refusal);
    EXPECT_EQ(views.Count("dayview"), 1);

    Hold("~dvlbez.vld");
    Edit("Udo", "Udo Ullrich");
    saving = MaLBezSave(session());
    EXPECT_FALSE(saving.closes);
    EXPECT_EQ(RefusalText(saving.refusal), "Datei ist momentan gesperrt ! ( ~dvlbez.vld )");
    EXPECT_TRUE(messages.Texts().isEmpty()) << "the window tells it, not the save";
    EXPECT_EQ(ReadRaw("dvlbez.vld"), before.value("dvlbez.vld"));
    // A refused save must leave the list in memory as it was too, not only the file.
    EXPECT_EQ(session().employeeLists.longNames.Value("Udo"), "");
}

}  // namespace
