#pragma once
// One employee's month as the card shows it: the bookings loaded afresh,
// the folder's clock read, the account computed, the display lines made and
// the overlap check run.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/refusal.h"
#include "timerec/monthaccount.h"

struct TimeRecordingLayer;

struct [[nodiscard]] MonthBookingsView {
    bool loaded = false;  // the booking file could be read
    Refusal unread;       // why it, or the target file of its limits, could not be read
    MonthAccount account;
    QStringList displayLines;  // cut after position 64, an empty line between days
    QString referenceText;     // "Bezugszeit: %.2i:%.2i"
    bool overlap = false;
    bool HasBookings() const { return !account.lines.isEmpty(); }
};

// The month shown in the planner for employee, with the folder's settings,
// targets, limits and appointments as this workstation holds them.
[[nodiscard]] MonthBookingsView ShowMonthBookings(TimeRecordingLayer& session, const QString& employee);

// The account of employee for the shown month from the bookings already in
// session.timeRecording.bookingList and the reference time given (read once
// by the caller). unread says why the year's target file could not be read
// for its booking limits; it is left alone when the file was read.
[[nodiscard]] MonthAccount ComputeAccountOf(TimeRecordingLayer& session, const QString& employee,
                                            const ReferenceTime& reference, const QDateTime& now,
                                            Refusal& unread);

// The empty-month text of the card's hidden list.
inline const QString kNoBookingsText = QStringLiteral("  Keine Zeitbuchungen für diesen Monat vorhanden!");

// The card's information text on abbreviations, limits and breaks.
[[nodiscard]] QString BookingInformationText(const QString& limitFrom, const QString& limitTo,
                                             const std::array<QString, 3>& breakWindows);
// The information text for the shown month, its booking limits loaded afresh;
// unread says why the target file could not be read for them.
[[nodiscard]] QString ShownMonthBookingInformation(TimeRecordingLayer& session, Refusal& unread);
// Per active window "  %i min. im Zeitraum von %2.2i:%2.2i bis %2.2i:%2.2i\n"; empty for an inactive one.
[[nodiscard]] QString BreakRuleText(const QString& breakWindow);

// The explanation of the external times from the minutes per kind of the last
// account: the lines of the text window.
[[nodiscard]] QStringList BuildExternalTimesExplanation(const QString& flags,
                                                        const std::array<int, kExternalKinds>& minutesPerKind,
                                                        const QStringList& kindNames);
