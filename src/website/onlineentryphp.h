#pragma once
// The PHP text of the online-entry scripts. Data of the planner enters them
// only through the tables that the generator writes in front of this code,
// every value as a single-quoted literal.
#include <QString>

// The folder's .htaccess rules: the entry files, the PIN hashes and the
// wrong-PIN counts are never served. The receiver and the protection script
// keep them at the head of the folder's .htaccess.
inline const QString kSiteAccessRules = QStringLiteral(
    "<FilesMatch \"^(otermin_.*\\.(vld|tmp)|termin_pins\\.php|termin_sperren\\.php)$\">\n"
    "  Require all denied\n"
    "</FilesMatch>\n");
// The rule an earlier receiver wrote; the new rules take its place.
inline const QString kOldSiteAccessRules =
    QStringLiteral("<FilesMatch \"^otermin_.*\\.vld$\">\n  Require all denied\n</FilesMatch>\n");
inline const QString kAccessFileName = QStringLiteral(".htaccess");
// The folder's .htaccess with rules at its head: whatever else existing held
// (a password protection) stays below them, the rules it held are replaced.
[[nodiscard]] QByteArray WithAccessRules(const QByteArray& rules, const QByteArray& existing);
// What an entry file holds for the PIN once the receiver has checked it.
inline const QString kCheckedPin = QStringLiteral("****");

// Functions every script shares: escaping, field checks, the record and the session.
[[nodiscard]] QString PhpSharedFunctions();
// The receiver's logic up to its result texts ($velResult1, $velResult2).
[[nodiscard]] QString PhpReceiverLogic();
// The logic of the dispatcher, the change page, the delete page and the sent-entries page.
[[nodiscard]] QString PhpDispatcherLogic();
[[nodiscard]] QString PhpChangePageLogic();
[[nodiscard]] QString PhpDeletePageLogic();
[[nodiscard]] QString PhpSentEntriesLogic();
