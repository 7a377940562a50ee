#pragma once
// The approvers of vacation requests: one employee key per line of
// dvurlgenehm.vld, in the editor's order. No approval is stored anywhere.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/listedit.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct VacationLayer;

// The file's text: by its byte-order mark (UTF-8, UTF-16), else UTF-8 when
// the bytes are valid UTF-8, else Windows-1252 (files of older installations).
QString DecodeApproverText(const QByteArray& bytes);
// Reads the approver file; Missing leaves keys empty. Failed comes with the
// file store's read refusal.
[[nodiscard]] Outcome<ListLoad> ReadApprovers(const QString& path, StringList& keys);
// Writes the keys through the file store (UTF-8 with BOM); refused when not written.
[[nodiscard]] Refusal SaveApprovers(const QString& path, const StringList& keys);

// An approver as the dialogs list him: the display name cut to 20 characters.
QString ApproverDisplayName(VacationLayer& session, const QString& key);

// The editor's two lists of keys: employees who are not approvers (in
// employee order) and the approvers (in file order).
struct ApproverLists {
    QStringList employees;
    QStringList approvers;
};
// Keys are compared ignoring case; approvers who are no employee stay listed.
ApproverLists BuildApproverLists(const StringList& allEmployees, const StringList& approverKeys);
// Moves entry index of one list to the end of the other; false when index is out of range.
bool MoveToApprovers(ApproverLists& lists, int index);
bool MoveToEmployees(ApproverLists& lists, int index);

// The chooser's notice in place of an empty list.
QStringList NoApproversNotice();
