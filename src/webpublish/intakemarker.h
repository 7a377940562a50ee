#pragma once
// A run's marker: the intake's "~online-termine" in the data folder, and the
// site's runs' and uploads' in the local web folder. The run that holds it writes itself
// into it (a key of its own and its process), renews it while it works and
// writes its end into it before it gives it back, so a marker whose run ended,
// or whose process is gone from this machine, is taken over at once, and one
// whose process runs here is left alone at once; another machine's run is
// judged by the marker's age. The run keeps in it the locks it holds in its
// folder, and the file it is writing, so whichever run removes a stopped
// run's marker, found at its name or aside, takes that run's place, gives
// back exactly the locks it held and removes what its last write left.
// A workstation of an older version reads it as it reads an empty lock: by
// its name and age only.
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/lockfiles.h"

// The steps of a takeover that a share may answer late: tests make them
// late. Nothing runs in the program. Lines: the marker was made, with its
// run's lines. File: the run is about to name the file it
// writes next.
enum class MarkerStep { Move, PutBack, Create, Lines, Removal, File };
void SetMarkerStepHook(std::function<void(MarkerStep)> hook);

// A marker's line naming a lock its run holds, and the locks such lines name
// (lines of other kinds, and those that cannot be read, left out).
[[nodiscard]] QByteArray MarkerLockLine(const LockFileIdentity& lock);
[[nodiscard]] std::vector<LockFileIdentity> MarkerLocksOf(const QByteArray& content);

class RunMarkerFile : public LockLedger {
  public:
    explicit RunMarkerFile(QString path) : path_(std::move(path)) {}
    ~RunMarkerFile() override { Release(); }
    RunMarkerFile(const RunMarkerFile&) = delete;
    RunMarkerFile& operator=(const RunMarkerFile&) = delete;
    // A marker whose run ended or whose process is gone is taken over at once;
    // one of a live process here is Held at once. Another's is tried tests
    // times, waitMs apart, and taken over when it is then untouched past the
    // lock table's age. Held: a run works, here or aside (a takeover under
    // way moved its marker for a moment).
    MarkerFile Take(int tests, int waitMs);
    // After Take: when the run that stopped without ending, whose marker this
    // run removed, last renewed it; invalid when there was none. That run's
    // locks are this run's to release.
    [[nodiscard]] const QDateTime& StoppedRunSince() const { return stoppedSince_; }
    // After Take: the locks that stopped run (or runs) wrote down as held.
    [[nodiscard]] const std::vector<LockFileIdentity>& StoppedRunLocks() const { return stoppedLocks_; }
    // After Take: the files that stopped run (or runs) was writing, as paths
    // below the marker's folder; their writers' temporaries are this run's to remove.
    [[nodiscard]] const QStringList& StoppedRunFiles() const { return stoppedFiles_; }
    void Renew() const;
    // Renew for a caller that comes often (each step of a transfer): written
    // at most once a second, on a steady clock, so that a clock set back
    // cannot stop the renewal until it caught up.
    void RenewWhileWorking();
    // A lock this run took in the marker's folder is written into the marker
    // (with a LockLedgerScope open); those given back since are left out.
    void LockTaken(const QString& path, const LockFileIdentity& lock) override;
    // A lock in the marker's folder is drafted under a name of this run's,
    // so that it is written into the marker before it takes its name.
    [[nodiscard]] QString DraftPath(const QString& lockPath) const override;
    // The run is about to write path (below the marker's folder) through the
    // whole-file writer, or to take in the entry file at path: the marker
    // names it in place of the one named before, so whoever ends this run,
    // should it stop, removes what that write left or knows the entry it was on.
    void Writing(const QString& path);
    // Writes the end into the marker, then removes it where it is still this run's.
    void Release();

  private:
    // Makes the marker with this run's lines in it: written under a draft name
    // of the run's and moved to the marker's name only while it is free, so
    // that a run stopped at any moment leaves no marker without its lines.
    MarkerFile CreateWithOwner();
    // Removes the drafts of the marker whose runs are over (stopped before
    // their marker took its name).
    void RemoveDeadDrafts();
    bool AnotherRunAside();
    // Writes content_ whole from the start, cutting what a longer one left.
    void WriteContent() const;
    // content_ from the run's lines, the locks and the file it writes.
    void ComposeContent();
    void ForgetStoppedRuns();

    QString path_;
    QByteArray owner_, content_;
    QString key_;  // the run's "kennung"
    int fd_ = -1;
    std::vector<LockFileIdentity> held_;
    QString writing_;
    QDateTime stoppedSince_;
    std::vector<LockFileIdentity> stoppedLocks_;
    QStringList stoppedFiles_;
    QElapsedTimer renewed_;
};
