/*
 * Drives the backup window through its own widgets, first for a manual backup and then for a
 * restore into a folder other than the data folder. The log dvbackup.vld links the two: a backup
 * writes its entry there and the window lists its entries. The restore test therefore changes the
 * log before it creates the form. Answers to questions are queued in messages before the action
 * that asks.
 */
#include "staff/forms/backupform.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "core/backup.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "core/systemsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class BackupFormTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        session().systemSettings.backupBaseFolder = tempRoot.path() + "/sicherung/";
        QDir().mkpath(session().systemSettings.backupBaseFolder);
        WriteDataFile("dvma3.vld", {"Anna"});
        WriteDataFile("dvbackup.vld", {});
    }
};

TEST_F(BackupFormTest, ManualBackupReportsItsCopies) {
    TBackupForm form(session());
    form.show();
    EXPECT_EQ(form.BkpNameLBox->count(), 0);
    EXPECT_EQ(form.LastBkpLabel->text(), QStringLiteral(" Keine letzte Sicherung vorhanden!"));
    EXPECT_EQ(form.ProgressBar1->value(), 0);
    form.StartManBackupBtn->click();
    // The fixture wrote two files, but the count is 1: dvma3.vld is saved, and the backup log
    // itself is not counted.
    EXPECT_EQ(form.Label3->text(), QStringLiteral(" 1 geänderte Datei wurde gesichert!"));
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
    EXPECT_EQ(form.BkpNameLBox->count(), 1);
    EXPECT_EQ(form.BkpAnzTermLBox->count(), 1);
    form.close();
}

TEST_F(BackupFormTest, RestoreIntoAnotherFolderAsksFirst) {
    ASSERT_TRUE(MakeBackup(session()).refusals.empty());
    const QString other = tempRoot.path() + "/anderer/";
    QDir().mkpath(other);
    QFile current(other + "dvma3.vld");
    ASSERT_TRUE(current.open(QIODevice::WriteOnly));
    current.write("Berta");
    current.close();
    StringList log;
    ASSERT_EQ(LoadDataFile(session(), DataPath("dvbackup.vld"), log), 1);
    // Makes backup 1 look as if it came from the other folder. The path is logged without a
    // closing slash, and the form is expected to show it with one.
    log.SetValue("1c", tempRoot.path() + "/anderer");
    ASSERT_EQ(SaveListToFile(DataPath("dvbackup.vld"), log), 1);

    TBackupForm form(session());
    form.show();
    form.PageControl1->setCurrentIndex(1);
    form.BkpAnzTermLBox->setCurrentRow(0);  // a count line chooses its backup
    EXPECT_TRUE(form.StartWdherstBtn->isEnabled());
    // Back on the restore page, a click on the same line chooses it again.
    form.PageControl1->setCurrentIndex(0);
    form.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(form.StartWdherstBtn->isEnabled());
    // Sent by hand because QListWidget reports no change of the current row when the same row is
    // chosen again.
    emit form.BkpNameLBox->itemClicked(form.BkpNameLBox->item(0));
    EXPECT_TRUE(form.StartWdherstBtn->isEnabled());
    EXPECT_EQ(form.ZielOrdnerLabel->text(), u' ' + other);
    form.AlleDateienCBox->click();
    // 0 declines the question: Berta's file must stay untouched and no result may be shown. The
    // answer 1 further down lets the same restore go through.
    messages.Answer(0);
    form.StartWdherstBtnClick();
    const QString question = ForeignTargetQuestion(other);
    EXPECT_EQ(messages.Texts(), QStringList{question});
    QFile after(other + "dvma3.vld");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("Berta"));
    after.close();
    EXPECT_TRUE(form.Label11->text().isEmpty());

    messages.Answer(1);
    form.StartWdherstBtnClick();
    EXPECT_EQ(form.Label11->text(), QStringLiteral(" Es wurde 1 Datei wiedergestellt!"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll().contains("Anna"));
    form.close();
}

}  // namespace
