#include "office/pdfdelivery.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "office/ftptransfer.h"
#include "office/officesession.h"
#include "office/sftptransfer.h"

namespace {

const QString kLinkSecretKey = QStringLiteral("pdf_linkschluessel");

bool IsSecret(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(text).hasMatch();
}

QString NewSecret() {
    QString text;
    for (int i = 0; i < 4; ++i) text += QString::asprintf("%08x", QRandomGenerator::system()->generate());
    return text;
}

struct BusyWhile {
    BusyWhile() { ShowBusyCursor(true); }
    ~BusyWhile() { ShowBusyCursor(false); }
};

}  // namespace

QString PdfLinkSecret(OfficeLayer& session) {
    const QString known = SettingsReader(session.folderSettings.settingsLines).Text(kLinkSecretKey);
    if (IsSecret(known)) return known;
    // Made under the lock after a re-read: two workstations never make two secrets.
    LockFileGuard lock(session, session.catalogue.ConfigLockName);
    if (!lock.Held() || !ReloadSettingsList(session)) return {};
    const QString reread = SettingsReader(session.folderSettings.settingsLines).Text(kLinkSecretKey);
    if (IsSecret(reread)) return reread;
    const QString made = NewSecret();
    if (!StoreSettingChanges(session, {SettingChange{kLinkSecretKey, made}}, false)) return {};
    return made;
}

QString PdfRemoteName(const QString& localName, const QString& secretHex) {
    const QByteArray mac = QMessageAuthenticationCode::hash(
        localName.toUtf8(), QByteArray::fromHex(secretHex.toLatin1()), QCryptographicHash::Sha256);
    QString stem = localName;
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) stem.chop(4);
    return stem + u'-' + QString::fromLatin1(mac.left(16).toHex()) + QStringLiteral(".pdf");
}

PdfUpload SftpUploadPdfAs(OfficeLayer& session, const QString& localPath, const QString& remoteName,
                          QString* failure) {
    OfficeSession& office = session.office;
    UploadConnectionState& state = office.uploadConnection;
    state.lastPutOk = false;
    const UploadFields fields = FieldsOf(state);
    SftpPdfOpened opened =
        SftpOpenPdfFolder(fields, session.dataFolder.path + kKnownHostsFileName, office.transferBounds);
    if (!opened.connection) {
        ShowMessageDialog(opened.message);
        return PdfUpload::NotConnected;
    }
    SftpConnection& c = *opened.connection;
    // Into the folder as the server spells it, below the login folder, as the connection test does.
    QString folder = c.FindFolder(fields.folder);
    if (folder.isEmpty()) folder = fields.folder;
    state.lastPutOk = c.Upload(localPath, QStringLiteral("./") + folder + u'/' + remoteName) == 0;
    if (!state.lastPutOk && failure) *failure = c.SshError();
    return state.lastPutOk ? PdfUpload::Uploaded : PdfUpload::Refused;
}

PdfUpload UploadPdfAs(OfficeLayer& session, const QString& localPath, const QString& remoteName,
                      QString* sftpFailure) {
    OfficeSession& office = session.office;
    const BusyWhile busy;
    if (office.uploadConnection.protocol == UploadProtocol::Sftp)
        return SftpUploadPdfAs(session, localPath, remoteName, sftpFailure);
    const UploadFields fields = FieldsOf(office.uploadConnection);
    const QString remotePath = RemotePath(fields.folder, remoteName);
    FtpOpened opened = FtpOpenPdfFolder(fields, office.transferBounds);
    if (!opened.connection) {
        ShowMessageDialog(FtpOpenMessage(opened.code));
        office.uploadConnection.lastPutOk = false;
        return PdfUpload::NotConnected;
    }
    return PutWithRetries(*opened.connection, localPath, remotePath, office.uploadConnection.lastPutOk)
               ? PdfUpload::Uploaded
               : PdfUpload::Refused;
}

QString UploadWrittenPdf(OfficeLayer& session, const QString& folder, const QString& fileName,
                         const QString& sftpFailureFormat) {
    const QString path = folder + fileName;
    if (AskUser(QStringLiteral(
                    "Der Upload der PDF-Datei ins Internet wird anschließend gestartet.\n\nDateiname -> %1\n")
                    .arg(fileName),
                20) != 1)
        return {};
    if (!QFileInfo::exists(path)) {
        ShowMessageDialog(QStringLiteral("Die pdf-Datei ist nicht vorhanden!"));
        return {};
    }
    const QString secret = PdfLinkSecret(session);
    if (secret.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Die Datei konnte nicht hochgeladen werden!"));
        return {};
    }
    const QString remoteName = PdfRemoteName(fileName, secret);
    QString sftpFailure;
    switch (UploadPdfAs(session, path, remoteName, &sftpFailure)) {
        case PdfUpload::NotConnected:
            return {};
        case PdfUpload::Refused:
            // A failed SFTP transfer is a failed upload: its cause first, then no link.
            if (!sftpFailure.isNull() && !sftpFailureFormat.isEmpty())
                ShowMessageDialog(sftpFailureFormat.arg(sftpFailure));
            ShowMessageDialog(QStringLiteral("Die Datei konnte nicht hochgeladen werden!"));
            return {};
        case PdfUpload::Uploaded:
            break;
    }
    ShowMessageDialog(QStringLiteral("Die pdf-Datei wurde hochgeladen!"));
    return remoteName;
}
