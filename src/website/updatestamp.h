#pragma once
// The picture "akt_stand.jpg" that every navigation page shows: the date and
// time of the last generation on panel grey.
#include <QDateTime>
#include <QImage>
#include <QString>

[[nodiscard]] QImage DrawUpdateStamp(const QDateTime& now);
// " letzte Aktualisierung am DD.MM.YYYY  hh:mm "
[[nodiscard]] QString UpdateStampHint(const QDateTime& now);
// Saves the picture into root; without the root the user is told and nothing is saved.
[[nodiscard]] bool WriteUpdateStampImage(const QString& root, const QDateTime& now);
