/*
 * Edits the automated lines inside a mail text and checks a mail form before sending. Both Switch
 * functions split the body at LF, find their line by its fixed German beginning and write the body
 * back only when they change it. That beginning is the only mark they have, so the wording
 * searched for and the wording written must stay alike. CheckMailForm names the first gap in the
 * form, and MailFormCheckMessage gives its text.
 */
#include "office/mailtext.h"

#include <QStringList>

#include "core/textcut.h"

namespace {
// Compares with case and from the first column; an indented line is not found. Returns -1 without
// a match.
int FirstLineStartingWith(const QStringList& lines, const QString& start) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].left(start.size()) == start) return i;
    return -1;
}
}  // namespace

bool SwitchDeletedLine(QString& body, bool deleted, bool oneTimeAppointment) {
    QStringList lines = body.split(u'\n');
    const int i = FirstLineStartingWith(lines, QStringLiteral("Der folgende "));
    if (i < 0) return false;
    const QString kind = oneTimeAppointment ? QStringLiteral("Termin") : QStringLiteral("wdk.Termin");
    // Replaces the whole line, so repeated switching works from any earlier state. Deleted and not
    // one-time gives "Der folgende wdk.Termin wurde gelöscht!".
    lines[i] =
        QStringLiteral("Der folgende ") + kind +
        (deleted ? QStringLiteral(" wurde gelöscht!") : QStringLiteral(" wurde geändert oder neu erfasst!"));
    body = lines.join(u'\n');
    return true;
}

InfoLineChange SwitchInfoLine(QString& body, bool on, const QString& employeeName) {
    QStringList lines = body.split(u'\n');
    const int i = FirstLineStartingWith(lines, QStringLiteral("Info von "));
    if (on) {
        // Any "Info von " line counts, wherever it stands and whatever name it holds, so a second
        // one is never added.
        if (i >= 0) return InfoLineChange::AlreadyThere;
        // The empty line goes in first; the next insert at 0 pushes it to second place.
        lines.insert(0, QString());
        lines.insert(0, QStringLiteral("Info von ") + LeftCharacters(employeeName, 20) + u':');
        body = lines.join(u'\n');
        return InfoLineChange::Inserted;
    }
    // Removes only the pair as it was inserted. If text now follows the info line directly, or
    // nothing does, the body stays as it is.
    if (i < 0 || i + 1 >= lines.size() || !lines[i + 1].isEmpty()) return InfoLineChange::Unchanged;
    lines.remove(i, 2);
    body = lines.join(u'\n');
    return InfoLineChange::Removed;
}

// The order decides which message the user sees first. Only presence is checked: a subject of
// blanks passes, and whether addresses are valid is left to ComposeMail.
MailFormCheck CheckMailForm(bool accountSetUp, const OutgoingMail& mail, bool attachmentWanted,
                            const QString& attachmentShown) {
    if (!accountSetUp) return MailFormCheck::NoAccount;
    if (mail.to.trimmed().isEmpty()) return MailFormCheck::NoRecipient;
    if (mail.subject.isEmpty()) return MailFormCheck::NoSubject;
    if (attachmentWanted && attachmentShown.isEmpty()) return MailFormCheck::NoAttachment;
    if (mail.body.isEmpty()) return MailFormCheck::NoText;
    return MailFormCheck::Ready;
}

QString MailFormCheckMessage(MailFormCheck check) {
    switch (check) {
        case MailFormCheck::Ready:
            return QString();
        case MailFormCheck::NoAccount:
            return kNoMailAccount;
        case MailFormCheck::NoRecipient:
            return QStringLiteral("E-Mailadresse des Empfängers fehlt !");
        case MailFormCheck::NoSubject:
            return QStringLiteral("Es ist kein Betreff eingetragen !");
        case MailFormCheck::NoAttachment:
            return QStringLiteral("Es ist keine PDf-Datei angefügt !");
        case MailFormCheck::NoText:
            return QStringLiteral("Es ist kein E-Mail-Text eingetragen !");
    }
    return QString();
}
