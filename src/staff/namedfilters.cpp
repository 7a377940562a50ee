/*
 * Rereads the shared and the personal filter lines into the session and joins them into one list,
 * which has to be rebuilt after either part changes.
 */
#include "staff/namedfilters.h"

#include "core/catalogue.h"
#include "core/refresh.h"
#include "core/workstationstate.h"
#include "staff/staffsession.h"
#include "staff/workstationsettings.h"

void JoinFilterLines(StaffLayer& session) {
    NamedFiltersState& z = session.staff.namedFilters;
    z.filterLines.SetText(z.SharedFilterLines.Text() + z.PersonalFilterLines.Text());
}

namespace {
void ReadOrEmpty(const QString& path, StringList& list) {
    // Clearing first keeps lines of an earlier read from surviving when the file is missing.
    list.Clear();
    PlainReadIfExists(path, list);
}
}  // namespace

void ReloadNamedFilters(StaffLayer& session) {
    NamedFiltersState& z = session.staff.namedFilters;
    ReadOrEmpty(session.catalogue.FilterFilePath, z.SharedFilterLines);
    const QString key = session.workstation.workstationEmployee;
    // Without an employee there is no personal file to name, so the previous employee's filters
    // are dropped.
    if (key.isEmpty())
        z.PersonalFilterLines.Clear();
    else
        ReadOrEmpty(DataFilePath(session, PersonalFilterFileName(key)), z.PersonalFilterLines);
    JoinFilterLines(session);
}
