/*
 * Files each line under its keys and finds lines by key through a hash table of chains. A line
 * keeps its index for good: removal only clears its alive_ mark, and chains drop dead lines when a
 * lookup meets them at the head. ChainOf leads from a key to its chain, and First, RemoveAll and
 * Append all go through it.
 */
#include "core/keyedlines.h"

#include <algorithm>

QString FoldedCase(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    qsizetype n = 0;
    // Pure ASCII text, the quick case, is finished in this loop; the first other unit hands the
    // rest to the slower one below.
    for (; n < text.size() && text[n].unicode() < 0x80; ++n) {
        const char16_t unit = text[n].unicode();
        out[n] = unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
    }
    if (n == text.size()) return folded;
    folded.truncate(n);
    for (qsizetype i = n; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            // The compare takes the high unit as it is and folds the whole
            // character at the low one.
            const char32_t character =
                QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            // Two units become three here: D801 DC00 (U+10400) gives D801 D801 DC28, as the
            // character folds to U+10428. The result serves for comparing, not for display.
            folded += QChar(unit);
            folded += QChar(QChar::highSurrogate(character));
            folded += QChar(QChar::lowSurrogate(character));
            ++i;
        } else {
            folded += QChar(static_cast<char16_t>(QChar::toCaseFolded(char32_t(unit))));
        }
    }
    return folded;
}

bool NameKeyOf(const QString& line, QString& key) {
    // The first "=" ends the name: "A=b=c" has the key "a", and "=x" has an empty key, which still
    // counts as one.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return false;
    key = FoldedCase(QStringView(line).left(eq));
    return true;
}

KeyedLines::KeyedLines(const QStringList& lines, KeysOf keysOf, int keysPerLine)
    : keysOf_(keysOf), keysPerLine_(std::clamp(keysPerLine, 1, kMaxKeys)) {
    lines_.reserve(lines.size());
    alive_.reserve(lines.size());
    next_.reserve(lines.size() * keysPerLine_);
    chains_.reserve(lines.size());
    chainKeys_.reserve(lines.size());
    chainHashes_.reserve(lines.size());
    // The size stays a power of two so that a mask can replace the remainder. 100 lines need at
    // least 200 slots and get 256.
    size_t slotCount = 16;
    while (slotCount < size_t(lines.size()) * 2) slotCount *= 2;
    // Must come before the first Append, because ChainOf needs slots to probe.
    Rehash(slotCount);
    for (const QString& line : lines) Append(line);
}

void KeyedLines::Rehash(size_t slotCount) {
    slots_.assign(slotCount, Slot{});
    const size_t mask = slotCount - 1;
    // Chains have distinct keys and their hashes are stored, so they are placed again without
    // reading or comparing a key.
    for (size_t c = 0; c < chainHashes_.size(); ++c) {
        const size_t hash = chainHashes_[c];
        size_t i = hash & mask;
        while (slots_[i].chain >= 0) i = (i + 1) & mask;
        slots_[i] = Slot{quint32(quint64(hash) >> 32), int(c)};
    }
}

int KeyedLines::ChainOf(const QString& key, bool create) {
    const size_t hash = qHash(key);
    const quint32 tag = quint32(quint64(hash) >> 32);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    // Ends at a free slot, which exists because the table is never more than half taken. The low
    // bits of the hash choose the start, and the tag from its high half spares most key
    // comparisons.
    for (; slots_[i].chain >= 0; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.tag == tag && chainKeys_[size_t(slot.chain)] == key) return slot.chain;
    }
    if (!create) return -1;
    const int chain = int(chains_.size());
    chains_.emplace_back();
    chainKeys_.push_back(key);
    chainHashes_.push_back(hash);
    slots_[i] = Slot{tag, chain};
    // The ninth chain in 16 slots doubles the table to 32. Slots move, but chain numbers do not,
    // so the returned number stays good.
    if (chains_.size() * 2 > slots_.size()) Rehash(slots_.size() * 2);
    return chain;
}

int KeyedLines::First(const QString& key) {
    const int found = ChainOf(key, false);
    if (found < 0) return -1;
    Chain& chain = chains_[size_t(found)];
    while (chain.head >= 0 && !alive_[chain.head / keysPerLine_]) chain.head = next_[chain.head];
    if (chain.head < 0) {
        // Without this, Append would link the next line behind a dead tail while head stayed -1,
        // and First would never find it.
        chain.tail = -1;
        return -1;
    }
    return chain.head / keysPerLine_;
}

void KeyedLines::RemoveAll(const QString& key) {
    const int found = ChainOf(key, false);
    if (found < 0) return;
    Chain& chain = chains_[size_t(found)];
    // Marks the lines dead under their other keys as well; those chains shed them in later
    // lookups.
    for (int link = chain.head; link >= 0; link = next_[link]) alive_[link / keysPerLine_] = false;
    chain = Chain{};
}

void KeyedLines::Append(const QString& line) {
    const int index = static_cast<int>(lines_.size());
    lines_.push_back(line);
    alive_.push_back(true);
    next_.resize(next_.size() + keysPerLine_, -1);
    QString keys[kMaxKeys];
    const int count = std::min(keysOf_(line, keys), keysPerLine_);
    for (int k = 0; k < count; ++k) {
        const int link = index * keysPerLine_ + k;
        // Fetched anew for each key, since ChainOf may grow chains_ and move its elements.
        Chain& chain = chains_[size_t(ChainOf(keys[k], true))];
        if (chain.tail >= 0)
            next_[chain.tail] = link;
        else
            chain.head = link;
        chain.tail = link;
    }
}

QStringList KeyedLines::Lines() const {
    QStringList left;
    left.reserve(static_cast<qsizetype>(lines_.size()));
    for (size_t i = 0; i < lines_.size(); ++i)
        if (alive_[i]) left.append(lines_[i]);
    return left;
}
