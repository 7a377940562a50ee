#pragma once
// Storing a judged iCalendar event for an employee: a single event as a
// one-time appointment of its day (right, day lock, month re-read, then the
// day save with its "IC" change record), a series as a recurring appointment
// through the recurring store's locked writer. The probe finds out, without
// writing anything, whether the appointment is stored already.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/refusal.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendarstamps.h"
#include "exchange/icalendarverdict.h"

struct ExchangeLayer;

enum class IcsImportMode { Probe, Store };

enum class IcsImportOutcome {
    Stored,
    New,            // probe: not stored yet
    AlreadyStored,  // "Termin in VELORIN vorhanden" / "Wdk.Termin in VELORIN vorhanden"
    NoKind,
    SeriesAbsenceKind,  // G, U, K for a series
    Incompatible,       // the verdict refuses the event
    DayFull,
    RecurringFull,
    WeekdayUndefined,
    PositionUndefined,
    NoRule,     // a series no stored rule can hold
    NoLastDay,  // a series without its last day
    Refused,    // right, lock or save refused (refusals say why)
};

struct [[nodiscard]] IcsImportResult {
    IcsImportOutcome outcome = IcsImportOutcome::New;
    QString errorText;    // for ErrLabel; empty: ErrLabel emptied
    QString verdictText;  // for KompatibelSText; empty: keep it
    QColor verdictColour;
    // Whether Importieren may be pressed; empty after a refused store or
    // probe, which leaves the button as it was.
    std::optional<bool> buttonEnabled = true;
    int year = 0, month = 0;  // the month a one-time store moved the main window to
    // Told in this order before the result is shown: what the right, the day
    // lock, the month's read and the save refused, a day or list full.
    std::vector<Refusal> refusals;
};

// The kind letters by index 0..19.
QChar IcsKindLetter(int kindIndex);

// What differs between the import of a calendar file's event and of a
// calendar server's item: the change record's source, the texts, the marker
// before the detail of an item that came from the server, and how a stored
// series counts as the same.
struct IcsImportStyle {
    QString source = QStringLiteral("IC");
    // 'E'/'W' markers ("vOE "/"vOW ") before the detail when set; "vAE"/"vAW"
    // (written by the export) turn into "vOE"/"vOW" instead.
    bool marksDetail = false;
    // The description is emptied when the category repeats it: always, or only
    // for an item this program exported (its detail begins with "vA").
    bool clearsOwnDescriptionOnly = false;
    // A weekly Monday or a yearly series counts as stored whatever its last day.
    bool lastDayFreeForMondayAndYearly = false;
    QString found = QStringLiteral("Termin in VELORIN vorhanden");
    QString foundSeries = QStringLiteral("Wdk.Termin in VELORIN vorhanden");
    QString stored = QStringLiteral("Termin in VELORIN gespeichert");
    QString dayFull =
        QStringLiteral("Maximale Anzahl von einmaligen Terminen pro Tag (10) bereits vorhanden !");
    QString recurringFull =
        QStringLiteral("Maximale Anzahl von Wdk.Terminen pro Mitarb.(10) bereits vorhanden");
    // After what the day lock refused (another workstation edits the day).
    QString dayLocked = QStringLiteral(" Der Termin wird im Moment bearbeitet");
    QString weekdayUndefined = QStringLiteral("Tag der Woche nicht definiert");
    QString positionUndefined = QStringLiteral("Wochentag im Monat nicht definiert");
    QString noRule;        // empty: the weekday or position text
    QString noLastDay;     // empty: the verdict refuses such a series before
    QString incompatible;  // empty: the verdict's own text
};

struct IcsImportRequest {
    IcsImportStyle style;
    IcsEventDetail detail;
    int kindIndex = -1;
    QString employeeKey;
    QStringList exceptionDays;         // DDMMYYYY
    QStringList unansweredExceptions;  // as the source names them, "DD.MM.YYYY[ HH:MM]"
    // Exceptions past the six a stored series holds, and the extra dates
    // (RDATE) no stored appointment holds beside its rule, named alike.
    QStringList exceptionsBeyondSix, extraDates;
    // A series whose days here no stored rhythm holds: the first day, "DD.MM.YYYY",
    // where the nearest one leaves them (detail.seriesFits is then false).
    QString daysNoRhythmHolds;
    bool fiveMinuteGrid = true;
};

// The parts the event becomes.
struct IcsAppointmentParts {
    QString item;          // kind, from HHMM, to HHMM, description
    QString extendedText;  // place "$§" detail, place alone, or "$§" detail
    QString rule;          // series: 19 characters, empty when none fits
};
IcsAppointmentParts PartsOfEvent(ExchangeLayer& session, const IcsImportRequest& request);

// Fits a series' request to the source's occurrences, as another zone's
// occurrences need not keep the stored series' one local time across a change
// of summer time. An exception (every EXDATE and every RECURRENCE-ID of the
// same UID) names an occurrence of the source, the n-th: it goes on the day
// of the stored series' n-th occurrence, at most six days as DDMMYYYY. One
// that no stored occurrence answers is listed, as the source names it. The
// stored series ends on the day of the source's last occurrence, unless its
// last day already holds as many. A series whose start falls on another day
// here moves each occurrence by as many days; a monthly one keeps the moved
// weekday at whichever place in the month holds every moved day, and one that
// no stored rhythm holds exactly is no series to take. The event's extra
// dates (RDATE), of a series or a single event, are listed as left out.
void MatchSourceSeries(IcsImportRequest& request, const IcsStores& stores, const IcsZone& pc);

// The verdict on the event as MatchSourceSeries fitted it: also, for a series
// whose days here no stored rhythm holds, the first day it leaves.
IcsVerdict JudgeIcsRequest(const IcsImportRequest& request);

[[nodiscard]] IcsImportResult ImportIcsEvent(ExchangeLayer& session, const IcsImportRequest& request,
                                             IcsImportMode mode);

// The kind probe after a fitting verdict: the first of the twelve kinds in
// use under which the event is stored already; kindIndex -1 when none.
struct IcsKindProbe {
    int kindIndex = -1;
    IcsImportResult result;
};
[[nodiscard]] IcsKindProbe ProbeStoredKind(ExchangeLayer& session, IcsImportRequest request);
