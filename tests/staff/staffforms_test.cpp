// The behaviour that lives in the windows: keys, clicks, closing.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/mainform.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/refresh.h"
#include "core/viewwindows.h"
#include "staff/employeechoice.h"
#include "staff/employeeselection.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/employeelistform.h"
#include "staff/forms/employeeselectionform.h"
#include "staff/forms/passwordform.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"
#include "staffenv.h"

namespace {

// Works the staff dialogs as a user would, with key presses, clicks and item signals, and checks
// what arrives in labels, session state and data files. A ScopedModalHook is installed before the
// dialog is shown, because the showing call returns only after the dialog has closed. Its lambda
// runs in between, and what it sees is checked on the spot or carried out through captured locals.
// Typed text is ended with Return, so the field's own Enter handling decides what happens to it.
void Type(QLineEdit* edit, const char* text) {
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
}

class StaffFormsTest : public StaffTest {
  protected:
    // Kept in the fixture but filled only by the synchronisation test; in the other tests it stays
    // null.
    std::unique_ptr<TMainForm> mainWindow;
};

TEST_F(StaffFormsTest, PasswordPromptStaysOpenUntilTheRightPassword) {
    TAktPassForm prompt(session());
    session().staff.passwordPrompt.Connect(prompt);
    // The stored line carries the password as InvertWideChars gives it, while the prompt below is
    // fed the plain text.
    session().staff.passwords.passwordLines = StringList{"Hans=" + InvertWideChars("geheim")};
    QStringList seen;
    ScopedModalHook hook([&](QDialog&) {
        EXPECT_EQ(prompt.AktPassLabel->text(), "Passwort für  Hans  eingeben");
        // A wrong entry must do three things: show the error, empty the field and leave the prompt
        // open.
        Type(prompt.AktPassMEdit, "falsch");
        seen << prompt.ErrLabel->text() << prompt.AktPassMEdit->text() << QString::number(prompt.isVisible());
        // Twelve characters are typed and two are cut off, which leaves "geheimgehe". That is
        // still wrong, so the prompt stays.
        Type(prompt.AktPassMEdit, "geheimgeheim");  // only ten characters fit
        seen << QString::number(prompt.isVisible());
        Type(prompt.AktPassMEdit, "geheim");
        seen << QString::number(prompt.isVisible());
    });
    EXPECT_TRUE(AskForRolePassword(session(), "Hans"));
    // In order: the error text, the emptied field, then the visibility after the wrong, the
    // overlong and the right entry.
    EXPECT_EQ(seen, QStringList({"Falsches Passwort, keine Änderungen möglich", "", "1", "1", "0"}));
    EXPECT_TRUE(SamePassword(session().staff.passwords.enteredPassword, "geheim"));
}

TEST_F(StaffFormsTest, FreeEntryRestoresThePromptsTextsAfterwards) {
    TAktPassForm prompt(session());
    session().staff.passwords.passwordLines = StringList{"Hans=mivo"};
    // Both start at the opposite of what is expected below, so a hook that did not run would fail
    // the test.
    bool infoShown = false, hintShown = true;
    ScopedModalHook hook([&](QDialog&) {
        infoShown = prompt.InfoImage->isVisible();
        hintShown = prompt.StaticText1->isVisible();
        prompt.PWReset->click();
    });
    // An older entry that the call has to replace. Nothing is typed in this test, so "mivo" can
    // only come from the stored line.
    session().staff.passwords.enteredPassword = "alt";
    prompt.ShowFreeEntry();
    EXPECT_TRUE(infoShown);
    EXPECT_FALSE(hintShown);
    EXPECT_TRUE(SamePassword(session().staff.passwords.enteredPassword, "mivo"));
    // After the return both flags are the reverse of what was seen while the prompt was open: hint
    // on, info off.
    EXPECT_TRUE(session().staff.passwords.adminAlternativeHintVisible);
    EXPECT_FALSE(session().staff.passwords.freeEntryInfoVisible);
}

TEST_F(StaffFormsTest, EmployeeListEditorAddsOnEnterAndSavesUnderItsLocks) {
    WriteDataFile("dvma3.vld", {"Anna"});
    WriteDataFile("dvconfig.vld", {"firma=Muster"});
    TMListeForm editor(session(), nullptr);
    bool locked = false;
    ScopedModalHook hook([&](QDialog&) {
        // The locks are looked up from inside the hook because they exist only while the editor is
        // open; after ShowLocked both must be gone.
        locked = Exists("~dvma3.vld") && Exists("~dvmapass.vld");
        Type(editor.MaNeuEdit, "Carl");
        // The first Carl is taken, the second is refused as a duplicate.
        Type(editor.MaNeuEdit, "Carl");
        EXPECT_EQ(editor.ErrLabel->text(), " Mitarbeiter  Carl  ist bereits vorhanden !");
        // Emptied first, since further key clicks would be added to whatever the refused entry
        // left in the field.
        editor.MaNeuEdit->clear();
        Type(editor.MaNeuEdit, "Dora ");
        EXPECT_EQ(editor.ErrLabel->text(), "Der Name darf nicht mit einem Leerzeichen beginnen oder enden!");
        // The refused name stays in the field, trailing blank included, so that it can be
        // corrected.
        EXPECT_EQ(editor.MaNeuEdit->text(), "Dora ");
        // Anna and one Carl: neither the duplicate nor "Dora " got into the list.
        EXPECT_EQ(editor.MaListeLBox->count(), 2);
        editor.SaveBtn->click();
    });
    EXPECT_EQ(editor.ShowLocked(), 1);
    EXPECT_TRUE(locked);
    EXPECT_EQ(Lines("dvma3.vld"), QStringList({"Anna", "Carl"}));
    EXPECT_FALSE(Exists("~dvma3.vld"));
    EXPECT_FALSE(Exists("~dvmapass.vld"));
}

TEST_F(StaffFormsTest, ChooserTakesTheDoubleClickedRow) {
    session().employeeLists.allEmployees = StringList{"Anna", "Bert"};
    TMaWahlForm chooser(session());
    QString chosen;
    SetEmployeeChoiceReceiver(session(), EmployeeChoiceFor::ChangeHints,
                              [&](const QString& key, const QString&) { chosen = key; });
    // Has to match the purpose the receiver was registered for above, as the chosen name is handed
    // to the receiver of the current purpose.
    session().staff.employeeChoice.purpose = EmployeeChoiceFor::ChangeHints;
    ScopedModalHook hook([&](QDialog&) {
        // Rows count from 0, so row 1 is Bert.
        QListWidgetItem* item = chooser.ViewMaLBox->item(1);
        chooser.ViewMaLBox->setCurrentItem(item);
        // The signal is emitted by hand and does not move the current row, which is why the row is
        // set first.
        emit chooser.ViewMaLBox->itemDoubleClicked(item);
    });
    EXPECT_EQ(ShowModal(chooser), QDialog::Accepted);
    EXPECT_EQ(chosen, "Bert");
}

TEST_F(StaffFormsTest, ClosingTheSelectionDialogAppliesIt) {
    session().employeeLists.allEmployees = StringList{"Anna", "Bert", "Carl"};
    TMaFilterForm dialog(session());
    ScopedModalHook hook([&](QDialog&) {
        QListWidgetItem* item = dialog.ViewAlleMaLBox->item(2);
        dialog.ViewAlleMaLBox->setCurrentItem(item);
        emit dialog.ViewAlleMaLBox->itemDoubleClicked(item);
        EXPECT_EQ(dialog.StaticText1->text(), "Ausgewählte Mitarbeiter anzeigen");
    });
    ShowModal(dialog);
    // Row 2 is Carl. The lambda only picks him, with no button pressed to confirm, so the
    // selection must have been applied by the closing.
    EXPECT_EQ(session().staff.employeeSelection.selectedKeys.Lines(), QStringList{"Carl"});
    EXPECT_EQ(session().poll.employeeCountCaption, "1 von 3");
}

TEST_F(StaffFormsTest, AFilterWithoutKnownMembersIsToldAndDropped) {
    session().employeeLists.allEmployees = StringList{"Anna", "Bert"};
    session().staff.namedFilters.SharedFilterLines = StringList{"Nobody=Xaver#"};
    // Brings the shared line into the joined filter list, so this has to come before the dialog is
    // built and offers it.
    JoinFilterLines(session());
    TMaFilterForm dialog(session());
    ScopedModalHook hook([&](QDialog& d) {
        // Setting an index in code does not raise activated, so the user's choice of the first
        // filter is emitted directly.
        emit dialog.FilterCBox->activated(0);
        d.reject();
    });
    ShowModal(dialog);
    EXPECT_EQ(messages.Texts(),
              QStringList{"Dem zusätzlichen Filter   Nobody   ist kein Mitarbeiter zugeordnet !"});
    // -1 stands for no filter: the one just chosen must not stay selected.
    EXPECT_EQ(session().staff.employeeSelection.filterIndex, -1);
}

TEST_F(StaffFormsTest, SynchronisationImageExplainsOnlyWhileInactive) {
    mainWindow = std::make_unique<TMainForm>(session());
    mainWindow->CreateOwnedForms();
    int shown = 0;
    {
        ScopedModalHook hook([&](QDialog& d) {
            ++shown;
            EXPECT_EQ(&d, mainWindow->zeigeBotschaftForm());
            EXPECT_EQ(NoModalDialogOpen(), 0);
        });
        // Cloud mode is on and dxnum.vld does not exist yet, which is the inactive state in which
        // the image shows.
        session().folderSettings.cloudMode = true;
        mainWindow->RefreshChangedFiles();
        ASSERT_FALSE(mainWindow->SyncroImage->isHidden());
        QTest::mouseClick(mainWindow->SyncroImage, Qt::LeftButton);
        WriteDataFile("dxnum.vld", {});
        SetWritten("dxnum.vld", QDateTime::currentDateTime().addSecs(-60));  // by the folder's clock
        mainWindow->RefreshChangedFiles();
        EXPECT_TRUE(mainWindow->SyncroImage->isHidden());
        // With the image hidden this click must open nothing, so the count below stays at the one
        // window from the first click.
        QTest::mouseClick(mainWindow->SyncroImage, Qt::LeftButton);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(NoModalDialogOpen(), 1);
    // Destroyed here because the fixture's TearDown runs before its members are destroyed; the
    // window would otherwise outlive that clean-up.
    mainWindow.reset();
}

}  // namespace
