// Another workstation for tests that run it under a clock of its own
// (faketime): it judges, takes or renews a lock file of a shared folder.
//   lockprobe stale <path>   prints 1 when the lock is stale, else 0
//   lockprobe renew <path>   gives the lock the folder's current time
#include <QString>
#include <cstdio>
#include <cstring>

#include "core/lockfiles.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "stale") == 0) {
        std::printf("%d\n", IsStaleLockFile(path) ? 1 : 0);
        return 0;
    }
    if (std::strcmp(argv[1], "renew") == 0) {
        RenewLockFileTime(path);
        return 0;
    }
    return 2;
}
