/*
 * Edits one year's extra free days as "DDMM=name" lines and shows them as sorted list items. Load
 * fills the editor's own Lines, Add and Delete alter that copy and raise ExtraFreeDaysChanged, and
 * Save writes it out. LoadFreeDayNames fills a separate session list straight from a file.
 */
#include "core/extrafreedays.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/refresh.h"
#include "core/textcut.h"
#include "core/viewdate.h"

void LoadFreeDayNames(CoreSession& session, const QString& path) {
    StringList& names = session.extraFreeDays.FreeDayNames;
    names.Clear();
    if (!path.isEmpty()) PlainReadIfExists(path, names);
}

namespace {
// "DDMM" of a date or list item that starts "DD.MM.".
QString KeyOf(const QString& dayDotMonth) {
    return dayDotMonth.mid(0, 2) + dayDotMonth.mid(3, 2);
}
}  // namespace

Outcome<ListLoad> ExtraFreeDayEditor::Load(CoreSession& session) {
    ExtraFreeDaysChanged = 0;
    return LoadList(session, ExtraFreeDaysFilePathOf(session, year_), Lines);
}

QStringList ExtraFreeDayEditor::Items() const {
    // Sort by month and day: "MMDD" followed by "=name".
    QStringList sortTexts;
    // "2412=Eve" becomes "1224=Eve", so text order is calendar order; the loop below turns it into
    // "24.12. > Eve".
    for (const QString& line : Lines.Lines()) sortTexts << line.mid(2, 2) + line.mid(0, 2) + line.mid(4);
    std::stable_sort(sortTexts.begin(), sortTexts.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList items;
    for (const QString& s : sortTexts)
        items << s.mid(2, 2) + u'.' + s.mid(0, 2) + QStringLiteral(". > ") + MidCharacters(s, 5, 20);
    return items;
}

QString ExtraFreeDayEditor::CounterText() const {
    return QString::asprintf("%i von max 12 Tagen", Lines.Count());
}

QString ExtraFreeDayEditor::Add(const QString& date, const QString& name) {
    if (date.isEmpty() || name.isEmpty()) return QStringLiteral(" Datum- oder Bezeichnungsfeld ist leer!");
    const QString key = KeyOf(date);
    // A day holds one entry whatever its name; a repeated date in a full list is reported as
    // present, not as over the limit.
    for (const QString& line : Lines.Lines())
        if (line.startsWith(key)) return QStringLiteral(" Zusätzlicher freier Tag ist bereits vorhanden !");
    if (Lines.Count() >= kMaxExtraFreeDays)
        return QStringLiteral(" Es können maximal 12 freie Tage erfasst werden !");
    Lines.Add(key + u'=' + LeftCharacters(name, 20));
    ExtraFreeDaysChanged = 1;
    return {};
}

QString ExtraFreeDayEditor::Delete(const QString& item) {
    if (item.isEmpty()) return QStringLiteral("Es ist kein Tag markiert");
    if (DeleteLastLineStartingWith(Lines, KeyOf(item))) ExtraFreeDaysChanged = 1;
    return {};
}

ExtraFreeDayEditor::Fields ExtraFreeDayEditor::FieldsOfItem(const QString& item) const {
    // The name starts at 9, after "DD.MM. > "; with year 2024, "24.12. > Eve" gives "24.12.2024"
    // and "Eve".
    return {item.left(6) + QString::asprintf("%4.4i", year_), MidCharacters(item, 9, 20)};
}

MarkedSave ExtraFreeDayEditor::Save(CoreSession& session) {
    MarkedSave saved = SaveListMarkingChange(session, ExtraFreeDaysFilePathOf(session, year_), Lines);
    // A failed save keeps the change flag and leaves the shared list as it was.
    if (!saved.saved) return saved;
    ExtraFreeDaysChanged = 0;
    // Lines of another year must not replace those the holiday test reads.
    if (year_ == session.view.shownYear) session.extraFreeDays.ExtraFreeDays = Lines;
    return saved;
}
