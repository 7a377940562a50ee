#pragma once
// The one rule for an employee key that the list editor, the web site, the
// receiver's table and the online intake share.
#include <QString>

// Why key cannot be the one name of an employee that every file and the
// online intake store whole: it has 1 to 10 characters and holds no "#"
// (the day lines' separator), no "=" (the name=value files'), no control
// character and no U+FEFF (which a reader takes for a byte-order mark and
// drops). Empty when it can. The list editor refuses such keys; the site
// offers none that a hand-edited list holds.
[[nodiscard]] QString UnstorableEmployeeKey(const QString& key);
