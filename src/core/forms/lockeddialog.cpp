#include "core/forms/lockeddialog.h"

#include "core/coresession.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"

LockedDialog::LockedDialog(CoreSession& session, QWidget* parent) : QDialog(parent), lockSession_(session) {}

LockedDialog::~LockedDialog() = default;

bool LockedDialog::Open() {
    lock_ = std::make_unique<LockFileGuard>(lockSession_, LockName());
    if (!lock_->Held() || !Prepare()) {
        lock_.reset();
        return false;
    }
    return true;
}

int LockedDialog::ShowModalLocked() {
    if (!Open()) return 0;
    return ShowModal(*this) == QDialog::Accepted ? 1 : 0;
}

void LockedDialog::done(int result) {
    QDialog::done(result);
    lock_.reset();
}
