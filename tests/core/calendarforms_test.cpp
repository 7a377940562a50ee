/*
 * Drives the dialogs for school holidays, public holidays and extra free days through their own
 * fields and buttons, and checks what reaches the session, the data folder and the message list.
 * Each dialog holds a lock file from a successful Open until it is closed by Save or Cancel, so
 * the tests look for that file at both ends. Edits stay inside the dialog until Save. A form
 * object can be opened again after closing and then starts from the stored state.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "calendarfixture.h"
#include "core/forms/extrafreedaysform.h"
#include "core/forms/modal.h"
#include "core/forms/publicholidaysform.h"
#include "core/forms/schoolholidaysform.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/viewdate.h"
#include "support/testtime.h"

namespace {

class CalendarForms : public CalendarDataTest {
  protected:
    // The name is appended without a separator, so dataFolder must already end with one.
    bool LockExists(const char* name) const { return QFile::exists(dataFolder + QString::fromLatin1(name)); }

    // Sends a mouse click to the viewport, because item rectangles are given in viewport
    // coordinates. The row must exist, as QListWidget::item returns null past the end, and the
    // form should be on screen so that the list has been laid out.
    static void ClickItem(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
};

// One period as stored, with exactly three spaces before the slashes. It serves both as file
// content and as the expected result of a save, so the spacing matters.
const QString kJuly = QStringLiteral("01.07.2024-15.07.2024   // Sommer");

}  // namespace

TEST_F(CalendarForms, SchoolHolidayDialogCancelDiscardsAndSaveWrites) {
    TFerienForm form(session());
    ASSERT_TRUE(form.Open());
    EXPECT_TRUE(LockExists("~dvferien.vld"));
    // A missing file does not stop the dialog from opening; it only shows this notice, which goes
    // away once a period is added.
    EXPECT_EQ(form.ErrLabel->text(), QStringLiteral("Keine Ferien-Datei vorhanden"));
    EXPECT_FALSE(form.AddBtn->isEnabled());

    form.VonDatumEdit->setText(QStringLiteral("01.07.2024"));
    form.BisDatumEdit->setText(QStringLiteral("15.07.2024"));
    // Two dates are not enough: the add button waits for the comment as well.
    EXPECT_FALSE(form.AddBtn->isEnabled());
    form.KommentarEdit->setText(QStringLiteral("Sommer"));
    // Asserted rather than expected, since click() on a disabled button does nothing and the
    // checks below would then fail for the wrong reason.
    ASSERT_TRUE(form.AddBtn->isEnabled());
    form.AddBtn->click();
    EXPECT_EQ(form.FerienLBox->count(), 1);
    EXPECT_TRUE(form.VonDatumEdit->text().isEmpty());
    EXPECT_TRUE(form.ErrLabel->text().isEmpty());

    // Cancel has to undo all traces: the lock goes, no data file appears and the session's list
    // stays empty.
    form.CancelBtn->click();
    EXPECT_FALSE(LockExists("~dvferien.vld"));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("dvferien.vld"))));
    EXPECT_TRUE(session().schoolHolidays.periods.IsEmpty());

    ASSERT_TRUE(form.Open());
    EXPECT_EQ(form.FerienLBox->count(), 0);  // the cancelled period is gone
    form.VonDatumEdit->setText(QStringLiteral("01.07.2024"));
    form.BisDatumEdit->setText(QStringLiteral("15.07.2024"));
    form.KommentarEdit->setText(QStringLiteral("Sommer"));
    form.AddBtn->click();
    form.SaveBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(LockExists("~dvferien.vld"));
    // Saving also refreshes the session's list, not just the file, in the stored line format.
    EXPECT_EQ(session().schoolHolidays.periods.Lines(), QStringList{kJuly});
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(CalendarForms, SchoolHolidayDialogChangeAndUnsavedFields) {
    WriteDataFile(QStringLiteral("dvferien.vld"), {kJuly});
    TFerienForm form(session());
    ASSERT_TRUE(form.Open());
    // The list is clicked by mouse position below, which needs an exposed window with its items in
    // place.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, TestWait(5000)));
    ClickItem(form.FerienLBox, 0);
    ASSERT_TRUE(form.ChangeBtn->isEnabled());
    // Change moves the entry into the edit fields and takes it off the list, so until it is added
    // again it exists only in those fields.
    form.ChangeBtn->click();
    EXPECT_EQ(form.VonDatumEdit->text(), QStringLiteral("01.07.2024"));
    EXPECT_EQ(form.BisDatumEdit->text(), QStringLiteral("15.07.2024"));
    EXPECT_EQ(form.KommentarEdit->text(), QStringLiteral("Sommer"));
    EXPECT_EQ(form.FerienLBox->count(), 0);

    // Filled fields: saving asks first; "Nein" keeps the dialog open.
    messages.Answer(0);
    form.SaveBtn->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Termin in Eingabebereich verwerfen ?")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(LockExists("~dvferien.vld"));

    form.AddBtn->click();  // put it back unchanged, then delete with nothing selected
    // Enabled by force, because click() on a disabled button never reaches the handler, whose own
    // check for a missing selection is what is tested here.
    form.DeleteBtn->setEnabled(true);
    form.DeleteBtn->click();
    EXPECT_EQ(form.ErrLabel->text(), QStringLiteral("Es ist kein Ferienzeitraum markiert"));
    form.CancelBtn->click();
    EXPECT_FALSE(LockExists("~dvferien.vld"));
}

TEST_F(CalendarForms, DialogIsNotOpenedOverAnUnreadableFile) {
    // A directory bearing the file's name exists but cannot be read as a file, which produces the
    // read failure without touching permissions.
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dvferien.vld"))));
    TFerienForm form(session());
    EXPECT_FALSE(form.Open());
    // A failed Open must not leave its lock behind, or the next attempt would be refused.
    EXPECT_FALSE(LockExists("~dvferien.vld"));
}

TEST_F(CalendarForms, DialogIsNotOpenedWhileAnotherHoldsTheLock) {
    // An empty file of this name is enough to count as a lock held elsewhere; its mere presence
    // blocks the dialog.
    WriteDataFile(QStringLiteral("~dvzftag.vld"), {});
    TZFeiertageForm form(session());
    EXPECT_FALSE(form.Open());
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Datei ist momentan gesperrt ! ( ~dvzftag.vld )")});
    EXPECT_TRUE(LockExists("~dvzftag.vld"));  // someone else's lock stays
}

TEST_F(CalendarForms, ExtraFreeDaysDialogEditsACopyOfTheShownYear) {
    session().view.shownYear = 2024;
    WriteDataFile(QStringLiteral("dvzf2024.vld"), {QStringLiteral("0310=Brückentag")});
    // The session's list is set to match the file, so the dialog starts with one entry for the
    // shown year.
    session().extraFreeDays.ExtraFreeDays = StringList{QStringLiteral("0310=Brückentag")};
    TZFeiertageForm form(session());
    ASSERT_TRUE(form.Open());
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("2024"));
    EXPECT_EQ(form.StaticText5->text(), QStringLiteral("1 von max 12 Tagen"));
    // The typed year differs from the shown one on purpose: the list entry keeps only day and
    // month, 02.05., under the year 2024.
    form.DatumEdit->setText(QStringLiteral("02.05.2023"));
    form.KommentarEdit->setText(QStringLiteral("Ausflug"));
    form.AddBtn->click();
    EXPECT_EQ(form.ZFeiertageLBox->item(0)->text(), QStringLiteral("02.05. > Ausflug"));
    EXPECT_EQ(form.StaticText5->text(), QStringLiteral("2 von max 12 Tagen"));
    form.CancelBtn->click();
    // The dialog counted two days, yet the session still has one, which shows that the edits went
    // to a copy.
    EXPECT_EQ(session().extraFreeDays.ExtraFreeDays.Count(), 1);
    EXPECT_FALSE(LockExists("~dvzftag.vld"));

    ASSERT_TRUE(form.Open());
    EXPECT_EQ(form.ZFeiertageLBox->count(), 1);
    // Saving an untouched list brings up a message but still closes the dialog's hold on the lock.
    form.SaveBtn->click();  // nothing changed
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Sie haben keine Änderungen vorgenommen !")});
    EXPECT_FALSE(LockExists("~dvzftag.vld"));
}

TEST_F(CalendarForms, HolidayDialogTicksFromTheFileAndSavesTheFlags) {
    WriteDataFile(QStringLiteral("dvconfig.vld"),
                  {QStringLiteral("dbversion=13081"), QStringLiteral("feiertag=010001")});
    TFeiertagForm form(session(), nullptr);
    ASSERT_TRUE(form.Open());
    EXPECT_TRUE(LockExists("~dvconfig.vld"));
    // Each character stands for the check box of the same index, 1 meaning ticked, so here boxes 1
    // and 5 are ticked.
    EXPECT_EQ(form.TickedFlags(), QStringLiteral("010001"));
    // Ticking box 0 and clearing box 5 turns 010001 into 110000.
    form.CheckBoxes[0]->setChecked(true);
    form.CheckBoxes[5]->setChecked(false);
    form.SaveBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(LockExists("~dvconfig.vld"));
    EXPECT_EQ(session().publicHolidays.regionalFlags, QStringLiteral("110000"));
    // The whole file is compared byte for byte: UTF-8 byte order mark, CRLF line ends, and the
    // dbversion line carried over unchanged while only the flags are replaced.
    EXPECT_EQ(ReadRaw(QStringLiteral("dvconfig.vld")), QByteArray("\xEF\xBB\xBF"
                                                                  "dbversion=13081\r\nfeiertag=110000\r\n"));

    ASSERT_TRUE(form.Open());
    form.CheckBoxes[1]->setChecked(true);
    form.CancelBtn->click();
    EXPECT_EQ(session().publicHolidays.regionalFlags, QStringLiteral("110000"));
    EXPECT_FALSE(LockExists("~dvconfig.vld"));
}

TEST_F(CalendarForms, HolidayDialogTellsAFileItCannotReadAndStaysOpen) {
    WriteDataFile(QStringLiteral("dvconfig.vld"),
                  {QStringLiteral("dbversion=13081"), QStringLiteral("feiertag=010001")});
    TFeiertagForm form(session(), nullptr);
    ASSERT_TRUE(form.Open());
    // The file is swapped for a directory only after Open has read it, so that the failure hits
    // the save, which reads the file again. It has to be removed first, as mkpath cannot create a
    // directory where a file stands.
    ASSERT_TRUE(QFile::remove(DataPath(QStringLiteral("dvconfig.vld"))));
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dvconfig.vld"))));  // read by nobody
    form.CheckBoxes[0]->setChecked(true);
    form.SaveBtn->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(),
              QStringList{"Zugriffsfehler\n\nDatei dvconfig.vld konnte nicht gelesen werden [Err15a]"});
    // After the failed save the dialog is still open, so it takes Cancel to release the lock.
    form.CancelBtn->click();
    EXPECT_FALSE(LockExists("~dvconfig.vld"));
}

TEST_F(CalendarForms, ExtraFreeDaysOpenFromTheHolidayDialogUnderTheirOwnLock) {
    TFeiertagForm form(session(), nullptr);
    ASSERT_TRUE(form.Open());
    int shown = 0;
    // The hook runs while the nested dialog is up, the only moment when both locks can be seen
    // together.
    ScopedModalHook hook([&](QDialog& dialog) {
        ++shown;
        EXPECT_NE(dynamic_cast<TZFeiertageForm*>(&dialog), nullptr);
        EXPECT_TRUE(LockExists("~dvzftag.vld"));
        EXPECT_TRUE(LockExists("~dvconfig.vld"));
    });
    form.WFeiertageBtn->click();
    // Proves that the hook ran exactly once; without it, the expectations inside could be skipped
    // unnoticed.
    EXPECT_EQ(shown, 1);
    // The inner lock ends with the inner dialog, while the outer one lasts until the holiday
    // dialog itself is cancelled.
    EXPECT_FALSE(LockExists("~dvzftag.vld"));
    form.CancelBtn->click();
    EXPECT_FALSE(LockExists("~dvconfig.vld"));
}
