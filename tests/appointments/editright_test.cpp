#include <gtest/gtest.h>
#include "core/workstationstate.h"
#include "core/employeelists.h"

#include <deque>

#include "appointments/dayeditgates.h"
#include "appointmentstest.h"
#include "appointments/hints.h"
#include "core/viewdate.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"
#include "session/session.h"

namespace {

const QString kCancel = QStringLiteral("<abbrechen>");

// What the prompt showed while it was open.
struct PromptSeen {
    QString label, hint;
    bool hintVisible;
    bool operator==(const PromptSeen&) const = default;
};

class EditRight : public AppointmentStore {
  protected:
    void SetUp() override {
        AppointmentStore::SetUp();
        auto stored = [](const char* key, const char* pw) {
            return QString::fromUtf8(key) + u'=' + InvertWideChars(QString::fromUtf8(pw));
        };
        session().staff.passwords.passwordLines =
            StringList{stored("MA1", "anna1"),   QStringLiteral("MA2=mivo"),    stored("MA3", "tadm"),
                       stored("tadmin", "tadm"), QStringLiteral("kadmin=mivo"), stored("uadmin", "uadm")};
        session().employeeLists.longNames = StringList{QStringLiteral("MA1=Anna Berg")};
        session().folderSettings.KindNames = StringList{
            QStringLiteral("Externer Termin"), QStringLiteral("Interner Termin"), QStringLiteral("Sonstiges"),
            QStringLiteral("Gleitfrei"),       QStringLiteral("Urlaub"),          QStringLiteral("Krank")};
        InstallPasswordPrompt(session(), [this] {
            const PasswordPromptState& s = session().staff.passwords;
            prompts.push_back({s.promptCaption, s.StaticText1, s.StaticText1Visible});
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
        InstallPasswordPrompt(session(), nullptr);
        AppointmentStore::TearDown();
    }

    std::deque<QString> typed;
    std::vector<PromptSeen> prompts;
};

}  // namespace

TEST_F(EditRight, CodesModesAndRecordedPasswordKinds) {
    struct Case {
        const char* name;
        int mode, code;
        QString employee, lastEntered;
        QStringList typing;
        int granted, kind;
        std::vector<PromptSeen> prompts;
    };
    const PromptSeen employeePrompt{QStringLiteral("Passwort für  Anna Berg  eingeben"),
                                    QStringLiteral("( oder Termin-Administrator-Passwort )"), true};
    const QString marker = QStringLiteral("mivo");
    const QVector<Case> cases = {
        {"no password: granted at once", 0, 0, "MA2", marker, {}, 1, 9, {}},
        {"own password typed", 0, 0, "MA1", marker, {"anna1"}, 1, 0, {employeePrompt}},
        {"own password remembered", 0, 0, "MA1", "anna1", {}, 1, 0, {}},
        {"appointment administrator for anyone", 0, 0, "MA1", "tadm", {}, 1, 1, {}},
        {"administrator's password is the employee's too", 0, 0, "MA3", "tadm", {}, 1, 0, {}},
        {"wrong, then cancelled", 0, 0, "MA1", marker, {"falsch", kCancel}, 0, 7, {employeePrompt}},
        {"unset sickness administrator: nothing passes",
         1,
         0,
         "MA2",
         marker,
         {"mivo", kCancel},
         0,
         7,
         {{QStringLiteral("Passwort für  Krank-Administrator eingeben"),
           QStringLiteral("( oder Termin-Administrator-Passwort )"), false}}},
        {"vacation administrator",
         2,
         0,
         "MA1",
         "anna1",
         {"uadm"},
         1,
         3,
         {{QStringLiteral("Passwort für  Urlaub-Administrator eingeben"),
           QStringLiteral("( oder Termin-Administrator-Passwort )"), false}}},
        {"employee or vacation administrator: the employee",
         3,
         0,
         "MA1",
         marker,
         {"anna1"},
         1,
         0,
         {{employeePrompt.label, QStringLiteral("( oder Urlaub-Administrator-Passwort )"), true}}},
        {"employee or vacation administrator: the administrator", 3, 0, "MA1", "uadm", {}, 1, 3, {}},
        {"the hints form's employee", 0, 1, "MA1", "anna1", {}, 1, 0, {}},
        {"the employee at this PC", 0, 2, "MA1", "anna1", {}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        typed.assign(c.typing.begin(), c.typing.end());
        session().staff.passwords.promptMode = c.mode;
        session().staff.passwords.enteredPassword = c.lastEntered;
        session().staff.passwords.purpose = PasswordPromptPurpose::FreeEntry;
        session().changeHistory.PasswordKindUsed = 7;
        session().view.currentEmployeeKey = c.code == 0 ? c.employee : QStringLiteral("MA2");
        session().appointments.hints.LaMaNameSText = c.code == 1 ? c.employee : QString();
        session().workstation.workstationEmployee = c.code == 2 ? c.employee : QString();

        EXPECT_EQ(CheckAppointmentEditRight(session(), c.code), c.granted);
        EXPECT_EQ(session().staff.passwords.editRightGranted, c.granted);
        EXPECT_EQ(session().changeHistory.PasswordKindUsed, c.kind);
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_TRUE(typed.empty());
        EXPECT_TRUE(session().staff.passwords.StaticText1Visible);
        EXPECT_EQ(session().staff.passwords.StaticText1, QStringLiteral("( oder Termin-Administrator-Passwort )"));
    }
    EXPECT_TRUE(messages.Shown().empty());
    // A wrong text typed for another employee replaces the remembered password.
    session().staff.passwords.enteredPassword = QStringLiteral("anna1");
    typed = {QStringLiteral("falsch"), kCancel};
    session().staff.passwords.promptMode = 0;
    session().view.currentEmployeeKey = QStringLiteral("MA3");
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 0);
    EXPECT_EQ(session().staff.passwords.enteredPassword, QStringLiteral("falsch"));
    prompts.clear();
    session().view.currentEmployeeKey = QStringLiteral("MA1");
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 0);  // asks again; nothing typed is a cancel
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(EditRight, AProbeNeverPrompts) {
    session().staff.passwords.purpose = PasswordPromptPurpose::Probe;
    session().staff.passwords.promptMode = 0;
    session().view.currentEmployeeKey = QStringLiteral("MA1");
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 0);
    session().view.currentEmployeeKey = QStringLiteral("MA2");
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 1);
    EXPECT_TRUE(prompts.empty());
}

TEST_F(EditRight, ExtendedRightsStopAReadOnlyWorkstation) {
    session().folderSettings.employeeReadOnlyInForce = true;
    session().view.currentEmployeeKey = QStringLiteral("MA2");
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 0);
    EXPECT_EQ(messages.Texts(),
              QStringList{"Um Termine ändern zu können, müssen Sie einen Mitarbeiternamen "
                          "auswählen\n\nProgramm-Einstellungen "
                          "(Schalter Werkzeug) -> Lokale Einstellungen 4 -> Mitarbeiter an diesem PC"});

    messages.Clear();
    session().workstation.workstationEmployee = QStringLiteral("MA2");
    session().workstation.workstationEmployeeName = QStringLiteral("Bernd Cordes");
    session().employeeLists.longNames.Add(QStringLiteral("MA2_lbez=1"));
    for (int code : {0, 1, 2}) EXPECT_EQ(CheckAppointmentEditRight(session(), code), 0) << code;
    EXPECT_EQ(messages.Texts().size(), 3);
    EXPECT_EQ(messages.Texts()[0],
              QStringLiteral("Eine Terminänderung ist nicht möglich !\n\nMitarbeiter(in) "
                             "Bernd Cordes hat nur Leserechte im Programm."));
    EXPECT_EQ(CheckAppointmentEditRight(session(), 555), 1);
    session().staff.passwords.purpose = PasswordPromptPurpose::Probe;
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 1);  // the probe skips the read-only test

    session().staff.passwords.purpose = PasswordPromptPurpose::FreeEntry;
    session().folderSettings.employeeReadOnlyInForce = false;
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 1);
}

TEST_F(EditRight, AnEmptyPasswordListRefusesSilently) {
    session().staff.passwords.passwordLines.Clear();
    session().view.currentEmployeeKey = QStringLiteral("MA2");
    EXPECT_EQ(CheckAppointmentEditRight(session(), 0), 0);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(messages.Shown().empty());
}
