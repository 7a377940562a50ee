#pragma once
// What the HTML checker `tidy` says of a page, less the warnings a caller
// expects of that page.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/testtime.h"

struct TidyReport {
    bool ran = false;
    int exitCode = -1;   // 0 clean, 1 warnings, 2 errors
    QStringList faults;  // stderr lines matching none of the allowed texts
    QString output;      // all of stderr
};

inline TidyReport CheckWithTidy(const QString& path, const QStringList& allowed) {
    TidyReport report;
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q"), path});
    report.ran = tidy.waitForFinished(TestWait(20000));
    if (!report.ran) return report;
    report.exitCode = tidy.exitCode();
    report.output = QString::fromUtf8(tidy.readAllStandardError());
    for (const QString& line : report.output.split(u'\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        for (const QString& a : allowed) ok = ok || line.contains(a);
        if (!ok) report.faults << line;
    }
    return report;
}
