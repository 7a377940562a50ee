#include "core/forms/lockeddialog.h"

#include <QTimer>

#include "core/coresession.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"

LockedDialog::LockedDialog(CoreSession& session, QWidget* parent)
    : QDialog(parent), lockSession_(session), renewal_(new QTimer(this)) {
    // The lock's time shows the other workstations that this window still
    // holds it: a lock that stops being renewed grows old and is told as stale.
    renewal_->setInterval(kHeldLockRenewSeconds * 1000);
    connect(renewal_, &QTimer::timeout, this,
            [this] { RenewLockFileTime(lockSession_.dataFolder.path + LockName()); });
}

LockedDialog::~LockedDialog() = default;

bool LockedDialog::Open() {
    lock_ = std::make_unique<LockFileGuard>(lockSession_, LockName());
    if (!lock_->Held() || !Prepare()) {
        lock_.reset();
        return false;
    }
    renewal_->start();
    return true;
}

int LockedDialog::ShowModalLocked() {
    if (!Open()) return 0;
    return ShowModal(*this) == QDialog::Accepted ? 1 : 0;
}

void LockedDialog::done(int result) {
    QDialog::done(result);
    renewal_->stop();
    lock_.reset();
}
