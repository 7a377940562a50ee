#pragma once
// The online PINs leave the data folder only as salted PBKDF2 hashes, so the
// web server that checks them never holds a PIN that could be read back.
#include <QByteArray>
#include <QString>

constexpr int kPinHashIterations = 100000;

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" with a fresh 16-byte salt.
[[nodiscard]] QString HashOnlinePin(const QString& pin);
// The same with a given salt (16 bytes).
[[nodiscard]] QString HashOnlinePinWithSalt(const QString& pin, const QByteArray& salt,
                                            int iterations = kPinHashIterations);
// True when pin gives stored (compared in constant time).
[[nodiscard]] bool OnlinePinMatches(const QString& pin, const QString& stored);
