/*
 * Keeps the PIN list in two copies while it is edited: loaded stays as read and pins takes the
 * edits, so that saving can lay the dialog's own changes over a fresh read. LoadPinEditor has to
 * run first, because it resets the editor and fills both copies. After that the typed field
 * reaches pins through StorePin, either directly or when ChoosePinEmployee moves on to another
 * employee. SavePins does not see the field, so its last text must be stored before saving.
 */
#include "webpublish/onlinepins.h"

#include <QDir>
#include <QFile>

#include "core/catalogue.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/listedit.h"
#include "core/lockfiles.h"
#include "core/textcut.h"
#include "staff/employees.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentrysite.h"

namespace {
// By the exact key, as the site's table and the intake find it: a key that
// differs from another only in case has its own PIN.
int PinLine(const StringList& pins, const QString& key) {
    return pins.IndexOfExactName(key);
}
}  // namespace

PinEditorLoad LoadPinEditor(WebPublishLayer& session, PinEditor& editor) {
    StringList keys;
    editor = PinEditor{};
    const EmployeeFileRead read = ReadEmployees(session, keys);
    if (read.read != ListLoad::Loaded) {
        if (read.refusal) editor.refusals.push_back(read.refusal);
        return PinEditorLoad::NoEmployees;
    }
    editor.employees = SortedAlphabetically(keys.Lines());
    const QString path = session.catalogue.WebPinFilePath;
    if (!QFile::exists(path) && !CreateDataFile(path, StringList())) return PinEditorLoad::NoPinFile;
    if (Refusal refusal = LoadData(session, path, editor.loaded)) {
        editor.refusals.push_back(std::move(refusal));
        return PinEditorLoad::NoPinFile;
    }
    editor.pins = editor.loaded;
    return PinEditorLoad::Loaded;
}

bool HasPin(const PinEditor& editor, const QString& key) {
    return PinLine(editor.pins, key) >= 0;
}

void StorePin(PinEditor& editor, bool typed, const QString& text) {
    // Set even when the call stores nothing, for instance when the field was left untouched.
    editor.changed = true;
    if (!editor.employeeChosen || !typed) return;
    // Longer input is cut, not rejected: "12345" is stored as "1234".
    const QString pin = LeftCharacters(text, kPinLength);
    const int i = PinLine(editor.pins, editor.editedEmployee);
    if (i >= 0) {
        if (pin.isEmpty())
            editor.pins.Delete(i);
        else
            editor.pins[i] = editor.pins.Name(i) + u'=' + pin;
    } else if (!pin.isEmpty()) {
        editor.pins.Add(editor.editedEmployee + u'=' + pin);
    }
}

void ChoosePinEmployee(PinEditor& editor, const QString& key, bool typed, const QString& text) {
    // The field still belongs to the employee being left, so it has to be stored before
    // editedEmployee changes; otherwise the PIN would land on the next one.
    if (editor.employeeChosen) StorePin(editor, typed, text);
    editor.editedEmployee = CutEmployeeKey(key);
    editor.employeeChosen = true;
}

PinSave SavePins(WebPublishLayer& session, PinEditor& editor, const QString& localWebRoot) {
    editor.refusals.clear();
    const auto refused = [&editor](Refusal refusal) {
        if (refusal) editor.refusals.push_back(std::move(refusal));
    };
    if (!editor.employeeChosen) return PinSave::NothingChosen;
    const DataFolderCatalogue& cat = session.catalogue;
    HeldLock lock(session, cat.WebPinLockName);
    if (!lock.Held()) {
        refused(lock.Refused());
        return PinSave::Locked;
    }
    StringList current;
    if (Refusal refusal = RereadData(session, cat.WebPinFilePath, current)) {
        refused(std::move(refusal));
        return PinSave::Failed;
    }
    // Read under the lock, current may hold lines saved elsewhere since the dialog opened. If
    // loaded has A=1111, pins has A=2222 and current has gained B=3333, the result keeps B and
    // takes the new A.
    ApplyOwnChanges(editor.loaded, editor.pins, current, NameMatch::Exact);
    MarkedSave saved = SaveListMarkingChange(session, cat.WebPinFilePath, current);
    refused(std::move(saved.refusal));
    if (!saved.saved) return PinSave::Failed;
    if (!localWebRoot.isEmpty() && QDir(localWebRoot).exists())
        (void)WriteOnlinePinFile(localWebRoot, current);
    // Saved all the same: a lock left behind is told, and "Dateisperren aufheben" removes it.
    refused(lock.Release());
    return PinSave::Saved;
}
