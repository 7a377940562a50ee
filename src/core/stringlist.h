#pragma once
// A list of text lines with the lookups the data files need: name=value pairs
// found by name ignoring letter case (the first match wins), and the whole text
// joined with CR LF after every line.
//
// A list asked by name again and again without a change in between (a month
// list asked for every employee-day of a page) answers from an index of the
// first line of each name, built on the second lookup; any change drops it.
// Those lookups therefore change hidden state: a list is never read from two
// threads at once.
#include <QString>
#include <QStringList>
#include <memory>

// How a lookup compares names: the data files' way, or with letter case
// counted where two keys that differ only in case must not share lines.
enum class NameMatch { IgnoringCase, Exact };

class StringList {
  public:
    StringList() = default;
    StringList(std::initializer_list<QString> lines) : lines_(lines) {}
    explicit StringList(const QStringList& lines) : lines_(lines) {}

    int Count() const { return static_cast<int>(lines_.size()); }
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QString& operator[](int i) const { return lines_[i]; }
    QString& operator[](int i) { return lines_[i]; }
    const QStringList& Lines() const { return lines_; }
    QStringList& Lines() { return lines_; }
    bool operator==(const StringList& o) const { return lines_ == o.lines_; }

    void Add(const QString& line) {
        Changed();
        lines_.append(line);
    }
    void Insert(int index, const QString& line) {
        Changed();
        lines_.insert(index, line);
    }
    void Delete(int index) {
        Changed();
        lines_.removeAt(index);
    }
    void Clear() {
        Changed();
        lines_.clear();
    }

    // Index of the line equal to text ignoring case, -1 when none.
    int IndexOf(const QString& text) const;
    // Index of the first line whose name (text before the first "=") equals name ignoring case.
    int IndexOfName(const QString& name) const;
    // The same with letter case counted, for names that may differ only in case.
    int IndexOfExactName(const QString& name) const;
    int IndexOfName(const QString& name, NameMatch match) const {
        return match == NameMatch::Exact ? IndexOfExactName(name) : IndexOfName(name);
    }
    QString Name(int index) const;
    QString ValueFromIndex(int index) const;
    // Value of the first line named name; empty when there is none.
    QString Value(const QString& name) const;
    QString Value(const QString& name, NameMatch match) const;
    // Replaces the value of the first line named name or appends "name=value";
    // an empty value removes the line.
    void SetValue(const QString& name, const QString& value);

    // Every line followed by CR LF.
    QString Text() const;
    // Splits at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const QString& text);

  private:
    struct NameIndex;
    void Changed() {
        if (index_) DropIndex();
        lookups_ = 0;
    }
    void DropIndex() const;
    // The index when it still describes lines_, else null (built when due).
    const NameIndex* CurrentIndex() const;

    QStringList lines_;
    // The index holds a shallow copy of the lines it was made from. A change
    // of lines_ made through Lines() or operator[] detaches lines_ from that
    // copy, so the index knows itself stale without being told.
    mutable std::shared_ptr<const NameIndex> index_;
    mutable QStringList indexedLines_;
    mutable int lookups_ = 0;
};
