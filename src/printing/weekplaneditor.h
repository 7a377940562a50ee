#pragma once
// Changing the employees' week plans (dvmawoch.vld) and whether they apply
// on Saturdays, Sundays and holidays (wplan_ssf). The editor holds the
// plans' lock while it is open; these operations take the list they change.
#include <QString>
#include <array>
#include <vector>

#include "core/listedit.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct PrintingLayer;

inline const QString kDefaultWeekPlan = QStringLiteral("1111144");

// A plan as the editor loads it: five digits (an older file) get "44".
[[nodiscard]] QString CompletedWeekPlan(const QString& value);
// The seven buttons (1..4, Monday first) the editor checks for a loaded plan:
// the default first, then each character there is; other characters count as 1.
[[nodiscard]] std::array<int, 7> WeekPlanButtons(const QString& loaded);
[[nodiscard]] QString WeekPlanDigits(const std::array<int, 7>& buttons);

// The plan of key in the list, completed, or the default when it has no line.
[[nodiscard]] QString LoadedWeekPlan(const StringList& plans, const QString& key);

enum class WeekPlanStore { Unchanged, Stored };
// Stores digits for key when they differ from loaded: the default removes the
// line, another plan replaces or adds it; the list is saved to path at once.
// When the save fails the list stays as it was and the save's refusal stands.
[[nodiscard]] Outcome<WeekPlanStore> StoreWeekPlan(StringList& plans, const QString& path, const QString& key,
                                                   const QString& loaded, const QString& digits);

// "&Speichern"'s setting: 1/0 for Saturdays, Sundays, holidays.
[[nodiscard]] QString WeekPlanFlagsOf(bool saturdays, bool sundays, bool holidays);

// The flags into memory and dvconfig.vld (under its lock, re-read first),
// then the change marker, also when the flags could not be written. What
// failed, in order: the lock or the settings file, then the marker.
[[nodiscard]] std::vector<Refusal> SaveWeekPlanFlags(PrintingLayer& session, const QString& flags);

// "&Zurücksetzen" answered with "Ja": every plan removed, the empty file
// saved and the change marker written. Not saved, with the save's refusal,
// leaves the list unchanged; saved may carry the marker's refusal.
[[nodiscard]] MarkedSave ResetWeekPlans(PrintingLayer& session, StringList& plans, const QString& path);

inline const QString kWeekPlanResetQuestion =
    QStringLiteral("Wollen Sie alle Mitarbeiter auf 'ganztags' zurücksetzen ?");
