#pragma once
// Extended descriptions: the per-row texts of the two appointment editors,
// the small dialog that edits one of them, and the changes of one save,
// prepared by the editor and applied to deYYYYMM.vld by the day save.
//
// A text is the place (at most 60), "$§" and the detail (at most 180), every
// line break of the detail stored as "$§" too; an empty text is none.
#include <QString>
#include <array>

#include "core/stringlist.h"

struct AppointmentsLayer;

constexpr int kExtDescriptionBuffer = 270;

struct ExtendedDescriptionsState {
    // Per editor row (index 0..9): the text, the key and the text it was
    // stored under when the editor opened, and whether the text now differs
    // from that (set by the dialog).
    std::array<QString, 10> RowExtDescriptions;
    std::array<QString, 10> RowExtDescriptionKeys;
    std::array<QString, 10> RowExtDescriptionsLoaded;
    std::array<int, 10> RowExtDescriptionChanged{};

    int openRow = 0;    // editor row (0..9) whose text the dialog edits
    QString errorText;  // the dialog's error line
};

// Whether row's text differs from the one the editor opened with (an empty
// place and detail being no text).
bool ExtDescriptionChangedSinceLoad(AppointmentsLayer& session, int row);

// ---- The dialog (TErwBesForm) ----------------------------------------------------
struct ExtendedDescriptionFields {
    QString place;
    QString detail;  // line breaks as "\n"
};

// Showing for the row in openRow: its place and detail. While the dialog is open
// the row's text holds the detail's line breaks as CR LF.
ExtendedDescriptionFields OpenExtendedDescription(AppointmentsLayer& session);
// Characters of a detail as the dialog counts them (a line break counts two).
int DetailCharacterCount(const QString& detail);
// "&Schließen": Taken when the row's text was stored; otherwise the reason is
// in ErrLabel.
enum class ExtendedDescriptionAnswer { Taken, DetailTooLong, ForbiddenCharacter };
ExtendedDescriptionAnswer TakeExtendedDescription(AppointmentsLayer& session, const QString& place,
                                                  const QString& detail);
// "X": the row's text is gone at once; the dialog stays open.
void DeleteExtendedDescription(AppointmentsLayer& session);
// Every way of closing: the row's line breaks back to "$§"; a text of only
// "$§" becomes none. The row counts as changed when its text now differs
// from the one the editor opened with.
void CloseExtendedDescription(AppointmentsLayer& session);
