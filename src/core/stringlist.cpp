#include "core/stringlist.h"

int StringList::IndexOf(const QString& text) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int StringList::IndexOfName(const QString& name) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        const int eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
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
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void StringList::SetValue(const QString& name, const QString& value) {
    const int i = IndexOfName(name);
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
