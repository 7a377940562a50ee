/*
 * Turns a PIN into a text of four parts joined by "$", and checks a PIN by deriving its hash again
 * with the salt and iteration count read from that text. Since both are stored beside the hash,
 * texts made with one iteration count still match after the default changes.
 */
#include "website/pinhash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray Derive(const QString& pin, const QByteArray& salt, int iterations) {
    const QByteArray password = pin.toUtf8();
    QByteArray out(kHashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                     reinterpret_cast<unsigned char*>(out.data()));
    // An empty array marks a failed derivation: hashing then returns an empty string, and matching
    // returns false.
    return ok == 1 ? out : QByteArray();
}
}  // namespace

QString HashOnlinePinWithSalt(const QString& pin, const QByteArray& salt, int iterations) {
    const QByteArray hash = Derive(pin, salt, iterations);
    if (hash.isEmpty()) return {};
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

QString HashOnlinePin(const QString& pin) {
    QByteArray salt(kSaltBytes, '\0');
    for (char& c : salt) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return HashOnlinePinWithSalt(pin, salt);
}

bool OnlinePinMatches(const QString& pin, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray got = Derive(pin, salt, iterations);
    // The sizes must agree before the comparison, which reads got.size() bytes from both arrays.
    // The empty test keeps a failed derivation from equalling a hash part that holds no hex
    // digits.
    return !expected.isEmpty() && got.size() == expected.size() &&
           CRYPTO_memcmp(got.constData(), expected.constData(), got.size()) == 0;
}
