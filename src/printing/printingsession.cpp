/*
 * Switches and returns the active printing state; only its address is kept, so it must outlive its
 * use.
 */
#include "printing/printingsession.h"

#include "core/coresession.h"

PrintingSession& ActivePrintingSession() {
    return ActiveSessionPart<PrintingSession>();
}

void ActivatePrintingSession(PrintingSession& session) {
    ActiveSessionPointer<PrintingSession>() = &session;
}
