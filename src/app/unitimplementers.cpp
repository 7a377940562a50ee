#include "app/unitimplementers.h"

#include <QCoreApplication>

void MessageLoopEnd::EndProgram() {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

UnitImplementers::UnitImplementers(Session& s, QObject* parent)
    : QObject(parent),
      session(s),
      timerSteps(s),
      vacationAccount(s),
      staffPoll(s),
      contactCaptions(s),
      mail(s),
      pdfUpload(s),
      web(s),
      recurring(s),
      weekPlans(s),
      vacationAccounts(s),
      neighbourMonths(s),
      eventLog(s) {}

UnitImplementers::~UnitImplementers() {
    session.planner.timerCalls.sideSteps.Release(timerSteps);
    session.helpWindow.Release(helpWindow);
    session.views.vacationAccount.Release(vacationAccount);
    session.pollCalls.staffSteps.Release(staffPoll);
    AppliedSettings& applied = session.appliedSettings;
    applied.contactCaptions.Release(contactCaptions);
    applied.mail.Release(mail);
    applied.pdfUpload.Release(pdfUpload);
    applied.web.Release(web);
    PolledLists& lists = session.polledLists;
    lists.recurring.Release(recurring);
    lists.weekPlans.Release(weekPlans);
    lists.vacationAccounts.Release(vacationAccounts);
    lists.neighbourMonths.Release(neighbourMonths);
    session.pollCalls.eventLog.Release(eventLog);
    session.webPublish.siteWriters.Release(sitePictures);
    session.webPublish.uploadOwners.Release(uploadSteps);
    session.staff.workstationWatch.Release(employeeWatch);
    session.openingSteps.Release(openingSteps);
    session.waysOut.chosenSelection.Release(chosenSelection);
    session.waysOut.transfers.Release(transfers);
    session.miniCalendar.Release(miniCalendar);
    session.yearVacationAccounts.Release(yearVacationAccounts);
    session.appointments.windows.dayList.Release(dayList);
    session.programEnd.ending.Release(programEnd);
    session.planner.clickActions.Release(clickActions);
    session.planner.quickRepaints.Release(quickRepaints);
}

void UnitImplementers::Connect() {
    session.planner.timerCalls.sideSteps.Connect(timerSteps);
    session.helpWindow.Connect(helpWindow);
    session.views.vacationAccount.Connect(vacationAccount);
    session.pollCalls.staffSteps.Connect(staffPoll);
    AppliedSettings& applied = session.appliedSettings;
    applied.contactCaptions.Connect(contactCaptions);
    applied.mail.Connect(mail);
    applied.pdfUpload.Connect(pdfUpload);
    applied.web.Connect(web);
    PolledLists& lists = session.polledLists;
    lists.recurring.Connect(recurring);
    lists.weekPlans.Connect(weekPlans);
    lists.vacationAccounts.Connect(vacationAccounts);
    lists.neighbourMonths.Connect(neighbourMonths);
    session.pollCalls.eventLog.Connect(eventLog);
    // webPublish.siteWriters, webPublish.uploadOwners
    session.webPublish.siteWriters.Connect(sitePictures);
    session.webPublish.uploadOwners.Connect(uploadSteps);
    // staff.workstationWatch
    session.staff.workstationWatch.Connect(employeeWatch);
    // Core's opening and ways-out calls.
    session.openingSteps.Connect(openingSteps);
    session.waysOut.chosenSelection.Connect(chosenSelection);
    session.waysOut.transfers.Connect(transfers);
    // Core's calendar, holiday and program-end calls, the day dialog's list.
    session.miniCalendar.Connect(miniCalendar);
    session.yearVacationAccounts.Connect(yearVacationAccounts);
    session.appointments.windows.dayList.Connect(dayList);
    session.programEnd.ending.Connect(programEnd);
    // The planner's cell actions and the quick entries' repaints.
    session.planner.clickActions.Connect(clickActions);
    session.planner.quickRepaints.Connect(quickRepaints);
}
