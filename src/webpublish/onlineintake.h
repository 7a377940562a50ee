#pragma once
// Online entries into the plan: one entry judged (PIN, employee, date, times,
// kind, texts) and stored as a one-time appointment of its employee-day, the
// day's intake log, the hint for a refused entry, the walk over the fetched
// entry files and the fetch itself by FTP or SFTP.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct WebPublishLayer;
struct WebUploadState;
struct WebPublishContext;
class FtpConnection;

// ---- Storing one appointment -------------------------------------------------------
enum class StoreMode { Insert = 1, Delete = 2 };
enum class StoreResult {
    NotDone = 0,    // a full day or an empty entry: the store's own line says why
    Stored = 1,     // inserted, or removed
    Refused = 2,    // vacation or sickness by an administrator only
    Unchanged = 3,  // insert: the same entry is there; delete: not found
    TryAgain = 4,   // the day lock is held, the month unreadable or the save failed
    Updated = 5,    // insert: an entry of the same kind and times got the new texts
};
// Stores the appointment clipboard's entry into the day of session.view.currentEmployeeKey
// on the shown date, under the day's lock; the store's own lines go into log.
[[nodiscard]] StoreResult StoreOneTimeAppointment(WebPublishLayer& session, StoreMode mode, QStringList& log);

// ---- Judging one entry ---------------------------------------------------------------
// "DD.MM.YYYY" (also "," for ".", two-digit years): 0 when valid; day, month and
// year as read, also when not.
[[nodiscard]] int ParseEntryDate(QString text, int& day, int& month, int& year);

// The fields of one entry as the checks read them.
struct EntryTexts {
    bool complete = true;
    QString action, employee, pin, date, kindLetter, kindText;
    QString employeeAsSent;        // before the trailing blanks were cut
    std::array<QString, 4> times;  // from hour, from minute, to hour, to minute
    std::array<int, 4> numbers{};  // their leading integers; 99 when missing
    QString description, place, detail, extended, fileText;
};
[[nodiscard]] EntryTexts ReadEntryTexts(const StringList& fields);
// The employee an entry names among keys: the key as sent when one is exactly
// that; else the sent key without trailing blanks, or the one key that differs
// from it only by trailing blanks of its own (a list may still hold keys with
// blanks at their ends, which the site offers as they are).
[[nodiscard]] QString EntryEmployee(const QString& sent, const QStringList& keys);

// The first check of employee, date, times, kind and texts that fails: its
// text, empty when every check passes. allEmployees holds every key.
[[nodiscard]] QString FirstFailedCheck(const EntryTexts& entry, const QStringList& allEmployees,
                                       bool fiveMinuteGrid);

enum class ApplyMode { FromFile = 3, FromViewer = 2 };
enum class ApplyOutcome {
    NotApplied,  // not an online entry: the file stays and is looked at again
    Stored,      // in the plan (or removed from it)
    Unchanged,   // present already, or nothing to delete
    Refused,     // a check or the store refused it
    TryAgain,    // the file waits for the next run
};
// What one intake run keeps across its entries.
struct IntakeRun {
    QString noticeEmployee;   // who gets the hint of a refused entry; empty: nobody
    QSet<QString> pinHinted;  // employees that got a wrong-PIN hint in this run
    // FromViewer: what refused the entry or was met on its way, in order, for the viewer to show.
    std::vector<Refusal> refusals;
    // FromFile: whether the entry is the one a stopped run was taking in, so
    // that its outcome may stand in the log already; the outcome blocks
    // written into the log, and those found there already.
    bool stoppedRunsEntry = false;
    int blocksLogged = 0, blocksFoundLogged = 0;
};
// Applies one entry: FromFile logs it into today's intake log and checks its
// PIN; FromViewer leaves a failed check in run.refusal for the viewer and goes
// through the planner's paste.
ApplyOutcome ApplyOnlineEntry(WebPublishLayer& session, const StringList& fields, ApplyMode mode,
                              IntakeRun& run);

// "%s=%s  Online-Termin konnte nicht eingetragen werden -> mit Doppelklick
// Protokoll öffnen" for the notice employee.
void AddIntakeErrorNotice(WebPublishLayer& session, const IntakeRun& run, const QString& stamp);

// ---- Taking in and fetching -----------------------------------------------------------
struct ImportCounts {
    int found = 0;
    int stored = 0;
    int refused = 0;
    int waiting = 0;  // held elsewhere or not logged: taken in by the next fetch
};
// Takes in every entry file of the local folder without its ".bkp" twin,
// under the marker "~online-termine" (a dead run's marker is taken over);
// nothing when another workstation holds it. Every refusal goes into the
// action log; each waits once in state for the web window (refusalsToShow).
ImportCounts ImportOnlineEntryFiles(WebPublishLayer& session, WebUploadState& state, IntakeRun& run);
// Fetches the entry files of folder through the open connection into the
// local folder, deleting each server copy once its local copy is complete;
// writing is told each local file before it is written. false when the
// folder could not be entered.
bool FtpDownloadEntries(WebPublishLayer& session, WebUploadState& state, FtpConnection& connection,
                        const QString& folder, const std::function<void(const QString&)>& writing = {});
// "Termine downloaden": fetch by the chosen transfer kind, then take in, all
// under "~online-termine"; held by another workstation: said once, nothing done.
void DownloadOnlineEntries(WebPublishLayer& session, WebPublishContext& ctx);
// The log block of the button around DownloadOnlineEntries.
void DownloadOnlineEntriesButton(WebPublishLayer& session, WebPublishContext& ctx);
