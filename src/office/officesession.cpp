/*
 * Gives code without a session parameter the active OfficeSession; activation stores only its
 * address, so the session must outlive its use.
 */
#include "office/officesession.h"

#include "core/coresession.h"

OfficeSession& ActiveOfficeSession() {
    return ActiveSessionPart<OfficeSession>();
}

void ActivateOfficeSession(OfficeSession& session) {
    ActiveSessionPointer<OfficeSession>() = &session;
}

TExcelRemoteControl& ExcelRemoteControl() {
    return ActiveOfficeSession().excel;
}
