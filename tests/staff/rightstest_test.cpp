/*
 * Checks the rights tests of the program twice over: by the step and error codes they return, then
 * through the window that displays them. Failures come from a read-back function that alters the
 * text, from a folder that does not exist and from a file in a folder's place, so no real
 * permissions are changed. Test objects must be gone after good and bad runs alike, and both
 * target folders are searched for them.
 */
#include "staff/rightstest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "core/catalogue.h"
#include "platform/registry.h"
#include "staff/forms/rightstestform.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class RightsTest : public VelorinTest {
  protected:
    // The patterns rest on the prefixes that NamesOfTheTestObjects pins down. With other prefixes
    // this list would be empty whatever stayed behind.
    QStringList LeftOver() const {
        return QDir(dataFolder).entryList({"test_*"}, QDir::Files) +
               QDir(configFolder + "/orvu").entryList({"rechtetest_*"}, QDir::Files);
    }
    // One added character makes the result unequal to any input, even an empty text.
    static QString Differs(const QString& text) { return text + u'x'; }
};

TEST_F(RightsTest, EveryStepPassesAndNothingStaysBehind) {
    const RightsPanelResult files = RunFileTest(dataFolder);
    const RightsPanelResult settings = RunRegistryTest("tester", "PC-TEST");
    EXPECT_EQ(files.steps, (RightsStepCodes{1, 1, 1, 1}));
    EXPECT_EQ(settings.steps, (RightsStepCodes{1, 1, 1, 1}));
    EXPECT_TRUE(files.sufficient());
    EXPECT_EQ(RightsResultText(files), QStringLiteral(" Benutzer-Rechte sind ausreichend"));
    EXPECT_EQ(LeftOver(), QStringList{});
}

TEST_F(RightsTest, FailuresGiveTheirCodes) {
    EXPECT_EQ(RunFileTest(dataFolder, &Differs).errorCode, 1191);
    EXPECT_EQ(RunRegistryTest("tester", "PC-TEST", &Differs).errorCode, 1199);
    EXPECT_EQ(RunFileTest(tempRoot.path() + "/fehlt/").errorCode, 9000);
    // A file where the settings folder belongs: nothing can be created there.
    ASSERT_TRUE(QDir(configFolder + "/orvu").removeRecursively());
    // A file can't take the name while the directory holds it, hence the removal first. Opening
    // for writing already creates it, empty.
    QFile blocker(configFolder + "/orvu");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RightsPanelResult settings = RunRegistryTest("tester", "PC-TEST");
    EXPECT_EQ(settings.errorCode, 9999);
    EXPECT_EQ(RightsResultText(settings),
              QStringLiteral(" Benutzer-Rechte sind nicht ausreichend - Fehlercode 9999"));
    // Only the data folder is searched here, since the settings folder is now a plain file.
    EXPECT_EQ(QDir(dataFolder).entryList({"test_*"}, QDir::Files), QStringList{});
}

TEST_F(RightsTest, NamesOfTheTestObjects) {
    // Single-digit parts show the padding: 5 March, 7:08:09 becomes 05032024 and 070809.
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(RightsTestFileName("/d/", at), QStringLiteral("/d/test_05032024_07h08m09s.txt"));
    EXPECT_EQ(RightsTestSettingsFileName(at), QStringLiteral("rechtetest_05032024_070809.ini"));
    EXPECT_EQ(AccountTypeText(7), QStringLiteral(" --- (0007)"));
    EXPECT_EQ(AccountTypeText(1), QStringLiteral(" Standardbenutzer"));
}

TEST_F(RightsTest, WindowShowsEachStepAndResetsForASecondStart) {
    BuildCatalogue(session());
    TRechteForm form(session());
    // Child widgets count as visible only inside a shown window, so the isVisible checks below
    // need this.
    form.show();
    EXPECT_EQ(form.FileStatus[0]->text(), QStringLiteral("  ..."));
    EXPECT_EQ(form.OrdnerLabel->text(), u' ' + dataFolder);
    form.StartBtnClick();
    for (QLabel* status : form.FileStatus) EXPECT_EQ(status->text(), QStringLiteral("  in Ordnung"));
    EXPECT_FALSE(form.RechteFrage1Btn->isVisible());
    form.readBack = &Differs;
    form.StartBtnClick();
    EXPECT_EQ(form.FileStatus[2]->text(), QStringLiteral("  Fehler"));
    EXPECT_EQ(form.FileResultLabel->text(),
              QStringLiteral(" Benutzer-Rechte sind nicht ausreichend - Fehlercode 1191"));
    EXPECT_TRUE(form.RechteFrage1Btn->isVisible());
    form.RechteFrage1BtnClick();
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_TRUE(messages.Texts().last().startsWith(
        "  Anwender tester hat zu wenig Rechte im VELORIN-Ordner\n\n  Fehlercode 1191"));
    form.ResetDisplay();
    EXPECT_EQ(form.SettingsStatus[3]->text(), QStringLiteral("  ..."));
    EXPECT_FALSE(form.RechteFrage2Btn->isVisible());
    // The last run failed at its read-back, and its objects must be gone all the same.
    EXPECT_EQ(LeftOver(), QStringList{});
}

}  // namespace
