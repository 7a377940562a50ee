// The week plan editor: which plans it stores, and what it writes when.
#include "staff/weekplans.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/catalogue.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "printing/forms/weekplanform.h"
#include "printing/weekplaneditor.h"
#include "support/testenv.h"

namespace {

// Stores week plans, first through the plan functions alone and then through the editor window,
// and checks the files left in the data folder. Plans go to dvmawoch.vld as one digit per day,
// flags to dvconfig.vld, and dvchange.vld appears once something was saved. A file is locked by a
// second one with a tilde before its name, so several tests put such a file in place to act as
// another workstation. The window takes the plan lock in Open, so a test has to open it before
// choosing an employee.
class WeekPlanEditor : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        WriteDataFile(QStringLiteral("dvma3.vld"),
                      {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")});
    }
    bool Exists(const QString& name) const { return QFile::exists(DataPath(name)); }
    // The key has to be in the list, since first() needs a match. Changing the selection also
    // stores the plan shown until then.
    static void Choose(TMaWochPlanForm& form, const QString& key) {
        form.MaWochLBox->setCurrentItem(form.MaWochLBox->findItems(key, Qt::MatchExactly).first());
    }
    // Reads the file from disk on each call; a missing file gives an empty list.
    QStringList PlanLines() {
        StringList lines;
        PlainReadIfExists(DataPath(QStringLiteral("dvmawoch.vld")), lines);
        return lines.Lines();
    }
};

TEST_F(WeekPlanEditor, StoringAShownPlanUnchanged) {
    // What the editor shows for a stored value, and what storing it unchanged writes.
    struct Case {
        QString stored;
        std::array<int, 7> shown;
        QStringList written;  // the file afterwards; empty list: nothing left
        bool writes;
    } cases[] = {
        {"1112144", {1, 1, 1, 2, 1, 4, 4}, {"AB=1112144"}, false},
        {"11121", {1, 1, 1, 2, 1, 4, 4}, {"AB=11121"}, false},    // an older five-digit plan
        {"111112", {1, 1, 1, 1, 1, 2, 4}, {"AB=1111124"}, true},  // six characters: seven digits written
        {"1191144", {1, 1, 1, 1, 1, 4, 4}, {}, true},             // 9 reads as a whole day: the default
        {"9111132", {1, 1, 1, 1, 1, 3, 2}, {"AB=1111132"}, true},
    };
    const QString path = DataPath(QStringLiteral("dvmawoch.vld"));
    for (const Case& c : cases) {
        WriteDataFile(QStringLiteral("dvmawoch.vld"), {QStringLiteral("AB=") + c.stored});
        // The raw bytes are kept so that an unchanged plan can be shown to leave the file as it
        // was, not merely with equal lines.
        const QByteArray before = ReadRaw(QStringLiteral("dvmawoch.vld"));
        StringList plans{QStringLiteral("AB=") + c.stored};
        const QString loaded = LoadedWeekPlan(plans, QStringLiteral("AB"));
        EXPECT_EQ(WeekPlanButtons(loaded), c.shown) << c.stored.toStdString();
        // The digits go from the loaded plan to the buttons and back, as they would if the user
        // saved without touching anything.
        const Outcome<WeekPlanStore> r =
            StoreWeekPlan(plans, path, QStringLiteral("AB"), loaded, WeekPlanDigits(WeekPlanButtons(loaded)));
        EXPECT_FALSE(r.Refused());
        EXPECT_EQ(r.value, c.writes ? WeekPlanStore::Stored : WeekPlanStore::Unchanged)
            << c.stored.toStdString();
        if (!c.writes) EXPECT_EQ(ReadRaw(QStringLiteral("dvmawoch.vld")), before);
        EXPECT_EQ(PlanLines(), c.written) << c.stored.toStdString();
    }
}

TEST_F(WeekPlanEditor, TheDefaultRemovesTheLineAndAnotherPlanIsAdded) {
    WriteDataFile(QStringLiteral("dvmawoch.vld"),
                  {QStringLiteral("AB=1111244"), QStringLiteral("CD=4444444")});
    TMaWochPlanForm form(session());
    ASSERT_TRUE(form.Open());
    Choose(form, QStringLiteral("AB"));
    // The first index is the day, the second the digit less one: the fifth digit of 1111244 is 2,
    // hence [4][1].
    EXPECT_TRUE(form.DayButtons[4][1]->isChecked());
    form.DayButtons[4][0]->setChecked(true);  // back to the default plan
    Choose(form, QStringLiteral("EF"));       // switching stores the plan shown so far
    // The default takes AB's line out of the file instead of writing 1111144; CD's line is left
    // alone.
    EXPECT_EQ(PlanLines(), QStringList{QStringLiteral("CD=4444444")});
    // EF has no line and starts from the default, so choosing the third button for the first day
    // gives 3111144.
    form.DayButtons[0][2]->setChecked(true);
    form.SaveBtn->click();
    EXPECT_EQ(PlanLines(), QStringList({QStringLiteral("CD=4444444"), QStringLiteral("EF=3111144")}));
    // The list held in memory must match the file after saving.
    EXPECT_EQ(session().staff.weekPlans.WeekPlanList.Lines(), PlanLines());
}

TEST_F(WeekPlanEditor, TheLockIsGoneAfterEveryWayOfClosing) {
    const QString lock = QStringLiteral("~dvmawoch.vld");
    const std::function<void(TMaWochPlanForm&)> ways[] = {
        [](TMaWochPlanForm& f) { f.SaveBtn->click(); }, [](TMaWochPlanForm& f) { f.CancelBtn->click(); },
        [](TMaWochPlanForm& f) { f.reject(); },  // the close box and Escape
    };
    for (const auto& close : ways) {
        TMaWochPlanForm form(session());
        // Open takes the lock, which each way of closing must give back.
        ASSERT_TRUE(form.Open());
        EXPECT_TRUE(Exists(lock));
        close(form);
        EXPECT_FALSE(Exists(lock));
    }
    // Another workstation's lock: nothing opens, and its lock stays.
    WriteDataFile(lock, {});
    // With the foreign lock in place Open must refuse, and refusing must not delete a lock this
    // window does not own.
    TMaWochPlanForm form(session());
    EXPECT_FALSE(form.Open());
    EXPECT_TRUE(Exists(lock));
}

TEST_F(WeekPlanEditor, FlagsAreWrittenIntoTheSettingsAsTheyAreNow) {
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("dbversion=13081")});
    TMaWochPlanForm form(session());
    ASSERT_TRUE(form.Open());
    EXPECT_FALSE(form.WPSamsCBox->isChecked());
    // Another workstation changes the settings while the editor is open.
    WriteDataFile(QStringLiteral("dvconfig.vld"),
                  {QStringLiteral("dbversion=13081"), QStringLiteral("farbe1=255")});
    form.WPSamsCBox->setChecked(true);
    form.WPFeieCBox->setChecked(true);
    form.SaveBtn->click();
    StringList config;
    PlainReadIfExists(DataPath(QStringLiteral("dvconfig.vld")), config);
    // The other workstation's colour survives, which means the save changes the file as it is now
    // and does not write back an older copy.
    EXPECT_EQ(config.Value(QStringLiteral("farbe1")), QStringLiteral("255"));
    // The digits stand for the three boxes in a fixed order: first WPSamsCBox, then WPSonnCBox,
    // last WPFeieCBox. The middle one was not ticked, so it stays 0.
    EXPECT_EQ(config.Value(QStringLiteral("wplan_ssf")), QStringLiteral("101"));
    EXPECT_EQ(session().systemSettings.weekPlanFlags, QStringLiteral("101"));
    EXPECT_TRUE(Exists(QStringLiteral("dvchange.vld")));
}

TEST_F(WeekPlanEditor, AHeldSettingsLockKeepsTheFlagButNotThePlans) {
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("dbversion=13081")});
    TMaWochPlanForm form(session());
    ASSERT_TRUE(form.Open());
    // The settings are locked after the window has opened, so saving is the step that meets the
    // lock.
    WriteDataFile(QStringLiteral("~dvconfig.vld"), {});
    Choose(form, QStringLiteral("CD"));
    // Button [2][3] puts a 4 at the third day of the default, giving 1141144.
    form.DayButtons[2][3]->setChecked(true);
    form.WPSonnCBox->setChecked(true);
    form.SaveBtn->click();
    // Exactly one message is expected, and it names the lock file that is in the way.
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte versuchen "
                                         "Sie es gleich noch einmal.")});
    // Plans and flags are stored separately, so the blocked settings do not hold back the plan.
    EXPECT_EQ(PlanLines(), QStringList{QStringLiteral("CD=1141144")});
    StringList config;
    PlainReadIfExists(DataPath(QStringLiteral("dvconfig.vld")), config);
    // The flag did not reach the file, although the session below already holds 010.
    EXPECT_LT(config.IndexOfName(QStringLiteral("wplan_ssf")), 0);
    EXPECT_EQ(session().systemSettings.weekPlanFlags, QStringLiteral("010"));
    EXPECT_TRUE(Exists(QStringLiteral("dvchange.vld")));
    // The foreign settings lock must still be there afterwards.
    EXPECT_TRUE(Exists(QStringLiteral("~dvconfig.vld")));
}

TEST_F(WeekPlanEditor, AnUnwritablePlansFileStopsTheSave) {
    WriteDataFile(QStringLiteral("dvmawoch.vld"), {QStringLiteral("AB=1111244")});
    TMaWochPlanForm form(session());
    ASSERT_TRUE(form.Open());
    Choose(form, QStringLiteral("AB"));
    form.DayButtons[0][3]->setChecked(true);
    // The file turns into something nobody can write.
    ASSERT_TRUE(QFile::remove(DataPath(QStringLiteral("dvmawoch.vld"))));
    // A folder under the file's name makes writing fail for all users, even those whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dvmawoch.vld"))));
    form.WPSamsCBox->setChecked(true);
    form.SaveBtn->click();
    EXPECT_FALSE(messages.Texts().isEmpty());
    // The plans are written first. When that fails, the save ends before the change mark and the
    // settings, so neither file appears.
    EXPECT_FALSE(Exists(QStringLiteral("dvchange.vld")));
    EXPECT_FALSE(Exists(QStringLiteral("dvconfig.vld")));
    EXPECT_EQ(session().systemSettings.weekPlanFlags, QStringLiteral("000"));
    EXPECT_TRUE(form.HoldsLock());  // still open with the edit
    // The list in memory keeps the old plan too, in step with what was last stored.
    EXPECT_EQ(session().staff.weekPlans.WeekPlanList.Lines(), QStringList{QStringLiteral("AB=1111244")});
    form.CancelBtn->click();
}

TEST_F(WeekPlanEditor, ResetAsksFirst) {
    WriteDataFile(QStringLiteral("dvmawoch.vld"), {QStringLiteral("AB=1111244")});
    TMaWochPlanForm form(session());
    ASSERT_TRUE(form.Open());
    // The answer is set before the click because the question is asked while the click is handled;
    // 0 declines and 1 agrees.
    messages.Answer(0);
    form.ResetBtn->click();
    EXPECT_EQ(PlanLines(), QStringList{QStringLiteral("AB=1111244")});
    EXPECT_FALSE(Exists(QStringLiteral("dvchange.vld")));
    messages.Answer(1);
    form.ResetBtn->click();
    // The question must have come up once for each click, the declined one included.
    EXPECT_EQ(messages.Texts(), QStringList(2, kWeekPlanResetQuestion));
    EXPECT_TRUE(PlanLines().isEmpty());
    EXPECT_TRUE(Exists(QStringLiteral("dvchange.vld")));
    // The window stays open after a reset, so it is closed here.
    form.CancelBtn->click();
}

}  // namespace
