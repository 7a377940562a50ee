// The settings window itself: pages, unlock, its buttons and its close.
#include "staff/forms/settingsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/mainform.h"
#include "core/changefiles.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "core/workstation.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "session/session.h"
#include "staff/forms/employeelistform.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "staffenv.h"

namespace {

class SteuerFormTest : public StaffTest {
  protected:
    // Stays empty except in the test that needs the settings window owned by the main window.
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        StaffTest::SetUp();
        session().staff.adminPages = SystemPagesState{};
        // The file holds the password in inverted form, while the tests type plain "chef" to
        // unlock.
        WriteDataFile("dvadpass.vld", {InvertWideChars("chef")});
        // Counted from 0, "Urlaub" is kind 4 and "Krank" kind 5; the captions and the tooltip
        // checked in the first test come from these.
        session().folderSettings.KindNames = StringList{"Eins", "Zwei", "Drei", "Vier", "Urlaub", "Krank"};
    }
    // Shows the window as the main window does and runs act while it is open.
    void WhileShown(const std::function<void()>& act, TSteuerForm* shown = nullptr) {
        // The hook has to stand before ShowModal, which calls it with the open dialog; act then
        // plays the user. It ends with this function, so each showing gets its own.
        ScopedModalHook hook([&](QDialog&) { act(); });
        GrantVacationAccountsButton(session());
        ShowModal(shown ? *shown : form);
    }
    // Return submits the entry as a user would, without a click on the button. The keys go in at
    // the cursor and nothing is cleared here, so a second entry relies on the window not leaving
    // old text in the way. Each byte becomes one character through fromLatin1, so keep the text to
    // ASCII.
    static void Enter(QLineEdit* edit, const char* text) {
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Built together with the fixture, before SetUp runs. What SetUp or a test puts into the
    // session therefore reaches this window only when it is shown.
    TSteuerForm form{session(), nullptr};  // alone, without the main window
};

TEST_F(SteuerFormTest, PagesFollowTheListByClickAndArrowKeys) {
    QStringList rows;
    for (int i = 0; i < form.AuswahlListView->topLevelItemCount(); ++i)
        rows << form.AuswahlListView->topLevelItem(i)->text(1);
    EXPECT_EQ(rows, QStringList({"Lokale Einstellungen  - 1", "Seite  - 2", "Seite  - 3", "Seite  - 4",
                                 "System - Einstellungen  - 1", "Seite  - 2"}));
    EXPECT_EQ(form.windowTitle(), "  Programm - Einstellungen");
    WhileShown([&] {
        EXPECT_EQ(form.PageControl1->currentIndex(), 0);
        EXPECT_EQ(form.CBoxNurUrlaub->text(), "&Nur Terminart  Urlaub  anzeigen");
        EXPECT_EQ(form.Button(AdminButton::SickLeaveYearOverview)->text(), "Jahresübersicht  Krank");
        EXPECT_EQ(form.TArtSText[4]->toolTip(), "Urlaub");
        // isHidden asks whether the control itself was hidden. isVisible would also be false for
        // controls on a page that is not in front, and would prove nothing.
        EXPECT_TRUE(form.TArtSText[12]->isHidden() && form.AlarmCBox[12]->isHidden());
        EXPECT_TRUE(form.CBoxOlDirect->isHidden());
        form.AuswahlListView->setFocus();
        // Two steps down from row 0 lead to row 2, and the page index follows the row.
        QTest::keyClick(form.AuswahlListView, Qt::Key_Down);
        QTest::keyClick(form.AuswahlListView, Qt::Key_Down);
        EXPECT_EQ(form.PageControl1->currentIndex(), 2);
        form.AuswahlListViewClick(5);
        EXPECT_EQ(form.PageControl1->currentWidget()->objectName(), "TabSheet6");
    });
    WhileShown([&] { EXPECT_EQ(form.PageControl1->currentIndex(), 0); });  // every showing starts on page 1
}

TEST_F(SteuerFormTest, UnlockEnablesTheButtonsWhoseDialogsExist) {
    WhileShown([&] {
        for (QPushButton* b : form.AdminButtons)
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // Typed into the second password field, the entry must also show up in the first: the two
        // fields act as one.
        Enter(form.AdminPassMEdit2, "chef");
        EXPECT_EQ(form.AdminPassMEdit1->text(), "chef");
        EXPECT_FALSE(form.AdminPassMEdit1->isEnabled());
        EXPECT_EQ(form.PruefenBtn1->text(), "Passwort reset");
        QStringList usable;
        for (QPushButton* b : form.AdminButtons)
            if (b->isEnabled()) usable << b->objectName();
        // The comparison includes the order, so the names stand here in the order of AdminButtons.
        EXPECT_EQ(usable,
                  QStringList({"ChgMListeBtn",    "ChgLBezBtn",      "ChgMaTelefBtn",   "ChgWoPlanBtn",
                               "ChgMaPWResetBtn", "ChgNeueListeBtn", "ChgFilterBtn",    "ChgVorgabeBtn",
                               "ChgZRaumBtn",     "ChgFerienBtn",    "ChgTAuslesBtn",   "ChgResetBtn",
                               "ChgAPasswBtn",    "ChgRestUrlBtn",   "ChgFeiertageBtn", "ChgWebansichtBtn",
                               "ChgBackupBtn",    "TerminProtosBtn", "WocheUeBtn",      "MonatUeBtn",
                               "ChgEmailVerbBtn", "ChgFtpVerbBtn",   "ChgGelTermineBtn"}));
        form.PruefenBtn1->click();  // "Passwort reset"
        EXPECT_FALSE(form.Button(AdminButton::EmployeeList)->isEnabled());
        Enter(form.AdminPassMEdit1, "falsch");
        EXPECT_EQ(form.ErrLabel->text(), "Admin-Passwort nicht richtig");
        // The wrong password went into the first field, yet the second is checked: neither may
        // keep it.
        EXPECT_EQ(form.AdminPassMEdit2->text(), "");

        // A button wired later works once unlocked.
        int opened = 0;
        form.SetButtonOpener(AdminButton::SystemOptions, [&] { ++opened; });
        // Qt ignores click() on a disabled button, so this one must not count. The final value of
        // 1 comes from the click after the unlock alone.
        form.Button(AdminButton::SystemOptions)->click();  // still locked
        Enter(form.AdminPassMEdit1, "chef");
        form.Button(AdminButton::SystemOptions)->click();
        EXPECT_EQ(opened, 1);
    });
    // The next showing is locked again.
    WhileShown([&] { EXPECT_FALSE(form.Button(AdminButton::EmployeeList)->isEnabled()); });
}

TEST_F(SteuerFormTest, EmployeeListButtonGivesBackItsFirstLockWhenTheSecondIsHeld) {
    WriteDataFile("dvma3.vld", {"Anna"});
    mainWindow = std::make_unique<TMainForm>(session());
    // The settings window belongs to the main window and is created here, so steuerForm() may be
    // dereferenced only afterwards.
    mainWindow->CreateOwnedForms();
    TSteuerForm& settings = *mainWindow->steuerForm();
    // Stands for another workstation holding the second of the two locks the button needs.
    Hold("~dvmapass.vld");
    WhileShown(
        [&] {
            Enter(settings.AdminPassMEdit1, "chef");
            settings.Button(AdminButton::EmployeeList)->click();
        },
        &settings);
    EXPECT_EQ(messages.Texts(), QStringList{"Datei ist momentan gesperrt ! ( ~dvmapass.vld )"});
    // The lock taken first must be released after the refusal, or the employee list would stay
    // blocked for others. The held one is not this program's and has to remain.
    EXPECT_FALSE(Exists("~dvma3.vld"));
    EXPECT_TRUE(Exists("~dvmapass.vld"));

    // Cloud mode takes no locks; without synchronisation it only tells why.
    messages.Clear();
    session().folderSettings.cloudMode = true;
    session().changeFiles.synchronisationNotRunning = 1;
    WhileShown(
        [&] {
            // The password is needed again because every showing starts locked.
            Enter(settings.AdminPassMEdit1, "chef");
            settings.Button(AdminButton::EmployeeList)->click();
        },
        &settings);
    // An ASSERT, because the next line reads the first message and would reach into an empty list.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].kind, -1);
}

TEST_F(SteuerFormTest, CloseButtonChecksTheCloseBoxDoesNot) {
    WhileShown([&] {
        // Turns reminders on while no employee is set, the combination the close button refuses.
        form.CBoxWecker->click();
        EXPECT_TRUE(session().workstation.remindersOn);
        form.CloseBtn->click();
        EXPECT_TRUE(form.isVisible());  // reminders without an employee
        EXPECT_EQ(messages.Shown().size(), 1u);
        form.close();  // the close box
        EXPECT_FALSE(form.isVisible());
    });
    // The refusal does not undo the choice: after the close box the reminder setting is in the
    // registry and its mark shows in the main window.
    EXPECT_EQ(Registry(Registry::Key::Velorin).ReadString("te_memo"), "an");
    EXPECT_TRUE(session().main.status.reminderMarkVisible);
}

TEST_F(SteuerFormTest, ControlsChangeTheSettingsAtOnce) {
    // Gives the combo box a second entry, without which index 1 could not be chosen below. It has
    // to be set before the showing.
    session().workstation.extraWidthItems = QStringList{"0 Pixel", "100 Pixel"};
    WhileShown([&] {
        form.AlarmCBox[2]->click();
        form.CBoxMonMinus->click();
        form.RBtnWoc->click();
        form.PdfEmailRBtn->click();
        form.AutostartInRegCBox->click();
        // Checked while the window is still open: the entry must exist at once, not only after
        // closing.
        EXPECT_TRUE(AutostartEntryExists());
        form.AnordnungCBox->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test sends the signal itself.
        emit form.AnordnungCBox->activated(1);
    });
    const WorkstationSettings& s = session().workstation;
    // One character per kind, counted from 0: the click on box 2 cleared the third character, and
    // kinds 0, 1 and 3 to 11 stay on.
    EXPECT_EQ(s.reminderKindFlags, "11011111111100000000");
    EXPECT_EQ(session().view.showPreviousMonthDays, 0);
    EXPECT_TRUE(s.startWithWeekView && !s.startWithMonthView);
    EXPECT_EQ(s.pdfAction, PdfAction::Email);
    EXPECT_EQ(messages.Texts(),
              QStringList{"Um die Änderung anzuzeigen, ist ein Neustart des Programms erforderlich !"});
    // What is stored is the index of the chosen entry, not its caption "100 Pixel".
    EXPECT_EQ(Registry(Registry::Key::Velorin).ReadString("anordnung"), "1");
    // Takes back the entry made by the click above, so that it does not outlive the test.
    RemoveAutostartEntry();
}

}  // namespace
