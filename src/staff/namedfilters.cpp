#include "staff/namedfilters.h"

#include "core/catalogue.h"
#include "core/refresh.h"
#include "staff/workstationsettings.h"
#include "staff/staffsession.h"

ZusFilterState& ZusFilter() {
    return ActiveStaffSession().namedFilters;
}

void ResetZusFilterState() { ZusFilter() = ZusFilterState{}; }

void JoinFilterLines() {
    ZusFilterState& z = ZusFilter();
    z.FilterREdit.SetText(z.SharedFilterLines.Text() + z.PersonalFilterLines.Text());
}

namespace {
void ReadOrEmpty(const QString& path, StringList& list) {
    list.Clear();
    PlainReadIfExists(path, list);
}
}  // namespace

void ReloadNamedFilters() {
    ZusFilterState& z = ZusFilter();
    ReadOrEmpty(Cat().FilterFilePath, z.SharedFilterLines);
    const QString key = WorkstationSettingsState().workstationEmployee;
    if (key.isEmpty())
        z.PersonalFilterLines.Clear();
    else
        ReadOrEmpty(DataFilePath(PersonalFilterFileName(key)), z.PersonalFilterLines);
    JoinFilterLines();
}
