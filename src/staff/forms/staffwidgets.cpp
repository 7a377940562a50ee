#include "staff/forms/staffwidgets.h"

#include "core/forms/modal.h"

#include <QDialog>
#include <QHBoxLayout>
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

QHBoxLayout* ButtonRow(const QList<QWidget*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

int ShowIfLocked(QDialog& dialog, int locksTaken) {
    if (locksTaken != 1) return 0;
    ShowModal(dialog);
    return 1;
}
