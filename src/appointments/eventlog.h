#pragma once
// The shared event log dvtproto.vld: one line per technical event of any
// workstation (month reloads, access errors, saves, backups, versions). Kept
// under "~dvtproto.vld"; past 300 lines the oldest 250 go, after a backup
// into protokoll/. In cloud mode every event is a change file of its own.
#include <QString>
#include <vector>

#include "core/refresh.h"
#include "core/refusal.h"

struct AppointmentsLayer;

struct OperatingSystemState {
    // Name and bitness of the operating system: "debian 12 64Bit".
    QString versionText;
};
void GetWindowsVersionName(AppointmentsLayer& session);

// Writes one event (at most 40 characters). Callers test the event-log
// setting first (or use LogEvent). What could not be read or written waits in
// the session's RefusalsMet: an event is written from within every kind of
// operation, none of which should fail for it.
void WriteEventLog(AppointmentsLayer& session, const QString& text);
// WriteEventLog while the setting "Ereignisse prokollieren" is on.
void LogEvent(AppointmentsLayer& session, const QString& text);

// The event log that the units below write into.
class EventLogWriter : public EventLogLines {
  public:
    explicit EventLogWriter(AppointmentsLayer& session) : session_(session) {}
    void WriteEventLog(const QString& event) override { LogEvent(session_, event); }

  private:
    AppointmentsLayer& session_;
};

// The header of a saved event list and of a backup, and its dash line.
QString EventListHeader();
QString EventListDashLine();
