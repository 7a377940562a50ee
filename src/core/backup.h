#pragma once
// The automatic backup's settings as the program holds them (the controls of
// the backup dialog); set from dvconfig.vld at every opening.
#include <QString>

struct BackupState {
    bool BackupCBox = true;      // automatic backup
    QString BkpDialogEdit;       // backup base folder as shown
    int BkpIntervallCBox = 0;    // items "1", "2", "4", "8", "12", "24" hours
    int AnzBkpOrdnerCBox = 3;    // items "2", "4", "6", "8" folders
    bool Nur1PCBkpCBox = false;  // backups by one computer only
    QString Label22;             // the computer that makes the backups
};

BackupState& Backup();
