#pragma once
// The PDF upload connection as the program holds it; set from dvconfig.vld at
// every opening and read by the PDF senders.
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "core/systemsettings.h"

struct OfficeLayer;

enum class UploadProtocol { Ftp = 0, Sftp = 1 };

struct UploadConnectionState {
    UploadProtocol protocol = UploadProtocol::Ftp;
    QString server;  // "host" or "host:port"
    QString user;
    // The password as stored (scrambled); unscrambled only where it is used.
    QString storedPassword;
    QString folder;      // the remote folder for PDF files
    QString webAddress;  // where that folder is read over HTTP
    bool pdfUploadEnabled = false;
    bool lastPutOk = false;  // the last transfer of a test or PDF file
};

// The upload connection's step of the settings applied at every opening; it
// also offers the workstation's PDF choices that the mail and upload settings
// allow.
class PdfUploadSettings : public AppliedSetting {
  public:
    explicit PdfUploadSettings(OfficeLayer& session) : session_(session) {}
    void Apply(const SettingsReader& settings) override;

  private:
    OfficeLayer& session_;
};
// Offers the workstation's PDF choices that the current mail and upload
// settings allow (after loading and after either dialog closed).
struct OfficeLayer;
void OfferPdfChoices(OfficeLayer& session);

// What a connection dialog's save became, with what was refused on the way:
// the window tells those first, in their order, then the result's message.
template <class Result>
struct [[nodiscard]] SettingsSave {
    Result result{};
    std::vector<Refusal> refusals;
    bool operator==(Result other) const { return result == other; }
};

// Both connection dialogs store their keys this way: dvconfig.vld changed under
// its lock, then the change marker with the dialog's note. False when nothing
// was stored; a marker that could not be written leaves the keys stored.
#include <QList>
struct SettingChange;
SettingsSave<bool> StoreConnectionSettings(OfficeLayer& session, const QList<SettingChange>& changes,
                                           const QString& note);

struct OfficeSession;
struct UploadFields;

enum class UploadSave { Unchanged, NotTested, AddressNotTested, Stored, NotStored };
// Saving the dialog: needs both tests passed in this showing.
SettingsSave<UploadSave> SaveUploadConnection(OfficeLayer& session, const UploadFields& fields,
                                              const UploadFields& shown, bool connectionTested,
                                              bool addressTested);
[[nodiscard]] QString UploadSaveMessage(UploadSave result);

enum class UploadActivation { Unchanged, NeedsConnectionTest, NeedsAddressTest, Stored, NotStored };
// Closing: a changed upload switch is stored; switching it on needs both tests.
SettingsSave<UploadActivation> StoreUploadActivation(OfficeLayer& session, bool enabled, bool shown,
                                                     bool connectionTested, bool addressTested);
[[nodiscard]] QString UploadActivationMessage(UploadActivation result);
inline const QString kUploadChangeNote = QStringLiteral("Änderung in Ftp-Verbindungseinstellungen");
