#pragma once
// The online PINs of the employees: dvmawebid.vld ("key=PIN", one line per
// employee that has one) edited one employee at a time. The data folder keeps
// them; the site only ever gets their salted hashes (termin_pins.php).
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct WebPublishLayer;

constexpr int kPinLength = 4;

// What the PIN dialog edits: a copy of the file, laid over a fresh read on saving.
struct PinEditor {
    QStringList employees;   // every key of the employee list, sorted
    StringList loaded;       // the file as read when the dialog was shown
    StringList pins;         // the copy being edited
    QString editedEmployee;  // whose PIN the field stands for
    bool employeeChosen = false;
    bool changed = false;
    // What the last load or save met (why it did not go through, or a change
    // marker or lock left behind after a save), for the dialog to show in order.
    std::vector<Refusal> refusals;
};

enum class PinEditorLoad { Loaded, NoEmployees, NoPinFile };
// Reads the employees and the PIN file (creating it empty when missing).
[[nodiscard]] PinEditorLoad LoadPinEditor(WebPublishLayer& session, PinEditor& editor);
// Whether key has a PIN in the copy (letter case counted).
[[nodiscard]] bool HasPin(const PinEditor& editor, const QString& key);
// The field of the edited employee: untouched keeps the PIN, an empty typed
// field deletes it, a typed one replaces it.
void StorePin(PinEditor& editor, bool typed, const QString& text);
// Stores the field, then turns to key.
void ChoosePinEmployee(PinEditor& editor, const QString& key, bool typed, const QString& text);

enum class PinSave { NothingChosen, Saved, Locked, Failed };
// Under "~dvmawebid.vld": re-read, own changes applied, saved, change marker;
// then termin_pins.php of the local site (when it exists) is rewritten.
[[nodiscard]] PinSave SavePins(WebPublishLayer& session, PinEditor& editor, const QString& localWebRoot);
