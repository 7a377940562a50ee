#pragma once
// Writing appointments as iCalendar (RFC 5545): the one writer behind the
// export of chosen days, of an employee's recurring appointments and of one
// appointment of the day dialog. Lines end in CR LF without a byte-order
// mark, fold at 75 octets, TEXT is escaped, UTC stamps carry "Z", local
// stamps the TZID of a VTIMEZONE built from the system zone's rules.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <vector>

#include "core/refusal.h"
#include "exchange/icalendarstamps.h"

struct ExchangeLayer;

struct IcsWriterContext {
    QTimeZone zone;  // this computer's zone
    QDateTime now;   // local time of the export
};
// The system zone and Clock::Now().
IcsWriterContext CurrentIcsContext();

// A content line folded at 75 octets, never inside a UTF-8 sequence; the
// pieces joined with CR LF and a blank.
QString FoldedLine(const QString& line);
// TEXT escaped: "\" ";" "," and line breaks.
QString EscapedText(const QString& text);
// Every iCalendar text the program writes, a file or an object sent to a
// calendar server: each content line folded and ended with CR LF.
QString IcsText(const QStringList& lines);
// The whole calendar as the file holds it.
QByteArray IcsFileBytes(const QStringList& lines);

// The VTIMEZONE of the zone, TZID its IANA id: its offset from 1 January
// 1970 and every change from then on, each rule with its own years, the last
// ones without end. The same lines in every export of the zone.
QStringList ZoneBlock(const QTimeZone& zone);
QString ZoneId(const QTimeZone& zone);

// A series in the wall times of the zone: the DTSTART line of its first
// occurrence, its length as a DURATION line, and one EXDATE line at the
// start's time on each exception day (of which only the date counts), empty
// without one. Readers give every occurrence DTSTART to DTEND's exact time:
// a first day that is a day of change would give the other days its length,
// the stored length gives them their stored hours.
struct SeriesWallLines {
    QString start, duration, exceptions;
};
SeriesWallLines SeriesWallTimes(const QTimeZone& zone, const Stamp& start, qint64 minutes,
                                const QList<Stamp>& exceptionDays);

// The exception days (YYYYMMDD) of a series with the store's rule to write
// in the zone. A day the zone leapt over holds no occurrence, and a time on
// it names that time of the next day (RFC 5545 moves a skipped time forward):
// left out where the series falls on the next day, which would lose its own;
// kept elsewhere, for readers that move the skipped occurrence there too.
QVector<int> ExceptionDaysToWrite(const QTimeZone& zone, const QString& rule,
                                  const QVector<int>& exceptionDays);

struct [[nodiscard]] IcsExport {
    QStringList lines;  // unfolded content lines
    int events = 0;
    int skipped = 0;  // recurring: slots the export cannot express
    int slotCount = 0;
    std::vector<Refusal> refusals;  // files that could not be read; the export goes on without them
};

// One-time appointments of the days "YYYYMMDD<employee>" in table order.
IcsExport ExportOneTimeDays(ExchangeLayer& session, const QStringList& dayKeys, const IcsWriterContext& ctx);
// All recurring appointments of the employee.
IcsExport ExportRecurringAppointments(ExchangeLayer& session, const QString& employeeKey,
                                      const IcsWriterContext& ctx);

enum class SingleIcsExport { Written, PrivateRefused, NotCompatible };
struct [[nodiscard]] SingleIcsResult {
    SingleIcsExport outcome = SingleIcsExport::Written;
    IcsExport calendar;
    QString fileName;  // etermin_... / wtermin_...
    bool recurring = false;
    Refusal refusal;  // why it was not written
};
// One appointment item of the day dialog (see the day dialog's list items),
// day as YYYYMMDD; the privacy follows the employee's password.
SingleIcsResult ExportAppointmentItem(ExchangeLayer& session, const QString& item, const QString& day,
                                      const QString& employeeKey, const IcsWriterContext& ctx);

// "<prefix>_YYYYMMDD_HHhMM_<employee>.ics" with path and control characters removed.
QString IcsFileName(const QString& prefix, const QDateTime& now, const QString& employeeKey);
// Written whole into a temporary file, then renamed over path.
[[nodiscard]] bool SaveIcsFile(const QString& path, const QStringList& lines);
QString IcsSaveFailedText();

// The day dialog's direct mode: the file goes into "ics-dateien" of the data
// folder; the refusal when the folder cannot be made or the file not written.
// folder receives the folder's path.
[[nodiscard]] Refusal SaveIcsIntoNoticeFolder(ExchangeLayer& session, const QString& fileName,
                                              const QStringList& lines, QString& folder);
