/*
 * Names and saves the text lists of vacation or sick days.
 */
#include "vacation/daylist.h"

#include "core/filestore.h"
#include "core/stringlist.h"

QString DayListFileName(AbsenceYearKind kind, int year, const QDateTime& now) {
    const char* format = kind == AbsenceYearKind::Sick ? "krankheitstage_%.4i_%.2i%.2i%.4i_%.2ih%.2i.txt"
                                                       : "urlaubstage_%.4i_%.2i%.2i%.4i_%.2ih%.2i.txt";
    // For year 2024, saved on 5 March 2025 at 07:09, the vacation name is
    // "urlaubstage_2024_05032025_07h09.txt". Two lists of one kind and year made within the same
    // minute get the same name.
    return QString::asprintf(format, year, now.date().day(), now.date().month(), now.date().year(),
                             now.time().hour(), now.time().minute());
}

QString EmptyDayListText(AbsenceYearKind kind) {
    return kind == AbsenceYearKind::Sick ? QStringLiteral("Keine Krankheitstage vorhanden")
                                         : QStringLiteral("Keine verplanten Urlaubstage vorhanden");
}

Refusal SaveDayList(const QString& path, QStringList lines) {
    // An empty list gets one line, so that the assignment to the first line has a target. The list
    // is passed by value, and the caller's own stays unchanged.
    if (lines.isEmpty()) lines << QString();
    lines[0] = QStringLiteral(" Datei  ") + path;
    return SaveList(path, StringList(lines));
}
