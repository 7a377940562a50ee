#pragma once
// An administrator's corrections of the bookings of past days: a booking
// cancelled or valid again, a manual booking deleted or added. Every change
// goes through the booking file's write protocol on the file as it is then.
#include <QDate>
#include <QString>
#include <array>

#include "core/stringlist.h"
#include "timerec/bookingfile.h"

// The four typed fields of a manual booking: come hour, come minute, go hour, go minute.
using ManualTimeFields = std::array<QString, 4>;

struct ManualTimesCheck {
    bool ok = false;
    int field = -1;  // the field that gets the focus (0..3) when not ok
    QString message;
    int comeHhmm = 0, goHhmm = 0;
    bool nextDay = false;  // the go lies before the come: on the next day
};
// The fields in order; the first fault decides, then go must differ from come.
[[nodiscard]] ManualTimesCheck CheckManualTimes(const ManualTimeFields& fields);

// Only days before today can be changed or get a manual booking.
[[nodiscard]] inline bool IsBeforeToday(const QDate& day, const QDate& today) {
    return day.isValid() && day < today;
}

enum class CorrectionResult { Saved, NotFound, DayFull, Failed };
// Adds a manual booking from come to go (HHMM) for day of employee; a day
// whose counter reached 99 is refused and the file left as it is. The refusal
// is the caller's to tell, also beside a saved result.
[[nodiscard]] Written<CorrectionResult> AddManualBooking(CoreSession& session, const QString& folder,
                                                         const QDate& day, const QString& employee,
                                                         int comeHhmm, int goHhmm, StringList& list);

enum class BookingCorrection { ToggleCancel, DeleteManual };
// Cancels a booking (its first value character 'S') or makes a cancelled one
// valid again ('0'), or deletes it; key is the booking line's name. A key that
// is no longer in the file changes nothing. The go of a night shift joined to
// that line (in this month's file or the next one's) takes the same change;
// the next month's file is locked and read only for a come that may open
// such a shift on the month's last day.
[[nodiscard]] Written<CorrectionResult> CorrectBooking(CoreSession& session, const QString& folder, int year,
                                                       int month, const QString& key, BookingCorrection kind,
                                                       StringList& list);
