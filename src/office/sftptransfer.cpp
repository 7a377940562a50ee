/*
 * Moves files to and from a server over SFTP with libssh and runs a logged connection test.
 * OpenSftp connects, checks the server's key, logs in and starts SFTP, in that order, and hands
 * out an SftpConnection that owns both libssh handles. SftpOpenPdfFolder adds finding or making
 * the folder, SftpUploadPdf sends one file into it, and SftpTestPdf takes the same steps while
 * logging them. An upload is written under a temporary name, then put in place by RenameOver,
 * which tries PosixRename first. Upload and Download return 0 for done, a positive code for a
 * remote failure and -1 for a local one.
 */
#include "office/sftptransfer.h"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <QFile>
#include <QtEndian>

#include "core/textcut.h"
#include "office/officesession.h"
#include "platform/wholefile.h"

namespace {
// The class keeps its handles as void*, so its header needs no libssh types; these two casts give
// the types back.
ssh_session SshSession(void* p) {
    return static_cast<ssh_session>(p);
}
sftp_session Sftp(void* p) {
    return static_cast<sftp_session>(p);
}

// Empty when the hash cannot be made. The hash and the text are both allocated by libssh, and each
// goes back through its own release function.
QString Fingerprint(ssh_key key) {
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK) return QString();
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    const QString out = QString::fromLatin1(text);
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
    return out;
}

// The key's length in bits: the modulus of an RSA key, the curve of the others.
int KeyBits(ssh_key key) {
    // A curve fixes the length of its keys, so the type alone answers here; other types go on to
    // be measured from the exported key.
    switch (ssh_key_type(key)) {
        case SSH_KEYTYPE_ED25519:
        case SSH_KEYTYPE_ECDSA_P256:
            return 256;
        case SSH_KEYTYPE_ECDSA_P384:
            return 384;
        case SSH_KEYTYPE_ECDSA_P521:
            return 521;
        default:
            break;
    }
    char* text = nullptr;
    if (ssh_pki_export_pubkey_base64(key, &text) != SSH_OK) return 0;
    const QByteArray blob = QByteArray::fromBase64(text);
    ssh_string_free_char(text);
    // "ssh-rsa" blob: string type, mpint e, mpint n.
    int at = 0;
    // Each field is a four-byte big-endian length followed by its bytes. Every pass overwrites
    // field, so after three passes it holds the third one, the modulus n.
    QByteArray field;
    for (int i = 0; i < 3; ++i) {
        // A blob that ends before the next length yields 0 bits instead of a read past its end.
        if (at + 4 > blob.size()) return 0;
        const int n = (uchar(blob[at]) << 24) | (uchar(blob[at + 1]) << 16) | (uchar(blob[at + 2]) << 8) |
                      uchar(blob[at + 3]);
        field = blob.mid(at + 4, n);
        at += 4 + n;
    }
    while (!field.isEmpty() && field[0] == 0) field.remove(0, 1);
    // The zeros in front are gone, so the first byte is not 0 now. The loop below relies on that:
    // it ends once a set bit has moved to the top.
    if (field.isEmpty()) return 0;
    // Whole bytes first, then one bit less for each unset bit at the top. A modulus of 257 bytes
    // with a leading 0 shrinks to 256, giving 2048; with 0x80 set in its first byte it stays 2048,
    // while a first byte of 0x01 would give 2041.
    int bits = int(field.size()) * 8;
    for (uchar top = uchar(field[0]); !(top & 0x80); top <<= 1) --bits;
    return bits;
}

// Known key: go on. Changed key: refuse. New key: ask, and accept it only
// once it is stored.
bool ServerKeyAccepted(ssh_session s, const QString& host, const SftpServerKeyQuestions& keys,
                       QString& error) {
    switch (ssh_session_is_known_server(s)) {
        case SSH_KNOWN_HOSTS_OK:
            return true;
        // A key of another type than the stored one is treated like a changed key: the user is
        // told and not asked, so no click can override it.
        case SSH_KNOWN_HOSTS_CHANGED:
        case SSH_KNOWN_HOSTS_OTHER:
            error = QStringLiteral(
                        "Der SSH-Schlüssel des Servers %1 hat sich geändert !\n\n"
                        "Die Verbindung wird nicht hergestellt.")
                        .arg(host);
            // Both callbacks may be left empty, and calling an empty std::function throws, hence
            // the test before each call.
            if (keys.tellRefused) keys.tellRefused(Refusal::Stated(error));
            return false;
        // No store file yet and a store without this host are the same case: the key is new and
        // the user decides below.
        case SSH_KNOWN_HOSTS_NOT_FOUND:
        case SSH_KNOWN_HOSTS_UNKNOWN:
            break;
        // This case reports through error alone; tellRefused is not called.
        case SSH_KNOWN_HOSTS_ERROR:
            error = QString::fromUtf8(ssh_get_error(s));
            return false;
    }
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(s, &key) != SSH_OK) {
        error = QString::fromUtf8(ssh_get_error(s));
        return false;
    }
    const QString question =
        QStringLiteral(
            "Der Server ist noch nicht authentifiziert !\n\nDer SSH-Schlüssel des Servers lautet:\n%1\n\n"
            "Schlüssel-Länge: %2 Bits.\nPrüfen Sie den Schlüssel, wenn Sie Zweifel haben, ob dies der "
            "richtige Server ist!\n\nMit 'Ok' wird eine Verbindung zum Server hergestellt und der "
            "Schlüssel gespeichert.")
            .arg(Fingerprint(key))
            .arg(KeyBits(key));
    // The question already holds the fingerprint and length as text, so the key can go before the
    // wait for the user.
    ssh_key_free(key);
    if (!keys.acceptNewKey || !keys.acceptNewKey(question)) {
        error = QStringLiteral("Der SSH-Schlüssel des Servers wurde nicht angenommen.");
        return false;
    }
    if (ssh_session_update_known_hosts(s) != SSH_OK) {
        error = QStringLiteral("Der SSH-Schlüssel des Servers konnte nicht gespeichert werden.");
        if (keys.tellRefused) keys.tellRefused(Refusal::Stated(error));
        return false;
    }
    return true;
}

void Add(TestLog& log, const QString& text, bool red = false) {
    log.push_back({text, red});
}
}  // namespace

SftpConnection::~SftpConnection() {
    // The SFTP session runs on a channel of the SSH session, so it has to be freed first. Either
    // handle can be null, since OpenSftp drops a half-opened connection on failure.
    if (sftp_) sftp_free(Sftp(sftp_));
    if (session_) {
        ssh_disconnect(SshSession(session_));
        ssh_free(SshSession(session_));
    }
}

SftpOpening OpenSftp(const UploadFields& fields, const QString& knownHostsPath, const TransferBounds& bounds,
                     const SftpServerKeyQuestions& keys) {
    SftpOpening out;
    // Without a port 22 is used: "host" gives 22 and "host:2222" gives 2222. "host:abc" gives port
    // 0, which is refused below before anything is sent.
    const ServerAddress address = ParseServerAddress(LeftCharacters(fields.server, 60), 22);
    std::unique_ptr<SftpConnection> c(new SftpConnection);
    ssh_session s = ssh_new();
    if (!s || address.port == 0) {
        // The connection object does not own the session yet, so it is freed by hand here.
        if (s) ssh_free(s);
        out.error = QStringLiteral("Adresse des Servers ist ungültig");
        return out;
    }
    // From here on the destructor of c releases the session, which lets the returns below leave
    // without cleaning up.
    c->session_ = s;
    const QByteArray host = address.host.toUtf8();
    const QByteArray user = LeftCharacters(fields.user, 60).toUtf8();
    const QByteArray knownHosts = knownHostsPath.toUtf8();
    const int port = address.port;
    // ssh_options_set takes an untyped pointer, so the variable must have the type libssh reads
    // for that option: a long, in seconds, for the timeout.
    const long timeout = bounds.connectSeconds;
    const int no = 0;
    ssh_options_set(s, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &timeout);
    // Keeps libssh from reading the user's and the system's SSH configuration files while
    // connecting, which could change the settings made here.
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    // Only the data folder's store counts, never the machine's.
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/nonexistent/velorin_known_hosts");
    // On failure the stage is still NotConnected, its default.
    if (ssh_connect(s) != SSH_OK) {
        out.error = QString::fromUtf8(ssh_get_error(s));
        return out;
    }
    // This must come before the login: the password may go out only once the server's key has been
    // accepted.
    if (!ServerKeyAccepted(s, fields.server, keys, out.error)) {
        out.stage = SftpStage::KeyRefused;
        return out;
    }
    // The null user name makes libssh take the one set as an option above. Anything but full
    // success is a refusal, also a server that wants a further method after the password.
    if (ssh_userauth_password(s, nullptr, LeftCharacters(fields.password, 20).toUtf8().constData()) !=
        SSH_AUTH_SUCCESS) {
        out.stage = SftpStage::LoginRefused;
        out.error = QString::fromUtf8(ssh_get_error(s));
        return out;
    }
    sftp_session sf = sftp_new(s);
    // sftp_init also receives the server's list of extensions, which PosixRename looks into later.
    // Until it succeeds sf belongs to nobody else and is freed here.
    if (!sf || sftp_init(sf) != SSH_OK) {
        if (sf) sftp_free(sf);
        out.stage = SftpStage::SftpRefused;
        out.error = QString::fromUtf8(ssh_get_error(s));
        return out;
    }
    c->sftp_ = sf;
    // Connected: from now on the bound is how long a transfer may move nothing.
    const long stall = bounds.stallSeconds;
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &stall);
    // The same bound in milliseconds for the reply that PosixRename reads itself: 30 seconds
    // become 30000.
    c->stallMs_ = bounds.stallSeconds * 1000;
    out.stage = SftpStage::Open;
    // Stage Open and a non-null connection go together; callers dereference the connection after
    // checking the stage alone.
    out.connection = std::move(c);
    return out;
}

QString SftpConnection::FindFolder(const QString& folder) {
    // "." is the folder the login ends in. If it cannot be listed the result is empty, just as for
    // a missing folder, and the callers then try to make it.
    sftp_dir dir = sftp_opendir(Sftp(sftp_), ".");
    if (!dir) return QString();
    QString found;
    while (sftp_attributes a = sftp_readdir(Sftp(sftp_), dir)) {
        const QString name = QString::fromUtf8(a->name);
        // The first match in the server's order wins: a search for "PDF" returns "pdf" if that is
        // what the server lists. The loop still runs on to the end, freeing each entry.
        if (found.isEmpty() && a->type == SSH_FILEXFER_TYPE_DIRECTORY && name.toLower() == folder.toLower())
            found = name;
        sftp_attributes_free(a);
    }
    sftp_closedir(dir);
    return found;
}

int SftpConnection::MakeFolder(const QString& path) {
    return sftp_mkdir(Sftp(sftp_), path.toUtf8().constData(), 0755) == SSH_OK ? 0
                                                                              : sftp_get_error(Sftp(sftp_));
}

int SftpConnection::Upload(const QString& localPath, const QString& remotePath) {
    QFile local(localPath);
    if (!local.open(QIODevice::ReadOnly)) return -1;
    const int slash = int(remotePath.lastIndexOf(u'/'));
    // The temporary file lies in the target's own folder, so the rename never has to cross
    // folders. For "./PDF/a.pdf" the slash is at 5, which gives "./PDF/" and the made-up name
    // ending in "-a.pdf"; without a slash, -1 gives an empty folder part and the whole name.
    const QString temporary = remotePath.left(slash + 1) + TemporaryUploadName(remotePath.mid(slash + 1));
    // O_EXCL makes the open fail if the name is already there, so a file of another upload is
    // neither written into nor, as this returns at once, removed.
    sftp_file f = sftp_open(Sftp(sftp_), temporary.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // A failed call can leave the SFTP code at 0, for example when the connection itself broke. As
    // 0 means done to callers, a failure is raised to at least 1, here and below.
    if (!f) return std::max(1, sftp_get_error(Sftp(sftp_)));
    int result = 0;
    while (!local.atEnd() && result == 0) {
        // Runs before each piece of at most 32768 bytes: a file of 100000 bytes goes up in four
        // pieces and calls it four times. An empty file skips the loop and arrives empty.
        if (working_) working_();
        const QByteArray chunk = local.read(32768);
        // No bytes before the end of the local file means that reading it failed, hence -1; a
        // remote write that took less than the whole piece counts as a remote error.
        if (chunk.isEmpty() || sftp_write(f, chunk.constData(), size_t(chunk.size())) != chunk.size())
            result = chunk.isEmpty() ? -1 : std::max(1, sftp_get_error(Sftp(sftp_)));
    }
    // A server may report a failed write only when the file is closed, so the close counts too,
    // but it does not replace an earlier error. It has to come before the rename.
    if (sftp_close(f) != SSH_OK && result == 0) result = std::max(1, sftp_get_error(Sftp(sftp_)));
    if (result == 0) result = RenameOver(temporary, remotePath);
    // A broken connection could not carry the removal. Its own outcome is dropped so that the
    // caller gets the error that came first.
    if (result != 0 && !Broken()) (void)RemoveFile(temporary);
    return result;
}

int SftpConnection::RenameOver(const QString& from, const QString& to) {
    // Only -2, the missing extension, leads to the other way; success and refusal are both final.
    if (const int renamed = PosixRename(from, to); renamed != -2) return renamed;
    sftp_session sf = Sftp(sftp_);
    const QByteArray source = from.toUtf8(), target = to.toUtf8();
    if (sftp_rename(sf, source.constData(), target.constData()) == SSH_OK) return 0;
    // Kept because it is the telling error: if the target does not exist, moving it aside fails as
    // well, and that second failure would say nothing about the cause.
    const int refused = std::max(1, sftp_get_error(sf));
    if (Broken()) return refused;
    // A server whose rename takes only a free name: the former file aside for a
    // moment (the name free then, never cut), put back should the new one fail.
    const int slash = int(to.lastIndexOf(u'/'));
    // A second temporary name with its own random part, in the same folder, so it does not meet
    // the name the new file still carries.
    const QByteArray aside = (to.left(slash + 1) + TemporaryUploadName(to.mid(slash + 1))).toUtf8();
    if (sftp_rename(sf, target.constData(), aside.constData()) != SSH_OK) return refused;
    if (sftp_rename(sf, source.constData(), target.constData()) != SSH_OK) {
        // Read before the former file is put back, because that request would overwrite the code.
        const int error = std::max(1, sftp_get_error(sf));
        (void)sftp_rename(sf, aside.constData(), target.constData());
        return error;
    }
    (void)sftp_unlink(sf, aside.constData());
    // The new file is in place by now, so a failed removal of the one set aside does not make the
    // rename a failure.
    return 0;
}

int SftpConnection::PosixRename(const QString& from, const QString& to) {
    sftp_session sf = Sftp(sftp_);
    static const QByteArray extension = "posix-rename@openssh.com";
    // Besides -2 this method returns 0 or a positive number, so the caller cannot mistake an error
    // for a missing extension.
    if (!sftp_extension_supported(sf, extension.constData(), "1")) return -2;
    // libssh 0.10 has no call for it: the request and its status reply go over
    // the SFTP channel as they are, while no other request of the session is
    // under way.
    const auto string = [](const QByteArray& bytes) {
        // The wire form of an SSH string: "abc" becomes the bytes 00 00 00 03 and then the three
        // letters.
        QByteArray out(4, '\0');
        qToBigEndian(quint32(bytes.size()), out.data());
        return out + bytes;
    };
    // Taken from the session's own counter, so that the next request made by libssh gets a
    // different number.
    const quint32 id = ++sf->id_counter;
    // One byte for the type and four for the request number, then the three strings. With paths of
    // 10 and 5 bytes the body has 5 + 28 + 14 + 9 = 56 bytes.
    QByteArray body(5, '\0');
    body[0] = char(200);  // SSH_FXP_EXTENDED
    qToBigEndian(id, body.data() + 1);
    body += string(extension) + string(from.toUtf8()) + string(to.toUtf8());
    // A packet is framed like a string, with its length in front, so the same helper serves: 56
    // bytes become 60.
    const QByteArray packet = string(body);
    if (ssh_channel_write(sf->channel, packet.constData(), quint32(packet.size())) != packet.size()) return 1;
    const auto read = [&](QByteArray& into, int size) {
        into.resize(size);
        // The channel may deliver a reply in pieces, so it is gathered until size bytes are there.
        // The stall bound applies to each piece, and a timeout, an end or an error gives up.
        for (int got = 0; got < size;) {
            const int n =
                ssh_channel_read_timeout(sf->channel, into.data() + got, quint32(size - got), 0, stallMs_);
            if (n <= 0) return false;
            got += n;
        }
        return true;
    };
    QByteArray length, reply;
    if (!read(length, 4)) return 1;
    const quint32 size = qFromBigEndian<quint32>(length.constData());
    // The length comes from the server and is checked before it sizes a buffer. Nine bytes are the
    // least that hold type, request number and code.
    if (size < 9 || size > 65536 || !read(reply, int(size))) return 1;
    // SSH_FXP_STATUS for this request: its code.
    if (uchar(reply[0]) != 101 || qFromBigEndian<quint32>(reply.constData() + 1) != id) return 1;
    const quint32 code = qFromBigEndian<quint32>(reply.constData() + 5);
    // The cap keeps the number positive as an int. A code of 0xFFFFFFFE would otherwise turn into
    // -2 and pass for a missing extension.
    return code == 0 ? 0 : int(std::min<quint32>(code, 1u << 30));
}

std::vector<SftpConnection::Entry> SftpConnection::List(const QString& path, int* error) {
    std::vector<Entry> out;
    if (error) *error = 0;
    sftp_dir dir = sftp_opendir(Sftp(sftp_), path.toUtf8().constData());
    if (!dir) {
        if (error) *error = std::max(1, sftp_get_error(Sftp(sftp_)));
        return out;
    }
    while (sftp_attributes a = sftp_readdir(Sftp(sftp_), dir)) {
        const QString name = QString::fromUtf8(a->name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            out.push_back({name, a->type == SSH_FILEXFER_TYPE_DIRECTORY});
        sftp_attributes_free(a);
    }
    // sftp_readdir returns null at the end and on an error alike; this tells them apart and must
    // be asked before the folder handle is closed.
    if (!sftp_dir_eof(dir) && error) *error = std::max(1, sftp_get_error(Sftp(sftp_)));
    sftp_closedir(dir);
    return out;
}

int SftpConnection::RemoveFile(const QString& path) {
    return sftp_unlink(Sftp(sftp_), path.toUtf8().constData()) == SSH_OK
               ? 0
               : std::max(1, sftp_get_error(Sftp(sftp_)));
}

// The server removes only an empty folder, so its contents have to go first.
int SftpConnection::RemoveFolder(const QString& path) {
    return sftp_rmdir(Sftp(sftp_), path.toUtf8().constData()) == SSH_OK
               ? 0
               : std::max(1, sftp_get_error(Sftp(sftp_)));
}

int SftpConnection::Download(const QString& remotePath, const QString& localPath) {
    sftp_file f = sftp_open(Sftp(sftp_), remotePath.toUtf8().constData(), O_RDONLY, 0);
    if (!f) return std::max(1, sftp_get_error(Sftp(sftp_)));
    // Entry files are small: held whole, the local file is replaced only by a complete copy.
    QByteArray bytes;
    int result = 0;
    char buffer[32768];
    while (result == 0) {
        // Fewer bytes than the buffer holds do not mean the end; only 0 does.
        const ssize_t n = sftp_read(f, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0)
            result = std::max(1, sftp_get_error(Sftp(sftp_)));
        else
            bytes.append(buffer, n);
    }
    sftp_close(f);
    // The local file is touched only after an error-free read to the end, so a failed download
    // leaves the former copy alone.
    if (result == 0 && !WriteWholeFile(localPath, bytes)) result = -1;
    return result;
}

bool SftpConnection::Broken() const {
    return !session_ || !ssh_is_connected(SshSession(session_));
}

QString SftpConnection::SshError() const {
    return session_ ? QString::fromUtf8(ssh_get_error(SshSession(session_))) : QString();
}

SftpPdfOpened SftpOpenPdfFolder(const UploadFields& fields, const QString& knownHostsPath,
                                const TransferBounds& bounds, const SftpServerKeyQuestions& keys) {
    SftpPdfOpened out;
    SftpOpening opened = OpenSftp(fields, knownHostsPath, bounds, keys);
    // Each stage but Open returns from the switch, so the connection exists below it.
    switch (opened.stage) {
        case SftpStage::Open:
            break;
        case SftpStage::SftpRefused:
            out.message =
                QStringLiteral("  S05: Eine SSH-Verbindung besteht, SFTP kann nicht aktiviert werden!");
            return out;
        case SftpStage::LoginRefused:
            out.message = QStringLiteral("  S06: Keine SSH-Verbindung möglich!");
            return out;
        case SftpStage::NotConnected:
        case SftpStage::KeyRefused:
            out.message = QStringLiteral("  S00: Keine SSH-Verbindung möglich! (exce)\n\n  ") + opened.error;
            return out;
    }
    SftpConnection& c = *opened.connection;
    // The search ignores letter case, so no "PDF" is made beside an existing "pdf".
    if (c.FindFolder(fields.folder).isEmpty()) {
        const QString relative = QStringLiteral("./") + fields.folder;
        // Asking Broken afterwards separates a lost connection (S02) from a server that refused
        // the folder (S03, with its code).
        if (const int error = c.MakeFolder(relative); error != 0) {
            out.message =
                c.Broken()
                    ? QStringLiteral("  S02: Fehler bei Erstellen von Remote-Ordner %1 (exce)").arg(relative)
                    : QStringLiteral("  S03: Fehler %1 bei Erstellen von Remote-Ordner %2 (fail)")
                          .arg(error)
                          .arg(relative);
            return out;
        }
    }
    out.connection = std::move(opened.connection);
    return out;
}

Outcome<bool> SftpUploadPdf(OfficeSession& office, const QString& knownHostsPath, const QString& localPath,
                            const SftpServerKeyQuestions& keys) {
    UploadConnectionState& state = office.uploadConnection;
    // Cleared before the first step, so that a connection that fails to open does not leave the
    // result of an earlier upload standing.
    state.lastPutOk = false;
    const UploadFields fields = FieldsOf(state);
    SftpPdfOpened opened = SftpOpenPdfFolder(fields, knownHostsPath, office.transferBounds, keys);
    // Two kinds of failure reach the caller: a refusal with its text when the folder cannot be
    // opened, and the value false when the upload itself fails.
    if (!opened.connection) return Refusal::Stated(opened.message);
    SftpConnection& c = *opened.connection;
    // Into the folder as the server spells it, below the login folder, as the test does.
    QString folder = c.FindFolder(fields.folder);
    // A folder the listing does not show is addressed as the user typed it.
    if (folder.isEmpty()) folder = fields.folder;
    // The remote name is the last part of the local path: "/tmp/r.pdf" and folder "pdf" give
    // "./pdf/r.pdf".
    state.lastPutOk =
        c.Upload(localPath, QStringLiteral("./") + folder + u'/' + localPath.section(u'/', -1)) == 0;
    return state.lastPutOk;
}

SftpTestOutcome SftpTestPdf(const UploadFields& fields, const QString& localTestFile,
                            const QString& knownHostsPath, const TransferBounds& bounds,
                            const SftpServerKeyQuestions& keys) {
    SftpTestOutcome out;
    TestLog& log = out.log;
    SftpOpening opened = OpenSftp(fields, knownHostsPath, bounds, keys);
    switch (opened.stage) {
        case SftpStage::Open:
            break;
        case SftpStage::SftpRefused:
            Add(log, QStringLiteral("  S05: Eine SSH-Verbindung besteht."));
            Add(log, QStringLiteral("  S05: SFTP kann nicht aktiviert werden!"), true);
            return out;
        case SftpStage::LoginRefused:
            Add(log, QStringLiteral("  S06: Keine SSH-Verbindung möglich!"), true);
            return out;
        case SftpStage::NotConnected:
        case SftpStage::KeyRefused:
            Add(log, QStringLiteral("  Keine SSH-Verbindung möglich! (exce)\n\n  ") + opened.error, true);
            return out;
    }
    SftpConnection& c = *opened.connection;
    const QString relative = QStringLiteral("./") + fields.folder;
    // The file goes into the folder that was found or made below the login
    // folder, spelt as the server spells it.
    QString target = c.FindFolder(fields.folder);
    if (!target.isEmpty()) {
        Add(log, QStringLiteral("  S04: SFTP-Verbindung hergestellt"));
        Add(log, QStringLiteral("  S04: Remote-Ordner %1 war vorhanden").arg(relative));
    } else if (const int error = c.MakeFolder(relative); error != 0) {
        Add(log, QStringLiteral("  S02: Fehler %1 bei Erstellen von Remote-Ordner %2 (fail)")
                     .arg(error)
                     .arg(relative));
        // Like the other early returns this leaves reachedEnd false; the connection closes when
        // opened goes out of scope.
        return out;
    } else {
        Add(log, QStringLiteral("  S03: SFTP-Verbindung hergestellt"));
        Add(log, QStringLiteral("  S03: Remote-Ordner %1 wurde erstellt").arg(relative));
        target = fields.folder;
    }
    // Without a local test file the test covers only the connection and the folder. A failed
    // upload does not end it either: reachedEnd still becomes true, and uploaded tells the
    // difference.
    if (!localTestFile.isEmpty()) {
        if (c.Upload(localTestFile, QStringLiteral("./") + target + u'/' + kTestFileName) == 0) {
            Add(log, QStringLiteral("  Eine Testdatei konnte hochgeladen werden!"));
            Add(log, QString());
            out.uploaded = true;
        } else {
            Add(log, QStringLiteral("  Testdatei konnte nicht hochgeladen werden!"), true);
            Add(log, QString(), true);
        }
    }
    // Closed here and not at the end of the scope, so that the connection is really gone when the
    // log says so.
    opened.connection.reset();
    Add(log, QStringLiteral("  S10: SFTP-Verbindung beendet"));
    Add(log, QStringLiteral("  Test normal beendet"));
    Add(log, QString());
    out.reachedEnd = true;
    return out;
}
