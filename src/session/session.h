#pragma once

#include "webpublish/webpublishsession.h"

// All state of one open data folder. A fresh Session is the state of a program
// that has not opened a folder yet; opening another folder starts a new one.
// The program's main() owns one, each test owns one, and a second Session in
// the same process stands for another workstation on the same folder.
// Each layer of the chain adds one folder's state to the layers below it (see
// the layers' own headers); a Session holds them all.
struct Session : WebPublishLayer {
    // Where this session's upward slots lie, for the check of their implementers.
    UpwardScope upwardScope{this, sizeof(Session)};
};

// Opening another data folder: session becomes a fresh Session that keeps only
// what belongs to the run and this workstation, not to the folder (see the
// list in session.cpp). Assigned in place, so whoever holds session (main(),
// a test) keeps holding it.
void StartFreshSession(Session& session);
