#pragma once
// The event-log viewer's state that the writers of events read.
struct TermProtoState {
    bool CBoxTermProto = false;  // system setting termproto: "Ereignisse prokollieren"
};

TermProtoState& TermProto();
void ResetTermProtoState();
