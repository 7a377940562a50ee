/*
 * Transfers files over FTP with libcurl and tests the upload connection and its web address.
 * FtpConnection keeps one easy and one multi handle; its methods set options, and Perform drives
 * each request while watching for a cancel or a stall. Put uploads under a temporary name and
 * renames at the end, so a broken transfer leaves the real name alone. FtpTestConnection and
 * FtpOpenPdfFolder walk the same folder steps, one writing a log, the other returning a code and
 * an open connection. TestInternetAddress then fetches the test file over HTTP and compares it
 * with the local copy.
 */
#include "office/ftptransfer.h"

#include <curl/curl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include "core/catalogue.h"
#include "core/textcut.h"
#include "office/officesession.h"
#include "platform/clock.h"
#include "platform/wholefile.h"
#include "staff/passwords.h"

namespace {
// Serves for server replies and for downloaded bodies alike; user is the QByteArray to append to.
// Returning the full size tells curl that everything was taken; any smaller number would end the
// transfer with an error.
size_t CollectReplies(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// The default target for bodies. Without a write function curl would print them to standard
// output.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A return of 0 is the end of the file. A read error aborts with CURLE_ABORTED_BY_CALLBACK, the
// same code a cancel gives, so Put asks the cancel flag before it reports Cancelled.
size_t ReadFile(char* buffer, size_t size, size_t count, void* user) {
    const qint64 n = static_cast<QFile*>(user)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// curl asks it while a transfer runs and each second of its wait for the
// reply to a file sent, a wait it spends inside one step of Perform's.
int TransferGoesOn(void* connection, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // For curl, 0 means go on; another value ends the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<FtpConnection*>(connection)->GoesOn() ? 0 : 1;
}

// The socket lists are walked as int and handed to system calls, so a platform with another socket
// type must not compile.
static_assert(std::is_same_v<curl_socket_t, int>);

// The sockets curl opens for a connection are noted, so that a cancelled
// connection can be cut without curl's goodbye to a server that may never answer.
curl_socket_t OpenNotedSocket(void* noted, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t s = ::socket(address->family, address->socktype, address->protocol);
    if (s != CURL_SOCKET_BAD) static_cast<NotedSockets*>(noted)->open.push_back(s);
    return s;
}

// The end of an upload's data is told by closing its socket while the
// system may still hold much of the file: shut for writing, the socket still
// tells how much the server took.
int CloseNotedSocket(void* noted, curl_socket_t s) {
    auto* sockets = static_cast<NotedSockets*>(noted);
    // Taken off the open list first, so that a socket is never in both lists and Moved does not
    // count it twice.
    std::erase(sockets->open, s);
    if (sockets->deferClose && ::shutdown(s, SHUT_WR) == 0) {
        // From here Perform owns the socket and closes it when the request ends. curl is told the
        // close succeeded.
        sockets->closing.push_back(s);
        return 0;
    }
    // Reached outside a request, or when shutdown fails, as on a socket that never got connected.
    return ::close(s);
}

// What the socket's peer acknowledged of what was sent, and what arrived.
quint64 SocketMoved(int s) {
    tcp_info info{};
    socklen_t size = sizeof info;
    // A socket that gives no answer counts as 0, so it shows no progress and cannot hold off the
    // stall bound.
    if (::getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return 0;
    return info.tcpi_bytes_acked + info.tcpi_bytes_received;
}

// The server answered a command of the transfer with an error.
bool RefusedByServer(CURLcode code) {
    // CURLE_QUOTE_ERROR stands here for a refused rename after the upload. Codes outside the list
    // make Put report a broken connection.
    return code == CURLE_UPLOAD_FAILED || code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_QUOTE_ERROR ||
           code == CURLE_REMOTE_DISK_FULL || code == CURLE_REMOTE_FILE_NOT_FOUND ||
           code == CURLE_FTP_COULDNT_SET_TYPE || code == CURLE_LOGIN_DENIED;
}

// The last reply of the server that was an error (4xx, 5xx), without its line end.
QString LastErrorReplyIn(const QByteArray& replies) {
    // Searches from the end and wants a space after three characters, which skips continuation
    // lines such as "550-Note". From "226 Done\r\n550 Denied\r\n" it returns "550 Denied".
    const QList<QByteArray> lines = replies.split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->size() >= 4 && ((*it)[0] == '4' || (*it)[0] == '5') && (*it)[3] == ' ')
            return QString::fromUtf8(it->trimmed());
    return QString();
}

// Tells a server that could not be used from one that merely refused a command: a refused PWD ends
// in CURLE_QUOTE_ERROR, which is not listed. A stall reaches this as CURLE_OPERATION_TIMEDOUT and
// counts as a failed connection.
bool ConnectFailure(CURLcode code) {
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
           code == CURLE_OPERATION_TIMEDOUT || code == CURLE_LOGIN_DENIED ||
           code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_URL_MALFORMAT ||
           code == CURLE_FTP_WEIRD_SERVER_REPLY;
}

// Each segment percent-encoded; "%2F" first makes curl start at the root.
QByteArray UrlPath(const QString& absolutePath) {
    // "/pdf/a b.pdf" becomes "/%2Fpdf/a%20b.pdf". Empty parts are skipped, so doubled slashes
    // collapse, and a character such as "?" or "#" in a name cannot cut the URL short.
    QByteArray out = "/%2F";
    const QStringList parts = absolutePath.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + QUrl::toPercentEncoding(parts[i]);
    return out;
}

void Add(TestLog& log, const QString& text, bool red = false) {
    log.push_back({text, red});
}
}  // namespace

// InvertWideChars turns the stored password into the one used for the login; the other values are
// taken over unchanged.
UploadFields FieldsOf(const UploadConnectionState& s) {
    return {int(s.protocol), s.server, s.user, InvertWideChars(s.storedPassword), s.folder, s.webAddress};
}

// WriteTestFile writes these lines as Latin-1, so characters outside that set would be lost.
QStringList TestFileLines() {
    const QString dashes = u' ' + QString(50, u'-') + u' ';
    return {dashes,
            QStringLiteral(" Diese Testdatei wurde von VELORIN PRO erstellt."),
            QString(),
            QStringLiteral(" Sie dient zum Testen der Internet-Adresse"),
            QStringLiteral(" in Modul 'FTP/SFTP-Verbindung einrichten'"),
            dashes};
}

// Returns the path of the test file, or an empty string when it cannot be written. The same file
// is uploaded by the connection test and compared by the address test.
QString WriteTestFile(OfficeLayer& session) {
    const QString path = LeftCharacters(session.dataFolder.path + kTestFileName, 199);
    // An existing file is used as it is, so a change to TestFileLines does not reach a data folder
    // that already holds one.
    if (QFile::exists(path)) return path;
    QByteArray bytes;
    for (const QString& line : TestFileLines()) bytes += line.toLatin1() + "\r\n";
    return WriteWholeFile(path, bytes) ? path : QString();
}

// The names are picked by the code's number, so their order must follow FtpOpenCode and a new code
// needs its name at the matching place.
QString FtpOpenMessage(FtpOpenCode code) {
    static const char* const names[] = {"", "R81", "R71", "R61", "R51", "R42", "R32", "R21"};
    if (code == FtpOpenCode::Opened) return QString();
    return QLatin1String(names[int(code)]) + QStringLiteral(": Fehler beim Herstellen der FTP-Verbindung!");
}

// Folder "pdf" and file "a.pdf" give "/pdf/a.pdf"; the folder comes without a leading slash.
QString RemotePath(const QString& folder, const QString& fileName) {
    return u'/' + folder + u'/' + fileName;
}

// Prepares both curl handles but does not connect; the first request does that. An unusable
// address or a failed curl start leaves handle_ null, which the request methods check before they
// use it. Port 21 is passed as the default for an address without one.
FtpConnection::FtpConnection(const UploadFields& fields, const TransferBounds& bounds) : fields_(fields) {
    const ServerAddress address = ParseServerAddress(LeftCharacters(fields.server, 60), 21);
    if (address.port == 0 || address.host.isEmpty()) return;
    CURLM* m = curl_multi_init();
    CURL* h = m ? curl_easy_init() : nullptr;
    if (!h) {
        if (m) curl_multi_cleanup(m);
        return;
    }
    handle_ = h;
    multi_ = m;
    // Must come before the options below, which replace some of the bounds it sets.
    ApplyTransferBounds(h, bounds);
    // The stall bound is kept by Perform, on what the server takes: curl's
    // own counts what is handed to the system and would cut a slow link that
    // still moves, and its reply wait would cut the wait for the end of a file
    // the server still reads.
    stallSeconds_ = bounds.stallSeconds;
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, TransferGoesOn);
    // curl gets pointers to this object and to its replies and sockets, so the object must stay at
    // its address while the handles live. FtpOpenPdfFolder therefore hands on a unique_ptr.
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // curl calls the progress function only with this set to 0.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    // Colon and brackets stay unescaped so that an IPv6 address such as [::1] remains a valid
    // host.
    base_ = "ftp://" + QUrl::toPercentEncoding(address.host, ":[]") + ":" + QByteArray::number(address.port);
    fields_.user = LeftCharacters(fields.user, 60);
    fields_.password = LeftCharacters(fields.password, 20);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, CollectReplies);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &replies_);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Discard);
    // curl tries EPSV first and falls back to PASV when the server does not accept it.
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, OpenNotedSocket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &sockets_);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, CloseNotedSocket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &sockets_);
}

FtpConnection::~FtpConnection() {
    // After a cancel the server may be the one that stopped answering: the
    // goodbye below would wait out the reply bound for nothing.
    if (cancel_ && cancel_->load())
        for (const curl_socket_t s : sockets_.open) ::shutdown(s, SHUT_RDWR);
    // The goodbye waits for its reply as long as the last request's replies
    // might: the stall bound, not an upload's long wait.
    if (handle_ && multi_ && replyWaitLong_) {
        // The handle is added and removed without running anything, so that the multi handle takes
        // over the shorter reply bound for closing its kept connection.
        CURL* h = static_cast<CURL*>(handle_);
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(stallSeconds_));
        if (curl_multi_add_handle(static_cast<CURLM*>(multi_), h) == CURLM_OK)
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), h);
    }
    // The easy handle goes first; Perform has already taken it off the multi handle after its last
    // request.
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
    // Closes the connection it kept, saying goodbye to the server.
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Runs the one request the caller has set up and returns its CURLcode. It blocks until the request
// is done, cancelled or stalled. Callers clear replies_ beforehand where they read the replies
// afterwards.
int FtpConnection::Perform() {
    // Driven here rather than by curl_easy_perform: the curl of this system
    // can forget to go on once the server named the data port, and then
    // waits out its idle second before it connects, a second for every file
    // of a site. A short wait of its own lets it go on at once; curl's own
    // timeouts and the cancel still end the request as before.
    constexpr int kStepMs = 20;
    CURL* h = static_cast<CURL*>(handle_);
    CURLM* m = static_cast<CURLM*>(multi_);
    if (curl_multi_add_handle(m, h) != CURLM_OK) return CURLE_FAILED_INIT;
    // Remembered for the destructor: after an upload the handle was last added with the day-long
    // reply wait.
    replyWaitLong_ = uploading_;
    // Stays in place when the loop ends because curl's multi interface failed and no result
    // message came.
    CURLcode result = CURLE_FAILED_INIT;
    stalled_ = false;
    // From here curl's closes are held back, so that Moved can still ask a data socket how much
    // the server took.
    sockets_.deferClose = true;
    // The stall clock and its starting count are set anew for each request, so idle time between
    // requests does not count.
    moved_ = Moved();
    still_.start();
    for (;;) {
        int running = 0;
        if (curl_multi_perform(m, &running) != CURLM_OK) break;
        bool done = false;
        int left = 0;
        // Empties the message queue before the step is judged; a finished request must not be
        // taken for a stalled one.
        while (const CURLMsg* message = curl_multi_info_read(m, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == h) {
                result = message->data.result;
                done = true;
            }
        if (done || running == 0 || curl_multi_poll(m, nullptr, 0, kStepMs, nullptr) != CURLM_OK) break;
        // curl asks its progress callback only while data moves or it waits
        // for a file's reply: a server that leaves a command unanswered is
        // judged here.
        if (!GoesOn()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
    }
    // A stall may have been noticed inside curl's callback, which gives the code for an abort. It
    // is renamed to a timeout so that ConnectFailure recognises it.
    if (stalled_) result = CURLE_OPERATION_TIMEDOUT;
    // Set back before the handle is removed, so sockets curl closes from then on are really
    // closed.
    sockets_.deferClose = false;
    curl_multi_remove_handle(m, h);
    // The held sockets are released on every way out of the loop; leaving this out would leak a
    // descriptor for each upload.
    for (const int s : sockets_.closing) ::close(s);
    sockets_.closing.clear();
    return result;
}

// The common check of curl's progress callback and Perform's loop: it runs the working_ hook, then
// looks at the cancel flag, then at progress. False ends the request, and stalled_ tells a stall
// from a cancel.
bool FtpConnection::GoesOn() {
    if (working_) working_();
    if (cancel_ && cancel_->load()) return false;
    // Compared for inequality, not for growth: the sum drops when a socket leaves the lists, and
    // that too is a change that restarts the clock.
    if (const quint64 now = Moved(); now != moved_) {
        moved_ = now;
        still_.restart();
    } else if (still_.isValid() && still_.elapsed() >= qint64(stallSeconds_) * 1000) {
        // With a bound of 30 seconds this is reached once 30000 ms have passed without a change in
        // the count.
        stalled_ = true;
        return false;
    }
    return true;
}

// Counts the half-closed sockets too: at the end of an upload the data socket is there while the
// server still takes the rest of the file.
quint64 FtpConnection::Moved() const {
    quint64 moved = 0;
    for (const int s : sockets_.open) moved += SocketMoved(s);
    for (const int s : sockets_.closing) moved += SocketMoved(s);
    return moved;
}

// The flag is not owned and must outlive the connection, since the destructor reads it. Without a
// handle there is nothing to cancel and the call has no effect.
void FtpConnection::SetCancel(const std::atomic_bool* cancel) {
    if (handle_) cancel_ = cancel;
}

void FtpConnection::SetLogin() {
    // curl keeps its own copies of the strings.
    CURL* h = static_cast<CURL*>(handle_);
    curl_easy_setopt(h, CURLOPT_USERNAME, fields_.user.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, fields_.password.toUtf8().constData());
}

// Sends the commands in order within one request; the first one refused ends it with false.
// connectFailed, when given, separates a lost or failed connection from a refusal. Pairs such as
// RNFR and RNTO belong in one call, as the server expects them directly after each other.
bool FtpConnection::Commands(const QStringList& commands, bool* connectFailed) {
    // Without a handle the connection counts as failed.
    if (connectFailed) *connectFailed = !handle_;
    if (!handle_) return false;
    CURL* h = static_cast<CURL*>(handle_);
    SetLogin();
    const QByteArray url = base_ + "/";
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // With no change of folder and no body, the request consists of the login and the commands
    // themselves, so paths in them should be absolute.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
    curl_slist* list = nullptr;
    for (const QString& c : commands) {
        // A line break would end the command and start another, so the whole list is dropped
        // before anything is sent. connectFailed stays false here.
        if (c.contains(u'\r') || c.contains(u'\n')) {
            curl_slist_free_all(list);
            return false;
        }
        list = curl_slist_append(list, c.toUtf8().constData());
    }
    curl_easy_setopt(h, CURLOPT_QUOTE, list);
    replies_.clear();
    const auto code = CURLcode(Perform());
    // curl keeps the pointer to the list, not a copy, so the option is cleared before the list is
    // freed.
    curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    if (connectFailed) *connectFailed = ConnectFailure(code);
    return code == CURLE_OK;
}

QString FtpConnection::CurrentFolder() {
    if (!Commands({QStringLiteral("PWD")})) return QString();
    // The last 257 reply names the folder between quotes.
    const QList<QByteArray> lines = replies_.split('\n');
    // The search runs from the end, so the latest answer wins. The reply 257 "/pdf" is current
    // gives /pdf; a reply without two quotes is passed over, and with none left the result is
    // empty.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->startsWith("257 ")) continue;
        const int open = it->indexOf('"');
        const int close = it->lastIndexOf('"');
        if (open >= 0 && close > open) return QString::fromUtf8(it->mid(open + 1, close - open - 1));
    }
    return QString();
}

// Sets what Put and Get have in common and returns the handle for their own options. It needs a
// handle, which both check first.
void* FtpConnection::BinaryTransfer(const QString& remotePath, bool upload) {
    CURL* h = static_cast<CURL*>(handle_);
    SetLogin();
    const QByteArray url = base_ + UrlPath(remotePath);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // curl changes into the file's folder on the way, which is why Put can rename with bare names
    // afterwards.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(h, CURLOPT_UPLOAD, upload ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    return h;
}

// Uploads under a temporary name and gives the file its real name once it is complete. True means
// all bytes were sent and the rename worked. On false, lastFailure_ and lastErrorReply_ hold the
// cause, and except after a cancel or a local error the temporary file is deleted where the server
// allows it.
bool FtpConnection::Put(const QString& localPath, const QString& remotePath) {
    // The value that remains when there is no handle.
    lastFailure_ = PutFailure::Broken;
    lastErrorReply_.clear();
    if (!handle_) return false;
    QFile file(localPath);
    // Splits at the last slash, which the path must have: "/pdf/a.pdf" gives folder "/pdf" and
    // name "a.pdf".
    const int slash = int(remotePath.lastIndexOf(u'/'));
    const QString folder = remotePath.left(slash), name = remotePath.mid(slash + 1);
    // The name goes into the RNTO command below, where a line break would start another command.
    // Both cases are reported as local because nothing has been sent yet.
    if (!file.open(QIODevice::ReadOnly) || name.contains(u'\r') || name.contains(u'\n')) {
        lastFailure_ = PutFailure::Local;
        return false;
    }
    const QString temporary = TemporaryUploadName(name);
    CURL* h = static_cast<CURL*>(BinaryTransfer(folder + u'/' + temporary, true));
    curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadFile);
    curl_easy_setopt(h, CURLOPT_READDATA, &file);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    // In the file's folder, where the transfer ended: the complete file takes its name.
    curl_slist* rename = curl_slist_append(nullptr, ("RNFR " + temporary).toUtf8().constData());
    rename = curl_slist_append(rename, ("RNTO " + name).toUtf8().constData());
    // curl sends these commands after a transfer without error, so a broken upload is never
    // renamed.
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, rename);
    // The end of the file is answered once the server has read all of it:
    // curl's wait for that reply must not cut what still moves; the stall
    // bound is kept on what the server takes, each second of that wait.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 24L * 3600);
    uploading_ = true;
    replies_.clear();
    const auto code = CURLcode(Perform());
    uploading_ = false;
    // Later requests on this handle get the short reply bound back.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(stallSeconds_));
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(rename);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
    curl_off_t sent = -1;
    // Stays at -1 if curl cannot tell, which then counts as incomplete.
    curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &sent);
    const bool whole = sent == file.size();
    // Taken before RenameAside and the DELE below, since their commands clear replies_.
    const QString reply = LastErrorReplyIn(replies_);
    // With all bytes sent, a quote error means the rename was refused, for example because the
    // name is taken; the second way of renaming is then tried.
    if (whole && (code == CURLE_OK || (code == CURLE_QUOTE_ERROR && RenameAside(folder, temporary, name)))) {
        lastFailure_ = PutFailure::None;
        return true;
    }
    lastErrorReply_ = reply;
    if (code == CURLE_ABORTED_BY_CALLBACK && cancel_ && cancel_->load()) {
        // Left for a way out that must not wait: the name is no site file's.
        lastFailure_ = PutFailure::Cancelled;
        return false;
    }
    // The stall is asked first: its code is a plain timeout, which would otherwise be reported as
    // a broken connection.
    lastFailure_ = stalled_                ? PutFailure::Stalled
                   : RefusedByServer(code) ? PutFailure::Refused
                                           : PutFailure::Broken;
    (void)Commands({QStringLiteral("DELE ") + folder + u'/' + temporary});
    return false;
}

// Moves the existing file to a spare name, gives the upload the real name and deletes the old
// file. If the second rename fails, the old file is moved back and the result is false.
bool FtpConnection::RenameAside(const QString& folder, const QString& temporary, const QString& name) {
    // A server that renames only to a free name: the name is free for the
    // moment between the two renames, and never holds a cut file.
    const QString path = folder + u'/' + name, aside = folder + u'/' + TemporaryUploadName(name);
    const QString from = QStringLiteral("RNFR "), to = QStringLiteral("RNTO ");
    // If the old file cannot be moved it keeps its name, and Put deletes the upload.
    if (!Commands({from + path, to + aside})) return false;
    if (Commands({from + folder + u'/' + temporary, to + path})) {
        (void)Commands({QStringLiteral("DELE ") + aside});
        // A failed delete of the old file does not change the result, as the new one is already in
        // place.
        return true;
    }
    (void)Commands({from + aside, to + path});
    return false;
}

// Fills names with the bare entries of a folder. On false the list is empty, which must not be
// read as an empty folder.
bool FtpConnection::List(const QString& folder, QStringList& names) {
    names.clear();
    if (!handle_) return false;
    CURL* h = static_cast<CURL*>(handle_);
    SetLogin();
    // The slash at the end makes curl list the folder instead of fetching a file.
    const QByteArray url = base_ + UrlPath(folder) + "/";
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
    // Asks for names alone, without sizes and dates, so each line is one entry.
    curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
    QByteArray body;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectReplies);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    const auto code = CURLcode(Perform());
    curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 0L);
    // body is local, so curl must not keep its address for the next request.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    if (code != CURLE_OK) return false;
    for (const QByteArray& line : body.split('\n')) {
        const QString name = QString::fromUtf8(line).remove(u'\r');
        // Some servers put the folder before each name; "/pdf/a.pdf" is cut to "a.pdf". The empty
        // piece after the last line break is skipped.
        if (!name.isEmpty()) names << name.mid(name.lastIndexOf(u'/') + 1);
    }
    return true;
}

// Reads a whole file into memory. On false, bytes may hold the part that arrived before the
// failure.
bool FtpConnection::Get(const QString& remotePath, QByteArray& bytes) {
    bytes.clear();
    if (!handle_) return false;
    CURL* h = static_cast<CURL*>(BinaryTransfer(remotePath, false));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectReplies);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &bytes);
    const auto code = CURLcode(Perform());
    // bytes belongs to the caller and may be gone at the next request, so the default target is
    // restored.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    return code == CURLE_OK;
}

// Words a failed Put for the user. Success and a cancel give an empty text, and a refusal quotes
// the server's reply when there is one.
QString PutFailureText(PutFailure failure, const QString& path, const QString& serverReply,
                       int stallSeconds) {
    switch (failure) {
        case PutFailure::None:
        case PutFailure::Cancelled:
            return QString();
        case PutFailure::Refused:
            return serverReply.isEmpty()
                       ? QStringLiteral("  Der Server hat die Datei %1 abgelehnt").arg(path)
                       : QStringLiteral("  Der Server hat die Datei %1 abgelehnt: %2").arg(path, serverReply);
        case PutFailure::Stalled:
            return QStringLiteral(
                       "  Bei Datei %1 hat der Server %2 Sekunden lang keine Daten angenommen "
                       "(Verbindung zu langsam oder unterbrochen)")
                .arg(path)
                .arg(stallSeconds);
        case PutFailure::Broken:
            return QStringLiteral("  Die Verbindung zum Server ist bei Datei %1 abgebrochen").arg(path);
        case PutFailure::Local:
            return QStringLiteral("  Die lokale Datei zu %1 konnte nicht gelesen werden").arg(path);
    }
    return QString();
}

// Tries up to three times with a one-second wait before the second and third attempt. lastPutOk is
// also the loop's condition, so it ends with the result of the last attempt.
bool PutWithRetries(FtpConnection& connection, const QString& localPath, const QString& remotePath,
                    bool& lastPutOk) {
    lastPutOk = false;
    for (int attempt = 0; attempt < 3 && !lastPutOk; ++attempt) {
        if (attempt > 0) Clock::WaitOneSecond();
        lastPutOk = connection.Put(localPath, remotePath);
    }
    return lastPutOk;
}

// Walks through connection, current folder, PDF folder and test upload, logging each step. A
// missing folder is created. Being unable to use the folder ends the test, while an unknown
// current folder (R61) or one other than the root (R51) is logged and the upload is still tried.
FtpTestOutcome FtpTestConnection(const UploadFields& fields, const QString& localTestFile,
                                 const TransferBounds& bounds) {
    FtpTestOutcome out;
    TestLog& log = out.log;
    FtpConnection ftp(fields, bounds);
    if (!ftp.valid()) {
        Add(log, QStringLiteral("  R81: Keine Internetverbindung möglich (Open = NULL)"), true);
        return out;
    }
    const QString folderPath = u'/' + LeftCharacters(fields.folder, 60);
    bool connectFailed = false;
    // This first PWD shows whether the server can be reached at all; CurrentFolder sends it again
    // to read the answer.
    const bool pwdAnswered = ftp.Commands({QStringLiteral("PWD")}, &connectFailed);
    if (connectFailed) {
        Add(log, QStringLiteral("  R71: Eine Internetverbindung besteht, jedoch ist keine"));
        Add(log, QStringLiteral("  R71: Verbindung zum FTP-Server möglich (Connection = NULL)"), true);
        return out;
    }
    const QString current = pwdAnswered ? ftp.CurrentFolder() : QString();
    // Ends the test early: reachedEnd and uploaded stay false in the returned outcome.
    const auto closeFailed = [&](const QString& closing) {
        Add(log, QString());
        Add(log, closing);
        return out;
    };
    if (current.isEmpty()) {
        Add(log, QStringLiteral("  R61: Verbindung zum FTP-Server besteht, jedoch konnte"));
        Add(log, QStringLiteral("  R61: der aktuelle FTP-Ordner nicht ermittelt werden"), true);
        Add(log, QString(), true);
    } else if (current != QLatin1String("/")) {
        Add(log, QStringLiteral("  R51: Verbindung zum FTP-Server besteht"));
        Add(log, QStringLiteral("  R51: jedoch ist aktueller FTP-Ordner nicht Root-Ordner"), true);
        Add(log, QString(), true);
    } else if (ftp.Commands({QStringLiteral("CWD ") + folderPath})) {
        // The first CWD shows that the folder exists, the second that it can be made current; they
        // end in different log codes.
        if (ftp.Commands({QStringLiteral("CWD ") + folderPath})) {
            Add(log,
                QStringLiteral("  R41: FTP-Verbindung hergestellt, FTP-Startordner war bereits vorhanden"));
            Add(log, QStringLiteral("  R41: und ist jetzt aktueller Ordner"));
            Add(log, QString());
        } else {
            Add(log, QStringLiteral("  R42: FTP-Verbindung hergestellt"));
            Add(log, QStringLiteral("  R42: FTP-Startordner war bereits vorhanden,"));
            Add(log, QStringLiteral("  R42: konnte aber nicht zum aktuellen Ordner gemacht werden"), true);
            return closeFailed(QStringLiteral("  R42: FTP-Verbindung geschlossen"));
        }
    } else if (!ftp.Commands({QStringLiteral("MKD ") + folderPath})) {
        Add(log, QStringLiteral("  R21: Verbindung zum FTP-Server besteht, jedoch konnte"));
        Add(log, QStringLiteral("  der Ordner für PDF-Dateien nicht erstellt werden"));
        Add(log, QString());
        return closeFailed(QStringLiteral("  FTP-Verbindung geschlossen"));
    } else if (ftp.Commands({QStringLiteral("CWD ") + folderPath})) {
        Add(log, QStringLiteral("  R31: Verbindung zum FTP-Server besteht, FTP-Startordner wurde erstellt"));
        Add(log, QStringLiteral("  und ist aktueller Ordner"));
        Add(log, QString());
    } else {
        Add(log, QStringLiteral("  R32: Verbindung zum FTP-Server besteht, FTP-Startordner wurde erstellt,"));
        Add(log, QStringLiteral("  konnte aber nicht zum aktuellen Ordner gemacht werden"), true);
        return closeFailed(QStringLiteral("  FTP-Verbindung geschlossen"));
    }

    // Without a local file the upload is left out; the test still reaches its end, but uploaded
    // stays false.
    if (!localTestFile.isEmpty()) {
        bool putOk = false;
        if (PutWithRetries(ftp, localTestFile, RemotePath(fields.folder, kTestFileName), putOk)) {
            Add(log, QStringLiteral("  Eine Testdatei konnte hochgeladen werden!"));
            Add(log, QString());
            out.uploaded = true;
        } else {
            Add(log, QStringLiteral("  Testdatei konnte nicht hochgeladen werden!"), true);
            Add(log, QString(), true);
        }
    }
    Add(log, QStringLiteral("  FTP-Verbindung geschlossen"));
    Add(log, QStringLiteral("  Verbindung testen wurde normal beendet."));
    Add(log, QString());
    out.reachedEnd = true;
    return out;
}

// Takes the folder steps of FtpTestConnection without a log. The connection is handed over with
// Opened alone, so callers can test the pointer; here R61 and R51 do end the attempt.
FtpOpened FtpOpenPdfFolder(const UploadFields& fields, const TransferBounds& bounds) {
    FtpOpened out;
    auto ftp = std::make_unique<FtpConnection>(fields, bounds);
    if (!ftp->valid()) return out;
    const QString folderPath = u'/' + LeftCharacters(fields.folder, 60);
    bool connectFailed = false;
    const bool answered = ftp->Commands({QStringLiteral("PWD")}, &connectFailed);
    if (connectFailed) {
        out.code = FtpOpenCode::R71;
        return out;
    }
    const QString current = answered ? ftp->CurrentFolder() : QString();
    const QString cwd = QStringLiteral("CWD ") + folderPath;
    // For a folder that does not exist yet, the first CWD fails, MKD creates it and the last CWD
    // decides between Opened and R32; a failed MKD gives R21.
    if (current.isEmpty())
        out.code = FtpOpenCode::R61;
    else if (current != QLatin1String("/"))
        out.code = FtpOpenCode::R51;
    else if (ftp->Commands({cwd}))
        out.code = ftp->Commands({cwd}) ? FtpOpenCode::Opened : FtpOpenCode::R42;
    else if (!ftp->Commands({QStringLiteral("MKD ") + folderPath}))
        out.code = FtpOpenCode::R21;
    else
        out.code = ftp->Commands({cwd}) ? FtpOpenCode::Opened : FtpOpenCode::R32;
    // With another code the connection is closed when ftp goes out of scope.
    if (out.code == FtpOpenCode::Opened) out.connection = std::move(ftp);
    return out;
}

// A refusal means the folder could not be opened; a plain false means it was open but all attempts
// to upload failed. lastPutOk in the office state is set on both paths.
Outcome<bool> FtpUploadPdf(OfficeSession& office, const QString& localPath) {
    UploadConnectionState& state = office.uploadConnection;
    const UploadFields fields = FieldsOf(state);
    FtpOpened opened = FtpOpenPdfFolder(fields, office.transferBounds);
    if (!opened.connection) {
        state.lastPutOk = false;
        return Refusal::Stated(FtpOpenMessage(opened.code));
    }
    // The remote file takes the local name after the last slash.
    const QString name = localPath.section(u'/', -1);
    return PutWithRetries(*opened.connection, localPath, RemotePath(fields.folder, name), state.lastPutOk);
}

// Fetches the test file through the web address. F2 means the download failed, F1 that something
// came back but it could not be confirmed as the test file.
AddressTestOutcome TestInternetAddress(const UploadFields& fields, const QString& localTestFile,
                                       const TransferBounds& bounds) {
    AddressTestOutcome out;
    Add(out.log, QStringLiteral("  Das Testen der Internet-Adresse wurde gestartet."));
    Add(out.log, QString());
    const QString address = LeftCharacters(fields.webAddress, 120) + u'/' +
                            LeftCharacters(fields.folder, 60) + u'/' + kTestFileName;
    QByteArray body;
    // Remains when curl cannot start, so that case ends in F2 as well.
    CURLcode code = CURLE_FAILED_INIT;
    if (CURL* h = curl_easy_init()) {
        ApplyTransferBounds(h, bounds);
        // Set after ApplyTransferBounds so that the HTTP values take effect for this request.
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(bounds.httpConnectSeconds));
        curl_easy_setopt(h, CURLOPT_TIMEOUT, long(bounds.httpTotalSeconds));
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, long(bounds.httpRedirects));
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed, so the protocols must be limited for them too and not just for
        // the first address.
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray caFile = CertificateFileFromEnvironment();
        // A certificate file named by the environment replaces curl's default one; the checks of
        // certificate and host name stay on.
        if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        // Makes curl fail on HTTP status 400 and above, so a 404 becomes F2 and its page is not
        // compared.
        curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectReplies);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
        const QByteArray url = QUrl::fromUserInput(address).toEncoded();
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        code = curl_easy_perform(h);
        curl_easy_cleanup(h);
    }
    if (code != CURLE_OK) {
        Add(out.log, QStringLiteral("  F2: Das Herunterladen der Testdatei ist fehlgeschlagen!"), true);
        Add(out.log, QStringLiteral("  F2: Internetadresse ist ungültig!"));
        Add(out.log, QString());
        return out;
    }
    // An empty path, as WriteTestFile returns on failure, cannot be opened and leads to F1.
    QFile local(localTestFile);
    // Only the uploaded test file proves the address; any other page (an error
    // page answered with 200, a parked domain) does not.
    if (!local.open(QIODevice::ReadOnly) || body != local.readAll()) {
        Add(out.log, QStringLiteral("  F1: Das Herunterladen der Testdatei ist fehlgeschlagen!"), true);
        Add(out.log, QStringLiteral("  F1: Die Internet-Adresse ist ungültig!"));
        Add(out.log, QString());
        return out;
    }
    Add(out.log, QStringLiteral("  Die Testdatei konnte heruntergeladen werden!"));
    Add(out.log, QStringLiteral("  Die Internetadresse ist gültig!"));
    Add(out.log, QString());
    out.valid = true;
    return out;
}
