/*
 * Keeps the appointment clipboard and its caption as two function-local statics, created on first
 * use and shared by every caller through references.
 */
#include "appointments/schnell.h"

#include "core/commands.h"
#include "core/mainstate.h"

AppointmentClipboardState& AppointmentClipboard() {
    static AppointmentClipboardState s;
    return s;
}

ClipboardCaptionState& ClipboardCaption() {
    static ClipboardCaptionState s;
    return s;
}

void EmptyClipboard() {
    AppointmentClipboard() = {};
    ClipboardCaption() = {};
    // Text and hint are set after the reset above, which would otherwise clear them again.
    ClipboardCaption().Text = QString::fromLatin1(kEmptyClipboardCaption);
    ClipboardCaption().Hint = QStringLiteral("Li=ZwAblage Re=Terminzeit");
    Main().ZwAblSTextTag = 1;
}

void ResetClipboardState() { EmptyClipboard(); }

int CutSelectedAppointment() { return 0; }
void PickClipboardTime() {}
