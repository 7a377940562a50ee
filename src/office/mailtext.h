#pragma once
// The automated lines of a prepared mail's text and the checks before it is sent.
#include <QString>

#include "office/mailsending.h"

// Rewrites the first "Der folgende " line for a deleted (or else changed) appointment;
// false when the text has no such line (it was edited by hand).
[[nodiscard]] bool SwitchDeletedLine(QString& body, bool deleted, bool oneTimeAppointment);

enum class InfoLineChange { Inserted, Removed, AlreadyThere, Unchanged };
// Inserts "Info von <name>:" and an empty line at the top, or removes them.
[[nodiscard]] InfoLineChange SwitchInfoLine(QString& body, bool on, const QString& employeeName);

inline const QString kNoMailAccount = QStringLiteral(
    "Es ist keine E-Mail-Verbindung für den Terminplaner eingerichtet !\n\nInformieren Sie den "
    "Administrator.");
inline const QString kNoAddressFound = QStringLiteral("keine Adresse gefunden");

enum class MailFormCheck { Ready, NoAccount, NoRecipient, NoSubject, NoAttachment, NoText };
[[nodiscard]] MailFormCheck CheckMailForm(bool accountSetUp, const OutgoingMail& mail, bool attachmentWanted,
                                          const QString& attachmentShown);
[[nodiscard]] QString MailFormCheckMessage(MailFormCheck check);
