#include "staff/namedfilters.h"
#include "core/workstationstate.h"

#include "core/catalogue.h"
#include "core/refresh.h"
#include "staff/workstationsettings.h"
#include "staff/staffsession.h"

NamedFiltersState& NamedFilters() {
    return ActiveStaffSession().namedFilters;
}

void JoinFilterLines() {
    NamedFiltersState& z = NamedFilters();
    z.filterLines.SetText(z.SharedFilterLines.Text() + z.PersonalFilterLines.Text());
}

namespace {
void ReadOrEmpty(const QString& path, StringList& list) {
    list.Clear();
    PlainReadIfExists(path, list);
}
}  // namespace

void ReloadNamedFilters() {
    NamedFiltersState& z = NamedFilters();
    ReadOrEmpty(Catalogue().FilterFilePath, z.SharedFilterLines);
    const QString key = WorkstationSettingsState().workstationEmployee;
    if (key.isEmpty())
        z.PersonalFilterLines.Clear();
    else
        ReadOrEmpty(DataFilePath(PersonalFilterFileName(key)), z.PersonalFilterLines);
    JoinFilterLines();
}
