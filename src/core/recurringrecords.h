#pragma once
// The change records of the recurring-appointments file (dvwtermin.vld), as
// every writer of it records them: its editor, the transfer of an employee's
// appointments and the restore from a backup.
#include <QString>
#include <QStringList>
#include <QStringView>

struct CoreSession;

// The name of the recurring kind at its position; empty for one out of the list.
QString RecurringKindName(CoreSession& session, int kindIndex);
// The change record of one recurring entry of an employee, dated
// "<key>#wdk.Ter" as every writer of the recurring file records it: times
// HHMM, the kind by its position among the recurring kinds.
QString RecurringChangeRecord(CoreSession& session, const QString& employeeKey, const QString& code,
                              const QString& sourceCode, int kindIndex, const QString& fromHHMM,
                              const QString& toHHMM, const QString& description);
// The records of code of every entry of an employee's entry line's value
// (each entry ended by "#").
QStringList RecordsOfRecurringEntries(CoreSession& session, const QString& employeeKey, QStringView value,
                                      const QString& code, const QString& sourceCode);
// The employee a line name of the recurring file belongs to: its entry line
// "<key>", exception line "_<key>" or extended description "<key>_erw" and
// twelve characters.
QString RecurringLineEmployee(const QString& name);
