#pragma once
// Who works at this workstation during the run: taken from the system when the
// main window starts, written into change files, backups and the event log.
#include <QString>

struct UserIdentityState {
    QString userName;
    QString computerName;
    int userPrivilege = 8;  // as Identity::UserPrivilege()
};
