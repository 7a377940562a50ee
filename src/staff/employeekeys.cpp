/*
 * Judges whether a text can serve as an employee key and answers with the message for the first
 * rule it breaks, or with an empty string. UnstorableEmployeeKey looks at one key alone.
 * EmployeeKeyRule asks it first, then looks the key up in a case-folded index of the list it was
 * built from.
 */
#include "staff/employeekeys.h"

#include "core/textcut.h"

QString UnstorableEmployeeKey(const QString& key) {
    if (key.isEmpty()) return QStringLiteral("Der Name darf nicht leer sein!");
    for (const QChar c : key) {
        if (c == u'#' || c == u'=')
            return QStringLiteral("Das Zeichen '%1' darf nicht verwendet werden!").arg(c);
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Steuerzeichen dürfen nicht verwendet werden!");
        if (c == QChar(0xFEFF))
            return QStringLiteral("Das unsichtbare Zeichen U+FEFF darf nicht verwendet werden!");
    }
    // Counted in characters, as every place that cuts a key counts them.
    if (CutEmployeeKey(key) != key) return QStringLiteral("Der Name darf max. 10 Zeichen lang sein!");
    return QString();
}

EmployeeKeyRule::EmployeeKeyRule(const QStringList& keys) {
    for (const QString& key : keys)
        if (const QString folded = key.toCaseFolded(); !firstOfFolded_.contains(folded))
            firstOfFolded_.insert(folded, key);
}

QString EmployeeKeyRule::Unstorable(const QString& key) const {
    if (QString why = UnstorableEmployeeKey(key); !why.isEmpty()) return why;
    const auto first = firstOfFolded_.constFind(key.toCaseFolded());
    // With Anna before ANNA in the list, Anna passes as the first of its kind and ANNA is refused
    // with Anna named.
    if (first == firstOfFolded_.constEnd() || first.value() == key) return QString();
    return QStringLiteral("Der Name unterscheidet sich von '%1' nur durch Groß-/Kleinschreibung!")
        .arg(first.value());
}
