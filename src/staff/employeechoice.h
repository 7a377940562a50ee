#pragma once
// The choose-an-employee dialog: the caller sets Tag; the choice goes to the
// caller's key and display-name labels by that Tag.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/stringlist.h"

struct MaWahlState {
    int Tag = 0;
    QString Caption = QStringLiteral("  Mitarbeiter auswählen");
    StringList MaLBox;       // the keys of the employee list
    QStringList ViewMaLBox;  // their display names, same rows
};

MaWahlState& MaWahl();
void ResetMaWahlState();

// Where the dialogs of other units take a choice: key and display name.
using EmployeeChoiceReceiver = std::function<void(const QString& key, const QString& displayName)>;
void SetEmployeeChoiceReceiver(int tag, EmployeeChoiceReceiver receiver);

void MaWahlFormShow();
// "&Übernehmen" for the row; false (the dialog stays open) without one.
bool MaWahlTake(int row);
// Tag 0: the employee working at this PC, checked by its password while
// extended rights are on.
void ChooseWorkstationEmployee(const QString& key, const QString& displayName);
