#pragma once
// The month PDF's data: its file name and the header and row tables its band
// report is filled from.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "planner/wincolor.h"

// "monatstermine-YYYY-MM-<name>[-DDMMYYYY-HHMM].pdf", blanks as "-", lower
// case; the stamp only when the PDF is to be mailed. Path and control
// characters of the name become "_", so the file stays in its folder.
[[nodiscard]] QString MonthPdfFileName(int year, int month, const QString& longName, bool withStamp,
                                       const QDateTime& clickTime);

struct MonthReportHeader {
    QString k_firmenbez, k_monatjahr, k_mitarbeiter, k_datumzeit, k_progname;
};
struct MonthReportRow {
    QString c_kw, c_tagname, c_tagnr, c_tzeit, c_arttext, c_bes;
    TColor colour = clWhite;  // the kind square; white for week and extended lines
    bool recurring = false;   // the square gets a white mark
};
// One row per month list line, fields cut to their sizes.
[[nodiscard]] QVector<MonthReportRow> MonthReportRows(const QStringList& monthList, const QString& employee);
