/*
 * Turns the approver file into a list of employee keys and back, and sorts the staff into
 * approvers and everyone else for editing. ReadApprovers decodes the raw bytes through
 * DecodeApproverText and splits them into lines. BuildApproverLists then sets those keys against
 * the employee list, the two Move functions shift single keys between the lists, and SaveApprovers
 * writes the result.
 */
#include "vacation/approvers.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/filestore.h"
#include "core/textcut.h"
#include "staff/employees.h"
#include "vacation/vacationsession.h"

namespace {
// Windows-1252 at 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the range test,
        // hence the cast. Byte 0x80 then picks entry 0 of the table, U+20AC, while 0xE4 lies
        // outside the range and becomes U+00E4 directly.
        const auto c = static_cast<unsigned char>(b);
        text += (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
    }
    return text;
}
}  // namespace

QString DecodeApproverText(const QByteArray& bytes) {
    // With no expected first character given, an encoding is found only by a byte-order mark, so
    // files without one go on to the UTF-8 attempt.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    // The conversion happens when the result is assigned to a QString, so hasError means something
    // only after this line. Plain ASCII passes here as valid UTF-8.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return FromWindows1252(bytes);
}

Outcome<ListLoad> ReadApprovers(const QString& path, StringList& keys) {
    // Clearing first means Missing and Failed both return with an empty list, never with keys of
    // an earlier read.
    keys.Clear();
    if (!QFileInfo::exists(path)) return ListLoad::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Outcome<ListLoad> failed(Refusal::Of(RefusalReason::ReadFailed, path));
        failed.value = ListLoad::Failed;
        return failed;
    }
    QString text = DecodeApproverText(file.readAll());
    // A mark left at the front would become part of the first key, which would then match no
    // employee.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    keys.SetText(text);
    return ListLoad::Loaded;
}

Refusal SaveApprovers(const QString& path, const StringList& keys) {
    return SaveList(path, keys);
}

QString ApproverDisplayName(VacationLayer& session, const QString& key) {
    return LeftCharacters(DisplayNameOf(session, key), 20);
}

ApproverLists BuildApproverLists(const StringList& allEmployees, const StringList& approverKeys) {
    ApproverLists lists;
    for (const QString& key : allEmployees.Lines()) lists.employees << CutEmployeeKey(key);
    for (const QString& key : approverKeys.Lines()) {
        // The key is listed before the search, so an approver without an employee line is kept and
        // written back on the next save.
        lists.approvers << key;
        for (int i = 0; i < lists.employees.size(); ++i) {
            if (lists.employees[i].compare(key, Qt::CaseInsensitive) == 0) {
                lists.employees.removeAt(i);
                // The loop ends at the first match, so it does not go on with an index that the
                // removal has shifted.
                break;
            }
        }
    }
    return lists;
}

namespace {
bool MoveEntry(QStringList& from, QStringList& to, int index) {
    // Callers pass -1 for "nothing selected", which is refused here with both lists unchanged.
    if (index < 0 || index >= from.size()) return false;
    // The key is taken out and appended in one step, so it is neither lost nor doubled. It goes to
    // the end and not back to its former place.
    to << from.takeAt(index);
    return true;
}
}  // namespace

bool MoveToApprovers(ApproverLists& lists, int index) {
    return MoveEntry(lists.employees, lists.approvers, index);
}
bool MoveToEmployees(ApproverLists& lists, int index) {
    return MoveEntry(lists.approvers, lists.employees, index);
}

QStringList NoApproversNotice() {
    return {QString(),
            QString(),
            QStringLiteral("  Es sind keine Mitarbeiter"),
            QStringLiteral("  in der Liste !"),
            QString(),
            QStringLiteral("  Informieren Sie den"),
            QStringLiteral("  Administrator")};
}
