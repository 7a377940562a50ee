/*
 * Tests the editor for contact data, departments, department colours and field captions from
 * loading to saving. Loading fills shared lists and separate edit copies in
 * session().staff.contacts. Choosing an employee first commits the text fields of the one chosen
 * before, then shows the new one. Saving writes the edit copies to their files under lock files,
 * brings the shared lists up to date and returns its refusals along with the outcome. A save can
 * therefore count as saved and still carry refusals, and several tests depend on that.
 */
#include "staff/contacts.h"

#include <QProcess>

#include "core/viewwindows.h"
#include "session/session.h"
#include "staff/contactcaptions.h"
#include "staff/employeeselection.h"
#include "staffenv.h"
#include "support/upwardfakes.h"

namespace {

// Three employees, listed unsorted so that the sorted contactKeys can be told from file order. In
// the contact file a bare key holds the phone number, and the prefixes m_, e_ and p_ hold mobile,
// mail and personnel number. The old content of dvchange.vld lets a test see that a save rewrote
// the marker.
class ContactTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        WriteDataFile("dvma3.vld", {"Bert", "Anna", "Carl"});
        WriteDataFile("dvmatelef.vld", {"Anna=0711 1", "m_Anna=0170 2", "e_Anna=anna@example.org"});
        WriteDataFile("dvmaabt.vld", {"Anna=Verkauf", "Bert=keine", "Carl=Lager"});
        WriteDataFile("dvabt.vld", {"keine=clWhite", "Verkauf=255", "Lager=x"});
        WriteDataFile("dvconfig.vld", {"dbversion=13081"});
        WriteDataFile("dvchange.vld", {"alt"});
        EXPECT_TRUE(LoadContactsEditor(session()).empty());
    }
    // Answers every question with answer and remembers it.
    YesNoQuestion Answering(DialogAnswer answer) {
        // The callback keeps a pointer to the fixture and records each question, so a test can
        // also prove that nothing was asked.
        return [this, answer](const QString& question) {
            questions << question;
            return answer;
        };
    }
    QStringList questions;
};

TEST_F(ContactTest, EmployeeColoursFollowTheirDepartments) {
    EmployeeContactsState& s = session().staff.contacts;
    // Dora's department has no colour line, so she gets no line at all in the result, whereas
    // Carl's "x" becomes clWhite.
    s.EmployeeDepartments.Add("Dora=Ohne Farbe");
    BuildEmployeeColours(session());
    EXPECT_EQ(s.EmployeeColours.Lines(), QStringList({"Anna=255", "Bert=clWhite", "Carl=clWhite"}));

    // Decimal values carry red in the lowest byte: 255 is pure red, and 16711680, which is
    // 0xFF0000, is pure blue. Text that is no colour falls back to white, as "x" does.
    const struct {
        QString text;
        QColor colour;
    } cases[] = {{"x", Qt::white},
                 {"255", QColor(255, 0, 0)},
                 {"16711680", QColor(0, 0, 255)},
                 {"clRed", QColor(255, 0, 0)},
                 {"clNavy", QColor(0, 0, 128)},
                 {"$00FF00", QColor(0, 255, 0)},
                 {"quatsch", Qt::white}};
    for (const auto& c : cases) EXPECT_EQ(ColourFromText(c.text), c.colour) << c.text.toStdString();
}

// The colours by the rule of a lookup by name (letter case ignored, the first
// line of a department counts), for a list far larger than a hand-made one.
TEST_F(ContactTest, EmployeeColoursOfManyEmployeesMatchALookupByName) {
    EmployeeContactsState& s = session().staff.contacts;
    // The awkward lines are deliberate: "verkauf=999" comes second and must never win, "ohne
    // Zeichen" has no name to find, and "=leer" is the colour of the empty department name.
    s.DepartmentColours = StringList{QStringList{"Verkauf=255", "verkauf=999", "LAGER=x", "Büro=clNavy",
                                                 "ohne Zeichen", "=leer", "Straße=clRed"}};
    QStringList departments;
    const QStringList names = {"Verkauf", "VERKAUF", "lager", "Lager",   "büro",
                               "BÜRO",    "Fehlt",   "",      "STRASSE", "straße"};
    // The ten names repeat, so each occurs 2000 times. "Fehlt" has no colour, and "STRASSE" does
    // not match "Straße" because ignoring case does not turn ß into SS. The other eight match,
    // which makes the 16000 lines expected below.
    for (int i = 0; i < 20000; ++i) departments << QStringLiteral("MA%1=").arg(i) + names[i % names.size()];
    departments << "ohne Gleichheitszeichen";
    s.EmployeeDepartments = StringList{departments};
    BuildEmployeeColours(session());

    // A plain nested search serves as the reference. It is slow but easy to check, and it keeps
    // the employees' order, so the comparison covers order as well as content.
    QStringList model;
    for (const QString& line : departments) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString department = line.mid(eq + 1);
        for (const QString& d : s.DepartmentColours.Lines()) {
            const qsizetype deq = d.indexOf(u'=');
            if (deq < 0 || QStringView(d).left(deq).compare(department, Qt::CaseInsensitive) != 0) continue;
            const QString colour = d.mid(deq + 1);
            model << line.left(eq) + u'=' + (colour == u"x" ? QStringLiteral("clWhite") : colour);
            // Stopping at the first hit is what gives the first line of a department precedence
            // over later ones.
            break;
        }
    }
    EXPECT_EQ(s.EmployeeColours.Lines(), model);
    EXPECT_EQ(s.EmployeeColours.Count(), 16000);
}

TEST_F(ContactTest, CommittingFieldsAndTheChangedFlag) {
    EmployeeContactsState& s = session().staff.contacts;
    EXPECT_EQ(s.contactKeys, QStringList({"Anna", "Bert", "Carl"}));
    ChooseContact(session(), "Anna");
    EXPECT_EQ(s.mobileText, "0170 2");
    EXPECT_EQ(s.departmentText, "Verkauf");
    // An emptied field must remove its line, not leave "m_Anna=" behind; a newly filled one is
    // added at the end.
    s.mobileText.clear();
    s.personnelNumberText = "4711";
    // Moving on to another employee is what commits Anna's fields. Until then the edits exist only
    // in the text fields.
    ChooseContact(session(), "Bert");
    EXPECT_EQ(s.EditContacts.Lines(), QStringList({"Anna=0711 1", "e_Anna=anna@example.org", "p_Anna=4711"}));
    EXPECT_EQ(s.Changed, 1);
    // The shared list stays as loaded until the save.
    EXPECT_EQ(s.ContactLines.Count(), 3);
    EXPECT_EQ(s.ContactLines.Value("m_Anna"), "0170 2");
}

TEST_F(ContactTest, DepartmentNamesAndDeletion) {
    EmployeeContactsState& s = session().staff.contacts;
    // The existing name is found whatever its letter case. An empty name is refused too, but with
    // an empty text, so the user is told nothing.
    const struct {
        QString name, refused;
    } refusedNames[] = {{"verkauf", "Die Abteilung ist schon vorhanden !"},
                        {"A=B", "Das Zeichen '=' darf nicht verwendet werden!"},
                        {"A#B", "Das Zeichen '#' darf nicht verwendet werden!"},
                        {"", ""}};
    for (const auto& c : refusedNames) {
        const DepartmentAdding adding = AddDepartment(session(), c.name);
        EXPECT_FALSE(adding.added) << c.name.toStdString();
        EXPECT_EQ(RefusalText(adding.refusal), c.refused);
    }
    EXPECT_TRUE(AddDepartment(session(), "Einkauf").added);
    // The items shown are sorted without regard to letter case, while the colour file keeps its
    // own order and gets the new department at the end. Row numbers refer to the sorted items.
    EXPECT_EQ(s.departmentItems, QStringList({"Einkauf", "keine", "Lager", "Verkauf"}));

    // The department "keine" is refused before any question is asked, since employees of a deleted
    // department are moved to it.
    const DepartmentDeletion none = DeleteDepartment(session(), "keine", Answering(DialogAnswer::Yes));
    EXPECT_FALSE(none.deleted);
    EXPECT_EQ(RefusalText(none.refusal), " Die Abteilung 'keine' kann nicht gelöscht werden !");
    EXPECT_TRUE(questions.isEmpty());
    // Closing the question without an answer counts as no here, and the department keeps its
    // colour line.
    EXPECT_FALSE(DeleteDepartment(session(), "Lager", Answering(DialogAnswer::None)).deleted);
    EXPECT_EQ(s.EditColours.Value("Lager"), "x");
    EXPECT_TRUE(DeleteDepartment(session(), "Lager", Answering(DialogAnswer::Yes)).deleted);
    EXPECT_EQ(questions, QStringList(2, "Wollen Sie die Abteilung wirklich löschen ?"));
    EXPECT_EQ(s.EditDepartments.Value("Carl"), "keine");
    EXPECT_EQ(s.EditColours.IndexOfName("Lager"), -1);

    // A department without employees blocks the save.
    const auto before = Snapshot();
    const ContactsSaveResult blocked = SaveContacts(session());
    // Row 0 is Einkauf, the first of the sorted items and the only one without an employee. The
    // row lets the window mark the department it complains about.
    EXPECT_EQ(blocked.departmentRow, 0);
    ASSERT_EQ(blocked.refusals.size(), 1u);
    EXPECT_EQ(RefusalText(blocked.refusals[0]),
              " Der markierten Abteilung ist kein Mitarbeiter zugeordnet !\n\n"
              "Ordnen Sie einen Mitarbeiter zu oder löschen Sie die Abteilung");
    EXPECT_EQ(Snapshot(), before);

    // The employee is checked before the department: a valid row with nobody chosen gives the
    // employee message, and only then does row -1 give the other.
    EXPECT_EQ(RefusalText(AllocateDepartment(session(), 0)), "Sie haben keinen Mitarbeiter markiert !");
    ChooseContact(session(), "Carl");
    EXPECT_EQ(RefusalText(AllocateDepartment(session(), -1)), "Sie haben keine Abteilung markiert !");
    EXPECT_FALSE(AllocateDepartment(session(), 0));
    EXPECT_EQ(s.departmentText, "Einkauf");
    EXPECT_EQ(SaveContacts(session()).outcome, ContactsSaveOutcome::Saved);
    EXPECT_EQ(Lines("dvmaabt.vld"), QStringList({"Anna=Verkauf", "Bert=keine", "Carl=Einkauf"}));
    EXPECT_EQ(Lines("dvabt.vld"), QStringList({"keine=clWhite", "Verkauf=255", "Einkauf=clWhite"}));
    EXPECT_EQ(session().staff.contacts.departmentsExist, 1);
    EXPECT_EQ(session().staff.contacts.EmployeeColours.Value("Carl"), "clWhite");
}

TEST_F(ContactTest, AHeldColourLockStillSavesContactsAndDepartments) {
    EmployeeContactsState& s = session().staff.contacts;
    ASSERT_TRUE(AddDepartment(session(), "Einkauf").added);
    ChooseContact(session(), "Bert");
    s.phoneText = "0711 9";
    // Bert stays chosen and nobody else is picked afterwards, so the save itself has to commit
    // these fields.
    s.departmentText = "Einkauf";
    // Only the colour file is blocked. Contacts and department assignments are still written, the
    // old colours stay on disk, and the outcome is Saved with this one refusal.
    Hold("~dvabt.vld");
    const ContactsSaveResult saved = SaveContacts(session());
    EXPECT_EQ(saved.outcome, ContactsSaveOutcome::Saved);
    ASSERT_EQ(saved.refusals.size(), 1u);
    EXPECT_EQ(RefusalText(saved.refusals[0]), "Datei ist momentan gesperrt ! ( ~dvabt.vld )");
    EXPECT_EQ(Lines("dvmatelef.vld").last(), "Bert=0711 9");
    EXPECT_EQ(Lines("dvmaabt.vld"), QStringList({"Anna=Verkauf", "Bert=Einkauf", "Carl=Lager"}));
    EXPECT_EQ(Lines("dvabt.vld"), QStringList({"keine=clWhite", "Verkauf=255", "Lager=x"}));
    EXPECT_EQ(Lines("dvchange.vld"), QStringList{"change"});
    EXPECT_EQ(session().staff.contacts.departmentsExist, 0);
}

TEST_F(ContactTest, AMarkerThatCannotBeWrittenIsToldForEachSaveThatStaysSaved) {
    EmployeeContactsState& s = session().staff.contacts;
    ChooseContact(session(), "Bert");
    s.phoneText = "0711 9";
    // Changes something in each of the groups that write the marker separately, so that every one
    // of them meets the failure.
    s.EditColours.SetValue("Lager", "65280");
    s.phoneCaptionText = "Büro";
    s.CaptionChanged = true;
    QFile::remove(DataPath("dvchange.vld"));
    QDir().mkdir(DataPath("dvchange.vld"));  // a folder in the marker's place cannot be written

    const ContactsSaveResult saved = SaveContacts(session());
    EXPECT_EQ(saved.outcome, ContactsSaveOutcome::Saved);
    // The contacts' and departments' marker, the colours' and the captions'.
    ASSERT_EQ(saved.refusals.size(), 3u);
    for (const Refusal& r : saved.refusals) EXPECT_TRUE(RefusalText(r).contains("dvchange.vld"));
    EXPECT_EQ(Lines("dvmatelef.vld").last(), "Bert=0711 9");
    EXPECT_EQ(Lines("dvabt.vld"), QStringList({"keine=clWhite", "Verkauf=255", "Lager=65280"}));
    EXPECT_TRUE(Lines("dvconfig.vld").contains("mainfo1=Büro"));
    EXPECT_EQ(session().staff.contactCaptions.phoneCaption, "Büro");
    // The refusals are handed back to the caller and not shown by the save itself; otherwise the
    // user would be told twice.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// The colours' lock, taken for a department list that turned out to be gone,
// cannot be given back: the save says so, as it does when the lock is held.
TEST_F(ContactTest, AColourLockThatStaysIsToldBySaving) {
    EmployeeContactsState& s = session().staff.contacts;
    s.EditColours.SetValue("Lager", "65280");
    QFile::remove(DataPath("dvabt.vld"));
    QFile::remove(DataPath("dvmaabt.vld"));
    // A folder that takes new files but lets none go (root sets it on ext4).
    const QString folder = dataFolder.chopped(1);
    // Setting the attribute needs both the right to do so and a file system that knows it, so the
    // test is skipped where the command fails.
    if (QProcess::execute("chattr", {"+a", folder}) != 0) GTEST_SKIP() << "no append-only folder here";
    const ContactsSaveResult saved = SaveContacts(session());
    // Has to come before every check that could end the test early. With the attribute still set,
    // neither the lock file nor the temporary folder could be deleted.
    QProcess::execute("chattr", {"-a", folder});
    QFile::remove(DataPath("~dvabt.vld"));
    EXPECT_EQ(saved.outcome, ContactsSaveOutcome::Saved);
    ASSERT_EQ(saved.refusals.size(), 1u);
    EXPECT_EQ(RefusalText(saved.refusals[0]), DataPath("~dvabt.vld") + "\n\nkonnte nicht gelöscht werden !");
    // The refusal is reported once, through the save's result, and must not also be left in the
    // session.
    EXPECT_TRUE(session().refusalsMet.Empty());
}

TEST_F(ContactTest, ColoursAndCaptionsAreWrittenOverAFreshRead) {
    EmployeeContactsState& s = session().staff.contacts;
    // Only Lager is edited. The save must carry this one change into the list read anew and keep
    // "Neu=x", which the editor never loaded.
    s.EditColours.SetValue("Lager", "65280");
    s.phoneCaptionText = "Büro";
    s.CaptionChanged = true;
    // Other workstations changed both files meanwhile.
    WriteDataFile("dvabt.vld", {"keine=clWhite", "Verkauf=255", "Lager=x", "Neu=x"});
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "firma=Muster"});
    RecordingViews views;
    views.ConnectTo(session());

    const ContactsSaveResult saved = SaveContacts(session());
    EXPECT_EQ(saved.outcome, ContactsSaveOutcome::Saved);
    EXPECT_TRUE(saved.refusals.empty());
    EXPECT_EQ(Lines("dvabt.vld"), QStringList({"keine=clWhite", "Verkauf=255", "Lager=65280", "Neu=x"}));
    // One changed caption writes all three, the other two with the texts they had, after the lines
    // already in the file.
    EXPECT_EQ(Lines("dvconfig.vld"), QStringList({"dbversion=13081", "firma=Muster", "mainfo1=Büro",
                                                  "mainfo2=Mobil", "mainfo3=E-Mail"}));
    EXPECT_EQ(session().staff.contactCaptions.phoneCaption, "Büro");
    // The shared list takes over the merged result, including the line added by the other
    // workstation.
    EXPECT_EQ(s.DepartmentColours.Value("Neu"), "x");
    for (const char* lock : {"~dvabt.vld", "~dvconfig.vld"}) EXPECT_FALSE(Exists(lock)) << lock;
}

TEST_F(ContactTest, CancelAsksOnlyAfterChangesAndLocksComeBack) {
    ASSERT_FALSE(TakeContactLocks(session()));
    // The prepared answer would forbid closing. The result is true only because nothing has
    // changed and no question is asked.
    EXPECT_TRUE(ContactsMayCancel(session(), Answering(DialogAnswer::No)));
    EXPECT_TRUE(questions.isEmpty());
    ChooseContact(session(), "Anna");
    // Going from one employee to the next commits the fields and is enough to bring up the
    // question, even with nothing typed.
    ChooseContact(session(), "Bert");
    EXPECT_FALSE(ContactsMayCancel(session(), Answering(DialogAnswer::No)));
    // Here a question closed without an answer lets the editor close, while the deletion of a
    // department treats it as no.
    EXPECT_TRUE(ContactsMayCancel(session(), Answering(DialogAnswer::None)));
    EXPECT_EQ(questions, QStringList(2, "Wollen Sie die Änderungen verwerfen ?"));
    EXPECT_FALSE(CloseContactsEditor(session()));
    EXPECT_FALSE(Exists("~dvmatelef.vld"));
    EXPECT_FALSE(Exists("~dvmaabt.vld"));
    EXPECT_FALSE(session().staff.contacts.DialogOpen);
}

}  // namespace
