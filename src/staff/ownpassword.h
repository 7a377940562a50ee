#pragma once
// An employee changes his own password after proving the current one.
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;

enum class OwnPasswordStep { ChooseEmployee, ProveCurrent, EnterNew };

struct OwnPasswordState {
    OwnPasswordStep step = OwnPasswordStep::ChooseEmployee;
    QString employeeKey;
    QString employeeName;
    StringList passwordLines;  // as the proof loaded them
    QString errorText;
};

// Every showing, and every choice of an employee (empty key: none chosen),
// starts from the first state, so a proof never carries over.
void StartOwnPasswordChange(OwnPasswordState& s, const QString& key = QString(),
                            const QString& name = QString());

enum class OwnPasswordProof { Refused, NoFile, NoLine, Wrong, Proved };
struct [[nodiscard]] OwnPasswordProofResult {
    OwnPasswordProof proof = OwnPasswordProof::Proved;
    std::vector<Refusal> refusals;  // with NoFile: why the password file could not be read
};
// "&Prüfen": an employee without a password proves himself with "mivo".
OwnPasswordProofResult ProveCurrentPassword(StaffLayer& session, OwnPasswordState& s, const QString& typed);

enum class OwnPasswordSave { Refused, Saved, NotWritten };
struct [[nodiscard]] OwnPasswordSaveResult {
    OwnPasswordSave status = OwnPasswordSave::Saved;
    bool focusConfirmation = false;
    bool clearBoth = false;
    Refusal refusal;  // with NotWritten
};
// "&Speichern" after a proof; the opener holds ~dvmapass.vld outside cloud mode.
[[nodiscard]] OwnPasswordSaveResult SaveOwnPassword(StaffLayer& session, OwnPasswordState& s,
                                                    const QString& password, const QString& confirmation);
