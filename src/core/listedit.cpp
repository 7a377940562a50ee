#include "core/listedit.h"

#include <QFileInfo>

#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/presence.h"

ListLoad LoadExistingList(CoreSession& session, const QString& path, StringList& list) {
    list.Clear();
    if (!QFileInfo::exists(path)) return ListLoad::Missing;
    return LoadDataFile(session, path, list) == 1 ? ListLoad::Loaded : ListLoad::Failed;
}

ListLoad RereadExistingList(CoreSession& session, const QString& path, StringList& list) {
    list.Clear();
    if (!QFileInfo::exists(path)) return ListLoad::Missing;
    return RereadDataFile(session, path, list) == Reread::Read ? ListLoad::Loaded : ListLoad::Failed;
}

int SaveListAndMarkChange(CoreSession& session, const QString& path, const StringList& list) {
    if (SaveListToFile(session, path, list) == 0) return 0;
    WriteChangeMarker(session);
    return 1;
}

int DeleteLastLineStartingWith(StringList& list, const QString& prefix) {
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list[i].startsWith(prefix)) {
            list.Delete(i);
            return 1;
        }
    }
    return 0;
}
