#pragma once

#include "office/excel.h"
#include "office/mailconnection.h"
#include "office/transfer.h"
#include "office/uploadconnection.h"
#include "staff/staffsession.h"

// The office folder's state (mail and upload connections, the Excel stand-in) for one open data folder, a
// member of Session.
struct OfficeSession {
    MailConnectionState mailConnection;
    UploadConnectionState uploadConnection;
    TransferBounds transferBounds;
    TExcelRemoteControl excel;
};

// The session as far as office reaches: the layers below and the office state.
// Its operations take this type, so they cannot reach the folders above it.
struct OfficeLayer : StaffLayer {
    OfficeSession office;
};
