/*
 * Builds the dialogs' red error label and wrapped hint label, and reads the text of a list's
 * selected row.
 */
#include "core/forms/formstyle.h"

#include <QLabel>
#include <QListWidget>

QLabel* MakeErrorLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(185, 0, 0));
    label->setPalette(p);
    return label;
}

QLabel* MakeInfoLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QString SelectedItemText(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // With several rows selected, only the first one returned counts.
    return selected.isEmpty() ? QString() : selected.first()->text();
}
