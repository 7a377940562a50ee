/*
 * Supplies the blank state of the recurring editor's ten rows and turns a kind item or a stored
 * rule into the letter, brush colour and button caption a row shows. Items outside the list get a
 * fallback and never reach the colour array.
 */
#include "recurring/recurringeditorrows.h"

#include "core/colours.h"
#include "core/foldersettings.h"
#include "recurring/recurringsession.h"

namespace {
constexpr int kRecurringItems = kKindSlots - 3;  // the absences G, U, K never recur

RecurringEditorRow EmptyRow() {
    RecurringEditorRow r;
    r.colour = Colour::Silver;
    return r;
}
}  // namespace

RecurringEditorState::RecurringEditorState() {
    Rows.fill(EmptyRow());
}

void ClearRecurringEditorRows(RecurringLayer& session) {
    session.recurring.editorRows.Rows.fill(EmptyRow());
}

QString RecurringKindLetter(int item) {
    return item >= 0 && item < kRecurringItems ? QString(KindLetter(KindNumberOfRecurringItem(item)))
                                               : QStringLiteral("?");
}

int RecurringRowColour(RecurringLayer& session, int item) {
    if (item < 0 || item >= kRecurringItems) return Colour::Lime;
    // Kind numbers count from 1, the colour array from 0.
    return session.folderSettings.KindColour[KindNumberOfRecurringItem(item) - 1];
}

QString RuleButtonCaption(const QString& rule) {
    const QString letter = rule.left(1);
    if (letter != QStringLiteral("W")) return letter;
    // The third character holds the week choice; a rule shorter than that, such as "W1", yields 0
    // and ends in "?".
    switch (rule.size() > 2 ? rule[2].unicode() : 0) {
        case u'0':
            return QStringLiteral("W");
        case u'1':
            return QStringLiteral("G");
        case u'2':
            return QStringLiteral("U");
        default:
            return QStringLiteral("?");
    }
}
