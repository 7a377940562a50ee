#pragma once
// The items of an employee-day's value in a month file: kind letter, from
// HHMM, to HHMM, description (no "#"), "#". The appointment store writes them;
// the file store reads them to tell a day emptied elsewhere from a cut file.
#include <QString>
#include <QVector>

struct DayItem {
    QChar kind;
    QString from;  // HHMM
    QString to;    // HHMM
    QString description;
    bool operator==(const DayItem&) const = default;
};

// Splits a day value into its items; text after the last "#" is no item.
QVector<DayItem> SplitDayValue(const QString& value);

// The whole working day: an absence kind stored as 01:15-01:30.
inline const QString kAllDayFrom = QStringLiteral("0115");
inline const QString kAllDayTo = QStringLiteral("0130");
bool IsAllDayItem(const DayItem& item);
