#pragma once
// A generated data folder for the benchmarks: month files of many employees
// over several years, 1 to 3 items on every working day, and a recurring list
// with a few rules each. The contents repeat from run to run (a fixed seed).
#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/stringlist.h"

struct BenchFolderShape {
    int firstYear = 2015;
    int years = 10;
    int employees = 300;
};

inline QString BenchEmployeeKey(int e) {
    return QString::asprintf("MA%03d", e);
}

// Writes the month files of the shape into the session's data folder
// (session.dataFolder.path, set by the caller) and returns their paths; the
// recurring rules go into *recurring when a pointer is given.
inline QStringList WriteBenchMonthFiles(CoreSession& session, const BenchFolderShape& shape,
                                        StringList* recurring = nullptr) {
    static const char* const kItems[] = {"E08001000Frühdienst#", "I11001200Besprechung Team#",
                                         "S13001500Kundentermin Nord#", "G14301600Schulung#",
                                         "E16001700Rückruf Lieferant#"};
    session.folderSettings.encipherAppointmentFiles = false;
    QRandomGenerator random(20241213);
    QStringList paths;
    for (int year = shape.firstYear; year < shape.firstYear + shape.years; ++year)
        for (int month = 1; month <= 12; ++month) {
            StringList lines;
            const int days = QDate(year, month, 1).daysInMonth();
            for (int day = 1; day <= days; ++day) {
                if (QDate(year, month, day).dayOfWeek() > 5) continue;
                const QString date = QString::asprintf("%4.4i%2.2i%2.2i", year, month, day);
                for (int e = 0; e < shape.employees; ++e) {
                    QString items;
                    const int count = 1 + int(random.bounded(3));
                    for (int i = 0; i < count; ++i) items += QString::fromUtf8(kItems[random.bounded(5)]);
                    lines.Add(date + BenchEmployeeKey(e) + u'=' + items);
                }
            }
            paths << MonthFilePath(session, year, month);
            SaveListToFile(paths.back(), lines);
        }
    if (recurring) {
        for (int e = 0; e < shape.employees; ++e)
            recurring->Add(
                BenchEmployeeKey(e) +
                QStringLiteral(
                    "=W100101201531122030E07000730Morgenrunde#W300101201531122030I15001600Wochenplanung#"));
    }
    return paths;
}
