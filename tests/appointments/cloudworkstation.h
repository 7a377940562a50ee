#pragma once
// Where a test's workstation stands: user "tester" on a computer of its own,
// on 12 March 2024 with March shown, on a data folder.
#include <QString>

#include "core/catalogue.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "session/session.h"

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
