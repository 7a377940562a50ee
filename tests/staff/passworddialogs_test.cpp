// The three password dialogs: administrators, an employee's own password and
// the administration of all employees' passwords and read-only flags.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/adminpasswords.h"
#include "staff/forms/adminpasswordsform.h"
#include "staff/forms/ownpasswordform.h"
#include "staff/forms/passwordadminform.h"
#include "staff/ownpassword.h"
#include "staff/passwordadmin.h"
#include "staff/passwords.h"
#include "staffenv.h"

namespace {

// Gives the form in which a password stands in the files. InvertWideChars undoes itself, so the
// same call also turns a stored value back.
QString Scrambled(const QString& password) {
    return InvertWideChars(password);
}

// Prepares the files that the three dialogs share. In them "mivo" in plain text marks a password
// that is not set, while real passwords are stored scrambled.
class PasswordDialogTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        // Entries 4 and 5, the vacation and sick kinds, give two administrator roles their
        // captions, so the list must reach at least that far.
        session().folderSettings.KindNames = StringList{"A", "B", "C", "D", "Urlaub", "Krank"};
        WriteDataFile("dvma3.vld", {"Anna", "Bert"});
        // "uadmin" and "zadmin" are left out on purpose: a role without a line has to behave like
        // one that is not set, and saving has to add its line.
        WriteDataFile("dvmapass.vld",
                      {"Anna=" + Scrambled("alt"), "Bert=mivo", "tadmin=mivo", "kadmin=mivo"});
        WriteDataFile("dvadpass.vld", {Scrambled("system")});
    }
};

// ---- Administrator passwords --------------------------------------------------

class AdminPasswordTest : public PasswordDialogTest {
  protected:
    // Rows 0 to 4 are the system, appointment, sick leave, vacation and time administrators. Row 0
    // is stored in dvadpass.vld, the others as tadmin, kadmin, uadmin and zadmin in dvmapass.vld.
    void Enter(int row, const QString& password, const QString& confirmation) {
        form.PasswEMaskEdit[row]->setText(password);
        form.PasswBMaskEdit[row]->setText(confirmation);
    }
    // Shows the dialog as the program does and presses "&Speichern" inside it.
    void SaveShown(const std::function<void()>& fill) {
        ScopedModalHook hook([&](QDialog& d) {
            // The hook is called for other modal dialogs as well; only the form under test is to
            // be filled and saved.
            if (&d != &form) return;
            fill();
            form.SaveBtnClick();
            // The result is taken inside the hook, right after the click. A refused save leaves
            // the dialog unaccepted, so this also resets the value from an earlier showing.
            saved = d.result() == QDialog::Accepted;
        });
        form.ShowLocked();
    }
    TAdminPassForm form{session()};
    bool saved = false;
};

TEST_F(AdminPasswordTest, EveryRowTellsItsErrorsInItsOwnWords) {
    // The names are changed after the form was constructed, which shows that the captions are made
    // on showing. Row 2 uses entry 5, "Kur", and row 3 entry 4, "Ferien", so the two are crossed.
    session().folderSettings.KindNames = StringList{"A", "B", "C", "D", "Ferien", "Kur"};
    struct Case {
        int row;
        QString password, confirmation, error;
        bool cleared;
    };
    // Only a missing confirmation keeps the typed password, since the user merely has to complete
    // it. After a mismatch or a password that is not allowed the field is emptied.
    const Case cases[] = {
        {0, "neu", "", "System-Administrator : Bestätigung neues Passwort fehlt", false},
        {0, "mivo", "mivo", "System-Administrator : Passwort 'mivo' nicht zulässig", true},
        {1, "mivo", "mivo", "Termin-Administrator : Passwort 'mivo' nicht zulässig", true},
        {2, "a", "b", "Kur-Administrator : Neues Passwort und Bestätigung sind nicht gleich", true},
        {3, "mivo", "mivo", "Ferien-Administrator : Passwort 'mivo' nicht zulässig", true},
        {3, "x", "", "Ferien-Administrator : Bestätigung neues Passwort fehlt", false},
        {4, "mivo", "mivo", "Zeit-Administrator : Passwort 'mivo' nicht zulässig", true},
        {4, "\u20AC", "\u20AC", "Zeit-Administrator : " + RefusedPasswordText("\u20AC"), true},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SaveShown([&] { Enter(c.row, c.password, c.confirmation); });
        EXPECT_FALSE(saved) << c.row;
        EXPECT_EQ(form.ErrLabel->text(), c.error);
        EXPECT_EQ(form.PasswEMaskEdit[c.row]->text().isEmpty(), c.cleared) << qPrintable(c.error);
        EXPECT_EQ(form.RowCaption[2]->text(), "Kur-Administrator");
        EXPECT_EQ(form.RowCaption[3]->text(), "Ferien-Administrator");
    }
    // One comparison after all cases is enough, because no case may write anything and a change by
    // any of them would still be visible here.
    EXPECT_EQ(Snapshot(), before);
}

// The system password goes into a file of its own. All rows must therefore be checked before the
// first file is written, or row 0 would be stored although the dialog reports an error in row 3.
TEST_F(AdminPasswordTest, AValidSystemRowIsNotWrittenWhileALaterRowFails) {
    const auto before = Snapshot();
    SaveShown([&] {
        Enter(0, "neu", "neu");
        Enter(3, "urlaub", "");
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(form.ErrLabel->text(), "Urlaub-Administrator : Bestätigung neues Passwort fehlt");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AdminPasswordTest, SavingStoresTheRolesOverAFreshReadAndReleasesTheLocks) {
    // Another workstation changed Bert's password after the dialog was shown.
    SaveShown([&] {
        // Written inside the hook, so after the dialog was shown and before it is saved. A save
        // that used the lines read on showing would put Bert back to "mivo".
        WriteDataFile("dvmapass.vld",
                      {"Anna=" + Scrambled("alt"), "Bert=" + Scrambled("b"), "tadmin=mivo", "kadmin=mivo"});
        Enter(0, "neu", "neu");
        Enter(2, "krank", "krank");
        Enter(4, "zeit", "zeit");
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(Lines("dvadpass.vld"), QStringList{Scrambled("neu")});
    // Filled rows only are stored: "kadmin" changes in place, "zadmin" is appended because it had
    // no line, "tadmin" stays as it was and no "uadmin" line is made up.
    EXPECT_EQ(Lines("dvmapass.vld"),
              QStringList({"Anna=" + Scrambled("alt"), "Bert=" + Scrambled("b"), "tadmin=mivo",
                           "kadmin=" + Scrambled("krank"), "zadmin=" + Scrambled("zeit")}));
    EXPECT_TRUE(Exists("dvchange.vld"));
    EXPECT_FALSE(Exists("~dvmapass.vld"));
    EXPECT_FALSE(Exists("~dvadpass.vld"));
}

TEST_F(AdminPasswordTest, AllRowsEmptyRewritesThePasswordFileWithTheMarker) {
    const QByteArray admin = ReadRaw("dvadpass.vld");
    const QStringList passwords = Lines("dvmapass.vld");
    // Empty rows mean "leave unchanged" and are no error, so the dialog closes as saved. The
    // password file keeps its lines, yet the change marker is still written.
    SaveShown([] {});
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadRaw("dvadpass.vld"), admin);
    EXPECT_EQ(Lines("dvmapass.vld"), passwords);
    EXPECT_TRUE(Exists("dvchange.vld"));
}

TEST_F(AdminPasswordTest, APasswordFileHeldElsewhereWritesNothing) {
    // The roles need dvmapass.vld and the system password needs dvadpass.vld. With one of the two
    // held, neither may be written, or only half of the input would be stored.
    Hold("~dvmapass.vld");
    const auto before = Snapshot();
    SaveShown([&] {
        Enter(0, "neu", "neu");
        Enter(1, "termin", "termin");
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(messages.Texts().contains("Passwortdatei kann nicht geöffnet werden !"));
    EXPECT_EQ(Snapshot(), before);
    // The lock on the other file must not remain behind, or it would block every later save.
    EXPECT_FALSE(Exists("~dvadpass.vld"));
}

// The letters stand for the five roles in row order. Both the marker "mivo" and a missing line
// count as not set, and the text must never carry the password itself.
TEST_F(AdminPasswordTest, TheInformationTellsOnlyWhetherAPasswordIsSet) {
    EXPECT_EQ(AdminPasswordInfoText(session()).text,
              "  s=gesetzt | t=nicht gesetzt | k=nicht gesetzt | u=nicht gesetzt | z=nicht gesetzt");
    // An empty system password file reads as not set and causes no refusal.
    WriteDataFile("dvadpass.vld", {});
    WriteDataFile("dvmapass.vld", {"tadmin=" + Scrambled("termin"), "uadmin=mivo"});
    const AdminPasswordInfo info = AdminPasswordInfoText(session());
    EXPECT_TRUE(info.refusals.empty());
    const QString text = info.text;
    EXPECT_EQ(text, "  s=nicht gesetzt | t=gesetzt | k=nicht gesetzt | u=nicht gesetzt | z=nicht gesetzt");
    EXPECT_FALSE(text.contains("termin"));
}

// In cloud mode the password file itself stays untouched and the change goes into a separate file.
// Its number is the one in dxnum.vld plus one, so 0007 leads to dx_0008.
TEST_F(AdminPasswordTest, CloudModeWritesOneAdminChangeFile) {
    session().folderSettings.cloudMode = true;
    WriteDataFile("dxnum.vld", {"0007"});
    const QByteArray passwords = ReadRaw("dvmapass.vld");
    SaveShown([&] { Enter(1, "termin", "termin"); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadRaw("dvmapass.vld"), passwords);
    const QStringList files = QDir(dataFolder).entryList({"dx_*"});
    ASSERT_EQ(files, QStringList{"dx_0008_9202403_tester_PC-TES_pwAdminP.vld"});
    // The change file carries the complete list with the change applied, not just the changed
    // line.
    EXPECT_EQ(Lines(files[0]), QStringList({"Anna=" + Scrambled("alt"), "Bert=mivo",
                                            "tadmin=" + Scrambled("termin"), "kadmin=mivo"}));
}

// ---- Own password ---------------------------------------------------------------

class OwnPasswordTest : public PasswordDialogTest {
  protected:
    // Refers to the session's own state, so the tests see what the functions leave there, such as
    // the error text.
    OwnPasswordState& s = session().staff.ownPassword;
};

// Proving the current password comes before saving a new one. Bert has none, so the marker "mivo"
// itself is accepted as proof, while any other input is wrong.
TEST_F(OwnPasswordTest, MivoProvesAnUnsetPasswordAndANewOneIsStored) {
    StartOwnPasswordChange(s, "Bert", "Bert");
    EXPECT_EQ(ProveCurrentPassword(session(), s, "falsch").proof, OwnPasswordProof::Wrong);
    EXPECT_EQ(s.errorText, "Aktuelles Passwort ist falsch");
    ASSERT_EQ(ProveCurrentPassword(session(), s, "mivo").proof, OwnPasswordProof::Proved);
    EXPECT_EQ(SaveOwnPassword(session(), s, "neu", "neu").status, OwnPasswordSave::Saved);
    EXPECT_EQ(Lines("dvmapass.vld")[1], "Bert=" + Scrambled("neu"));
    // The session's entered password follows the change, so Bert's new password counts as entered
    // from here on.
    EXPECT_TRUE(SamePassword(session().staff.passwords.enteredPassword, "neu"));
}

// A password set when passwords were cut to 10 UTF-16 units proves itself
// typed whole; the new one is stored by characters.
TEST_F(OwnPasswordTest, APasswordStoredByTheFormerCutProvesItselfTypedWhole) {
    // Each of these emoji takes two UTF-16 units, so six are 12 units and left(10) keeps exactly
    // five.
    const QString six = QStringLiteral("😀😀😀😀😀😀");
    WriteDataFile("dvmapass.vld", {"Anna=" + Scrambled(six.left(10)), "Bert=mivo"});
    StartOwnPasswordChange(s, "Anna", "Anna");
    // The difference lies in the fifth emoji, units 9 and 10, and so still within what was stored.
    EXPECT_EQ(ProveCurrentPassword(session(), s, QStringLiteral("😀😀😀😀😁😀")).proof, OwnPasswordProof::Wrong);
    ASSERT_EQ(ProveCurrentPassword(session(), s, six).proof, OwnPasswordProof::Proved);
    // Six characters lie below today's limit of 10 characters, so all 12 units are stored and
    // nothing is cut.
    const QString next = QStringLiteral("🙂🙂🙂🙂🙂🙂");
    EXPECT_EQ(SaveOwnPassword(session(), s, next, next).status, OwnPasswordSave::Saved);
    EXPECT_EQ(Lines("dvmapass.vld")[0], "Anna=" + Scrambled(next));
}

TEST_F(OwnPasswordTest, RefusedPasswordsKeepTheFile) {
    StartOwnPasswordChange(s, "Anna", "Anna");
    ASSERT_EQ(ProveCurrentPassword(session(), s, "alt").proof, OwnPasswordProof::Proved);
    const auto before = Snapshot();
    const OwnPasswordSaveResult mismatch = SaveOwnPassword(session(), s, "eins", "zwei");
    EXPECT_EQ(mismatch.status, OwnPasswordSave::Refused);
    EXPECT_TRUE(mismatch.clearBoth);
    EXPECT_EQ(s.errorText, "Neues Passwort und Bestätigung sind nicht gleich");
    // "mivo" would be mistaken for the marker. The euro sign U+20AC turns into U+DF53 when
    // scrambled, half a surrogate pair, which UTF-8 cannot hold.
    for (const QString& refused : {QStringLiteral("mivo"), QStringLiteral("\u20AC")}) {
        EXPECT_EQ(SaveOwnPassword(session(), s, refused, refused).status, OwnPasswordSave::Refused);
        EXPECT_EQ(s.errorText, RefusedPasswordText(refused));
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(OwnPasswordTest, ChoosingAnotherEmployeeDropsTheProofInTheDialog) {
    TMaPassForm form(session(), nullptr);
    form.show();
    form.EmployeeChosen("Anna", "Anna");
    form.BPasswEMaskEdit->setText("alt");
    form.PruefenBtnClick();
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    // The proof belongs to one employee. If it outlived the choice, Anna's password would allow a
    // change of Bert's.
    form.EmployeeChosen("Bert", "Bert");
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.NPasswEMaskEdit->isEnabled());
    const auto before = Snapshot();
    form.NPasswEMaskEdit->setText("neu");
    form.NPasswBMaskEdit->setText("neu");
    // The handler is called directly, past the disabled button, so the refusal has to come from
    // the handler or the code behind it.
    form.SaveBtnClick();
    EXPECT_EQ(Snapshot(), before);
    form.close();
}

TEST_F(OwnPasswordTest, CloudModeWritesOneLine) {
    session().folderSettings.cloudMode = true;
    WriteDataFile("dxnum.vld", {"0007"});
    const QByteArray passwords = ReadRaw("dvmapass.vld");
    StartOwnPasswordChange(s, "Anna", "Anna");
    ASSERT_EQ(ProveCurrentPassword(session(), s, "alt").proof, OwnPasswordProof::Proved);
    EXPECT_EQ(SaveOwnPassword(session(), s, "neu", "neu").status, OwnPasswordSave::Saved);
    EXPECT_EQ(ReadRaw("dvmapass.vld"), passwords);
    // Unlike the administrators' dialog, this one puts only the changed line into the change file
    // and names the employee in the file name.
    EXPECT_EQ(Lines("dx_0008_9202403_tester_PC-TES_pwAnna.vld"), QStringList{"Anna=" + Scrambled("neu")});
}

// ---- Password administration --------------------------------------------------

class PasswordAdminTest : public PasswordDialogTest {
  protected:
    void SetUp() override {
        PasswordDialogTest::SetUp();
        WriteDataFile("dvlbez.vld", {"Anna=Anna Alt"});
        // Showing fills the state with the current lines, and the tests work on that state without
        // a window. An empty result means there was nothing to refuse.
        EXPECT_TRUE(PasswordAdminShow(session(), s).empty());
    }
    PasswordAdminState& s = session().staff.passwordAdmin;
};

// A password that is set appears only as "verschlüsselt". For one that is not set the marker is
// shown, and the reset is hidden because there is nothing to reset.
TEST_F(PasswordAdminTest, SelectingShowsThePasswordStateNeverThePassword) {
    PasswordAdminSelect(s, "Anna");
    EXPECT_EQ(s.passwordStateCaption, "verschlüsselt");
    EXPECT_TRUE(s.resetVisible);
    EXPECT_EQ(s.chosenLongName, "Anna Alt");
    PasswordAdminSelect(s, "Bert");
    EXPECT_EQ(s.passwordStateCaption, "mivo");
    EXPECT_FALSE(s.resetVisible);
}

TEST_F(PasswordAdminTest, GeneratedPasswordsDifferAndGoIntoAnOwnerOnlyFileOutsideTheDataFolder) {
    // With the clock standing still, two runs must nevertheless differ, so the passwords cannot
    // depend on the time alone.
    Clock::SetFixed(fixedNow);
    ASSERT_EQ(PasswordAdminExecute(s, NewPasswordTarget::Generated, QString()).done,
              PasswordExecute::OfferFile);
    const StringList first = s.passwordLines;
    ASSERT_EQ(PasswordAdminExecute(s, NewPasswordTarget::Generated, QString()).done,
              PasswordExecute::OfferFile);
    EXPECT_NE(s.passwordLines, first);
    for (int i = 0; i < s.passwordLines.Count(); ++i) {
        // The lines hold the scrambled form, so each value is turned back before its length and
        // characters are checked.
        const QString password = InvertWideChars(s.passwordLines.ValueFromIndex(i));
        EXPECT_EQ(password.size(), 6);
        for (QChar c : password) EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128);
    }

    EXPECT_EQ(PasswordFileName(fixedNow), "passworte_12032024_10h30.txt");
    // The data folder is shared by the workstations, so a file with readable passwords is refused
    // there and must not even be created.
    const PasswordFileSaving inside = WritePasswordFile(session(), s, DataPath("p.txt"), fixedNow);
    EXPECT_EQ(inside.result, PasswordFileSave::InsideDataFolder);
    EXPECT_EQ(RefusalText(inside.refusal),
              "Die Passwort-Datei darf nicht im VELORIN-Ordner gespeichert werden !");
    EXPECT_FALSE(Exists("p.txt"));

    const QString outside = tempRoot.path() + "/p.txt";
    ASSERT_EQ(WritePasswordFile(session(), s, outside, fixedNow).result, PasswordFileSave::Written);
    const QFile::Permissions perms = QFileInfo(outside).permissions();
    EXPECT_TRUE(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // The file holds passwords in clear, so group and others get no rights to it.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split("\r\n");  // the last one after the final line end
    // Each entry takes two lines, an empty one and its text, and the heading counts as one more
    // entry. Two employees make 2 * (2 + 1) = 6 lines. The split yields one extra empty piece
    // after the last line end, hence the - 1.
    EXPECT_EQ(lines.size() - 1, 2 * (s.passwordLines.Count() + 1));
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Passworte automatisch erstellt am 12.03.2024 10:30");
    EXPECT_TRUE(lines[3].startsWith("Anna=" + s.passwordFileLines.ValueFromIndex(0).left(6) + " "));
    EXPECT_TRUE(lines[3].endsWith(QString(26, ' ') + "Anna"));
    // Position 5 lies just behind "Anna=", and the six characters from there are the password. No
    // message may repeat it.
    for (const RecordedMessage& m : messages.Shown()) EXPECT_FALSE(m.text.contains(lines[3].mid(5, 6)));
}

TEST_F(PasswordAdminTest, SavingKeepsAPasswordChangedElsewhereMeanwhile) {
    PasswordAdminSelect(s, "Bert");
    ASSERT_EQ(PasswordAdminExecute(s, NewPasswordTarget::SelectedEmployee, "bert").done,
              PasswordExecute::Done);
    // A second workstation changes Anna's password between showing and saving.
    WriteDataFile("dvmapass.vld", {"Anna=" + Scrambled("anders"), "Bert=mivo", "tadmin=mivo", "kadmin=mivo"});
    // The state still holds Anna's password as it was on showing. Only the changes made here,
    // Bert's, may be laid over the fresh read, or Anna's new password would be lost.
    ASSERT_TRUE(PasswordAdminSave(session(), s).closes);
    EXPECT_EQ(Lines("dvmapass.vld"), QStringList({"Anna=" + Scrambled("anders"), "Bert=" + Scrambled("bert"),
                                                  "tadmin=mivo", "kadmin=mivo"}));
    EXPECT_FALSE(Exists("~dvmapass.vld"));
}

TEST_F(PasswordAdminTest, TypedPasswordsPassTheirChecksAndMivoOnlyThroughReset) {
    PasswordAdminSelect(s, "Anna");
    for (NewPasswordTarget target : {NewPasswordTarget::SelectedEmployee, NewPasswordTarget::Everyone})
        for (const QString& refused : {QStringLiteral("mivo"), QStringLiteral("\u20AC")})
            EXPECT_EQ(RefusalText(PasswordAdminExecute(s, target, refused).refusal),
                      RefusedPasswordText(refused));
    // A refused password must not mark the state as changed, or the next save would write for
    // nothing.
    EXPECT_FALSE(s.passwordsChanged);
    // Reset is the one way to "mivo": it writes the marker in plain text, which means that no
    // password is set.
    EXPECT_FALSE(PasswordAdminReset(s));
    EXPECT_EQ(s.passwordLines.Value("Anna"), "mivo");
}

TEST_F(PasswordAdminTest, NothingIsDoneForNobodySelected) {
    const QString none = "Es ist kein Mitarbeiter ausgewählt";
    EXPECT_EQ(RefusalText(PasswordAdminReset(s)), none);
    EXPECT_EQ(RefusalText(PasswordAdminSetReadOnly(s, true)), none);
    EXPECT_EQ(RefusalText(PasswordAdminExecute(s, NewPasswordTarget::SelectedEmployee, "neu").refusal), none);
    // Setting a password for everyone needs no selection, so the missing password is what gets
    // reported here.
    EXPECT_EQ(RefusalText(PasswordAdminExecute(s, NewPasswordTarget::Everyone, "").refusal),
              "Geben Sie ein Passwort ein.");
    EXPECT_FALSE(s.passwordsChanged || s.readOnlyFlagsChanged);
}

// A tick changes only the dialog's state. The session's long names and the file stay as they were
// until the dialog is saved, so cancelling has nothing to undo.
TEST_F(PasswordAdminTest, CancelAfterAReadOnlyTickLeavesTheLongNamesAlone) {
    const StringList names = session().employeeLists.longNames;
    const QByteArray file = ReadRaw("dvlbez.vld");
    TMaPwResetForm form(session());
    ScopedModalHook hook([&](QDialog& d) {
        form.MaPwResetLBox->setCurrentRow(0);
        // The employee is chosen in the state explicitly, so the tick applies to Anna however the
        // list row is handled.
        PasswordAdminSelect(session().staff.passwordAdmin, "Anna");
        form.MaNurLeserechteCBox->click();
        EXPECT_TRUE(session().staff.passwordAdmin.readOnly);
        form.CancelBtn->click();
        EXPECT_FALSE(d.isVisible());
    });
    ShowModal(form);
    EXPECT_EQ(session().employeeLists.longNames, names);
    EXPECT_EQ(ReadRaw("dvlbez.vld"), file);

    // Saved, the flag goes in under the long names' lock.
    EXPECT_TRUE(PasswordAdminShow(session(), s).empty());
    PasswordAdminSelect(s, "Anna");
    EXPECT_FALSE(PasswordAdminSetReadOnly(s, true));
    ASSERT_TRUE(PasswordAdminSave(session(), s).closes);
    // The flag becomes a line of its own, "Anna_lbez=1", beside the long name, which keeps its
    // line.
    EXPECT_EQ(Lines("dvlbez.vld"), QStringList({"Anna=Anna Alt", "Anna_lbez=1"}));
    EXPECT_FALSE(Exists("~dvlbez.vld"));
}

}  // namespace
