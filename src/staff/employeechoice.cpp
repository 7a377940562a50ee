/*
 * Runs the choice of an employee and hands the chosen row to whoever asked for it. ChooseEmployee
 * notes the purpose and registers a receiver before the dialog shows. FillEmployeeChoice builds
 * two parallel lists, keys and display names, and TakeEmployeeChoice turns a row of them into a
 * call of the receiver for that purpose. The workstation employee alone bypasses the receivers:
 * ChooseWorkstationEmployee writes it straight into the settings.
 */
#include "staff/employeechoice.h"

#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/workstationstate.h"
#include "staff/employees.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"
#include "staff/workstationsettings.h"

void SetEmployeeChoiceReceiver(StaffLayer& session, EmployeeChoiceFor purpose,
                               EmployeeChoiceReceiver receiver) {
    auto& receivers = session.staff.employeeChoice.receivers;
    if (receiver)
        receivers[purpose] = std::move(receiver);
    else
        receivers.erase(purpose);
}

void ChooseEmployee(StaffLayer& session, EmployeeChoiceFor purpose, EmployeeChoiceReceiver receiver,
                    const std::function<void()>& show) {
    session.staff.employeeChoice.purpose = purpose;
    SetEmployeeChoiceReceiver(session, purpose, std::move(receiver));
    // The receiver is registered only while show runs, so show must not return before the user has
    // decided, or the choice finds nobody to take it.
    show();
    SetEmployeeChoiceReceiver(session, purpose, nullptr);
}

EmployeeChoiceFill FillEmployeeChoice(StaffLayer& session) {
    EmployeeChoiceState& s = session.staff.employeeChoice;
    // Both lists are emptied before the refusal below, so no row of an earlier filling can still
    // be taken.
    s.choiceKeys.Clear();
    s.choiceNames.clear();
    const StringList& all = session.employeeLists.allEmployees;
    if (all.IsEmpty()) return {Refusal::Stated(QStringLiteral("Keine Mitarbeiter in Liste !"))};
    for (const QString& key : all.Lines()) {
        s.choiceKeys.Add(key);
        s.choiceNames << DisplayNameOf(session, key);
    }
    return {};
}

EmployeeChoiceTaken TakeEmployeeChoice(StaffLayer& session, int row) {
    const EmployeeChoiceState& s = session.staff.employeeChoice;
    if (row < 0 || row >= s.choiceKeys.Count())
        return {false, Refusal::Stated(QStringLiteral(
                           " Sie müssen den Mitarbeiter, den Sie übernehmen wollen, markieren !"))};
    // Copies, so a receiver that refills the rows does not change the values it was handed.
    const QString key = s.choiceKeys[row];
    const QString name = s.choiceNames[row];
    if (s.purpose == EmployeeChoiceFor::WorkstationEmployee)
        return {true, {}, ChooseWorkstationEmployee(session, key, name)};
    // The search shows the name after two blanks; the entering person takes no key.
    if (const auto found = s.receivers.find(s.purpose); found != s.receivers.end() && found->second) {
        const EmployeeChoiceReceiver& receive = found->second;
        if (s.purpose == EmployeeChoiceFor::EmployeeSearch)
            receive(key, QStringLiteral("  ") + name);
        else if (s.purpose == EmployeeChoiceFor::EnteringPerson)
            receive(QString(), name);
        else
            receive(key, name);
    }
    return {};
}

QString ChooseWorkstationEmployee(StaffLayer& session, const QString& key, const QString& displayName) {
    WorkstationSettings& st = session.workstation;
    if (!session.folderSettings.employeeReadOnlyInForce) {
        st.workstationEmployee = key;
        st.workstationEmployeeName = displayName;
        return {};
    }
    st.workstationEmployee = key;
    if (!AskForRolePassword(session, key)) {
        // When the password check fails, no workstation employee is left: the former one was
        // overwritten before the question and is not restored. The empty hint still lets
        // TakeEmployeeChoice report the choice as taken.
        st.workstationEmployee.clear();
        st.workstationEmployeeName.clear();
        return {};
    }
    st.workstationEmployee = key;
    st.workstationEmployeeName = displayName;
    if (HasReadOnlyFlag(session.employeeLists.longNames, key))
        return QStringLiteral("Hinweis:\nMitarbeiter(in) %1 hat nur Leserechte im Programm").arg(displayName);
    return {};
}
