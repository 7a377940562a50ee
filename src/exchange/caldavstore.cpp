/*
 * Talks to a CalDAV server through libcurl and turns its XML answers into a tree of folders with
 * calendar items. Connect asks for the principal, then for its calendar home, and ReadChildren
 * lists the calendars below that home. Folders send their own REPORT, PUT and DELETE through the
 * store they refer to, so the store must outlive them. Request wraps Send, which maps the curl
 * code and the HTTP status to a StoreResult; callers check it before they parse a body. Folder
 * pointers handed out belong to account_ or bound_, and Connect empties both.
 */
#include "exchange/caldavstore.h"

#include <curl/curl.h>

#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>

#include "core/textcut.h"
#include "exchange/caldavevent.h"
#include "office/transfer.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "staff/passwords.h"

namespace {

const QString kAddressName = QStringLiteral("caldav_server");
const QString kUserName = QStringLiteral("caldav_user");
const QString kPasswordName = QStringLiteral("caldav_password");

// One response of a multistatus answer with the properties the store asks for.
struct DavResponse {
    QString href;
    bool collection = false, calendar = false;
    QString displayName, etag, calendarData, principal, calendarHome;
};

// Reads the answer as a stream and matches elements by local name, so the server may choose its
// own prefixes. A response is added when its end tag is met; malformed XML ends the loop and
// leaves the responses completed before it.
QVector<DavResponse> ParseMultistatus(const QByteArray& xml) {
    QVector<DavResponse> out;
    QXmlStreamReader r(xml);
    DavResponse current;
    QString parent;  // the property whose href is read
    bool inResponse = false;
    while (!r.atEnd()) {
        r.readNext();
        const QString name = r.name().toString();
        if (r.isStartElement()) {
            if (name == QLatin1String("response")) {
                // Starts from empty properties, so nothing of the previous response carries over.
                current = {};
                inResponse = true;
            } else if (!inResponse) {
                continue;
            } else if (name == QLatin1String("href")) {
                // An href can name the resource itself or be the value of a property, and parent
                // tells which. Outside the two properties the first href wins. readElementText
                // also consumes the end tag, so the end branch below does not see it.
                const QString href = r.readElementText().trimmed();
                if (parent == QLatin1String("current-user-principal"))
                    current.principal = href;
                else if (parent == QLatin1String("calendar-home-set"))
                    current.calendarHome = href;
                else if (current.href.isEmpty())
                    current.href = href;
            } else if (name == QLatin1String("collection")) {
                current.collection = true;
            } else if (name == QLatin1String("calendar") &&
                       r.namespaceUri() == QLatin1String("urn:ietf:params:xml:ns:caldav")) {
                // The local name alone would also match a calendar element of another vocabulary,
                // hence the namespace test.
                current.calendar = true;
            } else if (name == QLatin1String("displayname")) {
                current.displayName = r.readElementText().trimmed();
            } else if (name == QLatin1String("getetag")) {
                // The quotes around the tag are part of it and stay, as Delete sends the value
                // back unchanged in If-Match.
                current.etag = r.readElementText().trimmed();
            } else if (name == QLatin1String("calendar-data")) {
                current.calendarData = r.readElementText();
            } else if (name == QLatin1String("current-user-principal") ||
                       name == QLatin1String("calendar-home-set")) {
                // Stays set until the property's end tag, so that the href nested in it is filed
                // under the property and not as the address of the response.
                parent = name;
            }
        } else if (r.isEndElement()) {
            if (name == QLatin1String("current-user-principal") || name == QLatin1String("calendar-home-set"))
                parent.clear();
            if (name == QLatin1String("response") && inResponse) {
                out << current;
                inResponse = false;
            }
        }
    }
    return out;
}

// props goes into the XML as it is and must use the prefixes declared here, d for DAV and c for
// CalDAV.
QByteArray PropfindBody(const char* props) {
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>") +
           props + "</d:prop></d:propfind>";
}

// libcurl calls this once per piece of the body, so it appends. Returning another number than the
// bytes received would make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Called by libcurl for each header line. Names are compared in lower case because HTTP ignores
// their case, but the value is cut from the original line, since an ETag is case-sensitive. The
// offsets 5 and 12 are the lengths of the two names with their colon.
size_t CollectHeader(char* data, size_t size, size_t count, void* target) {
    auto* reply = static_cast<CalDavStore::Reply*>(target);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    const QByteArray lower = line.toLower();
    if (lower.startsWith("etag:"))
        reply->etag = line.mid(5).trimmed();
    else if (lower.startsWith("retry-after:"))
        reply->retryAfter = line.mid(12).trimmed();
    return size * count;
}

// The wait a server asks for with 429: Retry-After in seconds or as an HTTP
// date. Without one a short wait; a long one is cut, as the user waits for it.
int RetryWaitMs(const QByteArray& retryAfter) {
    constexpr qint64 kUnnamed = 5, kLongest = 30;
    bool seconds = false;
    // An empty or non-numeric value leaves seconds false and is tried as a date. "120" gives 120,
    // is cut to 30 and returns 30000.
    qint64 wait = retryAfter.toLongLong(&seconds);
    if (!seconds) {
        // An HTTP date ends in "GMT", which the RFC 2822 reading wants as an offset.
        QString date = QString::fromLatin1(retryAfter);
        // Only the three letters are replaced and the space before them stays: "07:28:00 GMT"
        // becomes "07:28:00 +0000".
        if (date.endsWith(QLatin1String(" GMT"))) date = date.chopped(3) + QStringLiteral("+0000");
        const QDateTime at = QDateTime::fromString(date, Qt::RFC2822Date);
        wait = at.isValid() ? Clock::Now().secsTo(at) : kUnnamed;
    }
    // A date already past gives a negative wait, which becomes 0, so the retry follows at once.
    return int(std::clamp<qint64>(wait, 0, kLongest) * 1000);
}

// The conditions a DAV error answer names (RFC 4918 16, RFC 4791 5.3.2:
// valid-calendar-data, no-uid-conflict, …): the elements below its root.
QStringList FailedConditions(const QByteArray& body) {
    // The root must be the DAV error element, otherwise the list is empty, as for an HTML error
    // page. Only its direct children count; what a condition contains lies at depth 3 or more and
    // is passed over. Callers pass at most 4000 bytes, so the XML may break off; names found up to
    // there are kept.
    QStringList names;
    QXmlStreamReader r(body);
    int depth = 0;
    while (!r.atEnd() && !r.hasError()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (depth == 1 &&
                (r.name() != QLatin1String("error") || r.namespaceUri() != QLatin1String("DAV:")))
                return {};
            const QStringView ns = r.namespaceUri();
            if (depth == 2 &&
                (ns == QLatin1String("DAV:") || ns == QLatin1String("urn:ietf:params:xml:ns:caldav")))
                names << r.name().toString();
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return names;
}

// "HTTP 400: Bad Request": the status and the answer's text without markup,
// after the conditions it names, on one line and short enough for a protocol line.
QString ShortAnswer(const CalDavStore::Reply& reply) {
    const QStringList conditions = FailedConditions(reply.body.left(4000));
    QString text = QString::fromUtf8(reply.body.left(4000));
    static const QRegularExpression markup(QStringLiteral("<[^>]*>")), space(QStringLiteral("\\s+"));
    // Tags become spaces rather than nothing, so that words of neighbouring elements do not run
    // together; the second replacement then folds line breaks and runs of spaces into one.
    text.replace(markup, QStringLiteral(" ")).replace(space, QStringLiteral(" "));
    text = text.trimmed();
    // With the condition valid-calendar-data and the text "Bad data", a 403 reads "HTTP 403:
    // valid-calendar-data Bad data".
    if (!conditions.isEmpty()) text = (conditions.join(QStringLiteral(", ")) + u' ' + text).trimmed();
    bool cut = false;
    text = CutWithMark(text, 100, QChar(0x2026), cut);
    // Control characters that are not white space survive the folding above and are blanked here.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = u' ';
    const QString status = QStringLiteral("HTTP ") + QString::number(reply.status);
    return text.isEmpty() ? status : status + QStringLiteral(": ") + text;
}

// A PUT the server answers with a client error that names the item, not the
// access: its data or its identity was refused, and other items may be taken.
// A 403 does so only with a condition of the item (RFC 4791 5.3.2.1); one
// without, or one that names the privileges missing (RFC 3744 7.1.1), forbids
// writing into the calendar at all.
bool RefusesTheItem(long status, const QByteArray& body) {
    if (status == 403) {
        const QStringList conditions = FailedConditions(body.left(4000));
        return !conditions.isEmpty() && !conditions.contains(QLatin1String("need-privileges"));
    }
    // The excluded codes have a meaning of their own in Send: 401 the login, 404 a missing
    // calendar, 405 a folder that takes no items, 412 a changed item, 429 an overloaded server.
    // What remains, such as 400, 409 or 415, is held against the item.
    return status >= 400 && status < 500 && status != 401 && status != 404 && status != 405 &&
           status != 412 && status != 429;
}

// Servers may write the same resource as a path or a full URL, with or without percent encoding
// and a final slash. Only the decoded paths are compared: "/cal/my%20work" and "/cal/my work/" are
// the same.
bool SameHref(const QString& a, const QString& b) {
    auto norm = [](QString s) {
        s = QUrl::fromPercentEncoding(s.toUtf8());
        if (!s.endsWith(u'/')) s += u'/';
        return s;
    };
    return norm(QUrl(a).path()) == norm(QUrl(b).path());
}

}  // namespace

// A node of the folder tree, either the account (calendar false, it only holds children) or a
// calendar collection. It owns its children and answers from the values given at construction;
// only Items, Save and Delete contact the server.
class CalDavFolder : public CalendarFolder {
  public:
    CalDavFolder(CalDavStore& store, QString name, QString path, QString href, bool calendar)
        : store_(store),
          name_(std::move(name)),
          path_(std::move(path)),
          href_(std::move(href)),
          calendar_(calendar) {}
    QString Name() const override { return name_; }
    QString FolderPath() const override { return path_; }
    QString StoreID() const override { return store_.AccountName(); }
    QString EntryID() const override { return href_; }
    bool IsCalendar() const override { return calendar_; }
    int FolderCount() const override { return int(children.size()); }
    CalendarFolder* Item(int n) override {
        return n >= 1 && n <= FolderCount() ? children[n - 1].get() : nullptr;
    }

    StoreResult Items(QVector<CalendarItem>& items) override {
        // Cleared before the first return, so a failed read leaves an empty list and no items of
        // an earlier one.
        items.clear();
        if (!calendar_) return StoreResult::NoCalendar;
        // Asks for tag and data together, which saves a request per event, and filters for objects
        // with a VEVENT, so that pure tasks are not sent.
        const QByteArray query =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
            "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
            "<c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter "
            "name=\"VEVENT\"/></c:comp-filter></c:filter>"
            "</c:calendar-query>";
        const CalDavStore::Reply reply = store_.Request("REPORT", href_, query, {"Depth: 1"});
        if (reply.result != StoreResult::Done) return reply.result;
        for (const DavResponse& r : ParseMultistatus(reply.body)) {
            CalendarItem item;
            // Responses without calendar data or without a readable event are passed over and do
            // not fail the read.
            if (r.calendarData.isEmpty() || !ReadEvent(r.calendarData, item)) continue;
            // Set after ReadEvent has filled the item; Delete needs this pair to address the
            // object and to name its state.
            item.href = r.href;
            item.etag = r.etag;
            items << item;
        }
        return StoreResult::Done;
    }

    StoreResult Save(CalendarItem& item) override {
        if (!calendar_) return StoreResult::NoCalendar;
        const QDateTime now = Clock::Now();
        // The uid must stand before the address and the event text are built, as both contain it.
        // One already present is kept, and a new one stays in the item even if the PUT fails, so
        // another Save uses the same address.
        if (item.uid.isEmpty())
            item.uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@velorin");
        if (!item.CreationTime.isValid()) item.CreationTime = now;
        // The uid is encoded as one path segment, as a slash in it would otherwise add a level:
        // "a/b@c" in "/cal/work" gives "/cal/work/a%2Fb%40c.ics".
        const QString href = (href_.endsWith(u'/') ? href_ : href_ + u'/') +
                             QString::fromUtf8(QUrl::toPercentEncoding(item.uid)) + QStringLiteral(".ics");
        // If-None-Match with a star lets the PUT create but not overwrite. If the address is
        // already taken, the server answers 412, which comes back as Changed.
        const CalDavStore::Reply reply =
            store_.Request("PUT", href, EventText(item, now).toUtf8(),
                           {"Content-Type: text/calendar; charset=utf-8", "If-None-Match: *"});
        // Kept for RefusalAnswer, since the StoreResult cannot carry text. Other results leave the
        // last refusal in place.
        if (reply.result == StoreResult::Refused) refusalAnswer_ = ShortAnswer(reply);
        if (reply.result != StoreResult::Done) return reply.result;
        item.href = href;
        item.etag = reply.etag;
        item.LastModificationTime = now;
        return StoreResult::Done;
    }

    QString RefusalAnswer() const override { return refusalAnswer_; }

    StoreResult Delete(const CalendarItem& item) override {
        // An empty href would resolve to the server address itself, so no DELETE is sent for an
        // item that was not stored.
        if (item.href.isEmpty()) return StoreResult::Failed;
        QList<QByteArray> headers;
        // With If-Match the server deletes only the state that was read; otherwise it answers 412,
        // which becomes Changed.
        if (!item.etag.isEmpty()) headers << "If-Match: " + item.etag.toUtf8();
        return store_.Request("DELETE", item.href, {}, headers).result;
    }

    std::vector<std::unique_ptr<CalDavFolder>> children;

  private:
    CalDavStore& store_;
    QString name_, path_, href_;
    bool calendar_;
    QString refusalAnswer_;
};

// The password stays in its stored form here; Send turns it back just before a transfer.
CalendarServerSettings LoadCalendarServerSettings() {
    const Registry r;
    return {r.ReadString(kAddressName), r.ReadString(kUserName), r.ReadString(kPasswordName)};
}

// Writes in order and stops at the first value that is not stored; those before it remain written.
// The password is not trimmed, as each of its characters counts.
bool SaveCalendarServerSettings(const CalendarServerSettings& s) {
    Registry r;
    return r.WriteString(kAddressName, s.address.trimmed()) == 1 &&
           r.WriteString(kUserName, s.user.trimmed()) == 1 &&
           r.WriteString(kPasswordName, s.storedPassword) == 1;
}

// Strict parsing rejects malformed input instead of correcting it. A user or password inside the
// address is refused, as both have settings of their own.
bool IsCalendarServerAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}

QString StoreResultText(StoreResult result) {
    switch (result) {
        case StoreResult::Done:
            return {};
        case StoreResult::NoConnection:
            return QStringLiteral("Keine Verbindung zum Kalender-Server !");
        case StoreResult::LoginRefused:
            return QStringLiteral(
                "Der Kalender-Server hat die Anmeldung abgelehnt !\n(Benutzer oder Passwort prüfen)");
        case StoreResult::CertificateRefused:
            return QStringLiteral("Dem Zertifikat des Kalender-Servers wird nicht vertraut !");
        case StoreResult::NoCalendar:
            return QStringLiteral("Kein Kalender auf dem Kalender-Server gefunden !");
        case StoreResult::Changed:
            return QStringLiteral("Der Termin wurde inzwischen auf dem Kalender-Server geändert !");
        case StoreResult::Refused:
            return QStringLiteral("Der Kalender-Server hat den Termin abgelehnt !");
        case StoreResult::NoItemsTaken:
            return QStringLiteral(
                "Der gewählte Kalender nimmt keine Termine an !\n(anderen Kalender wählen)");
        case StoreResult::SlowDown:
            return QStringLiteral(
                "Der Kalender-Server ist zur Zeit überlastet !\n(Übertragung später wiederholen)");
        case StoreResult::Failed:
            return QStringLiteral("Der Kalender-Server hat die Anfrage abgelehnt !");
    }
    return {};
}

CalDavStore::CalDavStore(CalendarServerSettings settings) : settings_(std::move(settings)) {}
// Defined here because the unique_ptr members need the complete CalDavFolder, which the header
// only declares.
CalDavStore::~CalDavStore() = default;

// Also the StoreID of each folder, which GetFolderFromID compares; another user or host therefore
// no longer matches ids saved before.
QString CalDavStore::AccountName() const {
    return settings_.user + u'@' + QUrl(settings_.address.trimmed()).host();
}

CalDavStore::Reply CalDavStore::Request(const QByteArray& method, const QString& href, const QByteArray& body,
                                        const QList<QByteArray>& headers) {
    Reply reply = Send(method, href, body, headers);
    // A server that asks to slow down gets its wait and one more try.
    if (reply.result == StoreResult::SlowDown) {
        // Blocks for at most 30 seconds. The second reply is returned whatever it is, so SlowDown
        // reaches a caller only after two 429 answers.
        Clock::Wait(RetryWaitMs(reply.retryAfter));
        reply = Send(method, href, body, headers);
    }
    return reply;
}

CalDavStore::Reply CalDavStore::Send(const QByteArray& method, const QString& href, const QByteArray& body,
                                     const QList<QByteArray>& headers) {
    Reply reply;
    if (!IsCalendarServerAddress(settings_.address)) {
        reply.result = StoreResult::NoConnection;
        return reply;
    }
    // An href that starts with a slash replaces the whole path of the address, and a full URL
    // replaces the address itself.
    const QUrl url = QUrl(settings_.address.trimmed()).resolved(QUrl(href));
    // Hrefs come out of server answers. One that leads to another host or away from https is not
    // followed, so the login is not sent there; the reply keeps its initial Failed.
    if (url.scheme() != QLatin1String("https") || url.host() != QUrl(settings_.address.trimmed()).host())
        return reply;
    CURL* h = curl_easy_init();
    if (!h) return reply;
    const QByteArray address = url.toEncoded();
    const QByteArray user = settings_.user.toUtf8();
    // InvertWideChars is its own inverse here: the stored form is the password passed through it
    // once.
    QByteArray password = InvertWideChars(settings_.storedPassword).toUtf8();
    const QByteArray caFile = CertificateFileFromEnvironment();
    TransferBounds bounds;
    bounds.connectSeconds = 10;
    ApplyTransferBounds(h, bounds);
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // The two checks belong together: the first verifies the certificate chain, the second that
    // the certificate was issued for this host.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // With more than one method allowed, curl first asks without credentials which ones the server
    // offers and then takes the strongest, so Digest goes before Basic.
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    // Replaces only the method word of the request; whether a body is sent depends on the options
    // below.
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    if (!body.isEmpty() || method == "PUT") {
        // curl does not copy this data, so body must live until the transfer has ended. The
        // explicit size keeps curl from measuring it as a C string.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(body.size()));
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply);
    // Limits the whole transfer to 60 seconds; set after ApplyTransferBounds, so this value holds.
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 60L);
    curl_slist* list = nullptr;
    QList<QByteArray> all = headers;
    // Without it curl would label the body as form data. A PUT brings its own content type.
    if (method == "PROPFIND" || method == "REPORT") all << "Content-Type: application/xml; charset=utf-8";
    for (const QByteArray& header : all) list = curl_slist_append(list, header.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    const CURLcode code = curl_easy_perform(h);
    // Must be read before the handle is cleaned up; it stays 0 when no answer came.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(h);
    // The plain password is not needed after the transfer, so this buffer is overwritten.
    password.fill('\0');
    // A failed transfer is decided by the curl code alone, since its status may be missing or
    // belong to an incomplete answer.
    switch (code) {
        case CURLE_OK:
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
            reply.result = StoreResult::CertificateRefused;
            return reply;
        default:
            reply.result = StoreResult::NoConnection;
            return reply;
    }
    // The order of the tests matters. A PUT with 403 and valid-calendar-data is Refused, one with
    // need-privileges falls through to NoItemsTaken, and a PROPFIND with 403 ends as LoginRefused.
    // A 409 is Refused for a PUT but Failed for a DELETE; redirects and server errors end as
    // Failed.
    if (reply.status == 429)
        reply.result = StoreResult::SlowDown;
    else if (method == "PUT" && reply.status == 405)
        reply.result = StoreResult::NoItemsTaken;
    else if (method == "PUT" && RefusesTheItem(reply.status, reply.body))
        reply.result = StoreResult::Refused;
    // The login held for the reads before: a write it forbids is one the calendar takes from nobody here.
    else if ((method == "PUT" || method == "DELETE") && reply.status == 403)
        reply.result = StoreResult::NoItemsTaken;
    else if (reply.status == 401 || reply.status == 403)
        reply.result = StoreResult::LoginRefused;
    else if (reply.status == 412)
        reply.result = StoreResult::Changed;
    else if (reply.status == 404 && method != "DELETE")
        reply.result = StoreResult::NoCalendar;
    else if (reply.status == 404)
        reply.result = StoreResult::Changed;  // deleted by someone else meanwhile
    else
        reply.result = reply.status >= 200 && reply.status < 300 ? StoreResult::Done : StoreResult::Failed;
    return reply;
}

// Adds the calendars directly below parent; level is the level these children get, 2 for those of
// the account.
StoreResult CalDavStore::ReadChildren(CalDavFolder& parent, int level) {
    const Reply reply = Request("PROPFIND", parent.EntryID(),
                                PropfindBody("<d:resourcetype/><d:displayname/>"), {"Depth: 1"});
    if (reply.result != StoreResult::Done) return reply.result;
    for (const DavResponse& r : ParseMultistatus(reply.body)) {
        // An answer of depth 1 also contains the parent itself, which would otherwise become its
        // own child and be read again.
        if (SameHref(r.href, parent.EntryID()) || !r.collection || !r.calendar) continue;
        // Without a display name the last path segment serves: "/cal/work/" gives "work", as the
        // final slash leaves an empty section at -1.
        const QString name =
            r.displayName.isEmpty() ? QUrl(r.href).path().section(u'/', -2, -2) : r.displayName;
        auto folder =
            std::make_unique<CalDavFolder>(*this, name, parent.FolderPath() + u'\\' + name, r.href, true);
        // Level 3 is not searched further. A failure here is dropped and the calendar itself is
        // kept, whereas a failure at level 2 reaches Connect.
        if (level < 3) (void)ReadChildren(*folder, level + 1);  // a calendar without nested ones is common
        parent.children.push_back(std::move(folder));
    }
    return StoreResult::Done;
}

// Drops the old folders before the first request, so pointers from earlier calls are invalid even
// when this Connect fails.
StoreResult CalDavStore::Connect() {
    account_.reset();
    bound_.clear();
    const Reply principal =
        Request("PROPFIND", QStringLiteral("/"), PropfindBody("<d:current-user-principal/>"), {"Depth: 0"});
    if (principal.result != StoreResult::Done) return principal.result;
    const QVector<DavResponse> p = ParseMultistatus(principal.body);
    // Depth 0 asks about one resource only, so the first response is the one wanted.
    if (p.isEmpty() || p[0].principal.isEmpty()) return StoreResult::NoCalendar;
    const Reply home =
        Request("PROPFIND", p[0].principal, PropfindBody("<c:calendar-home-set/>"), {"Depth: 0"});
    if (home.result != StoreResult::Done) return home.result;
    const QVector<DavResponse> h = ParseMultistatus(home.body);
    if (h.isEmpty() || h[0].calendarHome.isEmpty()) return StoreResult::NoCalendar;
    // The account folder has the calendar home as its href but is no calendar, so Items and Save
    // on it return NoCalendar without a request.
    account_ = std::make_unique<CalDavFolder>(*this, AccountName(), AccountName(), h[0].calendarHome, false);
    const StoreResult read = ReadChildren(*account_, 2);
    if (read != StoreResult::Done) {
        account_.reset();
        return read;
    }
    return account_->FolderCount() ? StoreResult::Done : StoreResult::NoCalendar;
}

int CalDavStore::FolderCount() const {
    return account_ ? 1 : 0;
}

CalendarFolder* CalDavStore::Item(int n) {
    return n == 1 && account_ ? account_.get() : nullptr;
}

// Asks the server first, even for a folder already in the tree, so that a deleted calendar gives
// nullptr. An id of another account is turned away without a request.
CalendarFolder* CalDavStore::GetFolderFromID(const QString& entryId, const QString& storeId) {
    if (storeId != AccountName() || entryId.isEmpty()) return nullptr;
    const Reply reply =
        Request("PROPFIND", entryId, PropfindBody("<d:resourcetype/><d:displayname/>"), {"Depth: 0"});
    if (reply.result != StoreResult::Done) return nullptr;
    const QVector<DavResponse> r = ParseMultistatus(reply.body);
    if (r.isEmpty() || !r[0].calendar) return nullptr;
    // Searches depth first and starts with nullptr when Connect has built no tree. It is a
    // std::function because the lambda calls itself.
    std::function<CalDavFolder*(CalDavFolder*)> find = [&](CalDavFolder* f) -> CalDavFolder* {
        if (!f) return nullptr;
        if (SameHref(f->EntryID(), entryId)) return f;
        for (auto& c : f->children)
            if (CalDavFolder* hit = find(c.get())) return hit;
        return nullptr;
    };
    // Prefers the folder of the tree, so the caller gets the same object as from Item, with its
    // children.
    if (CalDavFolder* known = find(account_.get())) return known;
    const QString name =
        r[0].displayName.isEmpty() ? QUrl(entryId).path().section(u'/', -2, -2) : r[0].displayName;
    // A calendar outside the tree is kept here without children. The vector holds pointers, so
    // folders returned before stay valid when it grows.
    bound_.push_back(
        std::make_unique<CalDavFolder>(*this, name, AccountName() + u'\\' + name, entryId, true));
    return bound_.back().get();
}
