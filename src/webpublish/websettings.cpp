/*
 * Moves the web settings between the keys of the settings file and WebSettingsState, and writes
 * the web action log's blocks and its saved copy. Opening a folder replaces the whole state
 * through Apply and ReadWebSettings, so unsaved edits held there are dropped. Edits happen in
 * memory and set the changed mark, without which SaveWebSettings writes nothing. The log functions
 * share WebUploadState with LogRefusal, which remembers positions in the log, so cutting or
 * opening a block affects it too.
 */
#include "webpublish/websettings.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "platform/wholefile.h"
#include "staff/passwords.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/webupload.h"

void WebSettingsReading::Apply(const SettingsReader& settings) {
    session_.webPublish.webSettings = ReadWebSettings(settings);
}

namespace {
// Reads a combo box index from 0 to last. A value outside falls back to 0 and is not clamped:
// web_folmon=13 with last 12 gives 0, not 12.
int Item(const SettingsReader& r, const char* key, int last) {
    const int item = r.Integer(QLatin1String(key), 0);
    return item >= 0 && item <= last ? item : 0;
}
QString OnOff(bool on) {
    return on ? QStringLiteral("an") : QStringLiteral("aus");
}
}  // namespace

// Starts from a fresh state, so changed is false afterwards, and intakeEmployeeName stays empty
// because no key is read for it.
WebSettingsState ReadWebSettings(const SettingsReader& r) {
    WebSettingsState s;
    s.automaticUpdate = r.Switch(QStringLiteral("autoweb"), false);
    s.updateIntervalItem = Item(r, "autowebivall", 6);
    s.updateWorkstation = r.Text(QStringLiteral("autowebpc"));
    s.localOnly = r.Switch(QStringLiteral("webnurlokal"), false);
    s.CBoxVormonat = Item(r, "web_vormon", 2);
    s.CBoxFolmonat = Item(r, "web_folmon", 12);
    s.ftpServer = r.Text(QStringLiteral("ftpserver"));
    s.transferKind = Item(r, "remote_art", 1);
    s.ftpUser = r.Text(QStringLiteral("ftpbenutzer"));
    s.storedPassword = r.Text(QStringLiteral("ftppw"));
    s.uploadSpeed = r.Text(QStringLiteral("geschw_upload")).left(8);
    const QString folder = r.Text(QStringLiteral("localwebordner"));
    // Adds the closing slash that LocalWebRoot relies on, as "C:/web" becomes "C:/web/". An empty
    // value stays empty, since that means no folder was chosen.
    s.localWebFolder = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    s.intakeEmployeeKey = r.Text(QStringLiteral("mailerr_name"));
    // Keeps the low 24 bits, so a stored -1 becomes 16777215 and a colour is never negative.
    s.backgroundColour = r.Integer(QStringLiteral("web_bgrdfarbe"), kWebWhite) & 0xFFFFFF;
    s.buttonColour = r.Integer(QStringLiteral("web_btnfarbe"), kWebWhite) & 0xFFFFFF;
    return s;
}

WebSettingsSaved SaveWebSettings(WebPublishLayer& session) {
    WebSettingsState& s = session.webPublish.webSettings;
    if (!s.changed) return {};
    QList<SettingChange> changes{
        {QStringLiteral("autoweb"), OnOff(s.automaticUpdate)},
        {QStringLiteral("autowebivall"), QString::number(s.updateIntervalItem)},
    };
    // An empty workstation is left out of the changes, so this save does not ask for a stored one
    // to be blanked.
    if (!s.updateWorkstation.isEmpty()) changes.append({QStringLiteral("autowebpc"), s.updateWorkstation});
    changes.append({QStringLiteral("webnurlokal"), OnOff(s.localOnly)});
    changes.append({QStringLiteral("web_vormon"), QString::number(s.CBoxVormonat)});
    changes.append({QStringLiteral("web_folmon"), QString::number(s.CBoxFolmonat)});
    changes.append({QStringLiteral("ftpserver"), s.ftpServer, true});
    changes.append({QStringLiteral("remote_art"), QString::number(s.transferKind)});
    changes.append({QStringLiteral("ftpbenutzer"), s.ftpUser, true});
    changes.append({QStringLiteral("ftppw"), s.storedPassword, true});
    changes.append({QStringLiteral("geschw_upload"), s.uploadSpeed, true});
    if (!s.localWebFolder.isEmpty()) {
        // Stored without closing slashes, "C:/web/" as "C:/web"; reading adds one again. The size
        // check keeps a lone "/" from becoming empty.
        QString folder = s.localWebFolder;
        while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
        changes.append({QStringLiteral("localwebordner"), folder});
    }
    // An empty key removes a present line and adds "mailerr_name=" when missing.
    changes.append({QStringLiteral("mailerr_name"), s.intakeEmployeeKey});
    changes.append({QStringLiteral("web_bgrdfarbe"), QString::number(s.backgroundColour)});
    changes.append({QStringLiteral("web_btnfarbe"), QString::number(s.buttonColour)});
    MarkedSave saved = SaveSettings(session, changes);
    // The changed mark stays set here, so the next call tries the save again.
    if (!saved.saved) return {WebSettingsSave::NotSaved, std::move(saved.refusal)};
    s.changed = false;
    return {WebSettingsSave::Saved, std::move(saved.refusal)};
}

// Reading and storing use the same InvertWideChars, so the pair works only while that function
// undoes itself.
QString WebPassword(const WebSettingsState& s) {
    return InvertWideChars(s.storedPassword);
}

void SetWebPassword(WebSettingsState& s, const QString& password) {
    s.storedPassword = password.isEmpty() ? QString() : InvertWideChars(password);
}

// Joins without a separator: "C:/web/" gives "C:/web/rararidova". Whoever sets localWebFolder must
// therefore end it with a slash.
QString LocalWebRoot(const WebSettingsState& s) {
    return s.localWebFolder.isEmpty() ? QString() : s.localWebFolder + QStringLiteral("rararidova");
}

// The computer name is tested first, so with both names missing the result is "pc-". The text is
// never empty.
QString WebWorkstationText(const QString& computer, const QString& user) {
    if (computer.isEmpty()) return QStringLiteral("pc-") + user;
    if (user.isEmpty()) return computer + QStringLiteral("-user");
    return computer + u'-' + user;
}

// A log of 1001 lines shrinks to 601. The positions held in blockRefusals are not moved along,
// which is why LogRefusal checks a line's text before changing it.
void TrimWebLog(WebUploadState& state) {
    if (state.log.size() > 1000) state.log.erase(state.log.begin(), state.log.begin() + 400);
}

namespace {
QString Stamp(const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("  %2.2i.%2.2i.%4.4i  %2.2d:%2.2d:%2.2d  -> ", d.day(), d.month(), d.year(),
                             t.hour(), t.minute(), t.second());
}
}  // namespace

// Trims before adding, so the cut cannot fall on the new block's own lines. The refusal counts are
// cleared because they hold for one block only.
void BeginWebLogBlock(WebUploadState& state, const QString& buttonLine, const QString& action,
                      const QDateTime& now) {
    TrimWebLog(state);
    state.blockRefusals.clear();
    state.log.push_back({});
    state.log.push_back({buttonLine, LogColour::Black, true});
    state.log.push_back({});
    state.log.push_back({Stamp(now) + action});
    state.log.push_back({});
}

// Pushes its lines directly and leaves blockRefusals alone; the next block's start clears them.
void EndWebLogBlock(WebUploadState& state, const QString& action, const QDateTime& now) {
    state.log.push_back({});
    state.log.push_back({Stamp(now) + action});
    state.log.push_back({});
    state.log.push_back({QStringLiteral(" ") + QString(50, u'=')});
}

// Accurate to the minute, as 9:05 ends in "_09h05.txt", so two logs named within the same minute
// share one name.
QString WebLogFileName(const QDateTime& now) {
    const QDate d = now.date();
    return QString::asprintf("protokoll_%2.2i%2.2i%4.4i_%2.2ih%2.2i.txt", d.day(), d.month(), d.year(),
                             now.time().hour(), now.time().minute());
}

// Only the text is kept, without colour or bold. Lines are joined by CR LF, with none after the
// last.
bool SaveWebLog(const WebUploadState& state, const QString& path) {
    QStringList lines;
    for (const WebLogLine& line : state.log) lines << line.text;
    return WriteWholeFile(path, lines.join(QStringLiteral("\r\n")).toUtf8());
}
