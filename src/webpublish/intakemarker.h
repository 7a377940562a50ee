#pragma once
// The intake's marker "~online-termine". The run that holds it writes itself
// into it (a key of its own and its process), renews it while it works and
// writes its end into it before it gives it back, so a marker whose run ended,
// or whose process is gone from this machine, is taken over at once, and one
// whose process runs here is left alone at once; another machine's run is
// judged by the marker's age. Whichever run removes a stopped run's marker,
// found at its name or aside, takes that run's place and ends what it held.
// A workstation of an older version reads it as it reads an empty lock: by
// its name and age only.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

#include "core/lockfiles.h"

// The steps of a takeover that a share may answer late: tests make them
// late. Nothing runs in the program.
enum class MarkerStep { Move, PutBack, Create, Removal };
void SetMarkerStepHook(std::function<void(MarkerStep)> hook);

class IntakeMarkerFile {
  public:
    explicit IntakeMarkerFile(QString path) : path_(std::move(path)) {}
    ~IntakeMarkerFile() { Release(); }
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
    void Renew() const;
    // Writes the end into the marker, then removes it where it is still this run's.
    void Release();

  private:
    // Opens the marker just created and writes this run into it.
    void WriteOwner();
    bool AnotherRunAside();

    QString path_;
    QByteArray content_;
    int fd_ = -1;
    QDateTime stoppedSince_;
};
