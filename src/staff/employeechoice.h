#pragma once
// The choose-an-employee dialog: the caller says what the choice is for; the
// choice goes to that caller's key and display-name labels.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;

// Who opened the chooser, and so whose labels take the choice. The values are
// the numbers the dialogs have always used.
enum class EmployeeChoiceFor {
    WorkstationEmployee = 0,       // the employee working at this PC (settings)
    OwnPasswordChange = 1,         // the own-password dialog
    EmployeeSearch = 3,            // the search dialog: the name after two blanks
    EnteringPerson = 4,            // who enters the appointments (day editor): the name only
    ChangeHints = 5,               // the latest-changes hints
    AppointmentExport = 6,         // the appointment export
    CalendarTransfer = 7,          // the direct calendar transfer
    WebView = 8,                   // the web view settings
    CalendarFileImport = 9,        // the calendar file import
    AppointmentDataDeletion = 10,  // deleting appointment data
};

// Where the dialogs of other units take a choice: key and display name.
using EmployeeChoiceReceiver = std::function<void(const QString& key, const QString& displayName)>;

struct EmployeeChoiceState {
    EmployeeChoiceFor purpose = EmployeeChoiceFor::WorkstationEmployee;
    QString Caption = QStringLiteral("  Mitarbeiter auswählen");
    StringList choiceKeys;    // the keys of the employee list
    QStringList choiceNames;  // their display names, same rows
    // The dialogs waiting for a choice, set while they are open.
    std::map<EmployeeChoiceFor, EmployeeChoiceReceiver> receivers;
};

void SetEmployeeChoiceReceiver(StaffLayer& session, EmployeeChoiceFor purpose,
                               EmployeeChoiceReceiver receiver);
// Asks for an employee for purpose: show runs the chooser (modally); a choice
// taken meanwhile reaches receiver, which is gone again when show returns.
void ChooseEmployee(StaffLayer& session, EmployeeChoiceFor purpose, EmployeeChoiceReceiver receiver,
                    const std::function<void()>& show);

// Fills the chooser's rows with every employee and their display names;
// refused when there is none.
struct [[nodiscard]] EmployeeChoiceFill {
    Refusal refusal;
};
EmployeeChoiceFill FillEmployeeChoice(StaffLayer& session);
// "&Übernehmen" for the row: not taken (the dialog stays open) without one.
struct [[nodiscard]] EmployeeChoiceTaken {
    bool taken = true;
    Refusal refusal;  // why not taken
    QString hint;     // taken: what the user is told about the one chosen
};
EmployeeChoiceTaken TakeEmployeeChoice(StaffLayer& session, int row);
// WorkstationEmployee: the employee working at this PC, checked by its password while
// extended rights are on. The hint for one with read rights only.
QString ChooseWorkstationEmployee(StaffLayer& session, const QString& key, const QString& displayName);
