#pragma once
// What the day dialog and the editor write above their rows about the shown
// day: its holiday name, the employee's week-plan note and the school-holiday
// bar beside the date caption.
#include <QChar>
#include <QString>

struct AppointmentsLayer;

struct ShownDayNotes {
    QString holidayName;    // empty on a day without holiday or extra free day
    QChar weekPlanDay;      // the plan's character for the day ('2', '3', '4' name a free half or day)
    bool weekPlanApplies;   // the week plan counts on this day (Saturday, Sunday, holiday settings)
    bool schoolHolidayBar;  // a working day in the school holidays
};

// For the shown date (session.view) and the employee's week plan. Lets the
// main window's holiday label name the day and empties it again.
ShownDayNotes NotesOfShownDay(AppointmentsLayer& session, const QString& employeeKey);

// The plan's note: "nachmittags frei", "vormittags frei", "ganztags frei" or empty.
QString WeekPlanNote(const ShownDayNotes& notes);
