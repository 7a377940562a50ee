#pragma once
// The notice window's rules without the window: its canned notices and what
// confirming it means.
#include <QString>

struct CoreSession;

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

// What the notice window was opened for; the values are its former numbers.
enum class NoticePurpose {
    Plain = 0,
    OverwriteQuestion = 10,  // "overwrite the unpasted clipboard?": OK confirms
};
// Whether OK in the notice window opened for purpose allows the clipboard to
// be overwritten (the user confirmed the overwrite question).
[[nodiscard]] bool ConfirmationAllowsOverwrite(NoticePurpose purpose);

// The look the notice window takes for its next text; the window returns to
// its start look when it closes, and the caller resets this afterwards.
struct NoticeLook {
    bool AccountLook = false;  // fixed-pitch, left-aligned text with a colour chip
    int LabelHeight = 72;
    int ChipColour = 0;  // GrafikSText at the text's top-left corner
    QString Title;       // title strip
};
void ResetNoticeLook(CoreSession& session);
