#pragma once
// A dialog that edits a shared file under its lock: the lock is taken before
// the dialog shows and given back however it closes.
#include <QDialog>
#include <memory>

#include "core/forms/storetelling.h"

class LockFileGuard;
class QTimer;
struct CoreSession;

class LockedDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LockedDialog(CoreSession& session, QWidget* parent = nullptr);
    ~LockedDialog() override;

    // Takes the lock and prepares the dialog; false (nothing held) when the
    // lock is refused or the dialog cannot start.
    bool Open();
    // Open, then show modally. 1 when the dialog saved, else 0.
    int ShowModalLocked();
    bool HoldsLock() const { return lock_ != nullptr; }

    void done(int result) override;

  protected:
    virtual QString LockName() const = 0;
    // Fills the dialog from the file; false when it must not be shown.
    virtual bool Prepare() = 0;

  private:
    CoreSession& lockSession_;  // whose data folder holds the lock
    std::unique_ptr<LockFileGuard> lock_;
    QTimer* renewal_;  // renews the lock's time while it is held
};
