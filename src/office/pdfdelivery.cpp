/*
 * Uploads a written PDF under a remote name derived from its local name and a secret of the data
 * folder. UploadPdfFile runs the whole step: it checks the file, gets the secret from
 * PdfLinkSecret, forms the name with PdfRemoteName and calls UploadPdfAs, which takes the SFTP or
 * the FTP path. Problems are collected as refusals in the order they should be told. Both paths
 * record in the session's lastPutOk whether the last put succeeded.
 */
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
#include "office/ftptransfer.h"
#include "office/officesession.h"
#include "office/sftptransfer.h"

namespace {

const QString kLinkSecretKey = QStringLiteral("pdf_linkschluessel");

// Takes lowercase hex only, the form NewSecret writes. A setting in another form counts as missing
// and leads to a new secret.
bool IsSecret(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(text).hasMatch();
}

QString NewSecret() {
    QString text;
    // Each number is padded to eight digits, 0x1f to 0000001f, so the text is 32 digits long
    // whatever the values.
    for (int i = 0; i < 4; ++i) text += QString::asprintf("%08x", QRandomGenerator::system()->generate());
    return text;
}

// Tied to the scope, so the cursor is switched back on every return of UploadPdfAs.
struct BusyWhile {
    BusyWhile() { ShowBusyCursor(true); }
    ~BusyWhile() { ShowBusyCursor(false); }
};

}  // namespace

QString PdfLinkSecret(OfficeLayer& session, std::vector<Refusal>* refusals) {
    // The usual case: the secret is already in the loaded settings and no lock is needed.
    const QString known = SettingsReader(session.folderSettings.settingsLines).Text(kLinkSecretKey);
    if (IsSecret(known)) return known;
    const auto refused = [refusals](const Refusal& refusal) {
        if (refusal && refusals) refusals->push_back(refusal);
    };
    // Made under the lock after a re-read: two workstations never make two secrets.
    HeldLock lock(session, session.catalogue.ConfigLockName);
    if (!lock.Held()) {
        refused(lock.Refused());
        return {};
    }
    QString secret;
    // After a failed re-read no secret is made, because one stored by another workstation might be
    // overwritten and the remote names would change.
    if (const Refusal unread = ReloadSettings(session)) {
        refused(unread);
    } else if (const QString reread =
                   SettingsReader(session.folderSettings.settingsLines).Text(kLinkSecretKey);
               IsSecret(reread)) {
        // Another workstation stored its secret since the settings were loaded here; that one is
        // used.
        secret = reread;
    } else {
        const QString made = NewSecret();
        const MarkedSave stored = StoreSettings(session, {SettingChange{kLinkSecretKey, made}}, false);
        refused(stored.refusal);
        // A secret that was not stored is not returned: the next call would make another, and the
        // same file would get a different name.
        if (stored.saved) secret = made;
    }
    // A refusal on release is reported, but the secret stays valid and is still returned.
    refused(lock.Release());
    return secret;
}

QString PdfRemoteName(const QString& localName, const QString& secretHex) {
    // The key is the 16 bytes behind the 32 hex digits, not their text. The hash covers the full
    // local name with its ending, so Plan.pdf and Plan.PDF get different names.
    const QByteArray mac = QMessageAuthenticationCode::hash(
        localName.toUtf8(), QByteArray::fromHex(secretHex.toLatin1()), QCryptographicHash::Sha256);
    QString stem = localName;
    // Drops the ending so that it does not appear twice: Plan.PDF becomes Plan, a dash, 32 hex
    // digits and .pdf.
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) stem.chop(4);
    return stem + u'-' + QString::fromLatin1(mac.left(16).toHex()) + QStringLiteral(".pdf");
}

PdfUploadResult SftpUploadPdfAs(OfficeLayer& session, const QString& localPath, const QString& remoteName,
                                const SftpServerKeyQuestions& keys) {
    OfficeSession& office = session.office;
    UploadConnectionState& state = office.uploadConnection;
    // Cleared before the connection is tried, so an early return does not leave the success of an
    // earlier upload standing.
    state.lastPutOk = false;
    PdfUploadResult result;
    const UploadFields fields = FieldsOf(state);
    SftpPdfOpened opened =
        SftpOpenPdfFolder(fields, session.dataFolder.path + kKnownHostsFileName, office.transferBounds, keys);
    if (!opened.connection) {
        result.notConnected = Refusal::Stated(opened.message);
        return result;
    }
    // Only a reference; the connection belongs to opened and ends with it.
    SftpConnection& c = *opened.connection;
    // Into the folder as the server spells it, below the login folder, as the connection test does.
    QString folder = c.FindFolder(fields.folder);
    // When the server's folder is not found, the name as configured is tried.
    if (folder.isEmpty()) folder = fields.folder;
    state.lastPutOk = c.Upload(localPath, QStringLiteral("./") + folder + u'/' + remoteName) == 0;
    // Stays null after a success and on the FTP path; UploadPdfFile relies on this to tell an SFTP
    // cause apart.
    if (!state.lastPutOk) result.sftpFailure = c.SshError();
    result.outcome = state.lastPutOk ? PdfUpload::Uploaded : PdfUpload::Refused;
    return result;
}

PdfUploadResult UploadPdfAs(OfficeLayer& session, const QString& localPath, const QString& remoteName,
                            const SftpServerKeyQuestions& keys) {
    OfficeSession& office = session.office;
    const BusyWhile busy;
    if (office.uploadConnection.protocol == UploadProtocol::Sftp)
        return SftpUploadPdfAs(session, localPath, remoteName, keys);
    PdfUploadResult result;
    const UploadFields fields = FieldsOf(office.uploadConnection);
    const QString remotePath = RemotePath(fields.folder, remoteName);
    FtpOpened opened = FtpOpenPdfFolder(fields, office.transferBounds);
    if (!opened.connection) {
        // The outcome needs no assignment here, as a new PdfUploadResult starts as NotConnected.
        result.notConnected = Refusal::Stated(FtpOpenMessage(opened.code));
        office.uploadConnection.lastPutOk = false;
        return result;
    }
    result.outcome =
        PutWithRetries(*opened.connection, localPath, remotePath, office.uploadConnection.lastPutOk)
            ? PdfUpload::Uploaded
            : PdfUpload::Refused;
    return result;
}

QString PdfUploadQuestion(const QString& fileName) {
    return QStringLiteral(
               "Der Upload der PDF-Datei ins Internet wird anschließend gestartet.\n\nDateiname -> %1\n")
        .arg(fileName);
}

// The caller must tell success by remoteName, not by an empty refusals list: a lock that could not
// be released adds a refusal even though the upload goes on. The folder is joined to the name as
// it is, so it must end with a separator.
WrittenPdfUpload UploadPdfFile(OfficeLayer& session, const QString& folder, const QString& fileName,
                               const SftpServerKeyQuestions& keys, const QString& sftpFailureFormat) {
    WrittenPdfUpload out;
    const Refusal notUploaded = Refusal::Stated(QStringLiteral("Die Datei konnte nicht hochgeladen werden!"));
    const QString path = folder + fileName;
    // Checked before the secret, so a missing file does not cause one to be made and stored.
    if (!QFileInfo::exists(path)) {
        out.refusals.push_back(Refusal::Stated(QStringLiteral("Die pdf-Datei ist nicht vorhanden!")));
        return out;
    }
    // Adds its own reasons to the list first; the general refusal below then follows them.
    const QString secret = PdfLinkSecret(session, &out.refusals);
    if (secret.isEmpty()) {
        out.refusals.push_back(notUploaded);
        return out;
    }
    const QString remoteName = PdfRemoteName(fileName, secret);
    const PdfUploadResult uploaded = UploadPdfAs(session, path, remoteName, keys);
    switch (uploaded.outcome) {
        case PdfUpload::NotConnected:
            out.refusals.push_back(uploaded.notConnected);
            return out;
        case PdfUpload::Refused:
            // A failed SFTP transfer is a failed upload: its cause first, then no link.
            if (!uploaded.sftpFailure.isNull() && !sftpFailureFormat.isEmpty())
                out.refusals.push_back(Refusal::Stated(sftpFailureFormat.arg(uploaded.sftpFailure)));
            out.refusals.push_back(notUploaded);
            return out;
        case PdfUpload::Uploaded:
            break;
    }
    // Set only here, after a done upload, so a link is never built for a file that did not arrive.
    out.remoteName = remoteName;
    return out;
}
