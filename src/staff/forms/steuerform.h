#pragma once
#include <QDialog>

#include "core/lockfiles.h"

// The settings window. For now it holds the lock-file operations that the
// other windows reach through it.
class TSteuerForm : public QDialog {
    Q_OBJECT
public:
    explicit TSteuerForm(QWidget* parent = nullptr);

    static int AcquireLockFile(const QString& lockName) { return ::AcquireLockFile(lockName); }
    static void ReleaseLockFile(const QString& lockName) { ::ReleaseLockFile(lockName); }
    // "Dateisperren aufheben".
    static void ChgResetBtnClick() { ResetAllLocks(); }
};

extern TSteuerForm* SteuerForm;
