#include "exchange/icalendarreader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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

void IcsProperties::Add(const QString& line) {
    const int eq = line.indexOf(u'=');
    CaseFreeName name{eq < 0 ? line : line.left(eq)};
    if (!index_.contains(name)) index_.insert(std::move(name), lines_.Count());
    lines_.Add(line);
}

void IcsProperties::Clear() {
    lines_.Clear();
    index_.clear();
}

bool IcsProperties::Has(const QString& name) const {
    const int i = index_.value(CaseFreeName{name}, -1);
    return i >= 0 && lines_[i].contains(u'=');
}

QString IcsProperties::Value(const QString& name) const {
    const int i = index_.value(CaseFreeName{name}, -1);
    if (i < 0) return QString();
    const QString& line = lines_[i];
    const int eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

namespace {

constexpr int kLineLimit = 75;
constexpr int kMaxParameters = 14;
constexpr int kMaxValueParts = 14;
constexpr int kTextLimit = 199;

enum class State { Outside, Calendar, Zone, Standard, Daylight, Event, Alarm };

struct Scanner {
    State state = State::Outside;
    int zones = 0, events = 0, alarms = 0;
    QString prefix;

    // True when line is one of the component lines, whose state it changes.
    bool Component(const QString& line) {
        if (line == u"BEGIN:VCALENDAR") return Go(State::Calendar, QString());
        if (line == u"BEGIN:VTIMEZONE") {
            ++zones;
            return Go(State::Zone, QString::asprintf("vtz%5.5i_", zones));
        }
        if (line == u"BEGIN:STANDARD") return Go(State::Standard, QString::asprintf("vtz%5.5i_STA_", zones));
        if (line == u"END:STANDARD" || line == u"END:DAYLIGHT")
            return Go(State::Zone, QString::asprintf("vtz%5.5i_", zones));
        if (line == u"BEGIN:DAYLIGHT") return Go(State::Daylight, QString::asprintf("vtz%5.5i_DAY_", zones));
        if (line == u"END:VTIMEZONE") return Go(State::Calendar, QString());
        if (line == u"BEGIN:VEVENT") {
            ++events;
            return Go(State::Event, QString::asprintf("vev%5.5i_", events));
        }
        if (line == u"BEGIN:VALARM") {
            ++alarms;
            return Go(State::Alarm, QString::asprintf("vam%5.5i_%2.2i_", events, alarms));
        }
        if (line == u"END:VALARM") return Go(State::Event, QString::asprintf("vev%5.5i_", events));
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
int ParameterEnd(const QString& text, int from) {
    bool quoted = false;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') quoted = !quoted;
        else if (!quoted && (c == u';' || c == u':')) return i;
    }
    return int(text.size());
}

// Escapes resolved as the value kind needs: a TEXT keeps "\\" and "\n" for
// UnescapedText, so that a backslash before an "n" survives.
QString ResolvedEscapes(const QString& text, bool keepBackslashes) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == u',' || n == u';' || n == u':' || (n == u'\\' && !keepBackslashes)) {
                out += n;
                ++i;
                continue;
            }
            out += c;
            out += n;
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

bool IsTextProperty(const QString& key) {
    return key.endsWith(u"_SUMMARY") || key.endsWith(u"_DESCRIPTION") || key.endsWith(u"_LOCATION") ||
           key.endsWith(u"_CATEGORIES");
}

}  // namespace

QString UnquotedParameter(const QString& value) {
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) return value.mid(1, value.size() - 2);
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

void StoreIcsProperty(const QString& key, const QString& rawRest, IcsDecodeMode mode, IcsProperties& out) {
    const bool text = mode == IcsDecodeMode::WholeText && IsTextProperty(key);
    int pos = 0;
    const QString& rest = rawRest;
    int parameters = 0;
    while (pos < rest.size() && rest[pos] == u';') {
        const int end = ParameterEnd(rest, pos + 1);
        // Parameters beyond the limit are passed over; the value is still found.
        if (parameters++ < kMaxParameters)
            out.Add(key + u'_' + ResolvedEscapes(rest.mid(pos + 1, end - pos - 1), false));
        pos = end;
    }
    if (pos >= rest.size() || rest[pos] != u':') return;
    const QString value = ResolvedEscapes(rest.mid(pos + 1), text);
    if (mode == IcsDecodeMode::WholeText) {
        out.Add(key + u'=' + (text ? value.left(kTextLimit) : value));
        return;
    }
    const QStringList parts = value.split(u';');
    for (int i = 0; i < parts.size() && i < kMaxValueParts; ++i)
        out.Add(key + (mode == IcsDecodeMode::RuleParts ? u'_' : u'=') + parts[i]);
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
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) return IcsReadStatus::NotUtf8;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    // Physical lines end in CR LF, LF or CR.
    QStringList physical;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        physical << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) physical << text.mid(start);

    IcsProperties& props = out.properties;
    // Unfolded first, so that a fold anywhere (name, parameters, value) joins whole.
    struct Logical {
        QString text;
    };
    QList<Logical> lines;
    for (int i = 0; i < physical.size(); ++i) {
        const QString& line = physical[i];
        if (line.size() > kLineLimit)
            props.Add(QStringLiteral("Zeile %1 : Zeilenlänge größer als 75 Zeichen").arg(i));
        if (!line.isEmpty() && (line[0] == u' ' || line[0] == u'\t')) {
            if (lines.isEmpty()) {
                props.Add(QStringLiteral("Zeile %1 : Zeilenlänge größer als 75 Zeichen und Count=0").arg(i));
                continue;
            }
            lines.last().text += QStringView(line).mid(1);
            continue;
        }
        lines.append(Logical{line});
    }

    Scanner scan;
    StringList& raw = out.raw;
    for (const Logical& l : lines) {
        const QString& line = l.text;
        if (scan.Component(line)) raw.Add(line);
        int sep = -1;
        for (int i = 0; i < line.size(); ++i)
            if (line[i] == u';' || line[i] == u':') {
                sep = i;
                break;
            }
        const QString name = sep < 0 ? line : line.left(sep);
        const QString rest = sep < 0 ? QString() : line.mid(sep);
        if (scan.state == State::Outside || name == u"BEGIN" || name == u"END") continue;
        if (scan.state == State::Calendar && name.isEmpty()) continue;
        raw.Add(scan.prefix + name + u'=' + rest);
    }
    out.eventCount = scan.events;
    out.zoneCount = scan.zones;

    // The raw store by name: first line of each name, and every EXDATE line.
    QHash<CaseFreeName, int> first;
    QHash<CaseFreeName, QList<int>> all;
    first.reserve(raw.Count());
    for (int i = 0; i < raw.Count(); ++i) {
        const QString& line = raw[i];
        const int eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const CaseFreeName name{line.left(eq)};
        if (!first.contains(name)) first.insert(name, i);
        if (name.text.endsWith(u"_EXDATE", Qt::CaseInsensitive)) all[name].append(i);
    }
    auto restOf = [&](int i) { return raw[i].mid(raw[i].indexOf(u'=') + 1); };
    auto decode1 = [&](const QString& key, IcsDecodeMode mode) {
        const auto it = first.constFind(CaseFreeName{key});
        if (it == first.constEnd()) {
            props.Add(QStringLiteral("Kein %1 vorhanden").arg(key));
            return false;
        }
        StoreIcsProperty(key, restOf(*it), mode, props);
        return true;
    };

    props.Add(path);
    props.Add(QStringLiteral("anz_vevent=%1").arg(out.eventCount));
    props.Add(QStringLiteral("anz_vtimezone=%1").arg(out.zoneCount));
    for (int k = 1; k <= out.zoneCount; ++k) {
        props.Add(QStringLiteral("------------ zeitzone %1 -------------").arg(k));
        const QString z = QString::asprintf("vtz%5.5i_", k);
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
        props.Add(QStringLiteral("------------ termin %1 -------------").arg(k));
        const QString e = QString::asprintf("vev%5.5i_", k);
        decode1(e + QStringLiteral("CATEGORIES"), IcsDecodeMode::WholeText);
        decode1(e + QStringLiteral("CREATED"), IcsDecodeMode::ValueParts);
        decode1(e + QStringLiteral("DESCRIPTION"), IcsDecodeMode::WholeText);
        decode1(e + QStringLiteral("LAST-MODIFIED"), IcsDecodeMode::ValueParts);
        decode1(e + QStringLiteral("DTSTART"), IcsDecodeMode::ValueParts);
        if (!decode1(e + QStringLiteral("DTEND"), IcsDecodeMode::ValueParts))
            decode1(e + QStringLiteral("DURATION"), IcsDecodeMode::WholeText);
        decode1(e + QStringLiteral("LOCATION"), IcsDecodeMode::WholeText);
        decode1(e + QStringLiteral("RRULE"), IcsDecodeMode::RuleParts);
        // Every EXDATE line counts: their values joined into one list.
        const QString exKey = e + QStringLiteral("EXDATE");
        const QList<int> exLines = all.value(CaseFreeName{exKey});
        if (exLines.isEmpty()) {
            props.Add(QStringLiteral("Kein %1 vorhanden").arg(exKey));
        } else {
            IcsProperties one;
            QStringList values;
            for (int i : exLines) {
                one.Clear();
                StoreIcsProperty(exKey, restOf(i), IcsDecodeMode::WholeText, one);
                for (const QString& line : one.Lines().Lines()) {
                    if (line.startsWith(exKey + u'=', Qt::CaseInsensitive)) {
                        for (const QString& v : line.mid(exKey.size() + 1).split(u','))
                            if (!v.trimmed().isEmpty()) values << v.trimmed();
                    } else if (i == exLines.first()) {
                        props.Add(line);
                    }
                }
            }
            props.Add(exKey + u'=' + values.join(u','));
        }
        decode1(e + QStringLiteral("SUMMARY"), IcsDecodeMode::WholeText);
        // What ties a moved occurrence to its series.
        decode1(e + QStringLiteral("UID"), IcsDecodeMode::WholeText);
        decode1(e + QStringLiteral("RECURRENCE-ID"), IcsDecodeMode::ValueParts);
    }
    return IcsReadStatus::Read;
}

QString IcsReadMessage(IcsReadStatus status) {
    switch (status) {
        case IcsReadStatus::Read: return QString();
        case IcsReadStatus::Unreadable: return QStringLiteral("Die iCal-Datei konnte nicht gelesen werden!");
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
    return paths.first().endsWith(QLatin1String(".ics"), Qt::CaseSensitive) ? IcsDrop::Accepted : IcsDrop::NotIcs;
}

QString IcsDropMessage(IcsDrop drop) {
    if (drop == IcsDrop::Several) return QStringLiteral("iCal-Dateien (*.ics) können nur einzeln eingelesen werden!");
    if (drop == IcsDrop::NotIcs) return QStringLiteral("Keine iCal-Datei (*.ics)");
    return QString();
}
