#pragma once
// The web database dvwebdb.vld: what of the local site went up, with which
// file time, and when the site was last made and last uploaded. Every writer
// takes its lock, re-reads it, sets only its own keys and saves.
#include <QHash>
#include <QString>
#include <QStringList>

#include "core/stringlist.h"
#include "webpublish/webupload.h"

// "%2.2i.%2.2i.%4.4i  %2.2d:%2.2d:%2.2d" of now.
[[nodiscard]] QString WebStampText();
// "  %2.2i.%2.2i.%4.4i  %2.2d:%2.2d:%2.2d  -> " + what.
[[nodiscard]] QString WebStampLine(const QString& what);
// The line of 50 "=" that closes a block of the action log.
[[nodiscard]] QString WebLogRule();

// The web database as one collection reads it: lines with a lookup by name.
// Names are matched exactly: a server that tells letter case apart holds
// "a.jpg" and "A.jpg" as two files, and each must be recorded as sent by
// itself. A record of an older run that named a file in another case is then
// not found, and that file is sent once more.
class WebDatabase {
  public:
    WebDatabase() = default;
    explicit WebDatabase(const StringList& lines);
    [[nodiscard]] bool Has(const QString& name) const { return index_.contains(name); }
    [[nodiscard]] QString Value(const QString& name) const;
    // Sets the value, appending "name=value" when the line is missing.
    void Set(const QString& name, const QString& value);
    const StringList& Lines() const { return lines_; }

  private:
    StringList lines_;
    QHash<QString, int> index_;  // name -> its first line
};

// Walks one local folder (never following a symbolic link, skipping names
// that begin with "."), appending "dir=" and "dat=" lines to uploadLines and
// the entries it sets to entries, and counting into counters. A folder known
// to db counts as known unless its value is "0" (a failed folder): that one
// is made again.
void CollectChangedFiles(const QString& localFolder, const QString& remoteFolder, WebDatabase& db,
                         QStringList& uploadLines, WebDbEntries& entries, UploadCounters& counters);

// Puts the "dir=" and "dat=" lines of uploadLines (the account lines ahead
// of them stay) into the order in which a run stopped anywhere leaves no page
// a visitor can reach linking to a file the server lacks: the new month
// folders, the start folder's new files, the folders the server holds, the
// start folder's other pages with the start page last; in each folder the
// files that are no pages (a receiver after those it leads to), the new
// pages, the pages the server holds. New
// pages link to one another (a day to the next, a month's pages to its
// navigation pages and back), so until all of them are there only they may
// lack what they link to, and no page the server held before leads to them.
// sent names what the server was sent before (files by name, folders by path).
void OrderForUpload(QStringList& uploadLines, const WebDatabase& sent);

enum class WebDbLoad { Missing, Loaded, Failed };
[[nodiscard]] WebDbLoad LoadWebDatabase(WebPublishLayer& session, StringList& lines);

enum class WebDbSave { Saved, LockHeld, Failed };
struct [[nodiscard]] WebDbSaving {
    WebDbSave result = WebDbSave::Saved;
    Refusal refusal;  // why it was not saved
};
// Under the lock: re-reads the file (creating it when createMissing), sets
// entries in order, saves. A missing file without createMissing stays missing
// (Saved, nothing written). Nothing changes on any failure.
WebDbSaving SaveWebDbEntries(WebPublishLayer& session, const WebDbEntries& entries, bool createMissing);
// Under the lock: saves the empty database.
WebDbSaving ClearWebDatabase(WebPublishLayer& session);
// Under the lock: removes the entries of what went from the server (folders
// by path, files by name), so that the next upload makes the folders again
// and sends the files. A missing file stays missing.
WebDbSaving ForgetRemoved(WebPublishLayer& session, const QStringList& keys);

// The estimate of an upload: bytes at the speed text in kbit/s; an empty
// text, or one that reads as no speed above 0, counts as 512.
struct UploadEstimate {
    double seconds = 0;
    bool assumed = false;  // 512 taken for an empty or unusable text
    QString line;          // the log line
};
[[nodiscard]] UploadEstimate EstimateUpload(double bytes, const QString& speedText);
// The speed text read as a decimal number from its start; 0 when none.
[[nodiscard]] double ReadSpeed(const QString& speedText);

// Records the ended upload of state.pending: the duration and speed lines
// when something went up, the lastupdateftp stamp, the entries (less what
// failed, which becomes "0"), the summary and the failure lines. Empties
// state.failedUploads. Returns false when the database could not be saved (a
// red line says so; the file stays as it was).
bool RecordFinishedUpload(WebPublishLayer& session, WebUploadState& state, const QStringList& uploadList,
                          WebTransferKind kind);

// Reset of the web database: nothing without entries (the message kept for
// the window), else the question; true when emptied.
enum class WebDbReset { NothingToReset, Declined, Reset, Failed, Busy };
[[nodiscard]] WebDbReset ResetWebDatabase(WebPublishLayer& session, WebUploadState& state, int& webBusy,
                                          const WebQuestion& confirm);
