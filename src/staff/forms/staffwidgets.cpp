#include "staff/forms/staffwidgets.h"

#include <QPushButton>
#include <QWidget>

QPushButton* PlainButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

void UseSmallFontsOnDenseScreens(const QList<QWidget*>& captions) {
    for (QWidget* w : captions)
        if (w->logicalDpiX() > 96) w->setFont(QFont(QStringLiteral("Small Fonts"), 7));
}
