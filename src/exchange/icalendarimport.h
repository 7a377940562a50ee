#pragma once
// Storing a judged iCalendar event for an employee: a single event as a
// one-time appointment of its day (right, day lock, month re-read, then the
// day save with its "IC" change record), a series as a recurring appointment
// through the recurring store's locked writer. The probe finds out, without
// writing anything, whether the appointment is stored already.
#include <QColor>
#include <QString>
#include <QStringList>

#include "exchange/icalendarreader.h"
#include "exchange/icalendarstamps.h"
#include "exchange/icalendarverdict.h"

enum class IcsImportMode { Probe, Store };

enum class IcsImportOutcome {
    Stored,
    New,                // probe: not stored yet
    AlreadyStored,      // "Termin in VELORIN vorhanden" / "Wdk.Termin in VELORIN vorhanden"
    NoKind,
    SeriesAbsenceKind,  // G, U, K for a series
    Incompatible,       // the verdict refuses the event
    DayFull,
    RecurringFull,
    WeekdayUndefined,
    PositionUndefined,
    Refused,            // right, lock or save refused; the user was told
};

struct IcsImportResult {
    IcsImportOutcome outcome = IcsImportOutcome::New;
    QString errorText;    // for ErrLabel; empty: ErrLabel emptied
    QString verdictText;  // for KompatibelSText; empty: keep it
    QColor verdictColour;
    bool buttonEnabled = true;
    int year = 0, month = 0;  // the month a one-time store moved the main window to
};

// The kind letters by index 0..19.
QChar IcsKindLetter(int kindIndex);

struct IcsImportRequest {
    IcsEventDetail detail;
    int kindIndex = -1;
    QString employeeKey;
    QStringList exceptionDays;  // DDMMYYYY
    bool fiveMinuteGrid = true;
};

// The parts the event becomes.
struct IcsAppointmentParts {
    QString item;              // kind, from HHMM, to HHMM, description
    QString extendedText;      // place "$§" detail, place alone, or "$§" detail
    QString rule;              // series: 19 characters, empty when none fits
};
IcsAppointmentParts PartsOfEvent(const IcsImportRequest& request);

// The event's exception days for the recurring store: every EXDATE (date or
// date-time, as local date) and every day a RECURRENCE-ID of the same UID
// moved, at most six, as DDMMYYYY.
QStringList IcsExceptionDays(const IcsStores& stores, int eventNumber, const IcsZone& pc);

[[nodiscard]] IcsImportResult ImportIcsEvent(const IcsImportRequest& request, IcsImportMode mode);
