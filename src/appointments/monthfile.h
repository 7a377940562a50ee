#pragma once
// The one-time appointments of a month: dvYYYYMM.vld holds one line per
// employee-day ("<day key>=<items>"), deYYYYMM.vld one line per appointment
// with an extended description ("<description key>=<place>$§<detail>").
//
// Day key: YYYYMMDD and the employee key. Item: kind letter, from HHMM, to
// HHMM, description (at most 60, no "#", "=" allowed), "#". A day has 1 to 10
// items sorted by start; an empty day has no line at all.
#include <QString>
#include <QVector>

#include "core/dayitems.h"

// The items a day line holds: as many as any reader takes.
constexpr int MaxItemsPerDay = MaxRecurringPerEmployee;
constexpr int MaxDescriptionLength = 60;
constexpr int MaxPlaceLength = 60;
constexpr int MaxDetailLength = 180;

struct AppointmentsLayer;

// "%4i%2.2i%2.2i%s".
QString DayKey(int year, int month, int day, const QString& employeeKey);
// Characters 9 onward of a day key.
inline QString DayKeyEmployee(const QString& dayKey) {
    return dayKey.mid(8);
}

QString FormatDayItem(const DayItem& item);
QString JoinDayValue(const QVector<DayItem>& items);

bool IsAbsenceKind(QChar kind);  // G, U, K

// Items of the kind lists: item i is kind i + 1. The letter of an item, "?"
// outside the twenty kinds.
QChar KindLetterOfItem(int item);
// The item of a letter among the twelve kinds in use ("EISGUKOFTPAR"); -1 for any other.
int OneTimeKindItem(QChar letter);

// "%s%2.2i%2.2i%2.2i%2.2i---%.1s": day key, the stored times, "---", kind.
QString DescriptionKey(const QString& dayKey, const DayItem& item);

// Place and detail of an extended description. The first "$§" separates
// them; every later one is a line break of the detail ("\n" in memory).
struct ExtendedDescription {
    QString place;
    QString detail;
};
ExtendedDescription SplitExtendedDescription(const QString& value);
// Empty when both parts are empty: such an appointment has no line.
QString JoinExtendedDescription(const QString& place, const QString& detail);

// A description beginning with "~" is private: shown only when allowed.
bool IsPrivateDescription(const QString& description);
QString MaskedDescription(const QString& description, bool showPrivate);
// What a private description shows where it is not allowed.
QString HiddenDescriptionText();
// A description as the views show it: a private one (beginning with "~") only
// when EmployeeHasNoPassword (staff/passwords.h) holds for its employee,
// otherwise "ausgeblendet".
QString ShownDescription(AppointmentsLayer& session, const QString& key, const QString& description);
