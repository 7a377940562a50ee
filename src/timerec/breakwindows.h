#pragma once
// The three daily break windows (settings pausenzeit1..3): a break duration
// and the time range within which it may be taken, 16 characters each.
#include <QString>
#include <array>

#include "core/listedit.h"
#include "core/refusal.h"

struct TimeRecordingLayer;

// One row of the break dialog as entered.
struct BreakRow {
    bool active = false;
    QString duration;          // minutes as typed
    QString fromHour, toHour;  // hour fields
    QString fromMinute = QStringLiteral("00"), toMinute = QStringLiteral("00");
};
// A stored value shown as a row: minutes by their tens digit only.
[[nodiscard]] BreakRow BreakRowOf(const QString& value);
// (end − start) − duration in minutes, each field a decimal number (else 0).
[[nodiscard]] int BreakFreeMinutes(const BreakRow& row);

struct BreakRowCheck {
    QString error;  // empty when the row passes
    QString value;  // the 16 characters to store
};
// The seven checks of row (1..3), in order; the first failing gives its text.
[[nodiscard]] BreakRowCheck CheckBreakRow(int row, const BreakRow& input);

enum class BreakSave { Saved, Refused, SaveFailed };
struct [[nodiscard]] BreakSaveResult {
    BreakSave outcome = BreakSave::Refused;
    QString error;    // the refusal's text
    Refusal refusal;  // the save's, or with Saved the change marker's
};
// Checks rows 1, 2, 3; when all pass sets pausenzeit1..3 in the settings list
// (already re-read under "~dvconfig.vld", which the caller holds), saves it
// with the change marker, and only then takes the values into the system
// settings. A failed save leaves the settings list and the values as they were.
[[nodiscard]] BreakSaveResult SaveBreakWindows(TimeRecordingLayer& session,
                                               const std::array<BreakRow, 3>& rows);

// The default value of window n (0..2), as the loader of the settings uses it.
[[nodiscard]] QString DefaultBreakWindow(int index);

// Sets only extzeitbox (kinds 5 and 6 always '0') in the settings list re-read
// under the lock the caller holds, saves it with the change marker, and only
// then changes the in-memory flags. Not saved leaves the list and the flags
// as they were.
[[nodiscard]] MarkedSave SaveExternalKinds(TimeRecordingLayer& session, const QString& flags);
// flags with the vacation and sick kinds cleared.
[[nodiscard]] QString NormalizedExternalFlags(const QString& flags);
