#include "staff/employeechoice.h"
#include "core/workstationstate.h"
#include "core/employeelists.h"

#include <map>

#include "core/messages.h"
#include "staff/passwords.h"
#include "staff/employees.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"
#include "staff/staffsession.h"

namespace {
std::map<EmployeeChoiceFor, EmployeeChoiceReceiver>& receivers() {
    static std::map<EmployeeChoiceFor, EmployeeChoiceReceiver> r;
    return r;
}
}  // namespace

EmployeeChoiceState& EmployeeChoice() {
    return ActiveStaffSession().employeeChoice;
}

void ClearEmployeeChoiceReceivers() {
    receivers().clear();
}

void SetEmployeeChoiceReceiver(EmployeeChoiceFor purpose, EmployeeChoiceReceiver receiver) {
    if (receiver)
        receivers()[purpose] = std::move(receiver);
    else
        receivers().erase(purpose);
}

void MaWahlFormShow() {
    EmployeeChoiceState& s = EmployeeChoice();
    s.choiceKeys.Clear();
    s.choiceNames.clear();
    const StringList& all = EmployeeLists().allEmployees;
    if (all.IsEmpty()) {
        ShowMessageDialog(QStringLiteral("Keine Mitarbeiter in Liste !"));
        return;
    }
    for (const QString& key : all.Lines()) {
        s.choiceKeys.Add(key);
        s.choiceNames << DisplayNameOf(key);
    }
}

bool MaWahlTake(int row) {
    const EmployeeChoiceState& s = EmployeeChoice();
    if (row < 0 || row >= s.choiceKeys.Count()) {
        ShowMessageDialog(QStringLiteral(" Sie müssen den Mitarbeiter, den Sie übernehmen wollen, markieren !"));
        return false;
    }
    const QString key = s.choiceKeys[row];
    const QString name = s.choiceNames[row];
    if (s.purpose == EmployeeChoiceFor::WorkstationEmployee) {
        ChooseWorkstationEmployee(key, name);
        return true;
    }
    // The search shows the name after two blanks; the entering person takes no key.
    if (const auto found = receivers().find(s.purpose); found != receivers().end() && found->second) {
        const EmployeeChoiceReceiver& receive = found->second;
        if (s.purpose == EmployeeChoiceFor::EmployeeSearch)
            receive(key, QStringLiteral("  ") + name);
        else if (s.purpose == EmployeeChoiceFor::EnteringPerson)
            receive(QString(), name);
        else
            receive(key, name);
    }
    return true;
}

void ChooseWorkstationEmployee(const QString& key, const QString& displayName) {
    WorkstationSettings& st = WorkstationSettingsState();
    if (!FolderSettingsState().employeeReadOnlyInForce) {
        st.workstationEmployee = key;
        st.workstationEmployeeName = displayName;
        return;
    }
    st.workstationEmployee = key;
    PasswordPrompt().promptMode = 0;
    if (AskForRolePassword(key) != 1) {
        st.workstationEmployee.clear();
        st.workstationEmployeeName.clear();
        return;
    }
    st.workstationEmployee = key;
    st.workstationEmployeeName = displayName;
    if (EmployeeLists().longNames.IndexOfName(key + QStringLiteral("_lbez")) >= 0)
        ShowMessageDialog(QStringLiteral("Hinweis:\nMitarbeiter(in) %1 hat nur Leserechte im Programm").arg(displayName));
}
