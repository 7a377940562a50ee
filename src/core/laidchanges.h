#pragma once
// Which change files were laid over the shared files out of cloud mode, so
// that one arriving again (a copy that took it in before its removal brings
// it back) is only removed, never laid a second time over the changes made
// since. A day file is known by its records in its month's history; every
// other kind (presence, hints, recurring appointments, passwords, event log,
// bookings) by a line of its own in these records.
//
// Each computer writes only its own record, "dxgelegt_<user>_<computer>.vlx"
// in the data folder, and every computer reads them all: no sync tool ever
// holds two versions of one record to choose between, so none can drop a
// line another computer wrote; a second copy the tool leaves beside it is
// read too. A line names the file and a digest of its bytes, so that a name
// taken again once the running numbers came round, with other lines, is
// another file. A record keeps its latest kLaidRecordsKept lines: a file
// laid longer ago than that would be laid once more. The records are no
// appointment data and are neither saved nor restored by a backup: what
// was laid stays laid whatever a restore puts back.
#include <QString>
#include <QStringList>

#include "core/refusal.h"

struct CoreSession;

inline constexpr int kLaidRecordsKept = 2000;

// The line that records the change file at path as laid; empty when the file
// cannot be read.
QString LaidRecordOf(const QString& path);
// Every computer's record lines, into lines. ReadFailed naming a record that
// could not be read: then nothing can be told, and nothing may be laid.
[[nodiscard]] Refusal ReadLaidRecords(CoreSession& session, QStringList& lines);
// Appends line to this computer's record, keeping its latest kLaidRecordsKept lines.
[[nodiscard]] Refusal RecordLaid(CoreSession& session, const QString& line);
// The names of the laid files in every computer's record, in the order they
// were recorded (a record that cannot be read gives none): a new change file
// takes a number after those of its user, so that it is never taken for one
// laid before.
QStringList LaidFileNames(CoreSession& session);
