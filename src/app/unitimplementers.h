#pragma once
// The units (not windows) that implement the calls lower units make upwards,
// each working on one session. The program keeps them with its main window
// (app/wiring.cpp), the test support with each session it starts; both
// connect them through Connect, so a test of the logic runs them as the
// program does.
#include <QObject>

#include "appointments/eventlog.h"
#include "core/forms/helpwindow.h"
#include "core/opening.h"
#include "office/mailconnection.h"
#include "office/uploadconnection.h"
#include "planner/clickdispatch.h"
#include "planner/maintimer.h"
#include "planner/minicalendar.h"
#include "planner/neighbourmonths.h"
#include "planner/quickentry.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/contactcaptions.h"
#include "staff/employeeselection.h"
#include "staff/staffstate.h"
#include "staff/weekplans.h"
#include "vacation/forms/vacationaccountnotice.h"
#include "vacation/vacationaccounts.h"
#include "webpublish/webpublishing.h"
#include "webpublish/websettings.h"
#include "webpublish/webupload.h"
#include "website/activesite.h"

// The program's end: the message loop is left once control returns to it
// (nothing while no loop runs).
class MessageLoopEnd : public ProgramEnding {
  public:
    void EndProgram() override;
};

struct UnitImplementers : QObject {
    explicit UnitImplementers(Session& session, QObject* parent = nullptr);
    // Lets go of the slots it is connected to.
    ~UnitImplementers() override;
    // Connects session's slots to these units; again after a test reset the session.
    void Connect();

    Session& session;
    InterimTimerSteps timerSteps;
    ProgramHelpWindow helpWindow;
    VacationAccountNotice vacationAccount;
    StaffPollUnit staffPoll;
    // The settings applied at every opening and the lists the change poll reloads.
    ContactCaptionSettings contactCaptions;
    MailConnectionSettings mail;
    PdfUploadSettings pdfUpload;
    WebSettingsReading web;
    PolledRecurringAppointments recurring;
    PolledWeekPlans weekPlans;
    PolledVacationAccounts vacationAccounts;
    NeighbourMonthLoads neighbourMonths;
    EventLogWriter eventLog;
    // The web publishing run's steps: the site's pictures and the upload's own steps.
    ActiveSitePictures sitePictures{session};
    PublishingUploadSteps uploadSteps{session};
    // The main timer's share of another employee at this PC.
    TimerEmployeeWatch employeeWatch{session};
    PlannerOpeningSteps openingSteps{session};
    EmployeeSelectionChoice chosenSelection{session};
    WebTransferCancel transfers{session};
    // The mini calendar's captions, the year's vacation accounts, the day
    // dialog's list and the program's end.
    PlannerMiniCalendar miniCalendar{session};
    ShownYearVacationAccounts yearVacationAccounts{session};
    RecurringDayList dayList{session};
    MessageLoopEnd programEnd;
    // The planner's cell actions and the quick entries' repaints.
    PlannerClickActions clickActions;
    PlannerQuickEntryRepaints quickRepaints;

  private:
    template <typename Visit>
    void EachSlot(Visit visit);
};
