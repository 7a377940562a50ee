#pragma once
// Choosing the calendar of the direct exchange: the table of offered
// calendars ("<path>=LLMMNN", positions 1-based, "--" for a calendar of
// level 2) and the binding of a chosen path by its positions and identities.
#include <QString>
#include <QStringList>

#include "core/stringlist.h"
#include "exchange/calendarstore.h"

// The calendars of the store's folder tree, levels 2 and 3, in table form.
StringList CalendarTableOf(CalendarStore& store);

enum class CalendarBinding { Bound, NotInList, Failed };
struct BoundCalendar {
    CalendarBinding binding = CalendarBinding::Failed;
    CalendarFolder* folder = nullptr;
};
// Finds path in table, walks the positions, and binds the folder by its
// identities (the server is asked again).
[[nodiscard]] BoundCalendar OpenChosenCalendar(CalendarStore& store, const StringList& table,
                                               const QString& path);

// The take-over's check of a selection: the text to show, or empty when it may be bound.
QString CalendarSelectionProblem(bool rowSelected, const StringList& table, const QString& path);
