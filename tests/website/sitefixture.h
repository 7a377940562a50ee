#pragma once
// A site below root in the standard design colours, today March 2024.
#include <QDir>

#include "website/sitewriters.h"

inline SiteContext MarchSite(const QString& root, int monthsBefore, int monthsAfter) {
    SiteContext site;
    site.root = root;
    QDir().mkpath(root);
    site.period = ComputeWebPeriod(2024, 3, monthsBefore, monthsAfter);
    site.colours = BuildHtmlColourFragments(kStandardBackground, kStandardButton);
    site.todayYear = 2024;
    site.todayMonth = 3;
    return site;
}
