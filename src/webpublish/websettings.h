#pragma once
// The web settings of the data folder (the web window's first tabs and its
// design colours): read from dvconfig.vld at every opening of a data folder
// and written back, under the settings lock, when the window closes.
#include <QDateTime>
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "core/systemsettings.h"
#include "website/webcolours.h"

class SettingsReader;
struct WebPublishLayer;
struct WebUploadState;

struct WebSettingsState {
    QString ftpServer;
    QString ftpUser;
    QString storedPassword;      // as stored (scrambled); never shown or logged
    int transferKind = 0;        // 0 FTP, 1 SFTP (item of RemoteArtCBox)
    QString uploadSpeed;         // kbit/s, at most 8 characters
    QString updateWorkstation;   // the workstation that is to run the automatic update
    int CBoxVormonat = 0;        // months before today's (item index 0..2)
    int CBoxFolmonat = 0;        // months after (0..12)
    int updateIntervalItem = 0;  // 10, 15, 30, 45, 60, 90, 120 minutes
    bool automaticUpdate = false;
    bool localOnly = false;     // update only the local web folder
    QString localWebFolder;     // ends with "/"; empty until chosen
    QString intakeEmployeeKey;  // receives a hint when an online entry cannot be applied
    QString intakeEmployeeName;
    int backgroundColour = kWebWhite;  // applied design colours
    int buttonColour = kWebWhite;
    bool changed = false;  // a setting was changed and not yet written
};

// The reading of these settings that every opening runs.
class WebSettingsReading : public AppliedSetting {
  public:
    explicit WebSettingsReading(WebPublishLayer& session) : session_(session) {}
    void Apply(const SettingsReader& settings) override;

  private:
    WebPublishLayer& session_;
};

// The settings as the keys in dvconfig.vld hold them; missing keys give the
// values of a fresh data folder.
[[nodiscard]] WebSettingsState ReadWebSettings(const SettingsReader& settings);

enum class WebSettingsSave { Unchanged, Saved, NotSaved };
// What became of the save; refusal says why nothing was saved, or why the
// change marker was not written after a save.
struct [[nodiscard]] WebSettingsSaved {
    WebSettingsSave result = WebSettingsSave::Unchanged;
    Refusal refusal;
};
// Writes every web key of session's web settings through the settings lock
// when they are marked changed; the mark is cleared only when the file was written.
WebSettingsSaved SaveWebSettings(WebPublishLayer& session);

// The account's password in clear, for the connection only.
[[nodiscard]] QString WebPassword(const WebSettingsState& settings);
// Stores a typed password scrambled; an empty one is no password.
void SetWebPassword(WebSettingsState& settings, const QString& password);

// The local web root (the folder followed by "rararidova"); empty while no
// folder is chosen, so that nothing is ever made relative to the working folder.
[[nodiscard]] QString LocalWebRoot(const WebSettingsState& settings);

// "computer-user", "computer-user" for a missing user name, "pc-user" for a missing computer name.
[[nodiscard]] QString WebWorkstationText(const QString& computerName, const QString& userName);

// The action log: a framed block per web action.
void TrimWebLog(WebUploadState& log);  // more than 1000 lines lose their first 400
void BeginWebLogBlock(WebUploadState& log, const QString& buttonLine, const QString& action,
                      const QDateTime& now);
void EndWebLogBlock(WebUploadState& log, const QString& action, const QDateTime& now);
// "protokoll_DDMMYYYY_HHhMM.txt"
[[nodiscard]] QString WebLogFileName(const QDateTime& now);
// Writes the log's text as UTF-8; false when it could not be written.
[[nodiscard]] bool SaveWebLog(const WebUploadState& log, const QString& path);
