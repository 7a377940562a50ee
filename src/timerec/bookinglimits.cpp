/*
 * Reads and writes the one line of a year's target file that holds its booking limits. Twelve
 * months stand side by side in it, ten characters each. Loading refreshes the caller's list and
 * then parses it; saving swaps the line inside the write that WriteTargetFile carries out.
 */
#include "timerec/bookinglimits.h"

#include "core/coresession.h"
#include "core/filestore.h"

QString BookingLimitsLineName(int year) {
    return QString::asprintf("zeitgrenz%4.4i", year);
}

bool BookingLimitShown(const QString& from) {
    return from.size() >= 3 && from[2] == u':';
}

BookingLimits BookingLimitsOf(const StringList& lines, int year) {
    BookingLimits l;
    const int i = lines.IndexOfName(BookingLimitsLineName(year));
    if (i < 0) {
        l.from.fill(QStringLiteral("02:00"));
        l.to.fill(QStringLiteral("22:00"));
        return l;
    }
    l.fromFile = true;
    const QString value = lines.ValueFromIndex(i).left(120);
    // March (m = 2) has its from-text at characters 20 to 24 and its to-text at 25 to 29. A line
    // that is too short gives empty texts.
    for (int m = 0; m < 12; ++m) {
        l.from[m] = value.mid(m * 10, 5);
        l.to[m] = value.mid(m * 10 + 5, 5);
    }
    return l;
}

BookingLimits LoadBookingTimeLimits(CoreSession& session, const QString& folder, int year,
                                    StringList& targetList) {
    StringList lines;
    Refusal unread = LoadData(session, folder + TargetFileName(year), lines);
    if (!unread) targetList = lines;
    BookingLimits limits = BookingLimitsOf(targetList, year);
    limits.unread = std::move(unread);
    return limits;
}

QString BookingLimitsLine(int year, const std::array<QString, 12>& from, const std::array<QString, 12>& to) {
    QString line = BookingLimitsLineName(year) + u'=';
    for (int m = 0; m < 12; ++m) {
        line += from[m].rightJustified(5, u' ', true);
        line += to[m].rightJustified(5, u' ', true);
    }
    // An empty text becomes "-----" here, which BookingLimitShown then takes as not set.
    line.replace(u' ', u'-');
    return line;
}

Written<TargetWrite> SaveBookingLimits(CoreSession& session, const QString& folder, int year,
                                       const QString& line, StringList& targetList) {
    const QString name = BookingLimitsLineName(year);
    return WriteTargetFile(
        session, folder, year,
        [&](StringList& lines) {
            // The index must come from the lines handed in, since their positions can differ from
            // targetList's.
            const int i = lines.IndexOfName(name);
            if (i >= 0) lines.Delete(i);
            lines.Add(line);
        },
        &targetList);
}
