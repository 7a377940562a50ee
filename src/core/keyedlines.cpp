#include "core/keyedlines.h"

#include <algorithm>

QString FoldedCase(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    qsizetype n = 0;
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
    for (const QString& line : lines) Append(line);
}

int KeyedLines::First(const QString& key) {
    const auto found = chains_.find(key);
    if (found == chains_.end()) return -1;
    Chain& chain = *found;
    while (chain.head >= 0 && !alive_[chain.head / keysPerLine_]) chain.head = next_[chain.head];
    if (chain.head < 0) {
        chain.tail = -1;
        return -1;
    }
    return chain.head / keysPerLine_;
}

void KeyedLines::RemoveAll(const QString& key) {
    const auto found = chains_.find(key);
    if (found == chains_.end()) return;
    for (int link = found->head; link >= 0; link = next_[link]) alive_[link / keysPerLine_] = false;
    *found = Chain{};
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
        Chain& chain = chains_[keys[k]];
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
