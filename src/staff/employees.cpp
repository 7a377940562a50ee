#include "staff/employees.h"

#include <algorithm>
#include <numeric>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "core/presence.h"
#include "staff/staffsession.h"

ListLoad ReadEmployeeFile(StaffLayer& session, StringList& keys) {
    const ListLoad read =
        LoadExistingList(session, DataFilePath(session, session.catalogue.EmployeeFileName), keys);
    if (read == ListLoad::Missing) ShowMessageDialog(QStringLiteral("Keine Mitarbeiter-Datei gefunden !"));
    return read;
}

QString DisplayNameOf(StaffLayer& session, const QString& key) {
    const StringList& names = session.employeeLists.longNames;
    const int i = names.IndexOfName(key);
    if (i < 0) return key;
    const QString longName = names.ValueFromIndex(i);
    return longName.isEmpty() ? key : longName;
}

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

void ApplyOwnChanges(const StringList& before, const StringList& after, StringList& target) {
    for (int i = 0; i < after.Count(); ++i) {
        if (!after[i].contains(u'=')) continue;
        const QString name = after.Name(i);
        const QString value = after.ValueFromIndex(i);
        const int old = before.IndexOfName(name);
        if (old >= 0 && before.ValueFromIndex(old) == value) continue;
        const int t = target.IndexOfName(name);
        if (t >= 0)
            target[t] = name + u'=' + value;
        else
            target.Add(name + u'=' + value);
    }
    for (int i = 0; i < before.Count(); ++i) {
        if (!before[i].contains(u'=')) continue;
        const QString name = before.Name(i);
        if (after.IndexOfName(name) >= 0) continue;
        const int t = target.IndexOfName(name);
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

bool AcquireLockPair(StaffLayer& session, const QString& first, const QString& second) {
    if (!AcquireLockFile(session, first)) return false;
    if (AcquireLockFile(session, second)) return true;
    ReleaseLockFile(session, first);
    return false;
}

void ReleaseLockPair(StaffLayer& session, const QString& first, const QString& second) {
    ReleaseLockFile(session, first);
    ReleaseLockFile(session, second);
}

bool AcquireDialogLocks(StaffLayer& session, bool cloudMode, bool& held, const QString& first,
                        const QString& second) {
    if (cloudMode) return true;
    held = AcquireLockPair(session, first, second);
    return held;
}

void ReleaseDialogLocks(StaffLayer& session, bool& held, const QString& first, const QString& second) {
    if (held) ReleaseLockPair(session, first, second);
    held = false;
}
