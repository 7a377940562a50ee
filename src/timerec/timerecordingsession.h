#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/stringlist.h"
#include "timerec/monthaccount.h"
#include "vacation/vacationsession.h"

// The time recording folder's state for one open data folder, a member of Session.
struct TimeRecordingSession {
    // The shown month's bookings, loaded afresh by every user.
    StringList bookingList;
    ReferenceTime referenceTime;
    // Stands for the file system's clock of the data folder where set (tests):
    // the probe file's last-write time, nullopt when it cannot be read.
    std::function<std::optional<QDateTime>(const QString& probePath)> probeClock;
    // The shown year's booking limits as the last load left them (index 0 = January).
    std::array<QString, 12> bookingLimitFrom, bookingLimitTo;
    // The last computed account (the card's values and the minutes per kind).
    MonthAccount lastAccount;
};

// The session as far as time recording reaches: the layers below and the time recording state.
// Its operations take this type, so they cannot reach the folders above it.
struct TimeRecordingLayer : VacationLayer {
    TimeRecordingSession timeRecording;
};
