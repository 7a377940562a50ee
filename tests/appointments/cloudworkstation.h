#pragma once
// Where a test's workstation stands: user "tester" on a computer of its own,
// on 12 March 2024 with March shown, on a data folder.
#include <QString>

#include "appointments/daystore.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "session/session.h"
#include "staff/systemoptions.h"

inline void PlaceWorkstation(Session& s, const QString& computer, const QString& folder) {
    s.user.userName = QStringLiteral("tester");
    s.user.computerName = computer;
    s.view.todayYear = s.view.shownYear = 2024;
    s.view.todayMonth = s.view.shownMonth = 3;
    s.view.todayDay = s.view.shownDay = 12;
    s.dataFolder.path = folder;
    BuildCatalogue(s);
    s.dataFolder.employeeFilePath = folder + QStringLiteral("dvma3.vld");
}

// The system options window as shown, saved with work from 8:00 to 16:30 and
// cloud mode switched off.
inline SystemOptionsInput OptionsSwitchingCloudOff(Session& s) {
    const SystemOptionsShown shown = ShowSystemOptions(s);
    SystemOptionsInput in;
    in.viewFrom = shown.viewFrom;
    in.viewTo = shown.viewTo;
    in.workFrom = QStringLiteral("8");
    in.workFromMinutes = QStringLiteral("00");
    in.workTo = QStringLiteral("16");
    in.workToMinutes = QStringLiteral("30");
    in.fullDayHours = shown.fullDayHours;
    in.kindNames = shown.kindNames;
    in.frameColour = s.folderSettings.frameColour;
    s.folderSettings.cloudMode = false;
    return in;
}

// The day key=value as the editor saves it, with its change records; an
// empty value deletes the day.
inline DayChange EditorDayChange(Session& s, const QString& key, const QString& value) {
    DayChange change;
    change.key = key;
    change.newLine = value.isEmpty() ? QString() : key + u'=' + value;
    change.itemCount = int(value.count(u'#'));
    if (const int old = s.shownMonth.monthEntries.IndexOfName(key); old >= 0)
        change.changeRecords =
            DeletionRecordsOfDayLine(s, s.shownMonth.monthEntries[old], QStringLiteral("TA"));
    if (!value.isEmpty())
        change.changeRecords += RecordsOfDayLine(s, change.newLine, kRecordNew, QStringLiteral("TA"));
    return change;
}
