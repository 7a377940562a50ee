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

void SetUserNameOverride(const QString& name);  // empty: the real one
void SetComputerNameOverride(const QString& name);
}  // namespace Identity
