#pragma once
// The units' implementers of the settings every opening applies and of the
// lists the change poll reloads. They run on one session and belong to the
// run: the program keeps them with the main window (app/wiring.cpp), the test
// support with its session.
#include "appointments/eventlog.h"
#include "office/mailconnection.h"
#include "office/uploadconnection.h"
#include "planner/neighbourmonths.h"
#include "recurring/recurringstore.h"
#include "staff/contactcaptions.h"
#include "staff/weekplans.h"
#include "vacation/vacationaccounts.h"
#include "webpublish/websettings.h"

struct Session;

struct PolledUnits {
    explicit PolledUnits(Session& session);
    // Lets go of the slots it is connected to.
    ~PolledUnits();
    PolledUnits(const PolledUnits&) = delete;
    PolledUnits& operator=(const PolledUnits&) = delete;

    Session& session;
    ContactCaptionSettings contactCaptions;
    MailConnectionSettings mail;
    PdfUploadSettings pdfUpload;
    WebSettingsReading web;
    PolledRecurringAppointments recurring;
    PolledWeekPlans weekPlans;
    PolledVacationAccounts vacationAccounts;
    NeighbourMonthLoads neighbourMonths;
    EventLogWriter eventLog;
};

// Connects session's slots to units (made for session).
void ConnectPolledUnits(Session& session, PolledUnits& units);
