#pragma once
// The day dialog's mouse actions on its painted list: the kind chip copies
// the appointment into the appointment clipboard (a recurring one also into
// the recurring clipboard), "+T" shows the extended description, "iCal" and
// " @ " export and announce it, and the page button switches pages.
#include <QChar>
#include <QString>

#include "core/refusal.h"

struct RecurringLayer;

struct PreparedMail;

// What became of a mail shown in the mail dialog.
struct MailDialogOutcome {
    bool sent = false;
    bool deletedWordingChosen = false;  // "... Termin wurde gelöscht" was checked
};

struct DayDialogActionState {
    // The appointment last copied or noticed in one line, and its extended
    // description with line breaks (CR LF); the change-notice mail reads both.
    QString entrySummary;
    QString entryExtendedText;
    // Character 8 of the item last chosen for a change notice: "-" one-time,
    // else the rule letter.
    QChar selectedEntryKind;
    // The .ics file of the last export mark or change notice, for the notice's
    // attachment: folder + "/" + file name; emptied at every export.
    QString noticeIcsFileName;
    QString noticeIcsFolder;
};

// The day dialog's window.
class DayDialogWindow {
  public:
    virtual ~DayDialogWindow() = default;
    // The dialog paints itself again after its list changed.
    virtual void RepaintDayDialog() = 0;
    // Shows a change notice in the mail dialog; returns when it closed.
    virtual MailDialogOutcome ShowChangeNoticeMail(const PreparedMail& mail) = 0;
};

class IdleDayDialogWindow : public DayDialogWindow {
  public:
    void RepaintDayDialog() override {}
    MailDialogOutcome ShowChangeNoticeMail(const PreparedMail&) override { return {}; }
};

// The editor a press opens once its message was read.
enum class EditorAfterPress { None, OneTime, Recurring };
// What a press leaves the window to tell, in this order: why it was refused,
// the text it shows (the copied appointment, a note), then the editor to open.
struct [[nodiscard]] DayListPress {
    Refusal refusal;
    QString message;
    EditorAfterPress thenOpen = EditorAfterPress::None;
};

// A press at (x, y) of the dialog, whichever button.
DayListPress PressDayList(RecurringLayer& session, int x, int y);
// Whether the hand cursor shows at (x, y).
bool DayListHandCursor(RecurringLayer& session, int x, int y);

// The kind chip of page row r (1..10): refused for a private description of
// an employee with a password (the clipboard keeps what it held).
DayListPress CopyDayItem(RecurringLayer& session, int row);
// "+T" of page row r: the text into the memo and the row marked.
void ShowDayItemExtText(RecurringLayer& session, int row);
// "iCal" of page row r.
void ExportDayItemToIcs(RecurringLayer& session, int row);
// " @ " of page row r: refused like the copy; after a mailed deletion notice
// the editor of the appointment opens to delete it.
DayListPress NoticeDayItemChange(RecurringLayer& session, int row);
