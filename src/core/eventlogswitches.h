#pragma once
// The event log's two switches as the program holds them (the check boxes of
// the event log viewer); set from dvconfig.vld at every opening.
struct EventLogSwitchesState {
    bool CBoxTermProto = false;   // "Ereignisse prokollieren"
    bool CBoxVersControl = true;  // "Versionskontrolle aktivieren"
};
