#pragma once
// The per-employee lists of planned vacation days and of sick days, saved as
// text files for people.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "vacation/absenceyear.h"

// "urlaubstage_YYYY_DDMMYYYY_HHhMM.txt" for vacation, "krankheitstage_…" for sick days.
QString DayListFileName(AbsenceYearKind kind, int year, const QDateTime& now);
// What an empty list tells.
QString EmptyDayListText(AbsenceYearKind kind);

// Writes lines with the first one replaced by " Datei  " and path; refused
// with the file store's reason when not written.
[[nodiscard]] Refusal SaveDayList(const QString& path, QStringList lines);
