#pragma once
// The display list: while a view paints with recording switched on, every
// drawing step that matters for a printout or a web picture is also written
// as one line, "<letter>;x1;y1;x2;y2;value1;value2;text" with the six numbers
// right-aligned in ten places. The print preview and the web export redraw the
// view from these lines.
#include <QString>
#include <functional>

#include "core/stringlist.h"

struct PlannerLayer;

struct DisplayListState {
    // 1 while a recording paint runs.
    int recording = 0;
    // " %i von %i " of the last paint of any view.
    QString pageCaption;
};

constexpr int kUnusedField = 999;
inline const QString kNoText = QStringLiteral("nnn");
// The text of a line begins here.
constexpr int kDisplayTextColumn = 68;
// Text lengths the readers take: day view, week and month view.
constexpr int kDayViewTextLength = 60;
constexpr int kWeekMonthTextLength = 43;

QString DisplayListLine(char letter, int x1, int y1, int x2, int y2, int value1, int value2,
                        const QString& text);
// Appends the line while recording; does nothing otherwise.
void RecordStep(PlannerLayer& session, char letter, int x1, int y1, int x2, int y2, int value1, int value2,
                const QString& text);

// A recording run: clears the list, paints with recording on, switches it off.
void RecordDisplayList(PlannerLayer& session, const std::function<void()>& paintCurrentView);

struct DisplayRecord {
    QChar letter;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, value1 = 0, value2 = 0;
    QString text;
};
// Reads a line as the readers do; a line that does not parse leaves record as
// it was and gives false. The text is cut to maxText characters.
bool ParseDisplayListLine(const QString& line, DisplayRecord& record, int maxText);
