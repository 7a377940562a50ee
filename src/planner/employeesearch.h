#pragma once
// Finding things from the search dialog: an employee among the planner's rows
// by part of the name, and the one-time and recurring appointments whose
// description holds a text over a period of months.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct PlannerLayer;

// Part of a name or description in text, comparing with Qt's case folding (Ä = ä).
bool ContainsFolded(const QString& text, const QString& part);

// ---- Employee search --------------------------------------------------------
struct EmployeeSearchHit {
    bool found = false;
    int position = -1;  // in the rows searched
    int page = 0;       // 1-based
    int row = 0;        // 0-based within the page
    QString displayName;
};
// The first of rows from position `from` on whose display name holds text.
[[nodiscard]] EmployeeSearchHit FindEmployee(PlannerLayer& session, const StringList& rows, int from,
                                             const QString& text, int rowsPerPage);
// Turns the planner to the hit's page by its paging steps.
void TurnToEmployeePage(PlannerLayer& session, int page);

// ---- Period ----------------------------------------------------------------
enum class PeriodField { None, FromMonth, ToMonth, FromYear, ToYear };
struct SearchPeriod {
    int fromMonth = 0, fromYear = 0, toMonth = 0, toYear = 0;
    int monthCount = 0;
};
struct PeriodCheck {
    QString error;  // empty when the period is good
    PeriodField field = PeriodField::None;
    SearchPeriod period;
};
// The four two-digit fields of the period; years below 60 are 20yy, else 19yy.
[[nodiscard]] PeriodCheck CheckSearchPeriod(const QString& fromMonth, const QString& fromYear,
                                            const QString& toMonth, const QString& toYear);
// "01 / 2024"
QString PeriodLabel(int month, int year);

// ---- Appointment search ----------------------------------------------------
struct AppointmentSearchRequest {
    QString text;
    SearchPeriod period;
    QString employeeKey;    // empty: every employee
    QString employeeLabel;  // two blanks and the display name of that employee
};
struct [[nodiscard]] AppointmentSearchResult {
    QStringList workingLines;  // day first, "key=" kept, latest first
    QStringList shownLines;    // as listed: long names, "ganztags"
    int hitCount = 0;
    QString resultText;   // for the error label
    QString summaryText;  // the heading of the list
    // The month files that could not be read, in the order they were met;
    // the search goes on without them and the window tells each.
    std::vector<Refusal> unread;
};
// Reads the month files one at a time and the recurring list of the open data
// folder. Private descriptions are searched and listed as the views show them.
[[nodiscard]] AppointmentSearchResult SearchAppointments(PlannerLayer& session,
                                                         const AppointmentSearchRequest& request,
                                                         bool monthMode);

// The kind name of a one-time item, and of a recurring entry (absence kinds G, U, K unnamed).
QString SearchKindName(PlannerLayer& session, QChar letter, bool recurring);

// Date and employee of a working line.
struct FoundDay {
    int year = 0, month = 0, day = 0;
    QString employeeKey;
    QString EntryKey() const;  // YYYYMMDD and the key
};
[[nodiscard]] FoundDay FoundDayOf(const QString& workingLine);

// ---- Saving ----------------------------------------------------------------
// "gef_<text>_DDMMYYYY_HHhMM.txt" with the text cleaned of path and control characters.
QString SearchHitsFileName(const QString& text, const QDateTime& now);
// The file's lines: heading, period, employee, hits.
QStringList SearchHitsFileLines(const AppointmentSearchRequest& request,
                                const AppointmentSearchResult& result, const QDateTime& now);
// Writes the lines as a whole: an existing file is replaced only once the new
// one is complete. False when it could not be written.
[[nodiscard]] bool WriteSearchHitsFile(const QString& path, const QStringList& lines);

// ---- Jumping to a hit ------------------------------------------------------
// Shows the hit's day in the main window's day view with all employees, on the
// page of the hit's employee. False when that employee is not among the rows
// (the day is shown from page 1 then). Days outside 1980..2030 are not shown.
[[nodiscard]] bool ShowFoundDayInPlanner(PlannerLayer& session, const FoundDay& found);

// ---- Printing --------------------------------------------------------------
// Positions on a printed page of the hit list, in printer pixels.
struct SearchPrintLayout {
    int v = 0, h = 0, lineHeight = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    int bodyTop = 0, bodyBottom = 0;
    int linesPerPage = 1;  // at least 1, also on a tiny page
};
[[nodiscard]] SearchPrintLayout LayOutSearchPrint(int pageWidth, int pageHeight);
// The pages that lineCount lines fill, at least 1.
int SearchPrintPageCount(int lineCount, int linesPerPage);
