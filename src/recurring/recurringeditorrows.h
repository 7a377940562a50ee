#pragma once
// The recurring editor's ten rows as the day dialog fills them before the
// editor opens, with the rules and kind letters the editor's save compares
// with. Rows are indexed 0..9 (row 1 → 0, row 0 → 9).
#include <QString>
#include <array>

#include "appointments/dayeditorrows.h"

struct RecurringLayer;

struct RecurringEditorRow {
    int kindIndex = -1;  // item of the recurring kind list; -1 none
    QString fromHour, fromMinute, toHour, toMinute;
    QString description;
    int colour = 0;                               // WFarbeShape's brush
    QString ruleCaption = QStringLiteral("---");  // WdhBtn: "W", "G", "U", "?" or the rule letter
};

struct RecurringEditorState {
    std::array<RecurringEditorRow, 10> Rows;
    std::array<QString, 10> RecurringEditorRules;       // each row's 19-character rule
    std::array<QString, 10> RecurringRowTypeLetters;    // each row's kind letter as loaded
    int RecurringEditorInitialised = 0;                 // 0: the next showing loads the exception days
    bool pasteAvailable = false;                        // a copied recurring appointment can be inserted
    std::array<QString, 10> RecurringEditorExceptions;  // each row's exception days, DDMMYYYY each
    std::array<int, 10> RecurringRuleConfirmed{};       // the rule dialog was confirmed for the row
    int RuleDialogRow = 0;                              // row the rule dialog edits

    // The editor's window state: its error line, where the last failed check
    // put the focus, the time entry mode and the grid caption.
    QString errorText;
    int FocusRow = -1;
    EditorField FocusField = EditorField::None;
    bool keyboardTimeEntry = false;
    QString timeGridCaption;  // "Termine 5min genau" / "Termine 15min genau"

    RecurringEditorState();
};

// Kind lists without selection, silver colours, empty texts, rule buttons "---".
void ClearRecurringEditorRows(RecurringLayer& session);

// Letter of a recurring kind item (E, I, S, O, F, T, P, A, R, L, M, N, X, Y,
// Z, V, W for 0..16), "?" for any other.
QString RecurringKindLetter(int item);
// Brush of a recurring row: its kind's colour, lime for no kind.
int RecurringRowColour(RecurringLayer& session, int item);
// The rule button of a rule: the week choice of a weekly rule ("W" every
// week, "G" even, "U" odd, "?" other), else the rule letter.
QString RuleButtonCaption(const QString& rule);
