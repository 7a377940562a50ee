/*
 * Puts password protection on the published site by uploading a PHP script over FTP or SFTP,
 * calling it by HTTP POST and turning its answer page into log lines. UploadProtectionScript
 * leaves the script's token in WebProtectionState, and RunProtectionRequest needs that token to
 * send anything. ProtectionWindow carries the progress: addresses are composed first, then
 * checked, and ProtectionRequestRefusal holds back activation and removal until a check has
 * succeeded. The marker words printed by the script are the ones ReadProtectionAnswer searches
 * for, so both must change together.
 */
#include "webpublish/webprotection.h"

#include <curl/curl.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/stringlist.h"
#include "core/textcut.h"
#include "office/ftptransfer.h"
#include "office/sftptransfer.h"
#include "platform/wholefile.h"
#include "staff/passwords.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/webupload.h"
#include "website/onlineentryphp.h"

namespace {

// Both the upload paths and the composed addresses use this name; if they differed, the request
// would not reach the uploaded script.
const QString kRemoteFolder = QStringLiteral("rararidova");
// How long an uploaded script may be used; afterwards it deletes itself.
constexpr int kScriptLifetimeSeconds = 3600;

// The page's text between the first start word and the first end word after it.
bool Between(const QString& page, const QString& start, const QString& end, QString& text) {
    // The blanks next to the markers are kept: "ustart ok uend" gives " ok ". When either word is
    // missing, text stays as the caller passed it.
    const qsizetype from = page.indexOf(start);
    if (from < 0) return false;
    const qsizetype to = page.indexOf(end, from + start.size());
    if (to < 0) return false;
    text = page.mid(from + start.size(), to - from - start.size());
    return true;
}

// libcurl may deliver one answer in several pieces, without a terminating zero, so each piece is
// appended by its length. Returning any other count than the one received would make libcurl abort
// the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Encoding keeps "&", "=" and "+" inside the value: "a&b" is sent as "a%26b" and does not start a
// new field. The name goes out unencoded, so it must be plain ASCII.
QByteArray FormField(const char* name, const QString& value) {
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

}  // namespace

// The script deletes itself and answers 403 when the token is missing or wrong, or when its age in
// either direction exceeds the lifetime: uploaded at 1000, it still answers at 4600 but not at
// 4601. The check request leaves it in place, so an activation or removal can follow with the same
// token; those two delete it when done. On activation .htpasswd is written first, and .htaccess,
// which refers to it, only if that worked.
QByteArray ProtectionScriptText(const QByteArray& tokenHashHex, qint64 uploadedAt) {
    // The realm stands in UTF-8, as the page is sent.
    QByteArray script = R"PHP(<?php
$vel_token_hash = '@HASH@';
$vel_uploaded = @TIME@;
header('Content-Type: text/html; charset=UTF-8');
header('Cache-Control: no-store');
function vel_remove_script() { @unlink(__FILE__); }
$vel_token = isset($_POST['token']) && is_string($_POST['token']) ? $_POST['token'] : '';
$vel_age = time() - $vel_uploaded;
if ($vel_token === '' || !hash_equals($vel_token_hash, hash('sha256', $vel_token)) || abs($vel_age) > @LIFETIME@) {
    vel_remove_script();
    http_response_code(403);
    echo "<html><body>denied</body></html>\n";
    exit;
}
$vel_deny = '@DENY@';
$vel_access = __DIR__ . '/.htaccess';
$vel_passwd = __DIR__ . '/.htpasswd';
function vel_protected($path) {
    return is_file($path) && strpos((string)@file_get_contents($path), 'AuthType Basic') !== false;
}
function vel_write($path, $text) {
    $temporary = $path . '.' . bin2hex(random_bytes(8)) . '.tmp';
    if (@file_put_contents($temporary, $text, LOCK_EX) !== strlen($text) || !@rename($temporary, $path)) {
        @unlink($temporary);
        return false;
    }
    return true;
}
$vel_request = isset($_POST['id1']) && is_string($_POST['id1']) ? $_POST['id1'] : '';
echo "<html><body>\n";
if ($vel_request === 'urlpruefen') {
    echo "ustart Die URL-Adresse ist g&uuml;ltig uend\n";
    echo 'vstart Vorhandene PHP-Version : ' . htmlspecialchars(PHP_VERSION) . " vend\n";
    echo vel_protected($vel_access) ? "pwstart Passworschutz ist aktiviert pwend\n"
                                    : "pwstart Passwortschutz ist nicht aktiviert pwend\n";
} elseif ($vel_request === 'pwaktivieren') {
    $vel_user = isset($_POST['id2']) && is_string($_POST['id2']) ? $_POST['id2'] : '';
    $vel_password = isset($_POST['id3']) && is_string($_POST['id3']) ? $_POST['id3'] : '';
    if (preg_match('/^[A-Za-z0-9._@-]{1,40}\z/', $vel_user) !== 1 || $vel_password === ''
        || preg_match('/[\x00-\x1F\x7F]/', $vel_password) === 1) {
        echo "mhtstart Benutzername oder Passwort ung&uuml;ltig, nichts ge&auml;ndert mhtend\n";
    } else {
        $vel_was = vel_protected($vel_access);
        $vel_ok = vel_write($vel_passwd, $vel_user . ':' . password_hash($vel_password, PASSWORD_BCRYPT) . "\n")
            && vel_write($vel_access, $vel_deny . "AuthType Basic\nAuthName \"Geschützte VELORIN WEB - Seite\"\n"
                . 'AuthUserFile "' . __DIR__ . "/.htpasswd\"\nrequire user " . $vel_user . "\n"
                . "<Files \"" . basename(__FILE__) . "\">\n  Require all granted\n</Files>\n");
        if (!$vel_ok) {
            echo "mhtstart Passwortschutz konnte nicht geschrieben werden mhtend\n";
        } elseif ($vel_was) {
            echo "mhtstart Passwortschutz war aktiviert, wurde aktualisiert mhtend\n";
        } else {
            echo "mhtstart Passwortschutz wurde aktiviert mhtend\n";
        }
    }
    vel_remove_script();
} elseif ($vel_request === 'pwentfernen') {
    $vel_was = vel_protected($vel_access);
    $vel_ok = vel_write($vel_access, $vel_deny);
    if (is_file($vel_passwd)) @unlink($vel_passwd);
    if (!$vel_ok) {
        echo "ohtstart Passwortschutz konnte nicht entfernt werden ohtend\n";
    } else {
        echo $vel_was ? "ohtstart Passwortschutz wurde deaktiviert ohtend\n"
                      : "ohtstart Passwortschutz war nicht aktiviert ohtend\n";
    }
    vel_remove_script();
}
echo "</body></html>\n";
)PHP";
    // The hash lands inside a single-quoted PHP string, which hex digits cannot break; the time
    // and the lifetime are inserted as bare numbers.
    script.replace("@HASH@", tokenHashHex);
    script.replace("@TIME@", QByteArray::number(uploadedAt));
    script.replace("@LIFETIME@", QByteArray::number(kScriptLifetimeSeconds));
    // The rules also land in a single-quoted PHP string, so they must not contain a single quote,
    // which would end it. Being inserted last, their text is not searched for the other
    // placeholders.
    script.replace("@DENY@", kSiteAccessRules.toUtf8());
    return script;
}

// The old token is dropped first and the new one stored only after the file is written, so a
// failed write leaves no token. The path is joined without a separator, so dataFolder must end
// with one.
QString WriteProtectionScript(WebProtectionState& state, const QString& dataFolder, qint64 uploadedAt) {
    state.token.clear();
    // Four 32-bit words are 16 random bytes, which toHex turns into the 32 characters of the
    // token.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    // The hash is taken over the hex text, not over the 16 raw bytes, because the script hashes
    // the token as it was posted.
    const QByteArray hash = QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
    const QString path = dataFolder + kProtectionScriptName;
    if (!WriteWholeFile(path, ProtectionScriptText(hash, uploadedAt))) return {};
    state.token = token;
    state.uploadedAt = uploadedAt;
    return path;
}

namespace {
// The server compares the upload time with its own clock, so this is real
// time, never the planner's clock that tests may fix.
qint64 UploadTime() {
    return QDateTime::currentSecsSinceEpoch();
}

// The local script is removed once it went up: it names the token's hash only,
// but nothing needs it afterwards.
bool Finish(WebProtectionState& state, const QString& local, bool uploaded, const QString& kind) {
    QFile::remove(local);
    state.failedUpload = uploaded ? QString() : kind;
    // Without a token RunProtectionRequest sends nothing, so a failed upload cannot lead to a
    // request to a script that is not there.
    if (!uploaded) state.token.clear();
    return uploaded;
}
}  // namespace

bool UploadProtectionScript(WebProtectionState& state, const QString& dataFolder, FtpConnection& connection) {
    const QString local = WriteProtectionScript(state, dataFolder, UploadTime());
    const QString kind = QStringLiteral("FTP");
    if (local.isEmpty()) return Finish(state, local, false, kind);
    // The upload runs while the arguments are evaluated, so it is over before Finish removes the
    // local file.
    return Finish(state, local, connection.Put(local, u'/' + kRemoteFolder + u'/' + kProtectionScriptName),
                  kind);
}

bool UploadProtectionScript(WebProtectionState& state, const QString& dataFolder,
                            SftpConnection& connection) {
    const QString local = WriteProtectionScript(state, dataFolder, UploadTime());
    const QString kind = QStringLiteral("SFTP");
    if (local.isEmpty()) return Finish(state, local, false, kind);
    // Upload reports success as 0, unlike the FTP call, and the path here is relative, starting
    // with "./".
    return Finish(state, local,
                  connection.Upload(local, "./" + kRemoteFolder + u'/' + kProtectionScriptName) == 0, kind);
}

// Domain "d/" with subfolder "/a/" gives "d/a/rararidova/index.html", and an empty subfolder gives
// "d/rararidova/index.html". No scheme is added when the user typed none.
ProtectionUrls ComposeProtectionUrls(const QString& domain, const QString& subfolder) {
    QString base = domain.trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    QString folder = subfolder.trimmed();
    while (folder.startsWith(u'/')) folder.remove(0, 1);
    while (folder.endsWith(u'/')) folder.chop(1);
    if (!folder.isEmpty()) base += u'/' + folder;
    base += u'/' + kRemoteFolder + u'/';
    return {base + QStringLiteral("index.html"), base + kProtectionScriptName};
}

// The name is written into the "user:hash" line of .htpasswd and the "require user" line of
// .htaccess, where a colon or a blank would change the meaning. The script tests the same pattern
// again.
bool ValidProtectionUser(const QString& user) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._@-]{1,40}$"));
    // In this pattern "$" also matches just before a final line break, so the line break is
    // excluded separately.
    return pattern.match(user).hasMatch() && !user.contains(u'\n');
}

bool ValidProtectionPassword(const QString& password) {
    if (password.isEmpty()) return false;
    // Other_Control also covers U+0080 to U+009F, so this is stricter than the script's own test,
    // which stops at 0x1F and 0x7F.
    for (QChar c : password)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

bool UnencryptedDomain(const QString& url) {
    return !url.trimmed().startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

ProtectionAnswer SendProtectionRequest(const QString& scriptUrl, ProtectionRequest request,
                                       const QByteArray& token, const QString& user, const QString& password,
                                       const TransferBounds& bounds) {
    ProtectionAnswer answer;
    // The handle is released on every return path through the deleter.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h) {
        answer.error = QStringLiteral("libcurl");
        return answer;
    }
    // The token consists of hex digits and needs no encoding, unlike the values that go through
    // FormField.
    QByteArray fields = "token=" + token;
    switch (request) {
        case ProtectionRequest::CheckUrl:
            fields += '&' + FormField("id1", QStringLiteral("urlpruefen"));
            break;
        case ProtectionRequest::Activate:
            fields += '&' + FormField("id1", QStringLiteral("pwaktivieren")) + '&' + FormField("id2", user) +
                      '&' + FormField("id3", password);
            break;
        case ProtectionRequest::Remove:
            fields += '&' + FormField("id1", QStringLiteral("pwentfernen"));
            break;
    }
    const QByteArray url = scriptUrl.toUtf8();
    QByteArray body;
    ApplyTransferBounds(h.get(), bounds);
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    // The address begins with what the user typed, so a scheme other than these two is refused.
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // curl_easy_setopt takes variable arguments and reads numeric options as long, hence the
    // casts.
    curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, long(bounds.httpConnectSeconds));
    curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, long(bounds.httpTotalSeconds));
    // This option makes the request a POST. libcurl does not copy the data, so fields must stay
    // alive and unchanged until curl_easy_perform returns.
    curl_easy_setopt(h.get(), CURLOPT_POSTFIELDS, fields.constData());
    curl_easy_setopt(h.get(), CURLOPT_POSTFIELDSIZE, long(fields.size()));
    // A certificate file named by the environment replaces libcurl's default one; without it the
    // default stays in force.
    const QByteArray caFile = CertificateFileFromEnvironment();
    if (!caFile.isEmpty()) curl_easy_setopt(h.get(), CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(h.get());
    // On failure reached stays false and body stays empty, even if part of the page had already
    // been collected.
    if (code != CURLE_OK) {
        answer.error = QString::fromUtf8(curl_easy_strerror(code));
        return answer;
    }
    // This means only that the transfer completed; the HTTP result is kept apart in status.
    answer.reached = true;
    curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = QString::fromUtf8(body);
    return answer;
}

// The markers are searched independently of each other. An activation answer holds only the
// "mhtstart" pair, so its text is logged and verified keeps the value passed in; an empty page
// yields just the frame, plus the not-found lines if nothing was verified before.
ProtectionLog ReadProtectionAnswer(const QString& page, bool verified, const QDateTime& now) {
    ProtectionLog log;
    log.verified = verified;
    QString text = page;
    // Just these two entities are turned back into letters, so "g&uuml;ltig" is logged as
    // "gültig"; any other would appear in the log as sent.
    text.replace(QStringLiteral("&uuml;"), QStringLiteral("ü"))
        .replace(QStringLiteral("&auml;"), QStringLiteral("ä"));
    log.lines << QString()
              << now.toString(QStringLiteral("  dd.MM.yyyy  HH:mm")) +
                     QStringLiteral("  - VELORIN WEB - Seite")
              << QString();
    QString between;
    if (Between(text, QStringLiteral("ustart"), QStringLiteral("uend"), between)) {
        log.lines << QStringLiteral("    ") + between;
        // The address pair alone is not enough: without the version pair verified becomes false,
        // even if it was true before.
        if (Between(text, QStringLiteral("vstart"), QStringLiteral("vend"), between)) {
            log.lines << QStringLiteral("    ") + between;
            log.verified = true;
        } else {
            log.lines << QStringLiteral("    PHP-Version konnte nicht ermittelt werden");
            log.verified = false;
        }
        // The protection state is only logged and has no influence on verified.
        if (Between(text, QStringLiteral("pwstart"), QStringLiteral("pwend"), between))
            log.lines << QStringLiteral("    ") + between;
    }
    if (!log.verified)
        log.lines << QStringLiteral("    Die VELORIN WEB - Seite wurde an")
                  << QStringLiteral("    dieser URL-Adresse nicht gefunden !");
    for (const auto& [start, end] : {std::pair{QStringLiteral("mhtstart"), QStringLiteral("mhtend")},
                                     std::pair{QStringLiteral("ohtstart"), QStringLiteral("ohtend")}})
        if (Between(text, start, end, between)) log.lines << QStringLiteral("    ") + between;
    log.lines << QString() << QStringLiteral("  ") + QString(54, u'-');
    return log;
}

namespace {
const QString kDomainKey = QStringLiteral("pw_webdomain");
const QString kSubfolderKey = QStringLiteral("pw_webuordner");
const QString kUserKey = QStringLiteral("pw_webbenutzer");
const QString kPasswordKey = QStringLiteral("pw_webpasswd");
// Applied when saving only; reading takes the stored password at its full length.
constexpr int kWebPasswordLength = 10;
}  // namespace

// The three plain fields are cut to 60 characters. InvertWideChars serves both directions: here it
// gives back the clear password, in SaveProtectionFields it scrambles it.
ProtectionFields ReadProtectionFields(const StringList& settings) {
    const SettingsReader r(settings);
    return {LeftCharacters(r.Text(kDomainKey), 60), LeftCharacters(r.Text(kSubfolderKey), 60),
            LeftCharacters(r.Text(kUserKey), 60), InvertWideChars(r.Text(kPasswordKey))};
}

MarkedSave SaveProtectionFields(WebPublishLayer& session, const ProtectionFields& fields) {
    return SaveSettings(
        session,
        QList<SettingChange>{
            {kDomainKey, fields.domain, true},
            {kSubfolderKey, fields.subfolder, true},
            {kUserKey, fields.user, true},
            {kPasswordKey, InvertWideChars(LeftCharacters(fields.password, kWebPasswordLength)), true}});
}

// An empty result means success. With an empty domain the window is left unchanged, including
// addresses composed earlier.
QString ComposeProtectionAddress(ProtectionWindow& window, const ProtectionFields& fields) {
    if (fields.domain.isEmpty()) return QStringLiteral("  Eingabe Domain-Name fehlt!");
    window.urls = ComposeProtectionUrls(fields.domain, fields.subfolder);
    window.composed = true;
    return {};
}

// The window's state is tested before the fields, so a user who has not checked the address is
// told that first. The first reason found is the one returned.
QString ProtectionRequestRefusal(const ProtectionWindow& window, const ProtectionFields& fields,
                                 ProtectionRequest request) {
    switch (request) {
        case ProtectionRequest::CheckUrl:
            if (!window.composed)
                return QStringLiteral("Vor Prüfen der URL-Adresse muss diese zusammengestellt werden!");
            return {};
        case ProtectionRequest::Activate:
            if (!window.verified)
                return QStringLiteral(
                    "Vor Aktivieren des Passwortschutzes muss die URL-Adresse erfolgreich geprüft sein!");
            // The fields can be edited after a successful check, so the domain is tested again
            // here.
            if (fields.domain.isEmpty()) return QStringLiteral("  Eingabe Domain-Name fehlt!");
            if (fields.user.isEmpty() || fields.password.isEmpty())
                return QStringLiteral("  Eingabe Benutzername und Passwort fehlen!");
            // A bad name or password is stopped before sending because the script deletes itself
            // after a refused activation too, and another try would need a new upload.
            if (!ValidProtectionUser(fields.user))
                return QStringLiteral("Benutzername: nur Buchstaben, Ziffern und . _ @ - erlaubt!");
            if (!ValidProtectionPassword(fields.password))
                return QStringLiteral("Passwort: keine Steuerzeichen erlaubt!");
            return {};
        case ProtectionRequest::Remove:
            if (!window.verified)
                return QStringLiteral(
                    "Vor Entfernen des Passwortschutzes muss die URL-Adresse erfolgreich geprüft sein!");
            if (fields.domain.isEmpty()) return QStringLiteral("  Eingabe Domain-Name fehlt!");
            return {};
    }
    return {};
}

// Activation is the one request that puts the user name and password into the POST data.
bool ProtectionRequestNeedsConsent(const ProtectionFields& fields, ProtectionRequest request) {
    return request == ProtectionRequest::Activate && UnencryptedDomain(fields.domain);
}

QStringList RunProtectionRequest(ProtectionWindow& window, const ProtectionFields& fields,
                                 ProtectionRequest request, const WebProtectionState& state,
                                 const TransferBounds& bounds, const QDateTime& now) {
    // The addresses follow the fields as they stand now, as the request does.
    const ProtectionUrls urls = ComposeProtectionUrls(fields.domain, fields.subfolder);
    // Without a token no request goes out; the default answer has an empty body, and
    // ReadProtectionAnswer then keeps the verified state. After an activation or removal the
    // script is gone from the server, so a further one needs a fresh upload and its new token.
    const ProtectionAnswer answer =
        state.token.isEmpty()
            ? ProtectionAnswer{}
            : SendProtectionRequest(urls.script, request, state.token, fields.user, fields.password, bounds);
    const ProtectionLog log = ReadProtectionAnswer(answer.body, window.verified, now);
    // The new state is what ProtectionRequestRefusal consults next, so a failed check blocks
    // activation and removal until another check succeeds.
    window.verified = log.verified;
    return log.lines;
}

// The block ends with the same 54 dashes as ReadProtectionAnswer, so both kinds look alike in the
// log.
QStringList ProtectionUploadFailureLines(const QString& kind) {
    return {QString(), QStringLiteral("  VELORIN WEB - Seite"),
            QString(), QStringLiteral("  Fehler beim Hochladen über %1-Zugang").arg(kind),
            QString(), QStringLiteral("  ") + QString(54, u'-')};
}
