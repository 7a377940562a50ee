#pragma once
// Replacing a whole file only while it is still the one the caller read: the
// new bytes are written beside it as WriteWholeFile writes them, and the
// rename over it happens only when stillAsRead() holds just before. A file
// another program changed or moved meanwhile is left as it is.
#include <QByteArrayView>
#include <QString>
#include <functional>

enum class Replaced { Yes, Failed, Changed };

[[nodiscard]] Replaced ReplaceWholeFileIf(const QString& path, QByteArrayView bytes,
                                          const std::function<bool()>& stillAsRead);
// The same for a file that was missing when read: written only while no file
// has that name, in one step that never replaces one that appeared meanwhile
// (Changed then); a link of that name, also a dangling one, is never followed.
// Hidden: the temporary file is ".<file>.~<hex>", for files that other
// programs pick up by the beginning of their names the moment they appear
// (change files): only the whole file ever carries such a name.
enum class WholeFileTemporary { Beside, Hidden };
[[nodiscard]] Replaced CreateWholeFileIfMissing(const QString& path, QByteArrayView bytes,
                                                WholeFileTemporary temporary = WholeFileTemporary::Beside);
