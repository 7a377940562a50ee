#include "core/filestore.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestoreparts.h"
#include "core/foldersettings.h"
#include "core/refusal.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/fileidentity.h"
#include "platform/guardedreplace.h"
#include "platform/registry.h"
#include "platform/wholefile.h"

namespace {

constexpr int kTries = 3;
constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kTrailerLength = 7;  // "-CR<nn>P-"

enum class Encoding { Utf8, Utf16LE, Utf16BE };

// The one decoding rule of every reader: the byte-order mark names the
// encoding (UTF-8, UTF-16 LE or BE); a text without one is UTF-8. body is
// the text after the mark.
Encoding EncodingOf(QByteArrayView bytes, QByteArrayView& body) {
    const auto marked = [&](QByteArrayView mark) {
        if (!bytes.startsWith(mark)) return false;
        body = bytes.sliced(mark.size());
        return true;
    };
    if (marked(QByteArrayView(kBom, 3))) return Encoding::Utf8;
    if (marked("\xFF\xFE")) return Encoding::Utf16LE;
    if (marked("\xFE\xFF")) return Encoding::Utf16BE;
    body = bytes;
    return Encoding::Utf8;
}

// A missing file reads as an empty one; missing says whether it was missing
// when it was to be read (a file back a moment later was still not read).
// file: the file read, unless it changed while it was read.
bool ReadWhole(const QString& path, QByteArray& bytes, bool* missing = nullptr,
               std::optional<FileIdentity>* file = nullptr) {
    bytes.clear();
    if (missing) *missing = false;
    if (file) file->reset();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (QFileInfo::exists(path)) return false;
        if (missing) *missing = true;
        return true;
    }
    const std::optional<FileIdentity> before = IdentityOfFile(f.handle());
    bytes = f.readAll();
    if (file && before && IdentityOfFile(f.handle()) == before) *file = before;
    return f.error() == QFileDevice::NoError;
}

Refusal WriteWithRetries(const QString& path, const QByteArray& bytes, const QString& code) {
    for (int i = 0; i < kTries; ++i) {
        if (WriteWholeFile(path, bytes)) return {};
        Clock::WaitOneSecond();
    }
    return Refusal::Of(RefusalReason::WriteFailed, path, code);
}

// Encoded straight into one buffer behind the mark: joining a large month's
// lines first and copying them behind it cost its save more than the write.
QByteArray PlainBytes(const StringList& lines) {
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    qsizetype units = 0;
    for (const QString& line : lines.Lines()) units += line.size() + 2;
    QByteArray bytes(3 + utf8.requiredSpace(units), Qt::Uninitialized);
    std::memcpy(bytes.data(), kBom, 3);
    char* out = bytes.data() + 3;
    for (const QString& line : lines.Lines()) {
        out = utf8.appendToBuffer(out, line);
        *out++ = '\r';
        *out++ = '\n';
    }
    // A lone surrogate stays written as it always was, as '?'.
    if (utf8.hasError()) return QByteArray(kBom, 3) + lines.Text().toUtf8();
    bytes.truncate(out - bytes.constData());
    return bytes;
}

// Container bytes: UTF-8 for every unit, a lone surrogate as its own 3-byte
// sequence (the generalised form), so every 16-bit unit survives. A container
// is one line: the units CR and LF (the cipher of U+FFF2 and U+FFF5) are
// written as the two-byte forms C0 8D and C0 8A, which no text holds.
void AppendUnitsLeniently(QByteArray& out, QStringView text) {
    const qsizetype n = text.size();
    const qsizetype old = out.size();
    out.resize(old + n * 3);
    auto* o = reinterpret_cast<unsigned char*>(out.data()) + old;
    const auto* in = reinterpret_cast<const char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i];
        if (u == u'\r' || u == u'\n') {
            *o++ = 0xC0;
            *o++ = 0x80 | u;
        } else if (u < 0x80) {
            *o++ = u;
        } else if (u < 0x800) {
            *o++ = 0xC0 | (u >> 6);
            *o++ = 0x80 | (u & 0x3F);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t cp = QChar::surrogateToUcs4(u, in[++i]);
            *o++ = 0xF0 | (cp >> 18);
            *o++ = 0x80 | ((cp >> 12) & 0x3F);
            *o++ = 0x80 | ((cp >> 6) & 0x3F);
            *o++ = 0x80 | (cp & 0x3F);
        } else {
            *o++ = 0xE0 | (u >> 12);
            *o++ = 0x80 | ((u >> 6) & 0x3F);
            *o++ = 0x80 | (u & 0x3F);
        }
    }
    out.truncate(o - reinterpret_cast<unsigned char*>(out.data()));
}

// The inverse of AppendUnitsLeniently into out; false when a byte starts no
// sequence that writer makes (it is read as U+FFFD).
bool DecodeUnits(QByteArrayView bytes, QString& out) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    out.resize(n);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype k = 0;
    bool valid = true;
    auto cont = [&](qsizetype i) { return i < n && (b[i] & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            o[k++] = c;
            i += 1;
        } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
            o[k++] = char16_t(((c & 0x1F) << 6) | (b[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2) && (c != 0xE0 || b[i + 1] >= 0xA0)) {
            o[k++] = char16_t(((c & 0x0F) << 12) | ((b[i + 1] & 0x3F) << 6) | (b[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3) &&
                   (c != 0xF0 || b[i + 1] >= 0x90) && (c != 0xF4 || b[i + 1] < 0x90)) {
            const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(b[i + 1] & 0x3F) << 12) |
                                (char32_t(b[i + 2] & 0x3F) << 6) | char32_t(b[i + 3] & 0x3F);
            o[k++] = QChar::highSurrogate(cp);
            o[k++] = QChar::lowSurrogate(cp);
            i += 4;
        } else if (c == 0xC0 && i + 1 < n && (b[i + 1] == 0x8D || b[i + 1] == 0x8A)) {
            o[k++] = char16_t(b[i + 1] & 0x3F);
            i += 2;
        } else {
            o[k++] = 0xFFFD;
            valid = false;
            i += 1;
        }
    }
    out.truncate(k);
    return valid;
}

// Like StringList::SetText (any line end, no empty line after a final break),
// but finding the breaks with the vectorised search: month files are large.
// Works on decoded text or, sparing a copy of the whole file, on UTF-8 bytes.
template <typename View, typename ToString>
void SplitLines(View text, StringList& list, ToString toString) {
    using Unit = std::remove_cvref_t<decltype(text[0])>;
    const Unit crUnit(u'\r'), lfUnit(u'\n');
    QStringList& lines = list.Lines();
    lines.clear();
    const qsizetype n = text.size();
    qsizetype start = 0, cr = text.indexOf(crUnit), lf = text.indexOf(lfUnit);
    while (start < n) {
        if (cr >= 0 && cr < start) cr = text.indexOf(crUnit, start);
        if (lf >= 0 && lf < start) lf = text.indexOf(lfUnit, start);
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        if (end < 0) {
            lines.append(toString(text.sliced(start)));
            break;
        }
        lines.append(toString(text.sliced(start, end - start)));
        start = end + 1;
        if (text[end] == crUnit && start < n && text[start] == lfUnit) ++start;
    }
}

void SetLines(StringList& list, QStringView text) {
    SplitLines(text, list, [](QStringView line) { return line.toString(); });
}

bool HasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate()) return true;
        if (text[i].isHighSurrogate() && !(i + 1 < text.size() && text[++i].isLowSurrogate())) return true;
    }
    return false;
}

// One line as written. QString::fromUtf8 drops a U+FEFF at the start of what
// it decodes, here of every line: a key written with one would be read without
// it from a list, while day lines (which begin with the date) keep it. Only the
// file's own byte-order mark is no text.
QString Utf8LineAsWritten(QByteArrayView line) {
    if (!line.startsWith(QByteArrayView(kBom, 3))) return QString::fromUtf8(line);
    return QChar(0xFEFF) + Utf8LineAsWritten(line.sliced(3));
}

void DecodeUtf8LinesHere(QByteArrayView body, StringList& lines) {
    SplitLines(body, lines, Utf8LineAsWritten);
}

// A part of a large text, checked, into a short-lived list given room for
// more lines than a month line's length lets it hold, sparing its regrowth;
// false when the part is not valid UTF-8.
bool DecodeUtf8Part(QByteArrayView part, StringList& lines) {
    if (!part.isValidUtf8()) return false;
    lines.Lines().reserve(part.size() / 16 + 16);
    DecodeUtf8LinesHere(part, lines);
    return true;
}

// The lines of a UTF-8 text; false (lines untouched) when it is not valid. A
// large text (a month of a big firm) is cut after line feeds, which no
// sequence spans, into at most maxParts parts checked and decoded side by
// side; the parts' lines joined are the lines of the whole.
bool DecodeUtf8Lines(QByteArrayView body, StringList& lines, int maxParts) {
    constexpr qsizetype kPartSize = 512 * 1024;
    const int parts = int(std::min<qsizetype>(
        {body.size() / kPartSize, maxParts, std::max(1u, std::thread::hardware_concurrency())}));
    if (parts < 2) {
        if (!body.isValidUtf8()) return false;
        DecodeUtf8LinesHere(body, lines);
        return true;
    }
    std::vector<QByteArrayView> pieces;
    qsizetype start = 0;
    for (int p = 1; p < parts; ++p) {
        const qsizetype lf = body.indexOf('\n', std::max(start, body.size() * p / parts));
        if (lf < 0) break;
        pieces.push_back(body.sliced(start, lf + 1 - start));
        start = lf + 1;
    }
    pieces.push_back(body.sliced(start));
    std::vector<StringList> decoded(pieces.size());
    std::vector<char> valid(pieces.size(), 0);
    std::vector<std::thread> helpers;
    for (size_t p = 1; p < pieces.size(); ++p)
        helpers.emplace_back(
            [&pieces, &decoded, &valid, p] { valid[p] = DecodeUtf8Part(pieces[p], decoded[p]); });
    valid[0] = DecodeUtf8Part(pieces[0], decoded[0]);
    for (std::thread& helper : helpers) helper.join();
    if (std::find(valid.begin(), valid.end(), 0) != valid.end()) return false;
    qsizetype count = 0;
    for (const StringList& part : decoded) count += part.Count();
    QStringList& all = lines.Lines();
    all.clear();
    all.reserve(count);
    for (StringList& part : decoded)
        for (QString& line : part.Lines()) all.append(std::move(line));
    return true;
}

// The lines of a plain text, strictly decoded; false (list untouched) when the
// text is not valid in its encoding: such a text is never taken, so nothing of
// it can be written back replaced.
bool DecodeLines(QByteArrayView body, Encoding encoding, StringList& list, int maxParts = 4) {
    using Flag = QStringConverter::Flag;
    StringList lines;
    if (encoding == Encoding::Utf8) {
        // Split first and decoded line by line, sparing a copy of the whole
        // file: month files are large.
        if (!DecodeUtf8Lines(body, lines, maxParts)) return false;
    } else {
        QStringDecoder decode(
            encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
            Flag::Stateless | Flag::ConvertInitialBom);
        const QString text = decode(body);
        if (decode.hasError() || body.size() % 2 != 0 || HasLoneSurrogate(text)) return false;
        SetLines(lines, text);
    }
    list = std::move(lines);
    return true;
}

// The number fits the alphabet and the trailer's two digits.
bool CodeNumberUsable(const CipherSettings& cipher, int code) {
    return code >= 0 && code <= 99 && code < cipher.alphabet.size() - 11;
}

// The substitution of every unit for one rotation of the alphabet (the first
// position of a unit counts), built once per alphabet and rotation.
struct Substitution {
    QString alphabet;
    int step = -1;
    std::vector<char16_t> unit;
};

const std::vector<char16_t>& SubstitutionFor(const QString& alphabet, int shift, bool encipher) {
    static Substitution cache[2];
    Substitution& s = cache[encipher ? 1 : 0];
    const int len = int(alphabet.size());
    const int step = len > 0 ? ((encipher ? shift : -shift) % len + len) % len : 0;
    if (s.unit.empty() || s.step != step || s.alphabet != alphabet) {
        s.unit.resize(0x10000);
        for (int u = 0; u < 0x10000; ++u) s.unit[u] = char16_t(u);
        for (int p = len - 1; p >= 0; --p)
            s.unit[alphabet[p].unicode()] = alphabet[(p + step) % len].unicode();
        s.alphabet = alphabet;
        s.step = step;
    }
    return s.unit;
}

// Enciphering rotates units found in the alphabet, then complements every
// unit; deciphering complements first and rotates back. Works in place: the
// texts are as large as a month file.
void TransformInPlace(const QString& alphabet, QString& text, int shift, bool encipher) {
    const char16_t* sub = SubstitutionFor(alphabet, shift, encipher).data();
    char16_t* t = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    if (encipher)
        for (qsizetype i = 0; i < n; ++i) t[i] = char16_t(~sub[t[i]]);
    else
        for (qsizetype i = 0; i < n; ++i) t[i] = sub[char16_t(~t[i])];
}

}  // namespace

bool ReappearsSoon(const QString& path) {
    constexpr int kLooks = 20, kWaitMs = 50;
    for (int i = 0; i < kLooks; ++i) {
        Clock::Wait(kWaitMs);
        if (QFile::exists(path)) return true;
    }
    return false;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes) {
    return WriteWholeFile(path, bytes);
}

QString DefaultCipherAlphabet() {
    return QStringLiteral(
        "QWERTZUIOPASDFGHJKLYXCVBNMqwertzuiopasdfghjklyxcvbnm0123456789\u00e4\u00f6\u00fc\u00df");
}

void ReadCipherSettings(CipherSettings& cipher) {
    const Registry reg(Registry::Key::Velorin);
    const QString alphabet = reg.ReadString(QStringLiteral("crypt_alphabet"));
    cipher.alphabet = alphabet.isEmpty() ? DefaultCipherAlphabet() : alphabet;
    const auto number = [&reg](const char* name, int fallback) {
        const QString text = reg.ReadString(QString::fromLatin1(name)).trimmed();
        return text.isEmpty() ? fallback : CAtoi(text);
    };
    cipher.codeNumber = number("crypt_code", kDefaultCipherCodeNumber);
    cipher.olderCodeNumber = number("crypt_code_old", kDefaultOlderCipherCodeNumber);
}

int IsDigitString(const QString& text) {
    if (text.startsWith(u'-')) return -1;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return 0;
    return 1;
}

QString EncipherText(const CipherSettings& cipher, const QString& plain, int codeNumber) {
    QString text = plain;
    TransformInPlace(cipher.alphabet, text, codeNumber, true);
    return text;
}

QString DecipherText(const CipherSettings& settings, const QString& cipher, int codeNumber) {
    QString text = cipher;
    TransformInPlace(settings.alphabet, text, codeNumber, false);
    return text;
}

namespace storeparts {

bool BeginsWithDigits(QByteArrayView body) {
    return IsDigitString(QString::fromLatin1(body.first(std::min<qsizetype>(4, body.size())))) == 1;
}

// The code number of a container, -1 for any other text. A container is one
// line: the enciphered units, the trailer "-CR<nn>P-" and one line break.
int ContainerNumber(QByteArrayView body, QByteArrayView& cipher) {
    qsizetype end = body.size();
    if (body.endsWith("\r\n"))
        end -= 2;
    else if (body.endsWith('\n') || body.endsWith('\r'))
        end -= 1;
    if (end < kTrailerLength) return -1;
    const QByteArrayView t = body.sliced(end - kTrailerLength, kTrailerLength);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!t.startsWith("-CR") || !digit(t[3]) || !digit(t[4]) || !t.endsWith("P-")) return -1;
    cipher = body.first(end - kTrailerLength);
    if (cipher.contains('\r') || cipher.contains('\n')) return -1;
    return (t[3] - '0') * 10 + (t[4] - '0');
}

Taken TakeContainer(CoreSession& session, QByteArrayView body, QByteArrayView cipher, int number,
                    StringList& list, Refusal& refusal) {
    CipherSettings& settings = session.cipher;
    if (!CodeNumberUsable(settings, settings.codeNumber)) {
        QString text;
        DecodeUnits(body, text);
        list.SetText(text);
        refusal = Refusal::Of(RefusalReason::CodeNumberTooLarge);
        return Taken::Refused;
    }
    int code = -1;
    if (number == settings.codeNumber || number == settings.olderCodeNumber)
        code = number;
    else if (settings.codeNumber == settings.olderCodeNumber &&
             number == session.fileStore.codeNumberBeforeSwitch)
        code = session.fileStore.codeNumberBeforeSwitch;
    if (code < 0) {
        list.Clear();
        refusal = Refusal::Of(RefusalReason::EncipheredElsewhere);
        return Taken::Refused;
    }
    // Deciphered before splitting: a complemented unit may be a CR or LF.
    QString text;
    if (!DecodeUnits(cipher, text)) return Taken::Damaged;
    TransformInPlace(settings.alphabet, text, code, false);
    // Every enciphered list ended its lines with CR LF: a plain line that only
    // ends like a trailer deciphers to none.
    if (!text.isEmpty() && !text.endsWith(u"\r\n")) return Taken::NoContainer;
    if (code != settings.codeNumber && code == settings.olderCodeNumber) {
        // Later saves use the older number, so older workstations can still read them.
        session.fileStore.codeNumberBeforeSwitch = settings.codeNumber;
        settings.codeNumber = settings.olderCodeNumber;
    }
    SetLines(list, text);
    return Taken::Lines;
}

// The code number of the container that body may be, by its kind; -1 for none.
int ContainerNumberOf(QByteArrayView body, Encoding encoding, DataFileKind kind, QByteArrayView& cipher) {
    // A text beginning with digits is a plain month file whatever its end.
    if (kind == DataFileKind::Plain || encoding != Encoding::Utf8 || BeginsWithDigits(body)) return -1;
    return ContainerNumber(body, cipher);
}

Taken TakePlainText(QByteArrayView body, Encoding encoding, DataFileKind kind, StringList& list,
                    int maxParts = 4) {
    StringList lines;
    if (!DecodeLines(body, encoding, lines, maxParts)) return Taken::Damaged;
    // A plain month file begins with a day key; anything else there is a
    // broken container or a cut copy, which a save would make permanent.
    if (kind == DataFileKind::Month && !lines.IsEmpty() &&
        !(lines[0].size() >= 4 && IsDigitString(lines[0].left(4)) == 1))
        return Taken::Damaged;
    list = std::move(lines);
    return Taken::Lines;
}

// The file's bytes as lines, by what its kind may hold.
Taken TakeText(CoreSession& session, const QByteArray& bytes, DataFileKind kind, StringList& list,
               Refusal& refusal) {
    QByteArrayView body, cipher;
    const Encoding encoding = EncodingOf(bytes, body);
    if (const int number = ContainerNumberOf(body, encoding, kind, cipher); number >= 0) {
        const Taken t = TakeContainer(session, body, cipher, number, list, refusal);
        if (t != Taken::NoContainer) return t;
    }
    return TakePlainText(body, encoding, kind, list);
}

// A text ends with its line break; one that breaks its lines with CR LF ends
// with both: a lone CR at its end was cut off from its LF.
bool EndsWithLineBreak(QByteArrayView body, Encoding encoding) {
    const auto last = [&](qsizetype back) { return body.size() >= back ? body[body.size() - back] : 'x'; };
    const auto ended = [&](char c, QByteArrayView crLf) {
        return c == '\n' || (c == '\r' && !body.contains(crLf));
    };
    switch (encoding) {
        case Encoding::Utf8:
            return ended(last(1), "\r\n");
        case Encoding::Utf16LE:
            return body.size() % 2 == 0 && last(1) == 0 && ended(last(2), QByteArrayView("\r\0\n\0", 4));
        case Encoding::Utf16BE:
            return body.size() % 2 == 0 && last(2) == 0 && ended(last(1), QByteArrayView("\0\r\0\n", 4));
    }
    return false;
}

WholeFileForm FormOf(QByteArrayView bytes) {
    QByteArrayView body;
    const Encoding encoding = EncodingOf(bytes, body);
    WholeFileForm form;
    form.size = bytes.size();
    form.content = !body.isEmpty();
    form.marked = body.size() != bytes.size();
    form.lineEnd = !form.content || EndsWithLineBreak(body, encoding);
    QByteArrayView cipher;
    form.container =
        encoding == Encoding::Utf8 && !BeginsWithDigits(body) && ContainerNumber(body, cipher) >= 0;
    return form;
}

// Whether a file now of form now lost what this workstation saw of it (seen;
// none: the file's own form only). Whole: its last line ends with its break
// and, where the file was seen with them, it has text and its mark.
Cut CutOf(const WholeFileForm& now, const WholeFileForm* seen) {
    // A missing or a new empty file (a new month) holds nothing to lose.
    if (now.size == 0) return seen && seen->content ? Cut::Emptied : Cut::None;
    // Other programs may write a list without the mark this one writes.
    if (now.content && !now.marked && seen && seen->marked) return Cut::NoMark;
    // An enciphered container is one line ending with its trailer and the
    // file's only line break: cut anywhere, it lost its trailer with its end.
    // Unseen, only a file in this program's own form (marked, every line
    // ended) counts as cut; one written by hand may end without a break.
    if (!now.lineEnd && (seen ? seen->lineEnd : now.marked)) return Cut::LineCut;
    return Cut::None;
}

// Much shorter than seen: more than half of a month's descriptions of some
// size gone at once, which no day save does. Other lists shrink so by their own rules (a
// log trimmed, a journal or lock list emptied by another workstation).
bool Shrunk(const WholeFileForm& now, const WholeFileForm* seen, DataFileKind kind) {
    constexpr qint64 kLeastSize = 4096;
    return kind == DataFileKind::Month && seen && seen->container == now.container &&
           seen->size >= kLeastSize && now.size < seen->size / 2;
}

struct ReadAhead {
    FileIdentity file;
    StringList lines;
    WholeFileForm form;
};

// The lines of path as LoadData would take them on its first try, where
// that needs nothing of the session; nothing for a container, a damaged text,
// a file that could not be read or one that changed while it was read. The
// text is decoded whole on the calling thread: a read ahead runs beside the
// work it should not slow.
std::optional<ReadAhead> ReadAndDecode(const QString& path, DataFileKind kind) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const std::optional<FileIdentity> before = IdentityOfFile(f.handle());
    const QByteArray bytes = f.readAll();
    if (!before || f.error() != QFileDevice::NoError || IdentityOfFile(f.handle()) != before)
        return std::nullopt;
    QByteArrayView body, cipher;
    const Encoding encoding = EncodingOf(bytes, body);
    ReadAhead read{*before, {}, FormOf(bytes)};
    if (ContainerNumberOf(body, encoding, kind, cipher) >= 0 ||
        TakePlainText(body, encoding, kind, read.lines, 1) != Taken::Lines)
        return std::nullopt;
    return read;
}

}  // namespace storeparts

using namespace storeparts;

// The file store's own part of the session.
struct DataFilesReadAhead {
    std::mutex mutex;
    // Futures of std::async: one that goes waits for its thread.
    std::vector<std::pair<QString, std::future<std::optional<ReadAhead>>>> reads;
};

void ReadDataFilesAhead(CoreSession& session, const QStringList& paths) {
    auto ahead = std::make_shared<DataFilesReadAhead>();
    // The first paint needs them all at once, and decoding a large month
    // mostly waits for fresh memory pages: read one after another on one
    // thread, they were not ready when the windows were.
    for (const QString& path : paths)
        ahead->reads.emplace_back(path,
                                  std::async(std::launch::async, ReadAndDecode, path, DataFileKindOf(path)));
    session.fileStore.readAhead = std::move(ahead);
}

// Kept by the window thread only.
struct WholeFileForms {
    QHash<QString, WholeFileForm> byPath;
    std::shared_ptr<MonthJudgeMemory> judge;
};

namespace storeparts {

WholeFileForms& Forms(CoreSession& session) {
    if (!session.fileStore.wholeFiles) session.fileStore.wholeFiles = std::make_shared<WholeFileForms>();
    return *session.fileStore.wholeFiles;
}

QHash<QString, WholeFileForm>& WholeFiles(CoreSession& session) {
    return Forms(session).byPath;
}

const WholeFileForm* SeenForm(CoreSession& session, const QString& path) {
    const auto it = WholeFiles(session).constFind(path);
    return it == WholeFiles(session).cend() ? nullptr : &*it;
}

// The form taken as this workstation's whole read or write of path, with the
// mark of the changes taken before it.
void RememberWhole(CoreSession& session, const QString& path, WholeFileForm form, const QStringList& lines,
                   const ChangesMark& mark) {
    if (DataFileKindOf(path) == DataFileKind::Month) {
        form.lines = lines;
        form.changes = mark;
    }
    WholeFiles(session).insert(path, std::move(form));
}

WholeFileForm FormOf(QByteArrayView bytes, const std::optional<FileIdentity>& file, bool judged) {
    WholeFileForm form = FormOf(bytes);
    form.file = file;
    form.judged = judged;
    return form;
}

std::optional<ReadAheadTaken> TakeReadAheadLines(CoreSession& session, const QString& path) {
    DataFilesReadAhead* ahead = session.fileStore.readAhead.get();
    if (!ahead) return std::nullopt;
    std::future<std::optional<ReadAhead>> pending;
    {
        const std::lock_guard lock(ahead->mutex);
        const auto it = std::find_if(ahead->reads.begin(), ahead->reads.end(),
                                     [&path](const auto& read) { return read.first == path; });
        if (it == ahead->reads.end()) return std::nullopt;
        pending = std::move(it->second);
        ahead->reads.erase(it);
    }
    std::optional<ReadAhead> read = pending.get();
    if (!read) return std::nullopt;
    read->form.file = read->file;
    return ReadAheadTaken{std::move(read->lines), read->form};
}

// Whether a read lost what this workstation saw of the file whole: it is cut,
// or a month much shorter.
bool LostWhatWasSeen(const WholeFileForm& now, const WholeFileForm* seen, DataFileKind kind) {
    return CutOf(now, seen) != Cut::None || Shrunk(now, seen, kind);
}

// Calls readWhole, which reads the file and says whether it is whole, again a
// few times with short waits while it is not; false when it stays so.
bool LookAgainWhileNotWhole(const std::function<bool()>& readWhole) {
    constexpr int kWholeLooks = 5, kWholeWaitMs = 200;
    for (int look = 1; !readWhole(); ++look) {
        if (look == kWholeLooks) return false;
        Clock::Wait(kWholeWaitMs);
    }
    return true;
}

DataRead ReadAndTake(CoreSession& session, const QString& path, DataFileKind kind) {
    DataRead r;
    r.read = ReadWhole(path, r.bytes, &r.missing, &r.file);
    if (r.read) r.taken = TakeText(session, r.bytes, kind, r.lines, r.refusal);
    return r;
}

// Bytes F5 to FF are part of no character of a UTF-8 text or container.
bool HoldsByteOfNoText(QByteArrayView bytes) {
    QByteArrayView body;
    return EncodingOf(bytes, body) == Encoding::Utf8 && std::any_of(body.begin(), body.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0xF5;
           });
}

// Whether path is still the month read: the same file, or one rewritten in
// place with the bytes read (a sync tool's copy back), read whole now. One
// met in the middle of such a rewrite is looked at again for a few moments.
bool StillAsRead(const QString& path, const std::optional<FileIdentity>& file,
                 const std::optional<QByteArray>& bytesRead) {
    if (IdentityOfPath(path) == file) return true;
    if (!bytesRead) return false;
    constexpr int kLooks = 10, kApartMs = 1;
    for (int look = 1;; ++look) {
        QByteArray now;
        bool missing = false;
        std::optional<FileIdentity> read;
        if (!ReadWhole(path, now, &missing, &read) || missing) return false;
        if (read && now == *bytesRead) return true;
        if (look == kLooks) return false;
        Clock::Wait(kApartMs);
    }
}

// A month another program changed since this workstation saw it may still be
// being written: its size or times change between two looks moments apart.
// Waited for until it holds still, about a second at most.
void WaitWhileWritten(CoreSession& session, const QString& path) {
    const WholeFileForm* seen = SeenForm(session, path);
    std::optional<FileIdentity> last = IdentityOfPath(path);
    if (!seen || !seen->file || last == seen->file) return;
    constexpr int kApartMs = 2, kLongestMs = 1000;
    for (int waited = 0; waited < kLongestMs; waited += kApartMs) {
        Clock::Wait(kApartMs);
        const std::optional<FileIdentity> now = IdentityOfPath(path);
        if (now == last) return;
        last = now;
    }
}

bool DecodeText(const QByteArray& bytes, StringList& list) {
    QByteArrayView body;
    const Encoding encoding = EncodingOf(bytes, body);
    return DecodeLines(body, encoding, list);
}

// A month or change history a writer read under its lock is written only
// over that file: one changed or moved meanwhile is refused, for the writer
// to read again. A history moved away for a moment is never made anew beside
// the one that comes back.
Refusal WriteAndRemember(CoreSession& session, const QString& path, const QByteArray& bytes,
                         const QString& code, const QStringList& lines, const WriteMemo& memo) {
    const ChangesMark& mark = memo.mark;
    const WholeFileForm* seen = SeenForm(session, path);
    // A file its writer read missing (a change history) is written only while it is still missing.
    const bool history = memo.guardedWhileMissing;
    const bool guarded = (DataFileKindOf(path) == DataFileKind::Month || history) && seen &&
                         seen->forWriting && (seen->file || history);
    const std::optional<FileIdentity> expected = guarded ? seen->file : std::nullopt;
    if (!guarded) {
        if (Refusal refusal = WriteWithRetries(path, bytes, code)) return refusal;
    } else {
        const std::optional<QByteArray> bytesRead = seen->bytesRead;
        const auto asRead = [&] { return StillAsRead(path, expected, bytesRead); };
        Replaced replaced = Replaced::Failed;
        for (int i = 0; i < kTries && replaced == Replaced::Failed; ++i) {
            if (i > 0) Clock::WaitOneSecond();
            // A file read missing is made only while no file has its name,
            // never over one that came back between the look and the move.
            replaced = expected || bytesRead ? ReplaceWholeFileIf(path, bytes, asRead)
                                             : CreateWholeFileIfMissing(path, bytes);
        }
        if (replaced == Replaced::Changed) return ChangedSinceRead(path);
        if (replaced == Replaced::Failed) return Refusal::Of(RefusalReason::WriteFailed, path, code);
    }
    // A month is remembered as the file written only while it holds the bytes
    // written: another program may rewrite it in place at once, and a later
    // state of it with the same times is no file judged here.
    std::optional<FileIdentity> written;
    if (DataFileKindOf(path) != DataFileKind::Month) {
        written = IdentityOfPath(path);
    } else {
        QByteArray now;
        bool missing = false;
        if (!ReadWhole(path, now, &missing, &written) || missing || now != bytes) written.reset();
    }
    RememberWhole(session, path, FormOf(bytes, written), lines, mark);
    return {};
}

}  // namespace storeparts

QStringList LinesAddedSince(CoreSession& session, const QString& path, qint64 from) {
    QByteArray bytes;
    StringList now;
    bool missing = false;
    if (!ReadDataOnce(session, path, now, missing, &bytes)) return {};
    return LinesAddedAfter(session, path, bytes, now.Lines(), from);
}

QStringList LinesAddedAfter(CoreSession& session, const QString& path, const QByteArray& bytes,
                            const QStringList& all, qint64 from) {
    if (from <= 0 || from > bytes.size()) return all;
    const DataFileKind kind = DataFileKindOf(path);
    QByteArray before = bytes.first(from);
    QByteArrayView body, cipher;
    if (ContainerNumberOf(body, EncodingOf(bytes, body), kind, cipher) >= 0) {
        // The same trailer and line break ended the shorter container.
        const qsizetype tail = bytes.size() - (cipher.data() - bytes.constData()) - cipher.size();
        if (from - tail < bytes.size() - body.size()) return all;
        before = bytes.first(from - tail) + bytes.last(tail);
    }
    StringList then;
    Refusal ignored;
    if (TakeText(session, before, kind, then, ignored) != Taken::Lines || then.Count() > all.size() ||
        !std::equal(then.Lines().cbegin(), then.Lines().cend(), all.cbegin()))
        return all;
    return all.mid(then.Count());
}

bool ReadDataOnce(CoreSession& session, const QString& path, StringList& list, bool& missing,
                  QByteArray* bytes, std::optional<FileIdentity>* file) {
    QByteArray read;
    if (!ReadWhole(path, read, &missing, file) || missing) return false;
    Refusal ignored;
    if (TakeText(session, read, DataFileKindOf(path), list, ignored) != Taken::Lines) return false;
    if (bytes) *bytes = std::move(read);
    return true;
}

Refusal RereadTextOnce(CoreSession& session, const QString& path, StringList& list) {
    QByteArray bytes;
    if (!ReadWhole(path, bytes)) return Refusal::Of(RefusalReason::ReadFailed, path);
    const WholeFileForm* seen = SeenForm(session, path);
    const DataFileKind kind = DataFileKindOf(path);
    bool again = false;
    if (!LookAgainWhileNotWhole([&] {
            // A read again that fails finds nothing; a missing file is no cut:
            // its writers handle it as ever.
            if (std::exchange(again, true) && !ReadWhole(path, bytes)) bytes.clear();
            return (bytes.isEmpty() && !QFileInfo::exists(path)) ||
                   !LostWhatWasSeen(FormOf(bytes), seen, kind);
        }))
        return Refusal::Of(RefusalReason::Incomplete, path);
    if (!DecodeText(bytes, list)) return Refusal::Of(RefusalReason::Damaged, path);
    RememberWhole(session, path, FormOf(bytes), list.Lines(), {});
    return {};
}

Refusal SaveList(const QString& path, const StringList& lines) {
    return WriteWithRetries(path, PlainBytes(lines), QStringLiteral("TryErr45"));
}

Refusal DataFileBytes(CoreSession& session, StringList& list, bool appointmentFile, QByteArray& bytes) {
    if (!appointmentFile || !session.folderSettings.encipherAppointmentFiles) {
        bytes = PlainBytes(list);
        return {};
    }
    const CipherSettings& cipher = session.cipher;
    if (!CodeNumberUsable(cipher, cipher.codeNumber))
        return Refusal::Of(RefusalReason::CodeNumberTooLargeToSave);
    // The container stays one line in the list: its units may include CR or LF.
    QString container = list.Text();
    TransformInPlace(cipher.alphabet, container, cipher.codeNumber, true);
    container += QStringLiteral("-CR%1P-").arg(TwoDigits(cipher.codeNumber));
    list.Clear();
    list.Add(container);
    bytes = QByteArray(kBom, 3);
    AppendUnitsLeniently(bytes, container);
    bytes.append("\r\n");
    return {};
}

Refusal storeparts::SaveDataRemembering(CoreSession& session, const QString& path, StringList& list,
                                        const WriteMemo& memo) {
    const QStringList plain = list.Lines();
    QByteArray bytes;
    if (Refusal refusal = DataFileBytes(session, list, true, bytes)) return refusal;
    return WriteAndRemember(session, path, bytes, QStringLiteral("Err25a"), plain, memo);
}

Refusal storeparts::SaveListRemembering(CoreSession& session, const QString& path, const StringList& lines,
                                        const WriteMemo& memo) {
    return WriteAndRemember(session, path, PlainBytes(lines), QStringLiteral("TryErr45"), lines.Lines(),
                            memo);
}

std::shared_ptr<MonthJudgeMemory>& JudgeMemorySlot(CoreSession& session) {
    return Forms(session).judge;
}

Refusal ChangedSinceRead(const QString& path) {
    Refusal refusal = Refusal::Stated(
        QStringLiteral("Die Datei %1 im Datenordner wurde während des Speicherns von einem anderen Programm "
                       "geändert oder verschoben und wird nicht überschrieben.\n\n"
                       "Bitte versuchen Sie es gleich noch einmal.")
            .arg(QFileInfo(path).fileName()));
    refusal.path = path;
    return refusal;
}

bool IsChangedSinceRead(const Refusal& refusal) {
    return refusal.reason == RefusalReason::Stated && !refusal.path.isEmpty() &&
           refusal == ChangedSinceRead(refusal.path);
}

int LoadTextFileOnce(const QString& path, StringList& list) {
    QByteArray bytes;
    if (!ReadWhole(path, bytes)) return 0;
    return DecodeText(bytes, list) ? 1 : 0;
}

NewFile TryCreateDataFile(const QString& path, const StringList& lines) {
    return TryCreateWholeDataFile(path, PlainBytes(lines));
}

NewFile TryCreateWholeDataFile(const QString& path, const QByteArray& bytes) {
    // A name taken is kept as it is; a dangling link is never followed, and
    // no file can be made under its name.
    const QFileInfo info(path);
    if (info.exists()) return NewFile::Exists;
    if (info.isSymLink()) return NewFile::Failed;
    // Written under a hidden name and moved to its own only whole, never over
    // a file that appeared meanwhile: a program that reads each file the
    // moment it appears (the main site's synchronisation) never meets it
    // empty or half written.
    switch (CreateWholeFileIfMissing(path, bytes, WholeFileTemporary::Hidden)) {
        case Replaced::Yes:
            return NewFile::Created;
        case Replaced::Changed:
            return NewFile::Exists;
        case Replaced::Failed:
            break;
    }
    return NewFile::Failed;
}

int CreateDataFile(const QString& path, const StringList& lines) {
    return TryCreateDataFile(path, lines) == NewFile::Failed ? 0 : 1;
}
