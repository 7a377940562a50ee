#include "appointments/forms/hourpickerform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "appointments/hourpicker.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "session/session.h"

namespace {
const QColor kGrey(0xD8, 0xD8, 0xD8);
}

TAuswStdForm::TAuswStdForm(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      session_(session),
      CancelBtn(new QPushButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("AuswStdForm"));
    setFixedSize(138, 166);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kGrey);
    setPalette(p);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(25, 134, 88, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &TAuswStdForm::CancelBtnClick);
}

int TAuswStdForm::ViewFrom() const {
    return viewFrom_ ? HourOfField(viewFrom_->text()) : 0;
}
int TAuswStdForm::ViewTo() const {
    return viewTo_ ? HourOfField(viewTo_->text()) : 0;
}

bool TAuswStdForm::Pick(QChar target, const QPoint& topLeft, QLineEdit* field, const QLineEdit* viewFrom,
                        const QLineEdit* viewTo, QComboBox* workEndMinutes) {
    HourPickerTarget = target;
    field_ = field;
    viewFrom_ = viewFrom;
    viewTo_ = viewTo;
    workEndMinutes_ = workEndMinutes;
    move(topLeft);
    const bool picked = ShowModal(*this) == QDialog::Accepted;
    setCursor(Qt::ArrowCursor);
    field_ = nullptr;
    return picked;
}

void TAuswStdForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const QColor silver(192, 192, 192);
    painter.setPen(silver);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(r.adjusted(1, 1, -2, -2));
    painter.setPen(silver);
    painter.drawRect(r.adjusted(2, 2, -3, -3));
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);

    const QList<int> offered = OfferedHours(HourPickerTarget, ViewFrom(), ViewTo());
    const int marked = field_ ? HourOfField(field_->text()) : -1;
    const QColor frame = ToQColor(session_.folderSettings.frameColour);
    for (int hour = 0; hour <= 24; ++hour) {
        const QRect cell = HourCell(hour);
        painter.setPen(silver);
        painter.setBrush(kGrey);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (!offered.contains(hour)) continue;
        painter.setPen(frame);
        painter.setBrush(hour == marked ? QColor(Qt::white) : kGrey);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        const int x = cell.left() + (hour >= 10 ? 3 : 6);
        painter.drawText(QRect(x, cell.top() + 2, cell.width() - 3, cell.height() - 2),
                         Qt::AlignLeft | Qt::AlignTop, QString::asprintf("%i", hour));
    }
}

void TAuswStdForm::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int hour = OfferedHourAt(HourPickerTarget, ViewFrom(), ViewTo(), at.x(), at.y());
    if (hour < 0 || !field_) return;
    field_->setText(QString::asprintf("%i", hour));
    if (HourPickerTarget == u'd' && hour == ViewTo() && workEndMinutes_) workEndMinutes_->setCurrentIndex(0);
    accept();
}

void TAuswStdForm::CancelBtnClick() {
    reject();
}
