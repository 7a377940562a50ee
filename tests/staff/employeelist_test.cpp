/*
 * Tests the employee list editor and what its save does to the files that hold lines per employee.
 * Loading fills session().staff.employeeList; adding, removing and moving change only that state,
 * and the save asks, takes the locks and rewrites the list together with the password, weekly plan
 * and department files. Long names and contact data are not touched, so lines of removed employees
 * remain there. Several tests follow such leftover lines through the contacts, long name, password
 * and planner code after a key returns in another spelling.
 */
#include "staff/employeelist.h"

#include "appointments/dayeditgates.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/viewwindows.h"
#include "planner/hover.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/employeekeys.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"
#include "staff/longnames.h"
#include "staff/passwordadmin.h"
#include "staff/passwords.h"
#include "staffenv.h"
#include "support/upwardfakes.h"
#include "website/activesite.h"
#include "website/onlineentrysite.h"

namespace {

// The side files start in a different order from the list: the weekly plan has Bert first, and in
// the password file a role line stands between the two employees. This makes it visible whether a
// save really sorts them by the list.
class EmployeeListTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        WriteDataFile("dvma3.vld", {"Anna", "Bert"});
        WriteDataFile("dvmapass.vld", {"Anna=mivo", "tadmin=\uFF8B", "Bert=\uFF9D", "kadmin=mivo"});
        WriteDataFile("dvmawoch.vld", {"Bert=1111144", "Anna=1111100"});
        WriteDataFile("dvmaabt.vld", {"Anna=Verkauf", "Bert=keine"});
        WriteDataFile("dvlbez.vld", {"Bert=Bert Brandt"});
        WriteDataFile("dvmatelef.vld", {"Bert=0815"});
        WriteDataFile("dvconfig.vld", {"dbversion=13081", "firma=Muster GmbH"});
        EXPECT_TRUE(LoadEmployeeListEditor(session()).empty());
    }
    // Saves as the window does, answering its question with answer; told
    // receives what the user is asked and told, in that order.
    EditorResult Save(DialogAnswer answer = DialogAnswer::Yes) {
        // Questions reach told during this call and refusals only after it, so told grows over
        // several saves. Tests that save repeatedly look at its last entry or clear it first.
        const EmployeeListSaving saving = SaveEmployeeListEdits(session(), Answering(answer));
        for (const Refusal& r : saving.refusals) told << RefusalText(r);
        return saving.result;
    }
    YesNoQuestion Answering(DialogAnswer answer) {
        return [this, answer](const QString& question) {
            told << question;
            return answer;
        };
    }
    QStringList told;
    void Add(const QString& key) {
        session().staff.employeeList.newKeyText = key;
        // In a helper, a failed ASSERT ends only the helper. The test itself goes on with the
        // employee missing.
        ASSERT_TRUE(AddEmployeeToList(session())) << session().staff.employeeList.errorText.toStdString();
    }
};

TEST_F(EmployeeListTest, NewKeyRules) {
    const StringList keys{"Anna", "Bert"};
    // Only one broken rule is reported: "A#b=c" contains two forbidden signs and gets the message
    // for '#'. An equal sign would split a line in the wrong place, "tadmin" shares the password
    // file with the employees, and "Anna_lbez" would collide with Anna's read-only flag.
    const struct {
        QString key;
        QString error;
    } cases[] = {
        {"", "Eingabefeld  'Neuer Mitarbeiter'  ist leer"},
        {"Anna", " Mitarbeiter  Anna  ist bereits vorhanden !"},
        {"A#b=c", "Das Zeichen '#' darf nicht verwendet werden!"},
        {"Abcdefghi=", "Das Zeichen '=' darf nicht verwendet werden!"},
        {"a/b", "Das Zeichen '/' darf nicht verwendet werden!"},
        {"a\\b", "Das Zeichen '\\' darf nicht verwendet werden!"},
        {"a\tb", "Steuerzeichen dürfen nicht verwendet werden!"},
        {QChar(0xFEFF) + QStringLiteral("Lea"),
         "Das unsichtbare Zeichen U+FEFF darf nicht verwendet werden!"},
        {"Abcdefghijk", "Der Name darf max. 10 Zeichen lang sein!"},
        {"..", "Der Name '..' darf nicht verwendet werden!"},
        {".", "Der Name '.' darf nicht verwendet werden!"},
        {"anna", " Mitarbeiter  anna  unterscheidet sich von  Anna  nur durch Groß-/Kleinschreibung !"},
        {"TAdmin", "Der Name 'TAdmin' ist für das Programm reserviert!"},
        {"Anna_lbez", "Der Name 'Anna_lbez' ist für das Programm reserviert!"},
        {"_Anna", "Der Name '_Anna' ist für das Programm reserviert!"},
        {"Abcdefghij", ""},
        {"Carl Ott", ""},
        {" Carl", "Der Name darf nicht mit einem Leerzeichen beginnen oder enden!"},
        {"Carl ", "Der Name darf nicht mit einem Leerzeichen beginnen oder enden!"},
        {"   ", "Der Name darf nicht mit einem Leerzeichen beginnen oder enden!"},
        {"Carl\u00A0", "Der Name darf nicht mit einem Leerzeichen beginnen oder enden!"},
        {"Anna ", "Der Name darf nicht mit einem Leerzeichen beginnen oder enden!"},
        {"Jürgen", ""},
        {"Schneider\U0001F600", ""},  // ten characters, eleven UTF-16 units
        {"Schneider\U0001F600X", "Der Name darf max. 10 Zeichen lang sein!"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNewEmployeeKey(c.key, keys), c.error) << c.key.toStdString();
}

// Over a hand-edited list the one key rule also refuses a key equal, when
// letter case is ignored, to one before it; the first keeps its lines.
TEST(EmployeeKeyRuleTest, RefusesALaterKeyEqualButForLetterCase) {
    // The spelling that comes first in the list is the valid one, so both "MEIER" and "meier" are
    // refused with reference to "Meier". "A=B" fails for its sign although it is in the list, and
    // "Neu" passes although it is not.
    const EmployeeKeyRule rule(
        {"Meier", "MEIER", "Jörg", "JÖRG", "Joerg", "Straße", "STRASSE", "A=B", "meier"});
    const QString caseOnly = "Der Name unterscheidet sich von '%1' nur durch Groß-/Kleinschreibung!";
    const std::pair<QString, QString> cases[] = {
        {"Meier", ""},
        {"MEIER", caseOnly.arg("Meier")},
        {"meier", caseOnly.arg("Meier")},
        {"Jörg", ""},
        {"JÖRG", caseOnly.arg("Jörg")},
        {"Joerg", ""},  // spelt otherwise, not only cased otherwise
        {"Straße", ""},
        {"STRASSE", ""},  // the files, like the list editor, tell "ß" from "SS"
        {"A=B", "Das Zeichen '=' darf nicht verwendet werden!"},
        {"Nicht in der Liste", "Der Name darf max. 10 Zeichen lang sein!"},
        {"Neu", ""},
    };
    for (const auto& [key, why] : cases) EXPECT_EQ(rule.Unstorable(key), why) << key.toStdString();
    EXPECT_EQ(EmployeeKeyRule().Unstorable("MEIER"), "");  // no list: the key alone
}

// A saved key respelt only in letter case would leave its lines, PIN and
// entries under the old spelling: the editor refuses it until the old key is
// saved away. The same spelling comes back as it was.
TEST_F(EmployeeListTest, ASavedKeyIsNotRespeltInLetterCase) {
    EmployeeListEditorState& s = session().staff.employeeList;
    // Rows count from 0, so this selects Bert. The removal changes only the editor's list; the
    // saved one still holds him, which is why the other spellings below are refused.
    s.Selected = 1;
    RemoveEmployeeFromList(session());
    for (const char* respelt : {"BERT", "bert"}) {
        s.newKeyText = respelt;
        EXPECT_FALSE(AddEmployeeToList(session())) << respelt;
        EXPECT_EQ(s.errorText, "Die Groß-/Kleinschreibung von  Bert  kann nicht geändert werden !");
    }
    EXPECT_EQ(s.listKeys.Lines(), QStringList{"Anna"});
    // The refused attempts must have left nothing behind: the original spelling is accepted and
    // the file ends up as it began.
    Add("Bert");
    EXPECT_EQ(Save(), EditorResult::Close);
    EXPECT_EQ(Lines("dvma3.vld"), QStringList({"Anna", "Bert"}));

    // Removed and saved, the old spelling is gone from the list: a new key may take its letters.
    ASSERT_TRUE(LoadEmployeeListEditor(session()).empty());
    s.Selected = 1;
    RemoveEmployeeFromList(session());
    EXPECT_EQ(Save(), EditorResult::Close);
    ASSERT_TRUE(LoadEmployeeListEditor(session()).empty());
    Add("BERT");
    EXPECT_EQ(s.listKeys.Lines(), QStringList({"Anna", "BERT"}));
}

// A key respelt by removing it, saving and adding it anew starts without the
// old spelling's long name and contact lines, in both editors as on the site
// and in the planner's card; a save with nothing typed leaves those lines as
// they are, and what the user types for the new key is the new key's alone.
TEST_F(EmployeeListTest, ARespeltKeyShowsTheSameLinesInTheEditorsAndOnTheSite) {
    // Gives Bert a line of each contact kind, so that a lookup ignoring letter case would show up
    // in every field.
    WriteDataFile("dvmatelef.vld", {"Bert=0815", "m_Bert=0170 1", "e_Bert=bert@example.org", "p_Bert=7"});
    EmployeeListEditorState& s = session().staff.employeeList;
    s.Selected = 1;
    RemoveEmployeeFromList(session());
    ASSERT_EQ(Save(), EditorResult::Close);
    ASSERT_TRUE(LoadEmployeeListEditor(session()).empty());
    Add("BERT");
    ASSERT_EQ(Save(), EditorResult::Close);
    // Saving the list leaves the contact file alone, so these are still Bert's four lines. They
    // are the base for both comparisons further down.
    const QStringList contactLines = Lines("dvmatelef.vld");

    // Asks every place that shows an employee's name or contact data for the same key. It also
    // leaves that key chosen in the long name and contacts editors, and the saves after it rely on
    // this.
    const auto shown = [&](const QString& key) {
        EXPECT_TRUE(MaLBezFormShow(session()).empty());
        MaLBezChoose(session(), key);
        EXPECT_TRUE(LoadContactsEditor(session()).empty());
        ChooseContact(session(), key);
        const EmployeeContactsState& c = session().staff.contacts;
        const ContactCard card = ContactCardOf(session(), key);
        return QStringList{
            session().staff.longNames.longNameText,
            c.chosenLongName,
            EmployeeMonthInputsOf(session(), key).displayName,
            c.phoneText + u'|' + c.mobileText + u'|' + c.mailText + u'|' + c.personnelNumberText,
            card.phoneCaption + u'|' + card.mobileCaption + u'|' + card.mailCaption,
            EmployeeMailAddress(c.ContactLines, key),
            DisplayNameOf(session(), key)};
    };
    // Without lines of its own, BERT has empty long names, and the display name falls back to the
    // key. The space in "|| " belongs to the mail caption, which puts one before the address even
    // when there is none.
    EXPECT_EQ(shown("BERT"), QStringList({"", "", "BERT", "|||", "|| ", kNoMailAddress, "BERT"}));
    EXPECT_EQ(SaveContacts(session()).outcome, ContactsSaveOutcome::Saved);
    EXPECT_EQ(Lines("dvmatelef.vld"), contactLines);
    EXPECT_FALSE(CloseContactsEditor(session()));

    // What the user types for BERT is BERT's; Bert's lines stay Bert's.
    session().staff.longNames.longNameText = "Bert Groß";
    EXPECT_FALSE(MaLBezSave(session()).refusal);
    ASSERT_TRUE(LoadContactsEditor(session()).empty());
    ChooseContact(session(), "BERT");
    session().staff.contacts.mailText = "gross@example.org";
    EXPECT_EQ(SaveContacts(session()).outcome, ContactsSaveOutcome::Saved);
    EXPECT_FALSE(CloseContactsEditor(session()));
    // Both spellings now stand side by side with their own names, so keys in these files must be
    // compared exactly, with letter case.
    EXPECT_EQ(Lines("dvlbez.vld"), QStringList({"Bert=Bert Brandt", "BERT=Bert Groß"}));
    EXPECT_EQ(Lines("dvmatelef.vld"), contactLines + QStringList{"e_BERT=gross@example.org"});
    EXPECT_EQ(shown("BERT"), QStringList({"Bert Groß", "Bert Groß", "Bert Groß", "||gross@example.org|",
                                          "|| gross@example.org", "gross@example.org", "Bert Groß"}));
    EXPECT_FALSE(CloseContactsEditor(session()));
}

// A read-only key removed, saved and added in another spelling starts with
// every right: the password administration shows the new key not read-only
// and, with the read-only rule in force, its workstation may change
// appointments; the flag stays the removed spelling's, and ticking the box
// gives the new key a flag of its own.
TEST_F(EmployeeListTest, ARespeltKeyStartsWithoutTheRemovedKeysReadOnlyFlag) {
    // The second line is Bert's read-only flag. Saving the employee list does not remove it, so it
    // is still there when BERT is added.
    WriteDataFile("dvlbez.vld", {"Bert=Bert Brandt", "Bert_lbez=1"});
    session().staff.employeeList.Selected = 1;
    RemoveEmployeeFromList(session());
    ASSERT_EQ(Save(), EditorResult::Close);
    ASSERT_TRUE(LoadEmployeeListEditor(session()).empty());
    Add("BERT");
    ASSERT_EQ(Save(), EditorResult::Close);

    PasswordAdminState admin;
    ASSERT_TRUE(PasswordAdminShow(session(), admin).empty());
    PasswordAdminSelect(admin, "BERT");
    EXPECT_FALSE(admin.readOnly);

    session().folderSettings.employeeReadOnlyInForce = true;
    session().staff.passwords.passwordLines = StringList(Lines("dvmapass.vld"));
    const auto editRight = [this](const QString& key) {
        // The gate judges the employee set for this workstation. The name is set as well because
        // the refusal text mentions it.
        session().workstation.workstationEmployee = key;
        session().workstation.workstationEmployeeName = key;
        const EditGate gate = TestAppointmentEditRight(session(), EditRightFor::WorkstationEmployee);
        return gate.open ? QStringLiteral("offen") : RefusalText(gate.refusal);
    };
    EXPECT_EQ(editRight("BERT"), "offen");
    // The counterpart to the check above: the rule is in force and Bert's flag still works, so
    // BERT's open gate comes from the spelling and not from a rule that is switched off.
    EXPECT_EQ(
        editRight("Bert"),
        "Eine Terminänderung ist nicht möglich !\n\nMitarbeiter(in) Bert hat nur Leserechte im Programm.");

    // Ticking adds a line for exactly this spelling, and unticking removes only that one.
    // "Bert_lbez=1" survives both.
    EXPECT_FALSE(PasswordAdminSetReadOnly(admin, true));
    EXPECT_EQ(admin.longNames.Lines(), QStringList({"Bert=Bert Brandt", "Bert_lbez=1", "BERT_lbez=1"}));
    EXPECT_FALSE(PasswordAdminSetReadOnly(admin, false));
    EXPECT_EQ(admin.longNames.Lines(), QStringList({"Bert=Bert Brandt", "Bert_lbez=1"}));
}

TEST_F(EmployeeListTest, AddInsertsBeforeTheSelectionAndMovesStayInBounds) {
    EmployeeListEditorState& s = session().staff.employeeList;
    Add("Carl");
    s.Selected = 1;
    // The new key goes in before the selected row. Dora takes row 1 and the selection moves to 2,
    // so Bert stays selected.
    Add("Dora");
    EXPECT_EQ(s.listKeys.Lines(), QStringList({"Anna", "Dora", "Bert", "Carl"}));
    EXPECT_EQ(s.Selected, 2);
    EXPECT_EQ(EmployeeListCounterText(session()), "4 Mitarbeiter");

    s.Selected = 0;
    // Moving the first row up or the last row down does nothing and gives no error.
    MoveEmployeeInList(session(), -1);
    s.Selected = 3;
    MoveEmployeeInList(session(), +1);
    EXPECT_EQ(s.listKeys.Lines(), QStringList({"Anna", "Dora", "Bert", "Carl"}));
    EXPECT_TRUE(s.errorText.isEmpty());
    // Carl goes from row 3 to row 2 and the selection goes with him, so repeated presses keep
    // moving the same employee.
    MoveEmployeeInList(session(), -1);
    EXPECT_EQ(s.listKeys.Lines(), QStringList({"Anna", "Dora", "Carl", "Bert"}));
    EXPECT_EQ(s.Selected, 2);

    // -1 means that nobody is selected. Removing and transferring appointments each refuse this
    // with a text of their own.
    s.Selected = -1;
    RemoveEmployeeFromList(session());
    EXPECT_EQ(s.errorText, "Es ist kein Mitarbeiter markiert");
    EXPECT_FALSE(MayTransferAppointments(session()));
    EXPECT_EQ(s.errorText, "Markieren Sie einen Mitarbeiter (Quelldaten)");
}

TEST_F(EmployeeListTest, SaveKeepsTheSideFilesInStep) {
    RecordingViews views;
    views.ConnectTo(session());
    session().staff.employeeList.Selected = 1;
    RemoveEmployeeFromList(session());
    Add("Carl");

    EXPECT_EQ(Save(), EditorResult::Close);
    EXPECT_EQ(told, QStringList{"Wollen Sie die Änderungen wirklich speichern ?"});
    EXPECT_EQ(Lines("dvma3.vld"), QStringList({"Anna", "Carl"}));
    // Employee lines come first, in list order, followed by the role lines in their former order.
    // Bert's line is gone and Carl starts with "mivo".
    EXPECT_EQ(Lines("dvmapass.vld"), QStringList({"Anna=mivo", "Carl=mivo", "tadmin=\uFF8B", "kadmin=mivo"}));
    // A new employee gets no weekly plan line, unlike the password and department files, where
    // defaults are filled in.
    EXPECT_EQ(Lines("dvmawoch.vld"), QStringList({"Anna=1111100"}));
    EXPECT_EQ(Lines("dvmaabt.vld"), QStringList({"Anna=Verkauf", "Carl=keine"}));
    EXPECT_EQ(Lines("dvlbez.vld"), QStringList({"Bert=Bert Brandt"}));
    EXPECT_EQ(Lines("dvmatelef.vld"), QStringList({"Bert=0815"}));
    EXPECT_EQ(Lines("dvchange.vld"), QStringList({"change"}));
    EXPECT_EQ(session().employeeLists.allEmployees.Lines(), QStringList({"Anna", "Carl"}));
    EXPECT_EQ(session().poll.employeeCountCaption, "2 von 2");
    // Exactly one refresh of the month view is allowed, however many files the save wrote.
    EXPECT_EQ(views.Count("month"), 1);
    // The save took these locks itself, so it has to give them back. Locks taken beforehand for
    // the editor are handled differently.
    for (const char* lock : {"~dvma3.vld", "~dvmapass.vld", "~dvmawoch.vld", "~dvmaabt.vld"})
        EXPECT_FALSE(Exists(lock)) << lock;
}

TEST_F(EmployeeListTest, ReorderRewritesAllSideFilesInTheNewOrder) {
    session().staff.employeeList.Selected = 1;
    // Only the order changes. Each value has to move with its key, and the role lines stay at the
    // end.
    MoveEmployeeInList(session(), -1);
    EXPECT_EQ(Save(), EditorResult::Close);
    EXPECT_EQ(Lines("dvma3.vld"), QStringList({"Bert", "Anna"}));
    EXPECT_EQ(Lines("dvmapass.vld"),
              QStringList({"Bert=\uFF9D", "Anna=mivo", "tadmin=\uFF8B", "kadmin=mivo"}));
    EXPECT_EQ(Lines("dvmawoch.vld"), QStringList({"Bert=1111144", "Anna=1111100"}));
    EXPECT_EQ(Lines("dvmaabt.vld"), QStringList({"Bert=keine", "Anna=Verkauf"}));
}

TEST_F(EmployeeListTest, AHeldLockStopsTheSaveAndChangesNothing) {
    // Each lock is held alone in turn. Since nothing may change whichever one is missing, the save
    // needs all four before it writes the first file.
    for (const char* lock : {"~dvmawoch.vld", "~dvmaabt.vld", "~dvmapass.vld", "~dvma3.vld"}) {
        SCOPED_TRACE(lock);
        Hold(lock);
        // Taken after the lock file was placed, because that file is part of the folder's content
        // too.
        const auto before = Snapshot();
        // Starts each round from the saved list. Otherwise Carl would still be in the editor from
        // the round before, and adding him would be refused.
        EXPECT_TRUE(LoadEmployeeListEditor(session()).empty());
        Add("Carl");
        told.clear();
        EXPECT_EQ(Save(), EditorResult::StayOpen);
        EXPECT_EQ(told, QStringList({"Wollen Sie die Änderungen wirklich speichern ?",
                                     QStringLiteral("Datei ist momentan gesperrt ! ( %1 )").arg(lock)}));
        EXPECT_EQ(Snapshot(), before);
        // The edits remain marked as unsaved, so the user can try again once the lock is free.
        EXPECT_EQ(session().staff.employeeList.ListChanged, 1);
        QFile::remove(DataPath(lock));
    }
}

TEST_F(EmployeeListTest, LocksTakenForTheEditorAreKeptByTheSaveAndGivenBackOnClose) {
    // The save must recognise these locks as its own instead of reporting them as held, and must
    // leave them in place until the editor closes.
    ASSERT_FALSE(TakeEmployeeListLocks(session()));
    Add("Carl");
    EXPECT_EQ(Save(), EditorResult::Close);
    EXPECT_EQ(Lines("dvma3.vld"), QStringList({"Anna", "Bert", "Carl"}));
    EXPECT_TRUE(Exists("~dvma3.vld"));
    EXPECT_TRUE(Exists("~dvmapass.vld"));
    EXPECT_FALSE(CloseEmployeeListEditor(session()));
    EXPECT_FALSE(Exists("~dvma3.vld"));
    EXPECT_FALSE(Exists("~dvmapass.vld"));

    Hold("~dvmapass.vld");
    EXPECT_EQ(RefusalText(TakeEmployeeListLocks(session())),
              "Datei ist momentan gesperrt ! ( ~dvmapass.vld )");
    // When the second lock is refused, the first is given back. Otherwise a failed opening would
    // block the list for everyone.
    EXPECT_FALSE(Exists("~dvma3.vld"));
}

TEST_F(EmployeeListTest, NoAnswerStillSavesAnEditedTitleUnderItsLock) {
    Add("Carl");
    session().staff.employeeList.companyTitle = "Neue GmbH";
    // Tells the save that the title was edited. The list and the title are saved separately, so
    // answering no to the list does not drop the title.
    session().staff.employeeList.FirmaModified = true;
    // Another workstation added a setting since the editor read the file.
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "firma=Muster GmbH", "mainfo1=Tel."});

    EXPECT_EQ(Save(DialogAnswer::No), EditorResult::Close);
    EXPECT_EQ(Lines("dvma3.vld"), QStringList({"Anna", "Bert"}));
    // The title replaces only its own line in a fresh read of the file, so the setting added
    // meanwhile is kept.
    EXPECT_EQ(Lines("dvconfig.vld"), QStringList({"dbversion=13081", "firma=Neue GmbH", "mainfo1=Tel."}));
    EXPECT_EQ(session().main.status.companyCaption, " Neue GmbH");
    EXPECT_TRUE(Exists("dvchange.vld"));
    EXPECT_FALSE(Exists("~dvconfig.vld"));
}

TEST_F(EmployeeListTest, SaveRefusalsAndQuestions) {
    EmployeeListEditorState& s = session().staff.employeeList;
    EXPECT_EQ(s.companyTitle, "Muster GmbH");
    // With nothing changed no question is asked; the user gets a notice and the window closes.
    EXPECT_EQ(Save(), EditorResult::Close);
    EXPECT_EQ(told, QStringList{"Sie haben keine Änderungen vorgenommen"});

    s.companyTitle.clear();
    EXPECT_EQ(Save(), EditorResult::FocusTitle);
    EXPECT_EQ(told.last(), "Die Mitarbeiterliste hat keine Bezeichnung!");

    // The title is still empty here, yet the complaint is about the employees, so the empty list
    // is checked before the title.
    s.listKeys.Clear();
    const auto before = Snapshot();
    EXPECT_EQ(Save(), EditorResult::StayOpen);
    EXPECT_EQ(told.last(), "Sie müssen mindestens 1 Mitarbeiter eintragen !");
    EXPECT_EQ(Snapshot(), before);

    // Emptying listKeys directly did not set the changed flag, so closing is allowed without
    // asking, whatever the prepared answer.
    EXPECT_TRUE(EmployeeListMayCancel(session(), Answering(DialogAnswer::No)));
    s.ListChanged = 1;
    EXPECT_FALSE(EmployeeListMayCancel(session(), Answering(DialogAnswer::No)));
    // A question closed without an answer keeps the editor open, so edits are lost only after an
    // explicit yes.
    EXPECT_FALSE(EmployeeListMayCancel(session(), Answering(DialogAnswer::None)));
    EXPECT_TRUE(EmployeeListMayCancel(session(), Answering(DialogAnswer::Yes)));
    EXPECT_EQ(told.last(), "Wollen Sie die Änderungen wirklich verwerfen ?");
}

TEST_F(EmployeeListTest, MissingSideFilesAreReportedAndNotCreated) {
    // The two missing files are treated differently. The weekly plan is reported and stays
    // missing, whereas the password file is written anew with "mivo" for every employee and
    // without the role lines.
    QFile::remove(DataPath("dvmawoch.vld"));
    QFile::remove(DataPath("dvmapass.vld"));
    Add("Carl");
    EXPECT_EQ(Save(), EditorResult::Close);
    EXPECT_TRUE(told.contains("Mitarbeiter-Wochenplan-Datei kann nicht geöffnet werden, keine Speichern"));
    EXPECT_FALSE(Exists("dvmawoch.vld"));
    EXPECT_EQ(Lines("dvmapass.vld"), QStringList({"Anna=mivo", "Bert=mivo", "Carl=mivo"}));
    EXPECT_EQ(Lines("dvmaabt.vld"), QStringList({"Anna=Verkauf", "Bert=keine", "Carl=keine"}));
}

TEST_F(EmployeeListTest, CloudModeWritesThePasswordsAsAChangeFile) {
    // In this mode the list and the departments are still written directly, but the new passwords
    // go into a numbered change file and dvmapass.vld must stay the same byte for byte.
    session().folderSettings.cloudMode = true;
    // An own password change not yet synchronised.
    WriteDataFile("dx_0007_9202403_tester_PC-TES_pwAnna.vld", {"Anna=\uFF9E"});
    // The last number used. The save counts on from it, which gives the 0008 in the name expected
    // below.
    WriteDataFile("dxnum.vld", {"0007"});
    const QByteArray passwordsBefore = ReadRaw("dvmapass.vld");
    Add("Carl");
    EXPECT_EQ(Save(), EditorResult::Close);
    EXPECT_EQ(Lines("dvma3.vld"), QStringList({"Anna", "Bert", "Carl"}));
    EXPECT_EQ(Lines("dvmaabt.vld"), QStringList({"Anna=Verkauf", "Bert=keine", "Carl=keine"}));
    EXPECT_EQ(ReadRaw("dvmapass.vld"), passwordsBefore);
    const QString changeFile = "dx_0008_9202403_tester_PC-TES_pwMliste.vld";
    // The change file holds the complete list, not just Carl. Anna's value comes from the pending
    // change and not from dvmapass.vld; otherwise this file would undo her new password.
    EXPECT_EQ(Lines(changeFile),
              QStringList({"Anna=\uFF9E", "Bert=\uFF9D", "Carl=mivo", "tadmin=\uFF8B", "kadmin=mivo"}));
    // The save does not write the change marker in this mode, although it did change the list and
    // the departments.
    EXPECT_FALSE(Exists("dvchange.vld"));
    EXPECT_FALSE(Exists("~dvmawoch.vld"));
}

}  // namespace
