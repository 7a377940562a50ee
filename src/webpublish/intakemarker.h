#pragma once
// The intake's marker "~online-termine". The run that holds it writes itself
// into it (a key of its own and its process), renews it while it works and
// writes its end into it before it gives it back, so a marker whose run ended,
// or whose process is gone from this machine, is taken over at once, and one
// whose process runs here is left alone at once; another machine's run is
// judged by the marker's age. The run keeps in it the locks it holds in its
// folder, so whichever run removes a stopped run's marker, found at its name
// or aside, takes that run's place and gives back exactly the locks it held.
// A workstation of an older version reads it as it reads an empty lock: by
// its name and age only.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "core/lockfiles.h"

// The steps of a takeover that a share may answer late: tests make them
// late. Nothing runs in the program.
enum class MarkerStep { Move, PutBack, Create, Removal };
void SetMarkerStepHook(std::function<void(MarkerStep)> hook);

class IntakeMarkerFile : public LockLedger {
  public:
    explicit IntakeMarkerFile(QString path) : path_(std::move(path)) {}
    ~IntakeMarkerFile() override { Release(); }
    IntakeMarkerFile(const IntakeMarkerFile&) = delete;
    IntakeMarkerFile& operator=(const IntakeMarkerFile&) = delete;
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
    void Renew() const;
    // A lock this run took in the marker's folder is written into the marker
    // (with a LockLedgerScope open); those given back since are left out.
    void LockTaken(const QString& path, const LockFileIdentity& lock) override;
    // Writes the end into the marker, then removes it where it is still this run's.
    void Release();

  private:
    // Opens the marker just created and writes this run into it.
    void WriteOwner();
    bool AnotherRunAside();
    // Writes content_ whole from the start, cutting what a longer one left.
    void WriteContent() const;

    QString path_;
    QByteArray owner_, content_;
    int fd_ = -1;
    std::vector<LockFileIdentity> held_;
    QDateTime stoppedSince_;
    std::vector<LockFileIdentity> stoppedLocks_;
};
