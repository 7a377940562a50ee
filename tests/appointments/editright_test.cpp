/*
 * Checks who may edit appointments by driving TestAppointmentEditRight against a scripted password
 * prompt. A test sets the employee key, the remembered password and the prompt purpose in the
 * session, queues what the user will type, and then calls Granted. If the check opens the prompt,
 * the handler installed in SetUp records its texts and feeds the queue to PromptCheck until a text
 * is accepted or the prompt is cancelled. Results are read from the returned gate, from the
 * session's password and change history state, and from the refusal texts collected on the way.
 */
#include <gtest/gtest.h>

#include <deque>

#include "appointments/dayeditgates.h"
#include "appointments/hints.h"
#include "appointmentstest.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "support/upwardfakes.h"

namespace {

// Stands for the cancel button in the typing queue; any other entry is handed to PromptCheck as
// typed text.
const QString kCancel = QStringLiteral("<abbrechen>");

// What the prompt showed while it was open.
struct PromptSeen {
    QString label, hint;
    bool hintVisible;
    // Needed so that whole lists of prompts can be compared with one EXPECT_EQ.
    bool operator==(const PromptSeen&) const = default;
};

class EditRight : public AppointmentStore {
  protected:
    ScriptedPasswordPrompt passwordPrompt;
    void SetUp() override {
        AppointmentStore::SetUp();
        // Builds one "key=password" line with the password run through InvertWideChars, the form
        // in which a real password is stored here. Entries that hold plain "mivo" bypass it on
        // purpose: that text marks a password that is not set.
        auto stored = [](const char* key, const char* pw) {
            return QString::fromUtf8(key) + u'=' + InvertWideChars(QString::fromUtf8(pw));
        };
        // MA2 and kadmin have no password. MA3 shares its password with tadmin, so one typed text
        // fits two roles and the table below can show which of them is recorded.
        session().staff.passwords.passwordLines =
            StringList{stored("MA1", "anna1"),   QStringLiteral("MA2=mivo"),    stored("MA3", "tadm"),
                       stored("tadmin", "tadm"), QStringLiteral("kadmin=mivo"), stored("uadmin", "uadm")};
        session().employeeLists.longNames = StringList{QStringLiteral("MA1=Anna Berg")};
        // "Urlaub" and "Krank" reappear in the administrator captions and hints that the table
        // below expects.
        session().folderSettings.KindNames = StringList{
            QStringLiteral("Externer Termin"), QStringLiteral("Interner Termin"), QStringLiteral("Sonstiges"),
            QStringLiteral("Gleitfrei"),       QStringLiteral("Urlaub"),          QStringLiteral("Krank")};
        // Runs while the prompt is open. The texts are copied first, because the check puts the
        // hint back afterwards. An accepted text ends the prompt at once and leaves later entries
        // in the queue; a queue that runs out counts as a cancel, so the prompt cannot stay open.
        passwordPrompt.Answer(session(), [this] {
            const PasswordPromptState& s = session().staff.passwords;
            prompts.push_back({s.promptCaption, s.adminAlternativeHint, s.adminAlternativeHintVisible});
            while (!typed.empty()) {
                const QString t = typed.front();
                typed.pop_front();
                if (t == kCancel) return PromptCancel(session());
                if (PromptCheck(session(), t)) return;
            }
            PromptCancel(session());
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is disconnected before the base class tears
        // down the session.
        session().staff.passwordPrompt.Disconnect();
        AppointmentStore::TearDown();
    }

    // The check as a window makes it: its refusal, in the notice window, is what the window tells.
    bool Granted(EditRightFor whose,
                 PasswordPromptMode mode = PasswordPromptMode::EmployeeOrAppointmentAdmin) {
        const EditGate right = TestAppointmentEditRight(session(), whose, mode);
        if (right.refusal) {
            EXPECT_EQ(right.refusal.shownAs, ShownAs::Notice);
            told << RefusalText(right.refusal);
        }
        // An open gate must not carry a refusal. The reverse is allowed: a closed gate without a
        // refusal is a silent no, as after a cancelled prompt.
        EXPECT_TRUE(!right.open || !right.refusal);
        return right.open;
    }

    // Must be filled before Granted is called, since the prompt opens and closes inside that call.
    std::deque<QString> typed;
    std::vector<PromptSeen> prompts;
    // Grows over several Granted calls until the test clears it.
    QStringList told;
};

}  // namespace

TEST_F(EditRight, CodesModesAndRecordedPasswordKinds) {
    struct Case {
        const char* name;
        PasswordPromptMode mode;
        EditRightFor whose;
        // lastEntered is the password remembered from an earlier prompt. If it fits, no prompt
        // opens, which is why those rows expect an empty prompt list.
        QString employee, lastEntered;
        QStringList typing;
        bool granted;
        // Expected PasswordKindUsed: 0 for the employee's own password, 1 for the appointment
        // administrator, 3 for the vacation administrator, 9 when no password is needed. 7 is the
        // value set before each row, so a row that expects 7 shows that a denial leaves the field
        // alone.
        int kind;
        std::vector<PromptSeen> prompts;
    };
    const PromptSeen employeePrompt{QStringLiteral("Passwort für  Anna Berg  eingeben"),
                                    QStringLiteral("( oder Termin-Administrator-Passwort )"), true};
    // As the remembered password this fits nobody. Typed for the unset sickness administrator it
    // must fail too, although it equals the stored line's text.
    const QString marker = QStringLiteral("mivo");
    constexpr auto employee = PasswordPromptMode::EmployeeOrAppointmentAdmin;
    constexpr auto sick = PasswordPromptMode::SickLeaveAdmin;
    constexpr auto vacation = PasswordPromptMode::VacationAdmin;
    constexpr auto employeeOrVacation = PasswordPromptMode::EmployeeOrVacationAdmin;
    constexpr auto shown = EditRightFor::ShownEmployee;
    constexpr auto hints = EditRightFor::HintsEmployee;
    constexpr auto workstation = EditRightFor::WorkstationEmployee;
    // Where a password fits both the employee and an administrator, the employee wins: MA3 with
    // "tadm" gives kind 0, while the same text for MA1 gives kind 1. In the pure vacation mode
    // MA1's remembered password does not count, so the prompt still opens.
    const QVector<Case> cases = {
        {"no password: granted at once", employee, shown, "MA2", marker, {}, true, 9, {}},
        {"own password typed", employee, shown, "MA1", marker, {"anna1"}, true, 0, {employeePrompt}},
        {"own password remembered", employee, shown, "MA1", "anna1", {}, true, 0, {}},
        {"appointment administrator for anyone", employee, shown, "MA1", "tadm", {}, true, 1, {}},
        {"administrator's password is the employee's too", employee, shown, "MA3", "tadm", {}, true, 0, {}},
        {"wrong, then cancelled",
         employee,
         shown,
         "MA1",
         marker,
         {"falsch", kCancel},
         false,
         7,
         {employeePrompt}},
        {"unset sickness administrator: nothing passes",
         sick,
         shown,
         "MA2",
         marker,
         {"mivo", kCancel},
         false,
         7,
         {{QStringLiteral("Passwort für  Krank-Administrator eingeben"),
           QStringLiteral("( oder Termin-Administrator-Passwort )"), false}}},
        {"vacation administrator",
         vacation,
         shown,
         "MA1",
         "anna1",
         {"uadm"},
         true,
         3,
         {{QStringLiteral("Passwort für  Urlaub-Administrator eingeben"),
           QStringLiteral("( oder Termin-Administrator-Passwort )"), false}}},
        {"employee or vacation administrator: the employee",
         employeeOrVacation,
         shown,
         "MA1",
         marker,
         {"anna1"},
         true,
         0,
         {{employeePrompt.label, QStringLiteral("( oder Urlaub-Administrator-Passwort )"), true}}},
        {"employee or vacation administrator: the administrator",
         employeeOrVacation,
         shown,
         "MA1",
         "uadm",
         {},
         true,
         3,
         {}},
        {"the hints form's employee", employee, hints, "MA1", "anna1", {}, true, 0, {}},
        {"the employee at this PC", employee, workstation, "MA1", "anna1", {}, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        typed.assign(c.typing.begin(), c.typing.end());
        session().staff.passwords.enteredPassword = c.lastEntered;
        session().staff.passwords.purpose = PasswordPromptPurpose::FreeEntry;
        session().changeHistory.PasswordKindUsed = 7;
        // The employee keys that the row does not ask about are MA2 or empty. Reading the wrong
        // one would show: MA2 needs no password and would give kind 9 instead of the expected 0.
        session().view.currentEmployeeKey = c.whose == shown ? c.employee : QStringLiteral("MA2");
        session().appointments.hints.shownEmployeeKey = c.whose == hints ? c.employee : QString();
        session().workstation.workstationEmployee = c.whose == workstation ? c.employee : QString();

        EXPECT_EQ(Granted(c.whose, c.mode), c.granted);
        EXPECT_EQ(session().staff.passwords.editRightGranted, c.granted);
        EXPECT_EQ(session().changeHistory.PasswordKindUsed, c.kind);
        EXPECT_EQ(prompts, c.prompts);
        // An empty queue proves that every scripted entry was used, so a wrong text did not end
        // the prompt early.
        EXPECT_TRUE(typed.empty());
        // The administrator modes hide the hint and the mixed mode rewords it; afterwards the
        // default text and visibility must be back for the next prompt.
        EXPECT_TRUE(session().staff.passwords.adminAlternativeHintVisible);
        EXPECT_EQ(session().staff.passwords.adminAlternativeHint,
                  QStringLiteral("( oder Termin-Administrator-Passwort )"));
    }
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(told.isEmpty());
    // A wrong text typed for another employee replaces the remembered password.
    session().staff.passwords.enteredPassword = QStringLiteral("anna1");
    // MA1's remembered password fits neither MA3 nor the appointment administrator, so the prompt
    // opens and "falsch" takes its place, even though the prompt is then cancelled.
    typed = {QStringLiteral("falsch"), kCancel};
    session().view.currentEmployeeKey = QStringLiteral("MA3");
    EXPECT_FALSE(Granted(EditRightFor::ShownEmployee));
    EXPECT_EQ(session().staff.passwords.enteredPassword, QStringLiteral("falsch"));
    prompts.clear();
    session().view.currentEmployeeKey = QStringLiteral("MA1");
    EXPECT_FALSE(Granted(EditRightFor::ShownEmployee));  // asks again; nothing typed is a cancel
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(EditRight, AProbeNeverPrompts) {
    // With this purpose the check answers from what is already known: MA1 would need a password
    // and is denied, MA2 needs none and is granted.
    session().staff.passwords.purpose = PasswordPromptPurpose::Probe;
    session().view.currentEmployeeKey = QStringLiteral("MA1");
    EXPECT_FALSE(Granted(EditRightFor::ShownEmployee));
    session().view.currentEmployeeKey = QStringLiteral("MA2");
    EXPECT_TRUE(Granted(EditRightFor::ShownEmployee));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(EditRight, ExtendedRightsStopAReadOnlyWorkstation) {
    session().folderSettings.employeeReadOnlyInForce = true;
    // MA2 has no password, so a denial here can only come from the read-only rule.
    session().view.currentEmployeeKey = QStringLiteral("MA2");
    EXPECT_FALSE(Granted(EditRightFor::ShownEmployee));
    EXPECT_EQ(told, QStringList{"Um Termine ändern zu können, müssen Sie einen Mitarbeiternamen "
                                "auswählen\n\nProgramm-Einstellungen "
                                "(Schalter Werkzeug) -> Lokale Einstellungen 4 -> Mitarbeiter an diesem PC"});
    EXPECT_TRUE(messages.Shown().empty());

    told.clear();
    // Once a workstation employee is set, the refusal no longer asks for one to be chosen but
    // names that employee as having read rights only.
    session().workstation.workstationEmployee = QStringLiteral("MA2");
    session().workstation.workstationEmployeeName = QStringLiteral("Bernd Cordes");
    session().employeeLists.longNames.Add(QStringLiteral("MA2_lbez=1"));
    // The refusal is the same whichever employee is asked about, because it depends on who sits at
    // this PC.
    for (const EditRightFor whose :
         {EditRightFor::ShownEmployee, EditRightFor::HintsEmployee, EditRightFor::WorkstationEmployee})
        EXPECT_FALSE(Granted(whose)) << int(whose);
    EXPECT_EQ(told.size(), 3);
    EXPECT_EQ(told[0], QStringLiteral("Eine Terminänderung ist nicht möglich !\n\nMitarbeiter(in) "
                                      "Bernd Cordes hat nur Leserechte im Programm."));
    EXPECT_TRUE(Granted(EditRightFor::ShownEmployeeEvenReadOnly));
    session().staff.passwords.purpose = PasswordPromptPurpose::Probe;
    EXPECT_TRUE(Granted(EditRightFor::ShownEmployee));  // the probe skips the read-only test

    session().staff.passwords.purpose = PasswordPromptPurpose::FreeEntry;
    // The employee's own entries stay as they are; switching the rule off is enough to let the
    // edit through.
    session().folderSettings.employeeReadOnlyInForce = false;
    EXPECT_TRUE(Granted(EditRightFor::ShownEmployee));
}

TEST_F(EditRight, AnEmptyPasswordListRefusesSilently) {
    session().staff.passwords.passwordLines.Clear();
    // MA2 passes without a password elsewhere, but only because its line says so. With no lines at
    // all the answer is no, with neither a prompt nor a text.
    session().view.currentEmployeeKey = QStringLiteral("MA2");
    EXPECT_FALSE(Granted(EditRightFor::ShownEmployee));
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(messages.Shown().empty());
}
