#include "exchange/forms/verdictdisplay.h"

#include <QComboBox>
#include <QLabel>

#include "planner/viewinputs.h"

void SetFontColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

void Fill(QLabel* label, const QColor& colour) {
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

void FillKindBox(QComboBox* box) {
    box->clear();
    for (int i = 0; i < 20; ++i) box->addItem(KindNameAt(i).isEmpty() ? QStringLiteral("???") : KindNameAt(i));
}
