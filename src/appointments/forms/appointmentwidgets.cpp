#include "appointments/forms/appointmentwidgets.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>

#include "core/colours.h"
#include "core/forms/style.h"

void MakeSilverDialog(QDialog* dialog, const QString& name, const QString& caption, int width, int height) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setFixedSize(width, height);
    dialog->setAutoFillBackground(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, ToQColor(Colour::Silver));
    dialog->setPalette(pal);
}

QLabel* CaptionBox(const QString& name, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    SetColours(label, Qt::white, Qt::gray);
    return label;
}

QToolButton* RedDeleteButton(const QString& name, const QString& hint, const QRect& place, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("X"));
    button->setToolTip(hint);
    button->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    button->setGeometry(place);
    return button;
}
