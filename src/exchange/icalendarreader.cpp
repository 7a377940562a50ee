#include "exchange/icalendarreader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/textcut.h"
#include "exchange/icalendarstamps.h"

size_t qHash(const CaseFreeName& name, size_t seed) {
    size_t h = seed ^ 0x9e3779b97f4a7c15ULL;
    // ASCII folds by a table-free step; only other characters need the Unicode fold.
    for (const QChar c : name.text) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z') u += 32;
        } else {
            u = c.toCaseFolded().unicode();
        }
        h = (h ^ u) * 0x100000001b3ULL;
    }
    // The multiplication leaves the low bits, which pick the bucket, poorly
    // mixed for keys that differ only in a digit; fold the high bits down.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

namespace {

// Past this many names a component keeps the rest in the hash, so that a
// component of thousands of lines does not make every insertion a long scan.
constexpr size_t kScannedNames = 64;
constexpr size_t kUsualNames = 32;

// The first character of a name, folded as far as ASCII goes: a quick first test.
char16_t Initial(QStringView name) {
    if (name.isEmpty()) return 0;
    const char16_t u = name[0].unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
}

// The last character of a name, case-folded as the comparison folds it (0 for
// the half of a pair, which folds with its other half).
char16_t Final(QStringView name) {
    if (name.isEmpty()) return 0;
    const char16_t u = name.back().unicode();
    if (u < 0x80) return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return QChar::isSurrogate(u) ? 0 : char16_t(QChar::toCaseFolded(char32_t(u)));
}

bool SameName(QStringView a, QStringView b) {
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

// The number of a component prefix "vev00002_" / "vtz00001_", -1 when name has none.
int PrefixNumber(QStringView name, bool& event) {
    if (name.size() < 9 || name[8] != u'_') return -1;
    const auto lower = [&](int i) { return char16_t(name[i].unicode() | 0x20); };
    if (lower(0) != u'v') return -1;
    if (lower(1) == u'e' && lower(2) == u'v')
        event = true;
    else if (lower(1) == u't' && lower(2) == u'z')
        event = false;
    else
        return -1;
    int n = 0;
    for (int i = 3; i < 8; ++i) {
        const char16_t c = name[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

}  // namespace

const std::vector<IcsNameIndex::Entry>* IcsNameIndex::Component(QStringView name, int& restStart) const {
    bool event = false;
    const int n = PrefixNumber(name, event);
    if (n < 0) return nullptr;
    restStart = 9;
    const auto& lists = event ? events_ : zones_;
    return size_t(n) < lists.size() ? &lists[size_t(n)] : &noNames_;
}

int IcsNameIndex::Find(QStringView name, const StringList& lines) const {
    int restStart = 0;
    const std::vector<Entry>* list = Component(name, restStart);
    if (list) {
        const QStringView rest = name.mid(restStart);
        const char16_t initial = Initial(rest), final = Final(rest);
        for (const Entry& e : *list)
            if (e.nameLength == rest.size() && e.initial == initial && e.final == final &&
                SameName(rest, QStringView(lines[e.line]).mid(e.nameStart, e.nameLength)))
                return e.line;
        if (list->size() < kScannedNames) return -1;
    }
    return other_.value(CaseFreeName{name.toString()}, -1);
}

void IcsNameIndex::Insert(const StringList& lines, int number, int nameEnd) {
    const QString& line = lines[number];
    const QStringView name = QStringView(line).left(nameEnd);
    bool event = false;
    const int n = PrefixNumber(name, event);
    if (n >= 0) {
        auto& lists = event ? events_ : zones_;
        if (size_t(n) >= lists.size()) lists.resize(size_t(n) + 1);
        std::vector<Entry>& list = lists[size_t(n)];
        // Room for the names of a usual event at once, sparing the regrowth.
        if (list.empty()) list.reserve(kUsualNames);
        const QStringView rest = name.mid(9);
        const char16_t initial = Initial(rest), final = Final(rest);
        for (const Entry& e : list)
            if (e.nameLength == rest.size() && e.initial == initial && e.final == final &&
                SameName(rest, QStringView(lines[e.line]).mid(e.nameStart, e.nameLength)))
                return;
        if (list.size() < kScannedNames) {
            list.push_back(Entry{number, 9, int(rest.size()), initial, final});
            return;
        }
    }
    CaseFreeName key{line.left(nameEnd)};
    if (!other_.contains(key)) other_.insert(std::move(key), number);
}

void IcsNameIndex::Clear() {
    events_.clear();
    zones_.clear();
    other_.clear();
}

void IcsProperties::Add(const QString& line) {
    Add(line, line.indexOf(u'='));
}

void IcsProperties::Add(const QString& line, qsizetype eq) {
    lines_.Add(line);
    // Lines without a value (notes, the path) are never found by name.
    if (eq >= 0) index_.Insert(lines_, lines_.Count() - 1, int(eq));
}

void IcsProperties::Clear() {
    lines_.Clear();
    index_.Clear();
}

bool IcsProperties::Has(QStringView name) const {
    return index_.Find(name, lines_) >= 0;
}

QString IcsProperties::Value(QStringView name) const {
    QStringView value;
    return Find(name, value) ? value.toString() : QString();
}

int IcsProperties::LineOf(QStringView name) const {
    return index_.Find(name, lines_);
}

bool IcsProperties::Find(QStringView name, QStringView& value) const {
    const int i = index_.Find(name, lines_);
    if (i < 0) return false;
    // The line found is named name (letter case aside), so its "=" follows the name.
    value = QStringView(lines_[i]).mid(name.size() + 1);
    return true;
}

namespace {

constexpr int kLineLimit = 75;
constexpr int kMaxParameters = 14;
constexpr int kMaxValueParts = 14;
constexpr int kTextLimit = 199;

// The characters that line makes once decoded; a character split by a fold
// counts on the line that holds its first byte.
qsizetype DecodedLength(QByteArrayView line) {
    qsizetype n = 0;
    for (const char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

enum class State { Outside, Calendar, Zone, Standard, Daylight, Event, Alarm };

struct Scanner {
    State state = State::Outside;
    int zones = 0, events = 0, alarms = 0;
    QString prefix;

    // True when line is one of the component lines, whose state it changes.
    bool Component(QStringView line) {
        // Only "BEGIN:…" and "END:…" lines are components.
        if (line.size() < 7 || (line[0] != u'B' && line[0] != u'E')) return false;
        if (line == u"BEGIN:VCALENDAR") return Go(State::Calendar, QString());
        if (line == u"BEGIN:VTIMEZONE") {
            ++zones;
            return Go(State::Zone, NumberedPrefix(u"vtz", zones));
        }
        if (line == u"BEGIN:STANDARD") return Go(State::Standard, QString::asprintf("vtz%5.5i_STA_", zones));
        if (line == u"END:STANDARD" || line == u"END:DAYLIGHT")
            return Go(State::Zone, NumberedPrefix(u"vtz", zones));
        if (line == u"BEGIN:DAYLIGHT") return Go(State::Daylight, QString::asprintf("vtz%5.5i_DAY_", zones));
        if (line == u"END:VTIMEZONE") return Go(State::Calendar, QString());
        if (line == u"BEGIN:VEVENT") {
            ++events;
            return Go(State::Event, NumberedPrefix(u"vev", events));
        }
        if (line == u"BEGIN:VALARM") {
            ++alarms;
            return Go(State::Alarm, QString::asprintf("vam%5.5i_%2.2i_", events, alarms));
        }
        if (line == u"END:VALARM") return Go(State::Event, NumberedPrefix(u"vev", events));
        if (line == u"END:VEVENT") {
            alarms = 0;
            return Go(State::Calendar, QString());
        }
        if (line == u"END:VCALENDAR") return Go(State::Outside, QString());
        return false;
    }
    bool Go(State s, const QString& p) {
        state = s;
        prefix = s == State::Calendar ? QStringLiteral("vca_") : p;
        return true;
    }
};

// The end of a parameter text: the next ";", or a ":" outside double quotes.
qsizetype ParameterEnd(QStringView text, qsizetype from) {
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u';' || c == u':'))
            return i;
    }
    return text.size();
}

// Appends text with its escapes resolved as the value kind needs: a TEXT
// keeps "\\" and "\n" for UnescapedText, so that a backslash before an "n"
// survives.
void AppendResolvedEscapes(QString& out, QStringView text, bool keepBackslashes) {
    // The text between escapes is appended whole.
    qsizetype from = 0;
    for (;;) {
        const qsizetype slash = text.indexOf(u'\\', from);
        if (slash < 0 || slash + 1 >= text.size()) {
            out += text.mid(from);
            return;
        }
        out += text.mid(from, slash - from);
        const QChar n = text[slash + 1];
        if (!(n == u',' || n == u';' || n == u':' || (n == u'\\' && !keepBackslashes))) out += u'\\';
        out += n;
        from = slash + 2;
    }
}

bool IsTextProperty(const QString& key) {
    return key.endsWith(u"_SUMMARY") || key.endsWith(u"_DESCRIPTION") || key.endsWith(u"_LOCATION") ||
           key.endsWith(u"_CATEGORIES");
}

}  // namespace

QString UnquotedParameter(const QString& value) {
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

QString UnescapedText(const QString& stored, const QString& lineBreak) {
    QString out;
    out.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c == u'\\' && i + 1 < stored.size()) {
            const QChar n = stored[i + 1];
            if (n == u'n' || n == u'N') {
                out += lineBreak;
                ++i;
                continue;
            }
            if (n == u'\\') {
                out += n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void StoreIcsProperty(const QString& key, QStringView rest, IcsDecodeMode mode, IcsProperties& out) {
    const bool text = mode == IcsDecodeMode::WholeText && IsTextProperty(key);
    // Where the "=" of a stored line is: known from the key, unless the key holds one.
    const qsizetype keyEq = key.indexOf(u'=');
    const auto eqOf = [&](const QString& l, QChar separator) {
        if (keyEq >= 0) return keyEq;
        return separator == u'=' ? key.size() : l.indexOf(u'=', key.size() + 1);
    };
    // Each stored line is built in place: key, separator, resolved text.
    const auto line = [&](QChar separator, QStringView part, bool keepBackslashes, qsizetype limit = -1) {
        QString l;
        l.reserve(key.size() + 1 + part.size());
        l += key;
        l += separator;
        AppendResolvedEscapes(l, part, keepBackslashes);
        if (limit >= 0)
            l.truncate(key.size() + 1 + UnitsOfLeadingCharacters(QStringView(l).mid(key.size() + 1), limit));
        out.Add(l, eqOf(l, separator));
    };
    qsizetype pos = 0;
    int parameters = 0;
    while (pos < rest.size() && rest[pos] == u';') {
        const qsizetype end = ParameterEnd(rest, pos + 1);
        // Parameters beyond the limit are passed over; the value is still found.
        if (parameters++ < kMaxParameters) line(u'_', rest.mid(pos + 1, end - pos - 1), false);
        pos = end;
    }
    if (pos >= rest.size() || rest[pos] != u':') return;
    const QStringView value = rest.mid(pos + 1);
    if (mode == IcsDecodeMode::WholeText) {
        line(u'=', value, text, text ? kTextLimit : -1);
        return;
    }
    // Only a value with escapes is copied to resolve them.
    QString resolvedCopy;
    QStringView resolved = value;
    if (value.contains(u'\\')) {
        AppendResolvedEscapes(resolvedCopy, value, false);
        resolved = resolvedCopy;
    }
    const QChar separator = mode == IcsDecodeMode::RuleParts ? u'_' : u'=';
    qsizetype from = 0;
    for (int i = 0; i < kMaxValueParts; ++i) {
        qsizetype to = resolved.indexOf(u';', from);
        if (to < 0) to = resolved.size();
        QString l;
        l.reserve(key.size() + 1 + (to - from));
        l += key;
        l += separator;
        l += resolved.mid(from, to - from);
        out.Add(l, eqOf(l, separator));
        if (to >= resolved.size()) break;
        from = to + 1;
    }
}

IcsReadStatus ReadIcsFile(const QString& path, IcsStores& out) {
    out = IcsStores();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return IcsReadStatus::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return IcsReadStatus::Unreadable;
    return ReadIcsBytes(bytes, path, out);
}

IcsReadStatus ReadIcsBytes(const QByteArray& bytes, const QString& path, IcsStores& out) {
    out = IcsStores();
    if (bytes.contains('\0')) return IcsReadStatus::NotUtf8;
    QByteArrayView all(bytes);
    if (all.startsWith("\xEF\xBB\xBF")) all = all.sliced(3);

    IcsProperties& props = out.properties;
    // Physical lines end in CR LF, LF or CR. They are unfolded on the bytes,
    // before decoding: writers that fold at 75 octets split a character
    // across the fold, and only the joined line is UTF-8 again. A fold
    // anywhere (name, parameters, value) joins whole; the logical lines are
    // kept apart by LF, which no line holds once unfolded.
    QByteArray unfolded;
    unfolded.reserve(all.size());
    bool anyLine = false;
    int physical = 0;
    for (qsizetype start = 0; start < all.size(); ++physical) {
        qsizetype end = start;
        while (end < all.size() && all[end] != '\r' && all[end] != '\n') ++end;
        const QByteArrayView line = all.sliced(start, end - start);
        start = end < all.size() && all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n'
                    ? end + 2
                    : end + 1;
        if (line.size() > kLineLimit && DecodedLength(line) > kLineLimit)
            props.Add(QStringLiteral("Zeile %1 : Zeilenlänge größer als 75 Zeichen").arg(physical));
        if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            if (!anyLine) {
                props.Add(
                    QStringLiteral("Zeile %1 : Zeilenlänge größer als 75 Zeichen und Count=0").arg(physical));
                continue;
            }
            unfolded += line.sliced(1);
            continue;
        }
        if (anyLine) unfolded += '\n';
        unfolded += line;
        anyLine = true;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(unfolded);
    if (decode.hasError()) {
        out = IcsStores();
        return IcsReadStatus::NotUtf8;
    }
    std::vector<QStringView> lines;
    lines.reserve(size_t(text.size() / 40 + 1));
    for (qsizetype from = 0; anyLine;) {
        const qsizetype to = text.indexOf(u'\n', from);
        lines.push_back(QStringView(text).mid(from, to < 0 ? text.size() - from : to - from));
        if (to < 0) break;
        from = to + 1;
    }

    Scanner scan;
    StringList& raw = out.raw;
    raw.Lines().reserve(qsizetype(lines.size()));
    // The raw store by name: first line of each name, and every EXDATE and RDATE line.
    IcsNameIndex first;
    QHash<CaseFreeName, QList<int>> dateLists;
    for (const QStringView line : lines) {
        if (scan.Component(line)) raw.Add(line.toString());
        qsizetype sep = 0;
        while (sep < line.size() && line[sep] != u';' && line[sep] != u':') ++sep;
        const QStringView name = line.left(sep);
        if (scan.state == State::Outside || name == u"BEGIN" || name == u"END") continue;
        if (scan.state == State::Calendar && name.isEmpty()) continue;
        QString entry;
        entry.reserve(scan.prefix.size() + line.size() + 1);
        entry.append(scan.prefix).append(name).append(u'=').append(line.mid(sep));
        const int nameEnd = int(scan.prefix.size() + name.size());
        raw.Add(entry);
        first.Insert(raw, raw.Count() - 1, nameEnd);
        if ((name.size() == 6 && name.compare(u"EXDATE", Qt::CaseInsensitive) == 0) ||
            (name.size() == 5 && name.compare(u"RDATE", Qt::CaseInsensitive) == 0))
            dateLists[CaseFreeName{entry.left(nameEnd)}].append(raw.Count() - 1);
    }
    out.eventCount = scan.events;
    out.zoneCount = scan.zones;

    // A raw line found by its name: the rest follows the name and its "=".
    auto restOf = [&](int i, const QString& name) { return QStringView(raw[i]).mid(name.size() + 1); };
    const auto missing = [&props](const QString& key) {
        QString line;
        line.reserve(key.size() + 15);
        line += u"Kein ";
        line += key;
        line += u" vorhanden";
        props.Add(line);
    };
    auto decode1 = [&](const QString& key, IcsDecodeMode mode) {
        const int i = first.Find(key, raw);
        if (i < 0) {
            missing(key);
            return false;
        }
        StoreIcsProperty(key, restOf(i, key), mode, props);
        return true;
    };

    props.Add(path);
    props.Add(QStringLiteral("anz_vevent=%1").arg(out.eventCount));
    props.Add(QStringLiteral("anz_vtimezone=%1").arg(out.zoneCount));
    for (int k = 1; k <= out.zoneCount; ++k) {
        props.Add(QStringLiteral("------------ zeitzone %1 -------------").arg(k));
        const QString z = NumberedPrefix(u"vtz", k);
        decode1(z + QStringLiteral("TZID"), IcsDecodeMode::ValueParts);
        for (const char* part : {"STA_", "DAY_"}) {
            const QString p = z + QLatin1String(part);
            decode1(p + QStringLiteral("RRULE"), IcsDecodeMode::RuleParts);
            decode1(p + QStringLiteral("TZOFFSETFROM"), IcsDecodeMode::ValueParts);
            decode1(p + QStringLiteral("TZOFFSETTO"), IcsDecodeMode::ValueParts);
            // The wall time of the change, which the offsets alone do not tell.
            decode1(p + QStringLiteral("DTSTART"), IcsDecodeMode::ValueParts);
        }
    }
    for (int k = 1; k <= out.eventCount; ++k) {
        QString heading;
        heading.reserve(40);
        heading += u"------------ termin ";
        AppendZeroPadded(heading, k, 1);
        heading += u" -------------";
        props.Add(heading);
        // One buffer for the event's keys, so that naming a property allocates nothing.
        QString keyBuffer;
        keyBuffer.reserve(32);
        keyBuffer += u"vev";
        AppendZeroPadded(keyBuffer, k, 5);
        keyBuffer += u'_';
        const qsizetype prefixLength = keyBuffer.size();
        const auto key = [&](QStringView name) -> const QString& {
            keyBuffer.truncate(prefixLength);
            keyBuffer += name;
            return keyBuffer;
        };
        decode1(key(u"CATEGORIES"), IcsDecodeMode::WholeText);
        decode1(key(u"CREATED"), IcsDecodeMode::ValueParts);
        decode1(key(u"DESCRIPTION"), IcsDecodeMode::WholeText);
        decode1(key(u"LAST-MODIFIED"), IcsDecodeMode::ValueParts);
        decode1(key(u"DTSTART"), IcsDecodeMode::ValueParts);
        if (!decode1(key(u"DTEND"), IcsDecodeMode::ValueParts))
            decode1(key(u"DURATION"), IcsDecodeMode::WholeText);
        decode1(key(u"LOCATION"), IcsDecodeMode::WholeText);
        decode1(key(u"RRULE"), IcsDecodeMode::RuleParts);
        // Every EXDATE line counts, each in its own zone: clients add lines
        // of their own (one in New York, one in Tokyo, one in UTC), so a
        // line's values mean nothing without that line's parameters. RDATE
        // lines alike, told only where the event has them.
        for (const QStringView name : {QStringView(u"EXDATE"), QStringView(u"RDATE")}) {
            const QString& listKey = key(name);
            const auto found =
                dateLists.isEmpty() ? dateLists.constEnd() : dateLists.constFind(CaseFreeName{listKey});
            if (found == dateLists.constEnd() || found->isEmpty()) {
                if (name == u"EXDATE") missing(listKey);
                continue;
            }
            QStringList values;
            int number = 0;
            for (int i : *found) {
                const QString lineKey = listKey + QString::number(++number);
                const int firstLine = props.Lines().Count();
                StoreIcsProperty(lineKey, restOf(i, listKey), IcsDecodeMode::WholeText, props);
                for (int n = firstLine; n < props.Lines().Count(); ++n) {
                    const QString& line = props.Lines()[n];
                    if (line.size() > lineKey.size() && line[lineKey.size()] == u'=')
                        for (const QString& v : line.mid(lineKey.size() + 1).split(u','))
                            if (!v.trimmed().isEmpty()) values << v.trimmed();
                }
            }
            props.Add(listKey + u'=' + values.join(u','));
        }
        decode1(key(u"SUMMARY"), IcsDecodeMode::WholeText);
        // What ties a moved occurrence to its series.
        decode1(key(u"UID"), IcsDecodeMode::WholeText);
        decode1(key(u"RECURRENCE-ID"), IcsDecodeMode::ValueParts);
    }
    return IcsReadStatus::Read;
}

QString IcsReadMessage(IcsReadStatus status) {
    switch (status) {
        case IcsReadStatus::Read:
            return QString();
        case IcsReadStatus::Unreadable:
            return QStringLiteral("Die iCal-Datei konnte nicht gelesen werden!");
        case IcsReadStatus::NotUtf8:
            return QStringLiteral("Die iCal-Datei ist nicht UTF-8-kodiert und kann nicht eingelesen werden!");
    }
    return QString();
}

QString IcsEventCountText(int events) {
    if (events <= 0) return QStringLiteral(" Kein Termin in Datei vorhanden");
    if (events == 1) return QStringLiteral(" 1 Termin in Datei vorhanden");
    return QStringLiteral(" %1 Termine in Datei vorhanden").arg(events);
}

IcsDrop CheckDroppedFiles(const QStringList& paths) {
    if (paths.isEmpty()) return IcsDrop::Nothing;
    if (paths.size() > 1) return IcsDrop::Several;
    return paths.first().endsWith(QLatin1String(".ics"), Qt::CaseSensitive) ? IcsDrop::Accepted
                                                                            : IcsDrop::NotIcs;
}

QString IcsDropMessage(IcsDrop drop) {
    if (drop == IcsDrop::Several)
        return QStringLiteral("iCal-Dateien (*.ics) können nur einzeln eingelesen werden!");
    if (drop == IcsDrop::NotIcs) return QStringLiteral("Keine iCal-Datei (*.ics)");
    return QString();
}
