#include "office/officesession.h"

#include "core/coresession.h"

OfficeSession& ActiveOfficeSession() {
    return ActiveSessionPart<OfficeSession>();
}

void ActivateOfficeSession(OfficeSession& session) {
    ActiveSessionPointer<OfficeSession>() = &session;
}

MailConnectionState& MailConnection() {
    return ActiveOfficeSession().mailConnection;
}

UploadConnectionState& UploadConnection() {
    return ActiveOfficeSession().uploadConnection;
}

TExcelRemoteControl& ExcelRemoteControl() {
    return ActiveOfficeSession().excel;
}
