#pragma once
// What every network transfer of the office folder shares: its time bounds and
// the libcurl settings that keep credentials and chatter out of the output.
#include <QByteArray>
#include <QString>

// The bounds of every transfer, kept in the session so that tests can shorten them.
struct TransferBounds {
    int connectSeconds = 15;      // reaching a server, greeting and TLS included
    int stallSeconds = 30;        // a transfer that moves nothing this long is cut
    int httpConnectSeconds = 10;  // the address test's GET
    int httpTotalSeconds = 30;
    int httpRedirects = 5;
};

// "host" or "host:port" split; the port is defaultPort when none is given,
// 0 when the given one is not a number from 1 to 65535.
struct ServerAddress {
    QString host;
    int port = 0;
};
[[nodiscard]] ServerAddress ParseServerAddress(const QString& server, int defaultPort);

// A port typed as text: 1..65535, else 0.
[[nodiscard]] int PortNumber(const QString& text);

// The CA file to trust besides the system store: SSL_CERT_FILE when set.
[[nodiscard]] QByteArray CertificateFileFromEnvironment();

// The name a file goes up under before it is renamed over its own, so that
// the server never holds a cut copy under the file's name: the file's name
// kept at its end (its kind, and what the web server does with it, stay) and
// a random part, so that two uploads of one file never write into one another.
[[nodiscard]] QString TemporaryUploadName(const QString& name);

// Applies the shared settings to a libcurl handle: time bounds, no signals,
// no verbose output, no proxy from the environment for loopback peers.
void ApplyTransferBounds(void* curlHandle, const TransferBounds& bounds);
