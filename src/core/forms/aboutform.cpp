#include "core/forms/aboutform.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/forms/style.h"

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("  Programm-Info"));
    setFixedSize(431, 250);
    SetColours(this, QColor(0xC0, 0xC0, 0xC0), Qt::black);

    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(8, 8, 415, 194);

    Label1 = new QLabel(QStringLiteral("Programm ......."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 32, 383, 20);
    VersionLabel = new QLabel(QStringLiteral("Version......."), this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setGeometry(24, 60, 383, 20);

    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(176, 212, 80, 26);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}
