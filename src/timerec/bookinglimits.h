#pragma once
// The booking limits of a year: per month the time of day from which and until
// which bookings count, kept as the line "zeitgrenz%4.4i" of the target file.
#include <QString>
#include <array>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "timerec/targetfile.h"

struct BookingLimits {
    std::array<QString, 12> from, to;  // "HH:MM", "-----" or empty; index 0 = January
    bool fromFile = false;             // the year's line was there
    // Why the target file could not be read: the limits then come from the
    // target list as it was, and the caller tells it.
    Refusal unread;
};
// Reads the limits of year from lines (the target file's lines); without the
// year's line every month is 02:00 to 22:00.
[[nodiscard]] BookingLimits BookingLimitsOf(const StringList& lines, int year);
// Reloads targetList from folder's file of year (emptied when the file is
// missing) and reads the limits from it.
[[nodiscard]] BookingLimits LoadBookingTimeLimits(CoreSession& session, const QString& folder, int year,
                                                  StringList& targetList);
// A month counts as set (and is shown) when its from-text has ':' third.
[[nodiscard]] bool BookingLimitShown(const QString& from);
[[nodiscard]] QString BookingLimitsLineName(int year);
// "zeitgrenz%4.4i=" + the 24 texts right-aligned and cut to 5, every blank as "-".
[[nodiscard]] QString BookingLimitsLine(int year, const std::array<QString, 12>& from,
                                        const std::array<QString, 12>& to);
// Replaces only the year's limits line of the file (under its lock, re-read);
// targetList takes the saved lines.
[[nodiscard]] Written<TargetWrite> SaveBookingLimits(CoreSession& session, const QString& folder, int year,
                                                     const QString& line, StringList& targetList);
