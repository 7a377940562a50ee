/*
 * Lets the user pick a start and an end time on two painted panels of tiles. The chosen times live
 * in the session, not in the form: showEvent calls PrepareTimePicker, TimePickerClick handles each
 * press, and paintEvent reads the choice back through ChosenHour and ChosenMinute. The labels are
 * copied from the same session state. AcceptPickedTimes decides at the end whether the window may
 * close as accepted.
 */
#include "appointments/forms/timerangepickerform.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "appointments/forms/appointmentwidgets.h"
#include "appointments/timerangepicker.h"
#include "core/colours.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "core/tileimages.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

using namespace TimePickerLayout;

namespace {

const QColor kPanel = ToQColor(kLightGrey);
const QColor kDarkRed = ToQColor(185);

// The light tile, or the grey one of a chosen value.
void DrawTile(QPainter& p, const QRect& cell, bool marked) {
    p.drawImage(cell.topLeft(), marked ? ButtonGreyImage() : ButtonLightImage());
}

void DrawNumber(QPainter& p, const QRect& cell, const QString& text, const QColor& colour) {
    p.setPen(colour);
    // Drawing at a point sets the text's baseline, so the ascent is added to put its top two
    // pixels below the tile's edge. One digit starts at 8 and two at 4, which keeps both roughly
    // centred.
    p.drawText(QPoint(cell.left() + (text.size() == 2 ? 4 : 8), cell.top() + 2 + p.fontMetrics().ascent()),
               text);
}

}  // namespace

TAuswZeitForm::TAuswZeitForm(Session& session, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog),
      session_(session),
      DauerLabel(new QLabel(this)),
      ZeitraumLabel(new QLabel(this)),
      SaveBtn(PlainButton(QStringLiteral("&Übernehmen"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)),
      AnordnungCBox(new QCheckBox(this)) {
    MakeSilverDialog(this, QStringLiteral("AuswZeitForm"), QString(), kWidth, kHeight);
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not follow the mouse.
    setMouseTracking(true);
    for (QLabel* label : {DauerLabel, ZeitraumLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        SetColours(label, kPanel, Qt::black);
    }
    DauerLabel->setObjectName(QStringLiteral("DauerLabel"));
    ZeitraumLabel->setObjectName(QStringLiteral("ZeitraumLabel"));
    DauerLabel->setGeometry(51, kBottomRowTop, 97, 24);
    ZeitraumLabel->setGeometry(154, kBottomRowTop, 97, 24);
    SaveBtn->setGeometry(257, kBottomRowTop, 99, 25);
    CancelBtn->setGeometry(362, kBottomRowTop, 89, 25);
    AnordnungCBox->setGeometry(457, kBottomRowTop + 4, 24, 17);
    AnordnungCBox->setObjectName(QStringLiteral("AnordnungCBox"));
    AnordnungCBox->setToolTip(QStringLiteral("Anordnung Minuten ändern"));
    UseSmallFontsOnDenseScreens({SaveBtn, CancelBtn});

    connect(SaveBtn, &QPushButton::clicked, this, &TAuswZeitForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires only for the user, not for the setChecked in showEvent, so loading the box
    // does not run the handler.
    connect(AnordnungCBox, &QCheckBox::clicked, this, &TAuswZeitForm::AnordnungCBoxClick);
}

bool TAuswZeitForm::ShowAt(const QPoint& topLeft) {
    move(topLeft);
    // Waits until the window closes; cancelling and Escape both give false.
    return ShowModal(*this) == QDialog::Accepted;
}

void TAuswZeitForm::showEvent(QShowEvent* event) {
    // The order matters: ShowLabels only copies captions out of the session, so the calls that
    // prepare that state have to come before it.
    PrepareTimePicker(session_);
    AnordnungCBox->setChecked(session_.workstation.minuteClockFace);
    UpdateRangeLabels(session_);
    ShowLabels();
    QDialog::showEvent(event);
}

void TAuswZeitForm::ShowLabels() {
    const TimeRangePickerState& s = session_.appointments.timeRangePicker;
    DauerLabel->setText(s.durationCaption);
    ZeitraumLabel->setText(s.rangeCaption);
    // The duration turns dark red while durationNotPositive is set and black again once it is
    // cleared.
    SetColours(DauerLabel, kPanel, s.durationNotPositive ? kDarkRed : QColor(Qt::black));
}

void TAuswZeitForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(ToQColor(Colour::Silver));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.setPen(Qt::black);
    p.drawRect(1, 1, width() - 3, height() - 3);
    p.setPen(ToQColor(Colour::Silver));
    p.drawRect(2, 2, width() - 5, height() - 5);

    const bool clockFace = session_.workstation.minuteClockFace;
    const auto& tiles = MinuteArrangement(clockFace);
    for (PickerSide side : {PickerSide::From, PickerSide::To}) {
        const int x = PanelLeft(side), y = kPanelTop;
        p.fillRect(x, y, kPanelWidth, kPanelHeight, kPanel);
        p.setPen(Qt::white);
        p.drawRect(x, y, kPanelWidth, kPanelHeight);
        // Two grey strips, moved three pixels along the panel, form its shadow. They start at +1
        // because the white outline already covers the pixel at the full width and height.
        p.fillRect(x + 3, y + kPanelHeight + 1, kPanelWidth, 2, ToQColor(Colour::Gray));
        p.fillRect(x + kPanelWidth + 1, y + 3, 2, kPanelHeight, ToQColor(Colour::Gray));

        QFont font = p.font();
        font.setPointSize(10);
        p.setFont(font);
        p.setPen(Qt::black);
        const int ascent = p.fontMetrics().ascent();
        p.drawText(side == PickerSide::From ? x - 28 : x - 24, y + 8 + ascent,
                   side == PickerSide::From ? QStringLiteral("von") : QStringLiteral("bis"));
        // These captions are placed from the top of the form, unlike the words beside the panel,
        // which follow kPanelTop.
        p.drawText(x + 4, 8 + ascent, QStringLiteral("Std."));
        p.drawText(x + 128, 8 + ascent, QStringLiteral("Min."));

        font.setPointSize(11);
        p.setFont(font);
        // Only the end may be 24, so a range such as 22 to 24 can run up to midnight, while a
        // start ends at 23.
        const int lastHour = side == PickerSide::To ? 24 : 23;
        for (int hour = 0; hour <= lastHour; ++hour) {
            const QRect cell = HourTileRect(side, hour);
            const bool marked = ChosenHour(session_, side) == hour;
            DrawTile(p, cell, marked);
            // Hours 6 to 17 are black, while 5 and 18 are already grey; a chosen hour is black
            // whatever its time.
            const bool dayHour = hour >= 6 && hour <= 17;
            DrawNumber(p, cell, QString::number(hour),
                       marked || dayHour ? QColor(Qt::black) : ToQColor(Colour::Gray));
        }
        for (int i = 0; i < int(tiles.size()); ++i) {
            const QRect cell = MinuteTileRect(session_, side, i);
            // The index i gives the tile's place, but the choice is compared by the minute it
            // stands for, so the mark stays right when the arrangement changes.
            const bool marked = ChosenMinute(session_, side) == tiles[i].minute;
            DrawTile(p, cell, marked);
            // The tile itself is always drawn; only its number may be left out. Minute 5 is
            // written as 05.
            if (MinuteTileShown(session_, tiles[i]))
                DrawNumber(p, cell, QString::asprintf("%2.2i", tiles[i].minute),
                           marked || tiles[i].quarter ? QColor(Qt::black) : ToQColor(Colour::Gray));
        }
    }
}

void TAuswZeitForm::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A press that TimePickerClick does not take changes nothing, so no repaint is needed.
    if (!TimePickerClick(session_, pos.x(), pos.y())) return;
    // UpdateRangeLabels is not called here, so the captions shown are those TimePickerClick left
    // in the session.
    ShowLabels();
    update();
}

void TAuswZeitForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    setCursor(TimePickerHandCursor(session_, pos.x(), pos.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TAuswZeitForm::SaveBtnClick() {
    // A refusal leaves the window open with the picked times, so the user can correct them.
    if (const Refusal refused = AcceptPickedTimes(session_))
        ShowRefusal(refused);
    else
        accept();
}

void TAuswZeitForm::AnordnungCBoxClick() {
    // Takes effect at once for this workstation's state, and cancelling the window does not set it
    // back. The repaint then draws the minutes in the new arrangement.
    session_.workstation.minuteClockFace = AnordnungCBox->isChecked();
    update();
}
