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

// Every slot with its unit in one list, so that connecting and letting go
// cannot miss one the other takes.
template <typename Visit>
void UnitImplementers::EachSlot(Visit visit) {
    visit(session.planner.timerCalls.sideSteps, timerSteps);
    visit(session.helpWindow, helpWindow);
    visit(session.views.vacationAccount, vacationAccount);
    visit(session.pollCalls.staffSteps, staffPoll);
    visit(session.appliedSettings.contactCaptions, contactCaptions);
    visit(session.appliedSettings.mail, mail);
    visit(session.appliedSettings.pdfUpload, pdfUpload);
    visit(session.appliedSettings.web, web);
    visit(session.polledLists.recurring, recurring);
    visit(session.polledLists.weekPlans, weekPlans);
    visit(session.polledLists.vacationAccounts, vacationAccounts);
    visit(session.polledLists.neighbourMonths, neighbourMonths);
    visit(session.pollCalls.eventLog, eventLog);
    // The web publishing run's pictures and upload steps, the timer's watch of this PC.
    visit(session.webPublish.siteWriters, sitePictures);
    visit(session.webPublish.uploadOwners, uploadSteps);
    visit(session.staff.workstationWatch, employeeWatch);
    // Core's opening and ways-out calls.
    visit(session.openingSteps, openingSteps);
    visit(session.waysOut.chosenSelection, chosenSelection);
    visit(session.waysOut.transfers, transfers);
    // Core's calendar, holiday and program-end calls, the day dialog's list.
    visit(session.miniCalendar, miniCalendar);
    visit(session.yearVacationAccounts, yearVacationAccounts);
    visit(session.appointments.windows.dayList, dayList);
    visit(session.programEnd.ending, programEnd);
    // The planner's cell actions and the quick entries' repaints.
    visit(session.planner.clickActions, clickActions);
    visit(session.planner.quickRepaints, quickRepaints);
}

UnitImplementers::~UnitImplementers() {
    EachSlot([](auto& slot, auto& unit) { slot.Release(unit); });
}

void UnitImplementers::Connect() {
    EachSlot([](auto& slot, auto& unit) { slot.Connect(unit); });
}
