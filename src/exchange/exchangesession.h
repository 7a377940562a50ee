#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "core/stringlist.h"
#include "statistics/statisticssession.h"

class CalendarFolder;
class CalendarStore;

// The employee whose month the Outlook export lists; it stays chosen between
// openings of the export dialog.
struct OutlookExportChoice {
    QString employeeKey;
    QString displayName;
};

// The direct exchange with a calendar server: the employee, the connected
// calendar and the transfer table stay while the data folder is open.
struct DirectExchangeState {
    QString employeeKey, employeeName;
    std::shared_ptr<CalendarStore> store;      // connected by the calendar chooser
    CalendarFolder* calendarFolder = nullptr;  // owned by store
    QString folderPath;
    StringList calendarTable;   // "<path>=LLMMNN" with the positions of each offered calendar
    QStringList transferTable;  // the change log's lines, or "<day key>=<added>" lines
};

// The exchange folder's state for one open data folder, a member of Session.
struct ExchangeSession {
    OutlookExportChoice outlookExport;
    DirectExchangeState direct;
};

// The session as far as exchange reaches: the layers below and the exchange state.
// Its operations take this type, so they cannot reach the folders above it.
struct ExchangeLayer : StatisticsLayer {
    ExchangeSession exchange;
};
