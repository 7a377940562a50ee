#pragma once
// The picture of one employee's month for the web site: the month list drawn
// as a framed table, calendar weeks as separators, kinds in their colours.
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

#include "website/sitewriters.h"

struct WebsiteLayer;

struct EmployeeMonthInputs {
    QString key;
    QString displayName;  // the long name, or the key
    int year = 0, month = 0;
    QString monthCaption;  // the shown month's name
    QString programTitle, applicationTitle;
    QString todayCaption, clockCaption;
    QStringList monthList;  // the employee's month list, sorted
    std::array<int, 12> kindColours{};
    std::array<int, 12> kindTextColours{};
    QStringList kindNames;  // kinds 1..12
    int pixelsPerInch = 96;
    // What the choice page needs besides.
    bool hasPassword = false;                     // private descriptions are masked
    int workHoursFrom = 800, workHoursTo = 1600;  // HHMM
};

[[nodiscard]] QImage DrawEmployeeMonthImage(WebsiteLayer& session, const EmployeeMonthInputs& in);
// Saves the picture as "x%4.4i_%2.2i_monatue_NAME.jpg" into the month folder
// (message 1002 when the folder cannot be made), then writes the choice page
// and the picture's page, whether or not it was saved.
[[nodiscard]] SiteWriteResult RenderEmployeeMonthImages(WebsiteLayer& session, const SiteContext& site,
                                                        const EmployeeMonthInputs& in, int employeeGroup);
