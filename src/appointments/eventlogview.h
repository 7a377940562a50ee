#pragma once
// The event log window's logic: the event list (newest first) and the
// computer list (each computer once, with its newest event), their text
// files, emptying the log under its lock, and writing the two switches into
// dvconfig.vld when the window closes.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/refusal.h"

struct AppointmentsLayer;

enum class EventListKind { Events = 0, Computers = 1 };

struct [[nodiscard]] EventListView {
    QStringList fileLines;  // the log as read, oldest first (empty when none)
    QStringList shown;      // the list box's lines
    int count = 0;          // event or computer lines shown (0 beside a notice)
    Refusal unread;         // why the log could not be read: no line is shown
};
// Reads dvtproto.vld afresh (cloud mode: with its change files) and lays out the list.
EventListView ReadEventList(AppointmentsLayer& session, EventListKind kind);
// The computer lines of a log (oldest first): each computer's newest line, cut to 84 characters.
QStringList ComputerLines(const QStringList& fileLines);
QString EventListCaption(EventListKind kind);  // "Ereignisliste" / "Computerliste"
QString EventListCountText(EventListKind kind, int count);

// "Die Ereignisliste ist leer." and the like; empty when the list can be saved.
QString EventListEmptyText(EventListKind kind, const EventListView& view, bool emptying);
QString EventListFileName(EventListKind kind, const QDateTime& now);
// The file's lines: header, dash line, then the computer lines as shown or
// the events oldest first.
QStringList EventListFileLines(EventListKind kind, const EventListView& view);

// What the window asks before it empties the log (Yes and No).
QString EmptyEventLogQuestion();
// Empties dvtproto.vld under "~dvtproto.vld"; the refusal while another
// holds the lock or the save failed.
[[nodiscard]] Refusal EmptyEventLog(AppointmentsLayer& session);

// The switches as the window found them; on close the changed ones go to
// dvconfig.vld ("version_akt=01.01.01" too with version control off).
struct EventLogSwitchStates {
    bool termProto = false;
    bool versionControl = true;
};
enum class EventLogSwitchesStore {
    Written,
    Unchanged,   // nothing needed writing
    NotWritten,  // the settings lock or the write failed
};
// With Written, the refusal when only the change marker was not written.
struct [[nodiscard]] EventLogSwitchesStoring {
    EventLogSwitchesStore store = EventLogSwitchesStore::Unchanged;
    Refusal refusal;
};
EventLogSwitchesStoring StoreEventLogSwitches(AppointmentsLayer& session, const EventLogSwitchStates& before,
                                              const EventLogSwitchStates& now);
