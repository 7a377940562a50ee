#pragma once

#include <QString>
#include <QStringList>

#include "planner/plannersession.h"

// The printing folder's state for one open data folder, a member of Session.
struct PrintingSession {
    // The employee whose month list was built last, and that list.
    QString reportEmployeeName;
    QStringList monthList;
};

// The session as far as printing reaches: the layers below and the printing state.
// Its operations take this type, so they cannot reach the folders above it.
struct PrintingLayer : PlannerLayer {
    PrintingSession printing;
};
