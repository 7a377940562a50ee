#pragma once
// School-holiday periods: dvferien.vld, one line per period made with
// "%10.10s-%10.10s   // %.40s" (from-date, to-date as "DD.MM.YYYY", comment),
// in the order they were entered.
#include <QString>
#include <QStringList>

#include "core/listedit.h"
#include "core/stringlist.h"

struct CoreSession;

// The periods of dvferien.vld as the program holds them.
struct SchoolHolidayState {
    StringList periods;
};

// 1 when that day of the shown year and month lies in a period of the session's list;
// leaves the test in session.lastSchoolHolidayTest.
int IsInSchoolHolidays(CoreSession& session, int day);
// The same against any list of period lines.
int IsInSchoolHolidays(const StringList& periods, int year, int month, int day);
// Left by every test of the shown month: the day tested and the end of the last period looked at
// (the period holding the day, when it lies in one), both as YYYYMMDD. Equal
// texts after a hit mark the last day of a period.
struct SchoolHolidayTestState {
    QString testedDay, testedEnd;
};

// The school-holiday dialog's rules over a copy of dvferien.vld; the shared
// list changes only through Save.
class SchoolHolidayEditor {
  public:
    StringList PeriodLines;
    int SchoolHolidaysChanged = 0;

    // The store's refusal (value Failed) when the file could not be read.
    Outcome<ListLoad> Load(CoreSession& session);
    // List items, the latest period first.
    QStringList Items() const;

    // Each returns "" when done, else the text for the dialog's error label.
    // Dates are "DD.MM.YYYY".
    QString Add(const QString& from, const QString& to, const QString& comment);
    // item is the selected list item, empty when none is selected.
    QString Delete(const QString& item);

    // From-date, to-date and comment of a list item, for changing it.
    struct Fields {
        QString from, to, comment;
    };
    static Fields FieldsOfItem(const QString& item);

    // Writes dvferien.vld and the change marker, then makes the lines the
    // shared list. 1 on success, 0 on failure.
    MarkedSave Save(CoreSession& session);
};
