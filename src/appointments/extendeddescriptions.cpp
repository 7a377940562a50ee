#include "appointments/extendeddescriptions.h"

#include <algorithm>

#include "appointments/appointmentssession.h"
#include "appointments/monthfile.h"
#include "core/textcut.h"

namespace {

const QString kSeparator = QStringLiteral("$§");
const QString kCrLf = QStringLiteral("\r\n");

QString& OpenRowText(AppointmentsLayer& session) {
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    return e.RowExtDescriptions[std::clamp(e.openRow, 0, 9)];
}

// Within the first 270 characters of text, every "from" becomes "to".
void ReplaceInBuffer(QString& text, const QString& from, const QString& to) {
    const qsizetype within = UnitsOfLeadingCharacters(text, kExtDescriptionBuffer);
    QString head = text.left(within);
    head.replace(from, to);
    text = head + text.mid(within);
}

// A text of only the separator is no text.
QString Normalised(const QString& text) {
    return text == kSeparator ? QString() : text;
}

}  // namespace

bool ExtDescriptionChangedSinceLoad(AppointmentsLayer& session, int row) {
    const ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    return Normalised(e.RowExtDescriptions[row]) != Normalised(e.RowExtDescriptionsLoaded[row]);
}

ExtendedDescriptionFields OpenExtendedDescription(AppointmentsLayer& session) {
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    e.errorText.clear();
    QString& text = OpenRowText(session);
    ExtendedDescriptionFields f;
    if (text.isEmpty()) return f;
    const qsizetype dollar = text.indexOf(u'$');
    // The limits count characters, as the writer cuts: a place ending in an
    // emoji is 61 units long and must not lose half of it to the detail.
    f.place = LeftCharacters(text.left(dollar < 0 ? text.size() : dollar), MaxPlaceLength);
    const qsizetype detailStart = f.place.size() + kSeparator.size();
    // The detail's line breaks are CR LF while the dialog is open.
    QString head = text.left(detailStart), detail = text.mid(detailStart);
    ReplaceInBuffer(detail, kSeparator, kCrLf);
    text = head + detail;
    f.detail = LeftCharacters(text, kExtDescriptionBuffer).mid(detailStart);
    f.detail.replace(kCrLf, QStringLiteral("\n"));
    return f;
}

int DetailCharacterCount(const QString& detail) {
    QString stored = detail;
    stored.replace(kCrLf, QStringLiteral("\n"));
    return static_cast<int>(CharacterCount(stored) + stored.count(u'\n'));
}

ExtendedDescriptionAnswer TakeExtendedDescription(AppointmentsLayer& session, const QString& place,
                                                  const QString& detail) {
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    if (DetailCharacterCount(detail) > MaxDetailLength) {
        e.errorText = QStringLiteral("Erweiterte Beschreibung Detail hat mehr als 180 Zeichen!");
        return ExtendedDescriptionAnswer::DetailTooLong;
    }
    QString withCrLf = detail;
    withCrLf.replace(kCrLf, QStringLiteral("\n")).replace(u'\n', kCrLf);
    // The place is one line: a pasted line break would end it early in the stored text.
    QString oneLine = LeftCharacters(place, MaxPlaceLength);
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    QString text = oneLine + QStringLiteral("xx") + LeftCharacters(withCrLf, MaxDetailLength);
    for (qsizetype i = 0; i < text.size() && i < kExtDescriptionBuffer - 1; ++i) {
        const QChar c = text[i];
        if (c == u'#' || c == u'}' || c == u'$' || c == u'§') {
            e.errorText = QStringLiteral(" Das Zeichen %1 kann nicht verwendet werden !").arg(c);
            return ExtendedDescriptionAnswer::ForbiddenCharacter;
        }
    }
    text.replace(oneLine.size(), 2, kSeparator);
    OpenRowText(session) = text;
    e.errorText.clear();
    return ExtendedDescriptionAnswer::Taken;
}

void DeleteExtendedDescription(AppointmentsLayer& session) {
    OpenRowText(session).clear();
    session.appointments.extendedDescriptions.errorText.clear();
}

void CloseExtendedDescription(AppointmentsLayer& session) {
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    const int row = std::clamp(e.openRow, 0, 9);
    QString& text = OpenRowText(session);
    if (!text.isEmpty()) ReplaceInBuffer(text, kCrLf, kSeparator);
    text = Normalised(text);
    // Only a real change counts: a text edited back to what the editor opened with is unchanged.
    e.RowExtDescriptionChanged[row] = ExtDescriptionChangedSinceLoad(session, row) ? 1 : 0;
}
