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
// runs: machine, host name, boot, process id and start.
QString ProcessStamp();
enum class ProcessState { Running, Gone, Unknown };
// Gone once the stamped process ended on this machine (a zombie has ended,
// a reused process id started later, a reboot ends every one); Unknown for
// another machine's process or a stamp that cannot be read.
ProcessState StateOfProcess(const QString& stamp);

void SetUserNameOverride(const QString& name);  // empty: the real one
void SetComputerNameOverride(const QString& name);
}  // namespace Identity
