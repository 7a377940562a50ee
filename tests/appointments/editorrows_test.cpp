/*
 * Checks what happens to single editor rows before anything is saved: choosing a kind, deleting a
 * row, entering times and opening the extended text. The tests call the functions behind the
 * controls and read the rows, flags and workstation settings they leave in the session. Vacation
 * rows take a detour through the password prompt, which is scripted to cancel or to type a
 * password. The last test covers PrepareDayEditor, which sets up the window state once the rows
 * are filled.
 */
#include <gtest/gtest.h>

#include "appointments/daystore.h"
#include "core/colours.h"
#include "core/workstationstate.h"
#include "editorfixture.h"
#include "session/session.h"
#include "support/upwardfakes.h"

namespace {

class EditorRows : public EditorTest {
  protected:
    ScriptedPasswordPrompt passwordPrompt;
    void SetUp() override {
        EditorTest::SetUp();
        // The setting is a number in the form hhmm. An end of 16:30 makes its minutes visible in
        // the prefilled rows, where a full hour would not.
        session().systemSettings.workHoursTo = 1630;
    }
    void TearDown() override {
        // The scripted answer holds a pointer to this fixture, so it is disconnected before the
        // base class tears down.
        session().staff.passwordPrompt.Disconnect();
        EditorTest::TearDown();
    }
    EditorRow& Row(int i) { return session().appointments.dayEditorRows.Rows[i]; }
    // Joins the four fields without filling in anything: an empty row reads ":-:" and a one-digit
    // hour stays visible as such.
    QString Times(int i) {
        return Row(i).fromHour + u':' + Row(i).fromMinute + u'-' + Row(i).toHour + u':' + Row(i).toMinute;
    }

    // The vacation administrator has a password; the prompt answers with typed.
    void VacationAdministrator(const QString& typed) {
        session().folderSettings.vacationByAdministratorOnly = true;
        WriteStoredPassword(session().staff.passwords.passwordLines, QStringLiteral("uadmin"),
                            QStringLiteral("urlaub"));
        // The text is captured by value because the answer runs later, when the prompt is asked
        // for and the parameter may be gone. An empty text stands for cancelling.
        passwordPrompt.Answer(session(), [typed, this] {
            if (typed.isEmpty())
                PromptCancel(session());
            else
                PromptCheck(session(), typed);
        });
    }
};

}  // namespace

TEST_F(EditorRows, KindsFillTheWorkingDayAndColourTheRow) {
    EXPECT_FALSE(ChangeRowKind(session(), 0, 3));        // Gleitfrei
    EXPECT_EQ(Times(0), QStringLiteral("08:00-16:30"));  // two-digit hours, as the picker writes them
    EXPECT_EQ(Row(0).colour, session().folderSettings.KindColour[3]);
    // This row already has times, and choosing a kind must not overwrite them with the working day
    // as it did for the empty row 0.
    Row(1) = RowOf(0, "10:00", "11:00", "x");
    EXPECT_FALSE(ChangeRowKind(session(), 1, 2));
    EXPECT_EQ(Times(1), QStringLiteral("10:00-11:00"));
    // Index -1 takes the kind away but leaves the row in use, hence lime; silver is the colour of
    // an emptied row, as the deletion below shows.
    EXPECT_FALSE(ChangeRowKind(session(), 1, -1));
    EXPECT_EQ(Row(1).colour, Colour::Lime);
    EXPECT_EQ(session().appointments.dayEditorRows.RowLastKindIndex[1], -1);
    EXPECT_FALSE(DeleteEditorRow(session(), 1));
    EXPECT_EQ(Row(1).colour, Colour::Silver);
    EXPECT_EQ(Row(1).kindIndex, -1);
    EXPECT_EQ(Times(1), QStringLiteral(":-:"));
    EXPECT_EQ(session().changeHistory.RowDeletedFlags[1], 1);
}

TEST_F(EditorRows, TheVacationAdministratorGuardsVacationRows) {
    VacationAdministrator(QString());
    Row(0) = RowOf(4, "08:00", "16:30", "Ferien");
    session().appointments.extendedDescriptions.RowExtDescriptions[0] = QStringLiteral("Meer$§");
    // The row is filled first because the editor is prepared on filled rows. The call also sets
    // RowDeletedFlags back to 0, where the check after the refused deletion expects it.
    ASSERT_FALSE(PrepareDayEditor(session()));
    EXPECT_FALSE(ChangeRowKind(session(), 0, 0));  // away from vacation: cancelled
    // A cancelled prompt returns false just like a change that went through, so the result alone
    // does not tell them apart; only the kept kind 4 does.
    EXPECT_EQ(Row(0).kindIndex, 4);
    EXPECT_EQ(session().staff.passwords.shownPromptMode, PasswordPromptMode::EmployeeOrAppointmentAdmin);
    EXPECT_EQ(session().staff.passwords.promptCaption,
              QStringLiteral("Passwort für  Urlaub-Administrator eingeben"));
    EXPECT_FALSE(DeleteEditorRow(session(), 0));  // refused: the row stays
    EXPECT_EQ(Row(0).description, QStringLiteral("Ferien"));
    EXPECT_EQ(session().changeHistory.RowDeletedFlags[0], 0);

    // With the right password the same deletion goes through, and it takes the extended
    // description with it, so the button caption loses its plus sign.
    VacationAdministrator(QStringLiteral("urlaub"));
    EXPECT_FALSE(DeleteEditorRow(session(), 0));
    EXPECT_EQ(Row(0).description, QString());
    EXPECT_EQ(session().appointments.extendedDescriptions.RowExtDescriptions[0], QString());
    EXPECT_EQ(ExtendedTextCaption(session(), 0), QStringLiteral("Text"));
    EXPECT_EQ(session().changeHistory.RowDeletedFlags[0], 1);
    // Other kinds need no administrator.
    passwordPrompt.Answer(session(), [] { ADD_FAILURE() << "no prompt expected"; });
    EXPECT_FALSE(ChangeRowKind(session(), 1, 1));
    EXPECT_EQ(Row(1).kindIndex, 1);
}

TEST_F(EditorRows, ATimeClickPicksTypesOrPrefillsByTheTwoBoxes) {
    // The start has an hour but no minute; the picker gets 0 for it and opens with 9 0 10 30. Its
    // target counts from 1, so row 9 becomes 10.
    Row(9) = RowOf(0, "9", "10:30", "x");
    EXPECT_EQ(StartRowTimeEntry(session(), 9), TimeClick::OpenPicker);
    EXPECT_EQ(session().appointments.timeRangePicker.target, 10u);
    EXPECT_EQ(QString::asprintf("%d %d %d %d", session().appointments.timeRangePicker.hourFrom,
                                session().appointments.timeRangePicker.minuteFrom,
                                session().appointments.timeRangePicker.hourTo,
                                session().appointments.timeRangePicker.minuteTo),
              QStringLiteral("9 0 10 30"));

    // With the preset on, a click fills an empty row and opens nothing. The second click finds a
    // start there and opens the picker, so a prefilled time can still be changed.
    SetWorkingDayPreset(session(), true);
    EXPECT_EQ(StartRowTimeEntry(session(), 0), TimeClick::Prefilled);
    EXPECT_EQ(Times(0), QStringLiteral("08:00-16:30"));  // two-digit hours, as the picker writes them
    EXPECT_EQ(StartRowTimeEntry(session(), 0), TimeClick::OpenPicker);  // a row with a start opens the picker

    // The two boxes exclude each other: switching one on switches the other off.
    // timeButtonsEnabled follows the keyboard box, 1 when it is on and 0 when the preset replaces
    // it.
    SetKeyboardTimeEntry(session(), true);
    EXPECT_FALSE(session().workstation.presetTimeFromWorkingHours);
    EXPECT_EQ(session().workstation.timeButtonsEnabled, 1);
    EXPECT_EQ(StartRowTimeEntry(session(), 1), TimeClick::None);
    SetWorkingDayPreset(session(), true);
    EXPECT_FALSE(session().appointments.dayEditorRows.keyboardTimeEntry);
    EXPECT_EQ(session().workstation.timeButtonsEnabled, 0);

    // The picker opens below rows 1 to 5 and above the others.
    const QPoint origin(100, 200);
    // Rows lie 32 apart, starting at 104: row 4 at 232, row 5 at 264, row 9 at 392. Row 4 puts the
    // picker at y 456, below the row; row 5 puts it at 176, above. The text dialog does the same,
    // with the 320 passed in taken off for row 9: 150 instead of 210 for row 0.
    EXPECT_EQ(PickerPosition(4, origin, 280), QPoint(100 + 284, 200 + 232 + 24));
    EXPECT_EQ(PickerPosition(5, origin, 280), QPoint(100 + 284, 200 + 264 - 288));
    EXPECT_EQ(TextDialogTop(0, 50, 320), 50 + 104 + 56);
    EXPECT_EQ(TextDialogTop(9, 50, 320), 50 + 392 - 320 + 28);
}

TEST_F(EditorRows, ShowingPreparesTheWindowAndTheHintFile) {
    // Removed first, so that finding the file afterwards proves that preparing the editor created
    // it.
    QFile::remove(DataPath(QStringLiteral("dvthinw.vld")));
    session().appointments.dayStore.editorEmployeeKey = QStringLiteral("AB");
    // Marks left over from an earlier edit. If they survived into the next one, a row could be
    // taken for changed or deleted without having been touched.
    session().appointments.extendedDescriptions.RowExtDescriptionChanged[3] = 1;
    session().changeHistory.RowDeletedFlags[3] = 1;
    // The workstation remembers the keyboard box in this number, and the editor takes it over as
    // keyboardTimeEntry.
    session().workstation.timeButtonsEnabled = 1;
    session().folderSettings.fiveMinuteGrid = false;
    ASSERT_FALSE(PrepareDayEditor(session()));
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("dvthinw.vld"))));
    const DayEditorState& s = session().appointments.dayEditorRows;
    EXPECT_EQ(s.employeeName, QStringLiteral("Anna Berg"));
    EXPECT_EQ(s.timeGridCaption, QStringLiteral("Termine 15min genau"));
    EXPECT_TRUE(s.keyboardTimeEntry);
    EXPECT_EQ(session().appointments.extendedDescriptions.RowExtDescriptionChanged[3], 0);
    EXPECT_EQ(session().changeHistory.RowDeletedFlags[3], 0);

    // The extended text hangs on a row that has a description. Without one a refusal comes back;
    // with one the result is empty and openRow names the row.
    EXPECT_EQ(RefusalText(BeginRowText(session(), 2)),
              "Ohne Terminbeschreibung kann kein zusätzlicher Text erfasst werden !");
    Row(2).description = QStringLiteral("Besuch");
    EXPECT_FALSE(BeginRowText(session(), 2));
    EXPECT_EQ(session().appointments.extendedDescriptions.openRow, 2);
}
