#pragma once
// The items of an employee-day's value in a month file: kind letter, from
// HHMM, to HHMM, description (no "#"), "#". The appointment store writes them;
// the file store reads them to tell a day emptied elsewhere from a cut file.
#include <QString>
#include <QStringView>
#include <QVector>

// The most items read from one day line and the most recurring entries read
// from one employee's line. The editors write no more; what a file written
// elsewhere holds beyond the tenth is read by no view, printout or statistic.
inline constexpr int MaxRecurringPerEmployee = 10;

// The start of a day line's or a recurring line's value that holds the
// entries a reader takes: up to the "#" that ends the tenth entry, or the
// last "#" when it ends fewer.
[[nodiscard]] QStringView EntriesRead(QStringView value);

struct DayItem {
    QChar kind;
    QString from;  // HHMM
    QString to;    // HHMM
    QString description;
    bool operator==(const DayItem&) const = default;
};

// Splits a day value into its items; text after the last "#" is no item.
QVector<DayItem> SplitDayValue(const QString& value);
// The items of a day value that a view, printout or statistic shows or
// counts: those of EntriesRead.
QVector<DayItem> DayItemsRead(const QString& value);

// The whole working day: an absence kind stored as 01:15-01:30.
inline const QString kAllDayFrom = QStringLiteral("0115");
inline const QString kAllDayTo = QStringLiteral("0130");
bool IsAllDayItem(const DayItem& item);
