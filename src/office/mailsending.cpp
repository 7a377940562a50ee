/*
 * Turns an OutgoingMail into a MIME message and passes it to an SMTP server through libcurl.
 * SendPreparedMail takes account and time bounds from the session and calls SendMail, which has
 * ComposeMail build the whole message in memory before a curl handle exists, so an invalid mail
 * never opens a connection. ReadUpload then feeds the bytes to curl, and StageOf reduces curl's
 * result to a MailStage. SplitAddresses serves both the headers and the recipient list, which
 * keeps the two the same.
 */
#include "office/mailsending.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <memory>

#include "office/officesession.h"
#include "platform/clock.h"
#include "staff/passwords.h"

namespace {
// Header lines end at CR LF, so a line break inside a value would let its remainder count as a
// further header. ComposeMail refuses such values instead of cleaning them.
bool HoldsLineBreak(const QString& s) {
    return s.contains(u'\r') || s.contains(u'\n');
}

// RFC 2047 encoded words, split so that no word passes 75 characters.
QByteArray EncodedWords(const QString& text) {
    // Printable ASCII goes out unchanged; one character outside 0x20 to 0x7e puts the whole text
    // into encoded words.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) ascii = false;
    if (ascii) return text.toLatin1();
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty()) return;
        // CR LF and a space continue the header on the next line; mail readers drop that gap
        // between two encoded words.
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Whole characters only, 45 bytes at most per word.
    for (int i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        // A character beyond the basic plane takes two QChars. Both go to toUtf8 together, since
        // half a pair has no valid UTF-8 form.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) one += text[++i];
        const QByteArray bytes = one.toUtf8();
        // 45 bytes become 60 base64 characters, and the 12 of the frame make 72, below the limit
        // of 75. The flush comes before the append, so a character that no longer fits opens the
        // next word.
        if (chunk.size() + bytes.size() > 45) flush();
        chunk += bytes;
    }
    // The last chunk is still pending after the loop.
    flush();
    return out;
}

// RFC 2231 parameter value for a non-ASCII file name.
QByteArray FileNameParameter(const QString& name) {
    // A quote or backslash would upset the quoted form, so names with one take the percent-encoded
    // form too: Übersicht.pdf becomes filename*=UTF-8''%C3%9Cbersicht.pdf.
    bool ascii = true;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'"' || c == u'\\') ascii = false;
    if (ascii) return "filename=\"" + name.toLatin1() + "\"";
    return "filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

// Cuts the base64 text into lines of 76 characters, the MIME maximum: 60 bytes give 80 characters,
// a line of 76 and one of 4. Empty data gives no line at all.
QByteArray Base64Lines(const QByteArray& data) {
    const QByteArray b = data.toBase64();
    QByteArray out;
    for (int i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

// Day and month names come from fixed tables because the header wants English whatever the
// system's language. The time is converted to UTC first, which makes the constant +0000 true.
QByteArray MailDate(const QDateTime& now) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime t = now.toUTC();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday and month from 1 to 12, hence the - 1 for
    // both tables.
    return QString::asprintf("%s, %d %s %04d %02d:%02d:%02d +0000", days[t.date().dayOfWeek() - 1],
                             t.date().day(), months[t.date().month() - 1], t.date().year(), t.time().hour(),
                             t.time().minute(), t.time().second())
        .toLatin1();
}

// Two 64-bit random numbers in base 36, so only digits and lowercase letters, which need no
// escaping in the boundary or the Message-ID.
QByteArray RandomToken() {
    return QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
           QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

// The message and how far curl has read it; offset must persist between the calls of ReadUpload.
struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

// Curl's read callback, called until it returns 0. With a buffer of 4096, a message of 10000 bytes
// goes out as 4096, 4096 and 1808, then 0 marks the end.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), u->data.size() - u->offset);
    memcpy(buffer, u->data.constData() + u->offset, size_t(n));
    u->offset += n;
    return size_t(n);
}

// Sorts curl's codes by whether the connection itself failed. A timeout counts as NotConnected
// even if it strikes during the transfer.
MailStage StageOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return MailStage::Sent;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_GOT_NOTHING:
            return MailStage::NotConnected;
        // Everything not listed lands here, a denied login or a refused recipient as well as rarer
        // local errors.
        default:
            return MailStage::Refused;
    }
}
}  // namespace

// Unscrambles the stored password for one send. The values are matched to MailAccount's fields by
// position, so a change of their order there must be followed here.
MailAccount AccountOf(const OfficeSession& office) {
    const MailConnectionState& m = office.mailConnection;
    return {m.server, m.port, m.address, InvertWideChars(m.storedPassword), m.useTls};
}

// Accepts ASCII only, which is why the later toLatin1 calls on addresses lose nothing. The domain
// must begin and end with a letter or digit but needs no dot, so a bare host name passes.
bool IsValidAddress(const QString& address) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

QStringList SplitAddresses(const QString& list) {
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList out;
    for (const QString& part : list.split(separators)) {
        const QString a = part.trimmed();
        if (a.isEmpty()) continue;
        if (!IsValidAddress(a)) return {};
        out << a;
    }
    return out;
}

QByteArray ComposeMail(const MailAccount& account, const OutgoingMail& mail, const QDateTime& now) {
    if (HoldsLineBreak(mail.subject) || HoldsLineBreak(mail.to) || HoldsLineBreak(mail.cc) ||
        !IsValidAddress(account.address))
        return {};
    const QStringList to = SplitAddresses(mail.to);
    const QStringList cc = SplitAddresses(mail.cc);
    // An empty cc list is ambiguous: nothing entered, or an invalid entry. Only the second, where
    // the text itself is not blank, stops the mail.
    if (to.isEmpty() || (cc.isEmpty() && !mail.cc.trimmed().isEmpty())) return {};

    QByteArray attachment;
    if (!mail.attachmentPath.isEmpty()) {
        QFile f(mail.attachmentPath);
        if (!f.open(QIODevice::ReadOnly)) return {};
        attachment = f.readAll();
    }
    const QByteArray domain = account.address.section(u'@', 1).toLatin1();
    // The underscore never occurs in base64, so no line of the encoded parts can be mistaken for
    // the boundary.
    const QByteArray boundary = "=_velorin_" + RandomToken();
    QByteArray m;
    m += "Date: " + MailDate(now) + "\r\n";
    m += "From: " + EncodedWords(kMailSenderName) + " <" + account.address.toLatin1() + ">\r\n";
    m += "To: " + to.join(QStringLiteral(", ")).toLatin1() + "\r\n";
    if (!cc.isEmpty()) m += "Cc: " + cc.join(QStringLiteral(", ")).toLatin1() + "\r\n";
    m += "Subject: " + EncodedWords(mail.subject) + "\r\n";
    m += "Message-ID: <" + RandomToken() + "@" + domain + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    QString body = mail.body;
    // Going through plain LF first keeps an existing CR LF from turning into CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    m += Base64Lines(body.toUtf8());
    // Tests the path, not the bytes: an empty file is still attached, as a part without content.
    if (!mail.attachmentPath.isEmpty()) {
        const QString name = QFileInfo(mail.attachmentPath).fileName();
        m += "--" + boundary + "\r\n";
        m += "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; " + FileNameParameter(name) + "\r\n\r\n";
        m += Base64Lines(attachment);
    }
    // The two dashes after the boundary close the multipart message.
    m += "--" + boundary + "--\r\n";
    return m;
}

MailStage SendMail(const MailAccount& account, const OutgoingMail& mail, const TransferBounds& bounds) {
    const int port = PortNumber(account.port);
    // PortNumber's 0 stands for an unusable port; it is checked before the message is composed or
    // the attachment read.
    if (port == 0) return MailStage::PortInvalid;
    const QByteArray message = ComposeMail(account, mail, Clock::Now());
    if (message.isEmpty() || HoldsLineBreak(account.server) || account.server.trimmed().isEmpty())
        return MailStage::MessageInvalid;

    // The handle is cleaned up on every return. It is declared before the recipient list, so the
    // list is freed first, after the transfer is over.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h) return MailStage::NotConnected;
    ApplyTransferBounds(h.get(), bounds);
    const QByteArray url = "smtp://" + account.server.trimmed().toUtf8() + ":" + QByteArray::number(port);
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    const QByteArray user = account.address.toUtf8();
    const QByteArray password = account.password.toUtf8();
    curl_easy_setopt(h.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h.get(), CURLOPT_PASSWORD, password.constData());
    if (account.useTls) {
        // The URL stays smtp, so the connection starts in plain text and upgrades by STARTTLS.
        // CURLUSESSL_ALL makes curl give up when the server offers no upgrade, which StageOf
        // reports as NotConnected.
        curl_easy_setopt(h.get(), CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // Sets the lowest version; newer TLS versions stay possible.
        curl_easy_setopt(h.get(), CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 demands that the certificate matches the server's name, in addition to the chain check
        // above.
        curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray caFile = CertificateFileFromEnvironment();
        if (!caFile.isEmpty()) curl_easy_setopt(h.get(), CURLOPT_CAINFO, caFile.constData());
    } else {
        curl_easy_setopt(h.get(), CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    const QByteArray from = "<" + account.address.toLatin1() + ">";
    curl_easy_setopt(h.get(), CURLOPT_MAIL_FROM, from.constData());
    curl_slist* recipients = nullptr;
    // The server delivers by this list, not by the To and Cc headers. ComposeMail has already
    // accepted both texts, so an empty result here can only come from a blank cc.
    for (const QString& a : SplitAddresses(mail.to) + SplitAddresses(mail.cc))
        recipients = curl_slist_append(recipients, ("<" + a.toLatin1() + ">").constData());
    // Curl keeps only the pointer to the list, so the guard must live until curl_easy_perform
    // returns. The same holds for upload below.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcptGuard(recipients, curl_slist_free_all);
    curl_easy_setopt(h.get(), CURLOPT_MAIL_RCPT, recipients);
    // One refused recipient refuses the mail: nobody gets half a delivery unnoticed.
    curl_easy_setopt(h.get(), CURLOPT_MAIL_RCPT_ALLLOWFAILS, 0L);
    Upload upload{message};
    curl_easy_setopt(h.get(), CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(h.get(), CURLOPT_READDATA, &upload);
    curl_easy_setopt(h.get(), CURLOPT_UPLOAD, 1L);
    return StageOf(curl_easy_perform(h.get()));
}

// Folds every failure stage into 0; a caller that needs the reason has to use SendMail.
int SendPreparedMail(const OfficeSession& office, const OutgoingMail& mail) {
    return SendMail(AccountOf(office), mail, office.transferBounds) == MailStage::Sent ? 1 : 0;
}

bool CurlOffersSmtpWithTls() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !(info->features & CURL_VERSION_SSL)) return false;
    // The protocol list ends with a null pointer.
    for (const char* const* p = info->protocols; p && *p; ++p)
        if (QByteArray(*p) == "smtp") return true;
    return false;
}
