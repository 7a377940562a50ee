// Another workstation for tests that run it under a clock of its own
// (faketime): it judges, takes or renews a lock file of a shared folder, or
// stores a change in a cloud-mode folder as a save does.
//   lockprobe stale <path>     prints 1 when the lock is stale, else 0
//   lockprobe renew <path>     gives the lock the folder's current time
//   lockprobe store <folder/>  polls the synchronisation as the change poll
//                              does, then writes a presence change file:
//                              prints "stored", or "refused" when a save
//                              would be refused for want of synchronisation
#include <QString>
#include <cstdio>
#include <cstring>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/coresession.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/useridentity.h"

namespace {

int Store(const QString& folder) {
    CoreSession session;
    session.dataFolder.path = folder;
    BuildCatalogue(session);
    session.folderSettings.cloudMode = true;
    session.user.userName = QStringLiteral("probe");
    session.user.computerName = QStringLiteral("PC-FAST");
    CheckSynchronisation(session);
    if (SyncroImageShown(session)) {
        std::printf("refused\n");
        return 0;
    }
    if (TakeChangeNumber(session) ||
        AddChangeFile(session, PresenceChangeFile(session, true, QStringLiteral("AB")),
                      {QStringLiteral("AB=in")}))
        return 1;
    std::printf("stored\n");
    return 0;
}

}  // namespace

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
    if (std::strcmp(argv[1], "store") == 0) return Store(path);
    return 2;
}
