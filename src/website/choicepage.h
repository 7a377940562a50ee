#pragma once
// The appointment choice page of one employee and month: the month's
// appointments by calendar week, each one-time appointment with a radio
// button whose value is the appointment record for the change and delete pages.
#include <QString>
#include <QStringList>

#include "website/sitetext.h"

struct ChoicePageInput {
    QString webRoot;                   // the local web folder
    QString employee;                  // the key
    QString webName;                   // its file-name form
    QString longName;                  // the long name, or the key when it has none
    bool employeeHasPassword = false;  // private descriptions are then masked
    int year = 0, month = 0;
    QStringList monthList;                        // the employee's month list lines, in list order
    int workHoursFrom = 800, workHoursTo = 1600;  // HHMM
    QStringList kindNames;                        // display names of the kinds in use, by index
    ColourFragments colours;
};

// "dir_YYYY_MM/xYYYY_MM_monatue_NAME_kt.html" below the web folder.
[[nodiscard]] QString ChoicePagePath(const QString& webName, int year, int month);
// The page's lines.
[[nodiscard]] QStringList ChoicePageLines(const ChoicePageInput& input);

enum class ChoicePageResult { Written, NoMonthFolder, NotSaved };
// Writes the page into its month folder, creating the folder when missing.
[[nodiscard]] ChoicePageResult WriteAppointmentChoicePages(const ChoicePageInput& input);
