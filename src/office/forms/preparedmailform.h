#pragma once
#include "office/preparedmail.h"

class QWidget;
class TPdfEmailForm;

// Fills the mail dialog with mail.
void FillMailForm(TPdfEmailForm& form, const PreparedMail& mail);
// Shows the mail dialog filled with mail modally; 1 when the mail was sent.
int ShowPreparedMail(const PreparedMail& mail, QWidget* parent);
