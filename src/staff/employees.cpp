/*
 * Holds the helpers that other staff code builds on: reading the employee file, display names,
 * sorting without regard to case, merging edits into name=value lists, checking characters in
 * names, and taking locks in pairs. A pair is taken whole or not at all, so a dialog never works
 * with only one of its files locked. TakeDialogLocks and ReleaseDialogLocks share a held flag that
 * the caller owns and passes to both.
 */
#include "staff/employees.h"

#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/presence.h"
#include "staff/staffsession.h"

EmployeeFileRead ReadEmployees(StaffLayer& session, StringList& keys) {
    const QString path = DataFilePath(session, session.catalogue.EmployeeFileName);
    keys.Clear();
    if (!QFileInfo::exists(path))
        return {ListLoad::Missing, Refusal::Stated(QStringLiteral("Keine Mitarbeiter-Datei gefunden !"))};
    if (Refusal r = LoadData(session, path, keys)) return {ListLoad::Failed, r};
    return {ListLoad::Loaded};
}

QString DisplayNameOf(StaffLayer& session, const QString& key) {
    const StringList& names = session.employeeLists.longNames;
    const int i = names.IndexOfName(key, kEmployeeLineMatch);
    if (i < 0) return key;
    const QString longName = names.ValueFromIndex(i);
    return longName.isEmpty() ? key : longName;
}

// Returns row numbers rather than names, so that parallel lists can be put in the same order. The
// sort is stable: b, A, a gives 1, 2, 0, with A and a in their old order.
QList<int> SortedOrder(const QStringList& names) {
    QList<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&names](int a, int b) {
        return QString::compare(names[a], names[b], Qt::CaseInsensitive) < 0;
    });
    return order;
}

QStringList SortedAlphabetically(QStringList names) {
    QStringList sorted;
    for (int i : SortedOrder(names)) sorted << names[i];
    return sorted;
}

QStringList NamesOf(const StringList& list) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i) names << list.Name(i);
    return names;
}

// Carries over only what differs between before and after, so other changes made to target
// meanwhile survive. With before A=1, B=2, after A=5, B=2 and target A=1, B=9, the result is A=5,
// B=9.
void ApplyOwnChanges(const StringList& before, const StringList& after, StringList& target, NameMatch match) {
    for (int i = 0; i < after.Count(); ++i) {
        if (!after[i].contains(u'=')) continue;
        const QString name = after.Name(i);
        const QString value = after.ValueFromIndex(i);
        const int old = before.IndexOfName(name, match);
        if (old >= 0 && before.ValueFromIndex(old) == value) continue;
        const int t = target.IndexOfName(name, match);
        if (t >= 0)
            target[t] = name + u'=' + value;
        else
            target.Add(name + u'=' + value);
    }
    // A name gone from after was deleted by the edit and leaves target too, even if its value
    // there has changed since.
    for (int i = 0; i < before.Count(); ++i) {
        if (!before[i].contains(u'=')) continue;
        const QString name = before.Name(i);
        if (after.IndexOfName(name, match) >= 0) continue;
        const int t = target.IndexOfName(name, match);
        if (t >= 0) target.Delete(t);
    }
}

QChar FirstRefusedNameCharacter(const QString& text) {
    for (QChar c : text)
        if (c == u'=' || c == u'#' || c.category() == QChar::Other_Control) return c;
    return QChar();
}

QString RefusedCharacterText(QChar c) {
    if (c == u'=' || c == u'#') return QStringLiteral("Das Zeichen '%1' darf nicht verwendet werden!").arg(c);
    return QStringLiteral("Steuerzeichen dürfen nicht verwendet werden!");
}

Refusal TakeLockPair(StaffLayer& session, const QString& first, const QString& second) {
    if (Refusal r = TakeLock(session, first)) return r;
    Refusal r = TakeLock(session, second);
    // The second's refusal is the one the caller hands on; a first that cannot
    // be given back waits for the main window.
    if (r) session.refusalsMet.Add(ReleaseLock(session, first));
    return r;
}

Refusal ReleaseLockPair(StaffLayer& session, const QString& first, const QString& second) {
    Refusal r = ReleaseLock(session, first);
    Refusal s = ReleaseLock(session, second);
    // Both releases have been tried by now, whatever the first one gave; when both refuse, only
    // the first refusal is returned.
    return r ? r : s;
}

Refusal TakeDialogLocks(StaffLayer& session, bool cloudMode, bool& held, const QString& first,
                        const QString& second) {
    if (cloudMode) return {};
    Refusal r = TakeLockPair(session, first, second);
    // True only with both locks, as TakeLockPair tries to give the first back when the second is
    // refused.
    held = !r;
    return r;
}

Refusal ReleaseDialogLocks(StaffLayer& session, bool& held, const QString& first, const QString& second) {
    Refusal r = held ? ReleaseLockPair(session, first, second) : Refusal{};
    // Cleared even after a refusal, so a second call does not try again.
    held = false;
    return r;
}
