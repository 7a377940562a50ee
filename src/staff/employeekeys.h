#pragma once
// The one rule for an employee key that the list editor, the web site, the
// receiver's table and the online intake share.
#include <QHash>
#include <QString>
#include <QStringList>

// Why key cannot be the one name of an employee that every file and the
// online intake store whole: it has 1 to 10 characters and holds no "#"
// (the day lines' separator), no "=" (the name=value files'), no control
// character and no U+FEFF (which many readers take for a byte-order mark
// and drop). Empty when it can. The list editor refuses such keys; the site
// offers none that a hand-edited list holds.
[[nodiscard]] QString UnstorableEmployeeKey(const QString& key);

// The same rule over a whole employee list: a key is refused, beside the
// reasons above, when it equals an earlier key of the list once letter case
// is ignored. A lookup that ignores case hands both keys the line that comes
// first in a file, whichever key it was written for; the site and the online
// entry therefore find an employee's lines by the exact key and offer only
// the first of such keys. Without a list each key is judged by itself.
class EmployeeKeyRule {
  public:
    EmployeeKeyRule() = default;
    explicit EmployeeKeyRule(const QStringList& keys);
    // Why key is refused; empty when it is not.
    [[nodiscard]] QString Unstorable(const QString& key) const;

  private:
    QHash<QString, QString> firstOfFolded_;  // a key with case folded -> the first such key
};
