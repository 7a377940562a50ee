#include "office/transfer.h"

#include <curl/curl.h>

#include <QRandomGenerator>

int PortNumber(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

ServerAddress ParseServerAddress(const QString& server, int defaultPort) {
    ServerAddress a;
    const QString s = server.trimmed();
    const int colon = s.lastIndexOf(u':');
    // A bracketed IPv6 literal keeps its colons.
    if (colon > 0 && s.indexOf(u':') == colon) {
        a.host = s.left(colon);
        a.port = PortNumber(s.mid(colon + 1));
    } else {
        a.host = s;
        a.port = defaultPort;
    }
    return a;
}

QByteArray CertificateFileFromEnvironment() {
    return qgetenv("SSL_CERT_FILE");
}

QString TemporaryUploadName(const QString& name) {
    return QStringLiteral("velorin-neu-%1-")
               .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')) +
           name;
}

void ApplyTransferBounds(void* curlHandle, const TransferBounds& bounds) {
    CURL* h = static_cast<CURL*>(curlHandle);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(bounds.connectSeconds));
    // Moving less than one byte a second for the stall time counts as nothing moved.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(bounds.stallSeconds));
    // A command the server leaves unanswered is as stalled as a transfer
    // (curl's own wait for a reply would be two minutes).
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(bounds.stallSeconds));
}
