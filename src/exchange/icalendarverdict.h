#pragma once
// Judging one listed event: its detail as the import page shows it and
// whether an appointment of this program can hold it (times on the grid,
// start before end, a single day; a series daily, weekly on one weekday,
// monthly on the n-th or last weekday, or yearly, each with interval 1).
#include <QColor>
#include <QString>

struct IcsEventDetail {
    QString category, summary, location;             // trailing blanks removed, at most 60 ("~" marks a cut)
    QString startDate, startTime, endDate, endTime;  // DD.MM.YYYY, HH:MM
    QString body;                                    // at most 180, with "\n" line breaks
    QString changed;
    int eventNumber = 0;
    QString ruleFlags;
    // Series texts.
    QString recurType, interval, dayOfWeek, dayOfWeekMonth, seriesStart, seriesEnd;
    bool oneTime = false, allDay = false, multiDay = false, series = false;
    bool shortened = false;
    // Whether the series texts describe a rhythm an appointment can hold; the
    // page that read the event decides by its own table.
    bool seriesFits = true;
};

// Without its trailing blanks.
QString TrimmedRight(const QString& text);
// Longer than limit characters: cut to limit with "~" as its last character,
// and cut set.
QString Shortened(const QString& text, int limit, bool& cut);

// The text of a monthly series' place in the month: 1 to 4 the n-th weekday,
// 5 the last; empty for any other.
QString MonthPositionText(int position);

// The detail of a sort record (icalendarevents.h).
IcsEventDetail DetailOfRecord(const QString& record);

struct IcsVerdict {
    bool eventCompatible = true;
    bool seriesCompatible = true;
    QString error;  // the last failed time check, for ErrLabel
    QString text;   // for KompatibelSText
    QColor colour;
    bool Importable() const { return eventCompatible && seriesCompatible; }
};

// The series fit of the detail and the time checks: hours, minutes on the
// grid (5 or 15), start before end, a single day.
IcsVerdict JudgeIcsEvent(const IcsEventDetail& detail, bool fiveMinuteGrid);

// The colours of the verdict line: dark red and green.
QColor VerdictRed();
QColor VerdictGreen();
