/*
 * Tells whether a day lies in the school holidays and edits the list of periods. A period is a
 * line "DD.MM.YYYY-DD.MM.YYYY" with a comment behind it; for comparing, its dates are turned into
 * "YYYYMMDD" keys, whose text order is their date order. The editor works on its own PeriodLines:
 * Load fills them, Add and Delete change them and raise SchoolHolidaysChanged, and only a
 * successful Save hands them to the session, where the day test reads them.
 */
#include "core/schoolholidays.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/textcut.h"
#include "core/viewdate.h"

namespace {

constexpr int kPeriodLength = 21;  // "DD.MM.YYYY-DD.MM.YYYY"

// "YYYYMMDD" of the "DD.MM.YYYY" at position pos of a period text.
QString DateKey(const QString& period, int pos) {
    // "24.12.2025" at position 0 becomes "20251224".
    return period.mid(pos + 6, 4) + period.mid(pos + 3, 2) + period.mid(pos, 2);
}

struct PeriodKeys {
    QString from, to;
};

// A line's period from its first 21 characters, a shorter line padded on the left.
PeriodKeys KeysOfLine(const QString& line) {
    // The padding keeps the positions valid for any line; an empty line yields blank keys, and no
    // day falls into it.
    const QString period = line.left(kPeriodLength).rightJustified(kPeriodLength, u' ');
    return {DateKey(period, 0), DateKey(period, 11)};
}

QString PeriodText(const QString& from, const QString& to) {
    // Both dates are brought to exactly 10 characters, so the text always has the 21 that the
    // other functions cut by.
    return from.left(10).rightJustified(10, u' ') + u'-' + to.left(10).rightJustified(10, u' ');
}

}  // namespace

namespace {
int TestSchoolHolidays(const StringList& periods, int year, int month, int day,
                       SchoolHolidayTestState& last) {
    const QString key = QString::asprintf("%4.4i%2.2i%2.2i", year, month, day);
    last.testedDay = key;
    for (const QString& line : periods.Lines()) {
        const PeriodKeys p = KeysOfLine(line);
        // Written before the test, so it holds the end of the matching period or, without a match,
        // of the last line; an empty list leaves it as it was. Both ends belong to the period.
        last.testedEnd = p.to;
        if (p.from <= key && key <= p.to) return 1;
    }
    return 0;
}
}  // namespace

int IsInSchoolHolidays(const StringList& periods, int year, int month, int day) {
    SchoolHolidayTestState unused;
    return TestSchoolHolidays(periods, year, month, day, unused);
}

int IsInSchoolHolidays(CoreSession& session, int day) {
    return TestSchoolHolidays(session.schoolHolidays.periods, session.view.shownYear, session.view.shownMonth,
                              day, session.lastSchoolHolidayTest);
}

Outcome<ListLoad> SchoolHolidayEditor::Load(CoreSession& session) {
    // Reset before reading, so it is 0 even when the load is refused.
    SchoolHolidaysChanged = 0;
    return LoadList(session, session.catalogue.SchoolHolidayFilePath, PeriodLines);
}

QStringList SchoolHolidayEditor::Items() const {
    // Sorted by "YYYY/MM/DD-YYYY/MM/DD" and the rest of the line, shown from the last.
    auto sortText = [](const QString& line) {
        const QString period = line.left(kPeriodLength);
        auto slashed = [&](int pos) {
            return period.mid(pos + 6, 4) + u'/' + period.mid(pos + 3, 2) + u'/' + period.mid(pos, 2);
        };
        return slashed(0) + u'-' + slashed(11) + line.mid(kPeriodLength);
    };
    QStringList items = PeriodLines.Lines();
    std::stable_sort(items.begin(), items.end(), [&](const QString& a, const QString& b) {
        return sortText(a).compare(sortText(b), Qt::CaseInsensitive) > 0;
    });
    return items;
}

QString SchoolHolidayEditor::Add(const QString& from, const QString& to, const QString& comment) {
    const QString period = PeriodText(from, to);
    // Checked before the overlap, which an identical period would also meet, so the user gets the
    // more fitting message. An empty result means the period was added.
    for (const QString& line : PeriodLines.Lines())
        if (line.startsWith(period)) return QStringLiteral(" Ferienzeitraum ist bereits vorhanden !");
    const PeriodKeys added = KeysOfLine(period);
    if (added.to.toInt() < added.from.toInt())
        return QStringLiteral("Das bis-Datum muss größer oder gleich als das von-Datum sein!");
    for (const QString& line : PeriodLines.Lines()) {
        const PeriodKeys p = KeysOfLine(line);
        // A shared day already counts: after a period ending on the 10th, the next may start on
        // the 11th at the earliest.
        if (added.from <= p.to && added.to >= p.from)
            return QStringLiteral("Es liegt eine Überschneidung mit Zeitraum %1 vor!")
                .arg(line.left(kPeriodLength));
    }
    // The separator has 6 characters, so the comment starts at 21 + 6 = 27, where FieldsOfItem
    // reads it.
    PeriodLines.Add(period + QStringLiteral("   // ") + LeftCharacters(comment, 40));
    SchoolHolidaysChanged = 1;
    return {};
}

QString SchoolHolidayEditor::Delete(const QString& item) {
    if (item.isEmpty()) return QStringLiteral("Es ist kein Ferienzeitraum markiert");
    if (DeleteLastLineStartingWith(PeriodLines, item.left(kPeriodLength))) SchoolHolidaysChanged = 1;
    return {};
}

SchoolHolidayEditor::Fields SchoolHolidayEditor::FieldsOfItem(const QString& item) {
    return {item.mid(0, 10), item.mid(11, 10), MidCharacters(item, 27, 40)};
}

MarkedSave SchoolHolidayEditor::Save(CoreSession& session) {
    MarkedSave saved = SaveListMarkingChange(session, session.catalogue.SchoolHolidayFilePath, PeriodLines);
    // On failure the flag and the session's periods stay untouched, so the edits still count as
    // unsaved.
    if (!saved.saved) return saved;
    SchoolHolidaysChanged = 0;
    session.schoolHolidays.periods = PeriodLines;
    return saved;
}
