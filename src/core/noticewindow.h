#pragma once
// The notice window's rules without the window: its canned notices and what
// confirming it means.
#include <QString>

struct CannedNotice {
    enum class Picture { Unchanged, Shown, Hidden };
    QString text;
    int labelHeight;
    Picture picture;
};

// The synchronisation program that runs at the main site in cloud mode.
QString SyncProgramName();

CannedNotice NoSyncNotice();          // cloud-mode changes cannot be saved now
CannedNotice ChooseEmployeeNotice();  // this PC needs an employee first
CannedNotice NoSyncReasons();         // why synchronisation may not run

// The notice window's Tag that asks for the clipboard caption to be marked.
constexpr int kNoticeMarksClipboard = 10;
// OK in the notice window: with the window's Tag 10 the clipboard caption's
// Tag becomes 1 (the user confirmed).
void ConfirmNotice(int noticeTag);

// The look the notice window takes for its next text; the window returns to
// its start look when it closes, and the caller resets this afterwards.
struct NoticeLook {
    bool AccountLook = false;  // fixed-pitch, left-aligned text with a colour chip
    int LabelHeight = 72;
    int ChipColour = 0;        // GrafikSText at the text's top-left corner
    QString Title;             // title strip
};
NoticeLook& NextNoticeLook();
void ResetNoticeLook();
