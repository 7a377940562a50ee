#pragma once

#include <QString>
#include <QStringList>

// The printing folder's state for one open data folder, a member of Session.
struct PrintingSession {
    // The employee whose month list was built last, and that list.
    QString reportEmployeeName;
    QStringList monthList;
};
