#pragma once
// Who runs the program on which machine. Tests pin both names.
#include <QString>

namespace Identity {
QString UserName();
QString ComputerName();
// 0 guest, 1 user, 2 administrator (root or a member of sudo, wheel or admin),
// 8 when the account could not be queried.
int UserPrivilege();
// The operating system's name and version ("debian 12"); empty when unknown.
QString OperatingSystemName();

// This process, named so that another one can tell later whether it still
// runs: machine, host name, boot, process id, start and process table.
QString ProcessStamp();
enum class ProcessState { Running, Gone, Unknown };
// Gone only where the looker sees the table the stamped process ran in (the
// same machine, boot and PID namespace) and the system says no such process
// exists, or it is a zombie, or its id is now another process's. Running
// where it exists, also when the system does not let this user see it (its
// age decides then). Unknown for another machine's, boot's or namespace's
// process, or a stamp that cannot be read.
ProcessState StateOfProcess(const QString& stamp);

void SetUserNameOverride(const QString& name);  // empty: the real one
void SetComputerNameOverride(const QString& name);
}  // namespace Identity
