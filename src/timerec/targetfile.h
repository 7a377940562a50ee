#pragma once
// mszYYYY.vld: per employee and month the target hours, the carry-over from
// the previous month and the correction hours, and one line of the year's
// booking limits. Every writer changes only its own line or field, under the
// file's lock, on the file as it is at that moment.
#include <QString>
#include <array>
#include <functional>

#include "core/stringlist.h"
#include "timerec/written.h"

struct CoreSession;

// The three fields of a target line's value; an empty text is an empty field.
struct TargetFields {
    QString target, carryOver, correction;
};
// The reading rule: the first 50 characters split at blanks; up to 10
// characters hold the target alone, up to 20 target and carry-over, more all
// three; "mivo" and missing fields are empty.
[[nodiscard]] TargetFields ReadTargetValue(const QString& value);

// "msz%.4i.vld" and its lock "~msz%.4i.vld".
[[nodiscard]] QString TargetFileName(int year);
[[nodiscard]] QString TargetLockName(int year);
// Name of an employee's line of a month: "%.4i%.2i%s".
[[nodiscard]] QString TargetLineName(int year, int month, const QString& employee);

enum class TargetWrite { Saved, Locked, CreateFailed, ReadFailed, SaveFailed };
// The one writer of a year's target file in folder (ends with "/"): takes
// "~msz<year>.vld" (two tries one second apart; "Datei ist momentan gesperrt
// ! ( %s )" when it stays held), creates the file when missing, re-reads it,
// applies change, saves it and gives the lock back on every path. The file's
// lines after the change go to *written when the save succeeded; the refusal
// says why it did not.
[[nodiscard]] Written<TargetWrite> WriteTargetFile(CoreSession& session, const QString& folder, int year,
                                                   const std::function<void(StringList& lines)>& change,
                                                   StringList* written = nullptr);
