#include "core/stringlist.h"

#include <vector>

namespace {

// Lists shorter than this are scanned; an index would not pay.
constexpr qsizetype kSmallestIndexedList = 16;
// Lookups by name between two changes before the index is built: a list that
// is changed after every lookup keeps the plain scan.
constexpr int kLookupsBeforeIndex = 2;

// The name of a line, false for a line without "=".
bool NameOfLine(const QString& line, QStringView& name) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return false;
    name = QStringView(line).left(eq);
    return true;
}

bool SameName(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Equal for any two names that QStringView::compare with Qt::CaseInsensitive
// calls equal: it folds unit by unit, a low surrogate together with the high
// one before it.
quint32 FoldedHash(QStringView name) {
    quint32 h = 2166136261u;
    char16_t previous = 0;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        char32_t folded;
        if (unit < 0x80)
            folded = unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
        else if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(previous))
            folded = QChar::toCaseFolded(QChar::surrogateToUcs4(previous, unit));
        else
            folded = QChar::toCaseFolded(char32_t(unit));
        previous = unit;
        h = (h ^ folded) * 16777619u;
    }
    // The slot comes from the low bits: mix the high ones in.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

}  // namespace

// Open addressing over the first line of each name; a slot keeps the hash so
// that most probes compare no text.
struct StringList::NameIndex {
    struct Slot {
        quint32 hash = 0;
        int line = -1;
    };
    std::vector<Slot> table;
    quint32 mask = 0;

    explicit NameIndex(const QStringList& lines) {
        size_t size = 16;
        while (size < size_t(lines.size()) * 2) size *= 2;
        table.resize(size);
        mask = quint32(size - 1);
        QStringView name, other;
        for (int i = 0; i < lines.size(); ++i) {
            if (!NameOfLine(lines[i], name)) continue;
            const quint32 h = FoldedHash(name);
            for (quint32 s = h & mask;; s = (s + 1) & mask) {
                Slot& slot = table[s];
                if (slot.line < 0) {
                    slot = Slot{h, i};
                    break;
                }
                // An earlier line has the name: it stays the one found.
                if (slot.hash == h && NameOfLine(lines[slot.line], other) && SameName(other, name)) break;
            }
        }
    }

    int Find(const QStringList& lines, QStringView name) const {
        const quint32 h = FoldedHash(name);
        QStringView other;
        for (quint32 s = h & mask;; s = (s + 1) & mask) {
            const Slot& slot = table[s];
            if (slot.line < 0) return -1;
            if (slot.hash == h && NameOfLine(lines[slot.line], other) && SameName(other, name))
                return slot.line;
        }
    }
};

void StringList::DropIndex() const {
    index_.reset();
    indexedLines_ = QStringList();
}

const StringList::NameIndex* StringList::CurrentIndex() const {
    if (index_) {
        if (indexedLines_.constData() == lines_.constData() && indexedLines_.size() == lines_.size())
            return index_.get();
        DropIndex();
        lookups_ = 0;
    }
    if (lines_.size() < kSmallestIndexedList || ++lookups_ < kLookupsBeforeIndex) return nullptr;
    index_ = std::make_shared<const NameIndex>(lines_);
    indexedLines_ = lines_;
    return index_.get();
}

int StringList::IndexOf(const QString& text) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int StringList::IndexOfName(const QString& name) const {
    if (const NameIndex* index = CurrentIndex()) return index->Find(lines_, name);
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        const int eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int StringList::IndexOfExactName(const QString& name) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        if (line.size() > name.size() && line[name.size()] == u'=' && line.startsWith(name)) return i;
    }
    return -1;
}

QString StringList::Name(int index) const {
    const QString& line = lines_[index];
    const int eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

QString StringList::ValueFromIndex(int index) const {
    const QString& line = lines_[index];
    const int eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString StringList::Value(const QString& name) const {
    return Value(name, NameMatch::IgnoringCase);
}

QString StringList::Value(const QString& name, NameMatch match) const {
    const int i = IndexOfName(name, match);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void StringList::SetValue(const QString& name, const QString& value) {
    const int i = IndexOfName(name);
    Changed();
    if (value.isEmpty()) {
        if (i >= 0) lines_.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i >= 0)
        lines_[i] = line;
    else
        lines_.append(line);
}

QString StringList::Text() const {
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines_) size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines_) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return text;
}

void StringList::SetText(const QString& text) {
    Changed();
    lines_.clear();
    const qsizetype n = text.size();
    const QChar* d = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = d[i];
        if (c == u'\r' || c == u'\n') {
            lines_.append(QString(d + start, i - start));
            if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines_.append(QString(d + start, n - start));
}
