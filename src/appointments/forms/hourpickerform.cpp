/*
 * Paints a grid of hour cells and returns the hour clicked. Pick stores its arguments in members
 * and waits in ShowModal; meanwhile paintEvent and mousePressEvent ask for the offered hours with
 * the same target and view range. A click on an offered hour sets picked_ and accepts, while
 * cancelling gives no value.
 */
#include "appointments/forms/hourpickerform.h"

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

std::optional<int> TAuswStdForm::Pick(QChar target, const QPoint& topLeft, int markedHour, int viewFrom,
                                      int viewTo) {
    HourPickerTarget = target;
    markedHour_ = markedHour;
    viewFrom_ = viewFrom;
    viewTo_ = viewTo;
    // Reset so that the hour of an earlier pick cannot be returned by this one.
    picked_ = -1;
    move(topLeft);
    const bool accepted = ShowModal(*this) == QDialog::Accepted;
    setCursor(Qt::ArrowCursor);
    markedHour_ = -1;
    // Hour 0 is a valid pick, so only a negative value means that nothing was chosen.
    if (!accepted || picked_ < 0) return std::nullopt;
    return picked_;
}

void TAuswStdForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const QColor silver(192, 192, 192);
    painter.setPen(silver);
    // drawRect with a thin pen draws one pixel beyond the given width, so the 138 pixel window
    // needs 137 here to keep its right edge visible.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(r.adjusted(1, 1, -2, -2));
    painter.setPen(silver);
    painter.drawRect(r.adjusted(2, 2, -3, -3));
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);

    const QList<int> offered = OfferedHours(HourPickerTarget, viewFrom_, viewTo_);
    const int marked = markedHour_;
    const QColor frame = ToQColor(session_.folderSettings.frameColour);
    for (int hour = 0; hour <= 24; ++hour) {
        const QRect cell = HourCell(hour);
        painter.setPen(silver);
        painter.setBrush(kGrey);
        // Each cell first gets the plain grey look; an hour not on offer keeps it and shows no
        // number.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (!offered.contains(hour)) continue;
        painter.setPen(frame);
        painter.setBrush(hour == marked ? QColor(Qt::white) : kGrey);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        // Single digits start three pixels further right to look centred: in a cell at 20, the 9
        // starts at 26 and the 10 at 23.
        const int x = cell.left() + (hour >= 10 ? 3 : 6);
        painter.drawText(QRect(x, cell.top() + 2, cell.width() - 3, cell.height() - 2),
                         Qt::AlignLeft | Qt::AlignTop, QString::asprintf("%i", hour));
    }
}

void TAuswStdForm::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int hour = OfferedHourAt(HourPickerTarget, viewFrom_, viewTo_, at.x(), at.y());
    // A click beside the offered hours leaves the picker open. The visibility test ignores a press
    // that arrives once the window is already closed.
    if (hour < 0 || !isVisible()) return;
    picked_ = hour;
    accept();
}

void TAuswStdForm::CancelBtnClick() {
    reject();
}
