/*
 * Writes the drawing steps of a view as text lines and reads such lines back. RecordDisplayList
 * clears the session's line list and raises the recording flag around one paint; RecordStep,
 * called during it, appends lines only while that flag is 1. DisplayListLine and
 * ParseDisplayListLine share one fixed layout: letter and semicolon take 2 columns and six fields
 * take 11 each, so the text begins at column 68.
 */
#include "planner/displaylist.h"

#include "core/textcut.h"
#include "planner/plannersession.h"

namespace {
// value as printf's "%10i;" writes it: right-aligned in ten places, then ";".
void AppendField(QString& out, int value) {
    char digits[12];
    int n = 0;
    // Negating as unsigned also works for the smallest int, whose positive value an int cannot
    // hold. Ten digits and a sign fit in the buffer.
    unsigned int magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) digits[n++] = '-';
    for (int i = n; i < 10; ++i) out += u' ';
    while (n > 0) out += QLatin1Char(digits[--n]);
    out += u';';
}
}  // namespace

// Formatted by hand: a page of a large firm records tens of thousands of steps.
QString DisplayListLine(char letter, int x1, int y1, int x2, int y2, int value1, int value2,
                        const QString& text) {
    QString line;
    line.reserve(2 + 6 * 11 + text.size());
    line += QLatin1Char(letter);
    line += u';';
    for (const int value : {x1, y1, x2, y2, value1, value2}) AppendField(line, value);
    line += text;
    return line;
}

void RecordStep(PlannerLayer& session, char letter, int x1, int y1, int x2, int y2, int value1, int value2,
                const QString& text) {
    if (session.planner.displayList.recording != 1) return;
    session.planner.displayListLines.Add(DisplayListLine(letter, x1, y1, x2, y2, value1, value2, text));
}

void RecordDisplayList(PlannerLayer& session, const std::function<void()>& paintCurrentView) {
    session.planner.displayListLines.Clear();
    session.planner.displayList.recording = 1;
    paintCurrentView();
    session.planner.displayList.recording = 0;
}

bool ParseDisplayListLine(const QString& line, DisplayRecord& record, int maxText) {
    // The cut at the text column comes before the split, so semicolons inside the text cannot add
    // fields.
    const QStringList fields = line.left(kDisplayTextColumn).split(u';');
    if (fields.size() < 7 || fields[0].size() != 1) return false;
    int numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = fields[i + 1].trimmed().toInt(&ok);
        if (!ok) return false;
    }
    record.letter = fields[0][0];
    record.x1 = numbers[0];
    record.y1 = numbers[1];
    record.x2 = numbers[2];
    record.y2 = numbers[3];
    record.value1 = numbers[4];
    record.value2 = numbers[5];
    record.text = MidCharacters(line, kDisplayTextColumn, maxText);
    return true;
}
