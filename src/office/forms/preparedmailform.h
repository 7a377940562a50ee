#pragma once
#include "office/preparedmail.h"

struct Session;

class QWidget;
class TPdfEmailForm;

// Fills the mail dialog with mail.
void FillMailForm(TPdfEmailForm& form, const PreparedMail& mail);
// Shows the mail dialog filled with mail modally; 1 when the mail was sent.
int ShowPreparedMail(Session& session, const PreparedMail& mail, QWidget* parent);
