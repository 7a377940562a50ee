// The administrator unlock of the settings window's system pages.
#include "staff/adminpages.h"

#include "core/foldersettings.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "staffenv.h"

namespace {

using B = AdminButton;

// Gives each test locked pages, a system password "chef" in dvadpass.vld and role passwords in the
// session. The file and the role lines both hold a password in its inverted form, while
// "Anna=mivo" carries the plain marker.
class SystemPagesTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        // Some tests call Type() without Show() first, so they depend on this fresh state rather
        // than on what an earlier check left behind.
        session().staff.adminPages = SystemPagesState{};
        WriteDataFile("dvadpass.vld", {InvertWideChars("chef")});
        session().staff.passwords.passwordLines = StringList{
            "Anna=mivo", "uadmin=" + InvertWideChars("urlaub"), "zadmin=" + InvertWideChars("zeit")};
    }
    // The buttons the unlock left usable.
    QList<B> Unlocked() {
        // The flags are indexed by the enum's numeric value, so the result comes in enum order. A
        // list that a test compares with it has to be written in that order too.
        QList<B> on;
        for (int i = 0; i < kAdminButtonCount; ++i)
            if (session().staff.adminPages.Unlocked[i]) on << static_cast<B>(i);
        return on;
    }
    // Puts the text into the edit of the given page only and then runs the check for that page.
    // The return value must be empty even for a wrong password, because those errors are reported
    // through errorText.
    void Type(int page, const QString& text) {
        (page == 2 ? session().staff.adminPages.secondPasswordText
                   : session().staff.adminPages.firstPasswordText) = text;
        EXPECT_FALSE(CheckAdminPassword(session(), page));
    }
    // What the main window and the window's showing do before every show.
    void Show() {
        // Granting comes before locking, and the grant has to outlive the lock: a later test
        // expects VacationAccounts to be open after Show(), with every other button closed.
        GrantVacationAccountsButton(session());
        LockSystemPages(session());
    }
    static QList<B> All() {
        QList<B> all;
        for (int i = 0; i < kAdminButtonCount; ++i) all << static_cast<B>(i);
        return all;
    }
};

TEST_F(SystemPagesTest, UnlockByPassword) {
    struct Case {
        const char* what;
        QString typed;
        int page;
        QList<B> unlocked;
        QString error;
    };
    // "Chef" against the stored "chef" shows that letter case counts. The roles are tried from
    // either page: the vacation administrator types on page 1 and the time administrator on page
    // 2, though neither opens more than one button.
    const Case cases[] = {
        {"system administrator, page 2", "chef", 2, All(), ""},
        {"vacation administrator", "urlaub", 1, {B::VacationAccounts}, ""},
        {"time administrator", "zeit", 2, {B::TimeRecording}, ""},
        {"wrong", "Chef", 1, {}, "Admin-Passwort nicht richtig"},
        {"the marker while a password is set", "mivo", 1, {}, "Admin-Passwort nicht richtig"},
        {"nothing typed", "", 2, {}, "Kein Admin-Passwort eingegeben"},
    };
    for (const Case& c : cases) {
        // Without locking again, a case that follows a successful unlock would be taken as a press
        // of "Passwort reset" and its text would never be checked.
        Show();
        Type(c.page, c.typed);
        const SystemPagesState& s = session().staff.adminPages;
        EXPECT_EQ(Unlocked(), c.unlocked) << c.what;
        EXPECT_EQ(s.errorText, c.error) << c.what;
        const bool unlocked = c.error.isEmpty();
        EXPECT_EQ(s.passwordFieldsEnabled, !unlocked) << c.what;
        EXPECT_EQ(s.checkButtonCaption, unlocked ? "Passwort reset" : "Passwort prüfen") << c.what;
        // Both edits show what was typed on either page; a wrong password empties them.
        EXPECT_EQ(s.firstPasswordText, s.secondPasswordText) << c.what;
        EXPECT_EQ(s.firstPasswordText.isEmpty(),
                  c.typed.isEmpty() || c.error == "Admin-Passwort nicht richtig")
            << c.what;
        // 0 means that no edit asks for the focus. An empty input is an error as well, but it
        // leaves the focus alone; only a wrong password sends it back to the page it was typed on.
        EXPECT_EQ(s.focusedPasswordField, c.error == "Admin-Passwort nicht richtig" ? c.page : 0) << c.what;
    }
}

TEST_F(SystemPagesTest, VacationAndTimeAdministratorWithTheSamePassword) {
    // With equal passwords the time administrator wins: only TimeRecording opens, and the vacation
    // administrator's password must then compare as empty.
    session().staff.passwords.passwordLines =
        StringList{"uadmin=" + InvertWideChars("beide"), "zadmin=" + InvertWideChars("beide")};
    Type(1, "beide");
    EXPECT_EQ(Unlocked(), QList<B>{B::TimeRecording});
    EXPECT_TRUE(SamePassword(session().staff.passwords.vacationAdminPassword, ""));

    // Unset roles hold the marker, which nobody can type.
    Show();
    // The marker is stored here as it is, not inverted. Typing it must match neither role, and it
    // is not the system password "chef" either, so it ends as a wrong password.
    session().staff.passwords.passwordLines = StringList{"uadmin=mivo", "zadmin=mivo"};
    Type(1, "mivo");
    EXPECT_TRUE(Unlocked().isEmpty());
    EXPECT_EQ(session().staff.adminPages.errorText, "Admin-Passwort nicht richtig");
}

// Administrator passwords set when they were cut to 10 UTF-16 units are
// stored as those units: typed whole they unlock, a wrong one does not.
TEST_F(SystemPagesTest, APasswordStoredByTheFormerCutUnlocksWhenTypedWhole) {
    // Each face takes two UTF-16 units, so six are 12 units and seven are 14. left(10) keeps five
    // faces of either, and that shortened form is what gets stored below.
    const QString six = QStringLiteral("😀😀😀😀😀😀"), seven = QStringLiteral("🙂🙂🙂🙂🙂🙂🙂");
    WriteDataFile("dvadpass.vld", {InvertWideChars(six.left(10))});
    session().staff.passwords.passwordLines =
        StringList{"uadmin=" + InvertWideChars(seven.left(10)), "zadmin=mivo"};
    // Both the whole six faces and the stored five unlock. The third entry differs in its third
    // face, within the stored part, so it fails. seven.left(8) is four faces, shorter than the
    // five stored, so it fails too.
    const struct {
        QString typed;
        QList<B> unlocked;
    } cases[] = {
        {six, All()},
        {six.left(10), All()},
        {QStringLiteral("😀😀😁😀😀😀"), {}},
        {seven, {B::VacationAccounts}},
        {seven.left(8), {}},
    };
    for (const auto& c : cases) {
        Show();
        Type(1, c.typed);
        EXPECT_EQ(Unlocked(), c.unlocked) << c.typed.toStdString();
    }
    // The prompt's password unlocks the vacation accounts as typed there.
    session().staff.passwords.enteredPassword = CutPassword(seven);
    GrantVacationAccountsButton(session());
    EXPECT_TRUE(session().staff.adminPages.Unlocked[int(B::VacationAccounts)]);
}

TEST_F(SystemPagesTest, UnsetSystemPasswordOrNoFile) {
    // For the system password the marker works differently than for the two roles: a file holding
    // it plainly lets "mivo" open every button.
    WriteDataFile("dvadpass.vld", {"mivo"});
    Type(1, "mivo");
    EXPECT_EQ(Unlocked(), All());

    Show();
    QFile::remove(DataPath("dvadpass.vld"));
    Type(1, "chef");
    EXPECT_EQ(session().staff.adminPages.errorText, "Keine Admin-Passwortdatei vorhanden");
    EXPECT_TRUE(Unlocked().isEmpty());
    EXPECT_EQ(session().staff.adminPages.secondPasswordText, "chef");  // kept: not a wrong password

    Show();
    // An existing file without lines gives the wrong password text, not the one for a missing
    // file.
    WriteDataFile("dvadpass.vld", {});  // an empty file unlocks nothing
    Type(1, "chef");
    EXPECT_EQ(session().staff.adminPages.errorText, "Admin-Passwort nicht richtig");
}

TEST_F(SystemPagesTest, ResetLocksAgainAndTheMainWindowGrantsVacationAccounts) {
    Type(1, "chef");
    // After a successful unlock the same check acts as the reset. It takes no account of the text,
    // empties the edits and puts the focus on the page where it was pressed.
    Type(2, "");  // "Passwort reset" on page 2
    const SystemPagesState& s = session().staff.adminPages;
    EXPECT_TRUE(Unlocked().isEmpty());
    EXPECT_TRUE(s.passwordFieldsEnabled);
    EXPECT_EQ(s.checkButtonCaption, "Passwort prüfen");
    EXPECT_EQ(s.firstPasswordText, "");
    EXPECT_EQ(s.focusedPasswordField, 2);

    // The main window opens the vacation accounts for their administrator.
    session().staff.passwords.vacationAdminPassword = "urlaub";
    session().staff.passwords.enteredPassword = "urlaub";
    Show();
    EXPECT_EQ(Unlocked(), QList<B>{B::VacationAccounts});
    Type(1, "falsch");
    EXPECT_EQ(Unlocked(), QList<B>{B::VacationAccounts});  // a wrong password leaves it as it was

    // Show() must also take back an earlier grant: once the entered password no longer matches,
    // VacationAccounts is locked again with the rest.
    session().staff.passwords.enteredPassword = "mivo";
    Show();
    EXPECT_TRUE(Unlocked().isEmpty());
}

TEST_F(SystemPagesTest, ButtonsAndCaptions) {
    EXPECT_EQ(AdminButtonName(B::EmployeeList), "ChgMListeBtn");
    EXPECT_EQ(AdminButtonName(B::AppointmentChangeHistory), "ChgGelTermineBtn");
    EXPECT_EQ(AdminButtonCaption(session(), B::VacationAccounts), "Mitarbeiter - U&rlaubsanspruch");
    // The sick leave caption takes its last word from this list, here the sixth entry, so renaming
    // the kind renames the button.
    session().folderSettings.KindNames = StringList{"E", "I", "S", "G", "U", "Krank"};
    EXPECT_EQ(AdminButtonCaption(session(), B::SickLeaveYearOverview), "Jahresübersicht  Krank");
    // The enum lists the buttons of page 1 first. A button added to page 1 has to stand before
    // TimeRecording, and kFirstPageButtons has to grow with it.
    EXPECT_EQ(static_cast<int>(B::TimeRecording), kFirstPageButtons);  // the first of page 2
}

}  // namespace
