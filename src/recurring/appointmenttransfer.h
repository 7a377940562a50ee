#pragma once
// Copying one employee's appointments to a new short name: his day lines and
// extended descriptions of a range of months or of all months, and his
// recurring appointments with their exception days and extended descriptions.
// The old lines stay; each changed file is first copied byte for byte into a
// folder "standvor_YYMMDDhhmmss" of the data folder.
#include <QString>
#include <QStringList>

#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

enum class TransferMonths { All, Range };

struct TransferRequest {
    QString oldKey;
    QString newKey;
    TransferMonths months = TransferMonths::All;
    // The range edits as typed: "MM" and "JJ".
    QString fromMonth, fromYear, toMonth, toYear;
};

// Which input a refused check concerns (the form puts the focus there).
enum class TransferField { None, NewKey, FromMonth, ToMonth, FromYear, ToYear };

struct TransferCheck {
    TransferField field = TransferField::None;
    QString text;                      // ErrLabel text (range) or message (key); empty when ready
    bool asMessage = false;            // the key's texts are shown as a message
    int fromNumber = 0, toNumber = 0;  // YYYYMM of the range once ready
    // The range edits rewritten as "%2.2i" once ready.
    QString fromMonth, fromYear, toMonth, toYear;
    bool Ready() const { return field == TransferField::None; }
};

// The key rules (an existing employee is a valid target) and the range checks,
// in the dialog's order. Nothing is touched by a check.
[[nodiscard]] TransferCheck CheckTransfer(const TransferRequest& request, const StringList& employeeKeys);

// "Zeitraum von %2.2i/%4.4i bis %2.2i/%4.4i"
QString TransferRangeText(int fromNumber, int toNumber);

struct [[nodiscard]] TransferResult {
    QStringList protocol;
    QString backupFolder;  // empty when it could not be created
    QString rangeText;     // "Zeitraum von ... bis ..."
    int filesSearched = 0;
    int filesChanged = 0;
    bool aborted = false;  // stopped at a file that could not be read, copied or written
    bool backupFolderFailed = false;
    Refusal refusal;  // what stopped it: the backup folder or a file
};

// Runs a checked transfer in dataFolder; check is CheckTransfer's answer.
[[nodiscard]] TransferResult TransferAppointments(CoreSession& session, const QString& dataFolder,
                                                  const TransferRequest& request, const TransferCheck& check);
