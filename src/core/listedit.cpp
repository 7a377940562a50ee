/*
 * Loads, rereads and saves string lists, keeping a missing file apart from one that cannot be
 * read. Both loading functions empty the list first, so old lines do not survive a missing file.
 */
#include "core/listedit.h"

#include <QFileInfo>

#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/presence.h"

namespace {

Outcome<ListLoad> Failed(Refusal refusal) {
    Outcome<ListLoad> out(std::move(refusal));
    // Set explicitly so that a caller looking only at the value also sees the failure.
    out.value = ListLoad::Failed;
    return out;
}

}  // namespace

Outcome<ListLoad> LoadList(CoreSession& session, const QString& path, StringList& list) {
    list.Clear();
    if (!QFileInfo::exists(path)) return ListLoad::Missing;
    if (Refusal r = LoadData(session, path, list)) return Failed(std::move(r));
    return ListLoad::Loaded;
}

Outcome<ListLoad> RereadList(CoreSession& session, const QString& path, StringList& list) {
    list.Clear();
    if (!QFileInfo::exists(path)) return ListLoad::Missing;
    if (Refusal r = RereadData(session, path, list)) return Failed(std::move(r));
    return ListLoad::Loaded;
}

MarkedSave SaveListMarkingChange(CoreSession& session, const QString& path, const StringList& list) {
    if (Refusal r = SaveList(session, path, list)) return {false, std::move(r)};
    // The list is already saved here, so the first member stays true even if marking the change is
    // refused.
    return {true, MarkChange(session)};
}

int DeleteLastLineStartingWith(StringList& list, const QString& prefix) {
    // Runs from the end and stops at the first match, so earlier lines with the prefix stay.
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list[i].startsWith(prefix)) {
            list.Delete(i);
            return 1;
        }
    }
    return 0;
}
