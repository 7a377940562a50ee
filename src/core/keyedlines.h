#pragma once
// The lines of a list while many lookups, removals and appends work on it:
// every line is filed under its keys once, so a lookup costs the same for a
// list of ten lines as for one of a million. Removed lines are only marked
// and left out when the list is taken back; the order of the lines left is
// the order a StringList would have after the same steps.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Letter case folded as QString::compare with Qt::CaseInsensitive folds it,
// one UTF-16 unit at a time: two texts give the same result exactly when that
// compare calls them equal.
QString FoldedCase(QStringView text);

// Key of a name=value line: its name folded (the lookup of StringList::IndexOfName);
// false for a line without "=", which has no name.
bool NameKeyOf(const QString& line, QString& key);

class KeyedLines {
  public:
    static constexpr int kMaxKeys = 3;
    // Writes the keys of a line (at most keysPerLine, all different) and
    // returns how many it wrote; a line may have none.
    using KeysOf = int (*)(const QString& line, QString* keys);

    KeyedLines(const QStringList& lines, KeysOf keysOf, int keysPerLine = 1);

    // Index of the first line left that has the key; -1 when none.
    int First(const QString& key);
    const QString& At(int index) const { return lines_[index]; }
    // Puts line in the place of the line at index; both must have the same keys.
    void Replace(int index, const QString& line) { lines_[index] = line; }
    void Remove(int index) { alive_[index] = false; }
    // Removes every line that has the key.
    void RemoveAll(const QString& key);
    void Append(const QString& line);
    // The lines left, in their order.
    QStringList Lines() const;

  private:
    // Lines of one key as a chain through next_, oldest first. A removed line
    // stays in the chain until a lookup passes it.
    struct Chain {
        int head = -1, tail = -1;
    };
    // The chains by key, found by open addressing over the keys' hashes: a
    // lookup compares a key only where the hash matches, so that a list of a
    // million lines costs no more key reads per lookup than one of a thousand.
    struct Slot {
        quint32 tag = 0;  // the high half of the key's hash
        int chain = -1;
    };
    // The chain of key, -1 when none; with create, a new one when none.
    int ChainOf(const QString& key, bool create);
    void Rehash(size_t slotCount);

    KeysOf keysOf_;
    int keysPerLine_;
    std::vector<QString> lines_;
    std::vector<bool> alive_;
    std::vector<int> next_;  // per line keysPerLine_ links; a link's number / keysPerLine_ is its line
    std::vector<Chain> chains_;
    std::vector<QString> chainKeys_;
    std::vector<size_t> chainHashes_;
    std::vector<Slot> slots_;  // a power of two of them, at most half taken
};
