#pragma once
// The picture "akt_stand.jpg" that every navigation page shows: the date and
// time of the last generation on panel grey.
#include <QDateTime>
#include <QImage>
#include <QString>

#include "core/refusal.h"

[[nodiscard]] QImage DrawUpdateStamp(const QDateTime& now);
// " letzte Aktualisierung am DD.MM.YYYY  hh:mm "
[[nodiscard]] QString UpdateStampHint(const QDateTime& now);
// Saves the picture into root: false when it could not be saved; without the
// root, the refusal, and nothing is saved.
[[nodiscard]] Outcome<bool> WriteUpdateStampImage(const QString& root, const QDateTime& now);
