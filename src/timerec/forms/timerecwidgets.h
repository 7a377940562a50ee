#pragma once
// What the time-recording windows share of their look.
#include <QLabel>

// The heading of a time-recording window: bold, name optional.
inline QLabel* TitleLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}
