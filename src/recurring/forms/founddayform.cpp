/*
 * Shows the appointments of one found employee-day in a modal window without any way to change
 * them. ShowFoundDay builds the list once from the month file's lines it is given and keeps it in
 * day_; each paint draws from that copy and does not build it again. The rows are painted by the
 * day dialog's PaintDayListRow, so a change there shows in both windows. Besides closing, the page
 * button is the only control, and its place is worked out from the same constants in drawing, hit
 * test and PageButtonCentre.
 */
#include "recurring/forms/founddayform.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "core/forms/modal.h"
#include "recurring/daydialoglist.h"
#include "recurring/forms/daydialogform.h"
#include "session/session.h"

namespace {
// The list's place: the bevel at (20, 60), 732 wide; rows one pixel lower than the day dialog's.
constexpr int kLeft = 20, kTop = 68, kRight = 752, kRowHeight = 24, kPageRows = 10;
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Rows count from 1: the first is at 68 + 24 = 92, the tenth at 308. Row 0 would be the strip at
// the top of the frame.
int TextLine(int row) {
    return kTop + row * kRowHeight;
}

void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

QLabel* CaptionLabel(QWidget* parent, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    // Needed for the grey background: a label does not fill itself with its Window colour
    // otherwise.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::gray);
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    QFont f = label->font();
    // In pixels, so that the text keeps fitting the label's fixed height of 24 whatever the
    // screen's resolution.
    f.setPixelSize(16);
    f.setBold(true);
    label->setFont(f);
    label->setGeometry(place);
    return label;
}
}  // namespace

TMasuTermForm::TMasuTermForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      sZeigTag1SText(CaptionLabel(this, QRect(48, 32, 225, 24))),
      StaticText2(CaptionLabel(this, QRect(280, 32, 220, 24))),
      CloseBtn(new QPushButton(QStringLiteral("&Schließen"), this)) {
    setObjectName(QStringLiteral("MasuTermForm"));
    setWindowTitle(QStringLiteral("  GefundeneTermine"));
    // The size is fixed because the whole drawing uses absolute places and would not follow a
    // resize.
    setFixedSize(776, 410);
    // Lets mouseMoveEvent run without a pressed button, so the hand cursor appears over the page
    // button.
    setMouseTracking(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kSilver);
    setPalette(p);
    CloseBtn->setGeometry(320, 376, 105, 25);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);  // Escape too, as a dialog
}

// The button spans 324 to 356 across and 332 to 352 down, so its centre is (340, 342). These
// offsets must change together with those in paintEvent and OverPageButton.
QPoint TMasuTermForm::PageButtonCentre() {
    return {kLeft + 320, kTop + kPageRows * kRowHeight + 34};
}

void TMasuTermForm::ShowFoundDay(const QString& caption, const QString& entryKey,
                                 const StringList& monthFileLines) {
    setWindowTitle(caption);
    // Must be done before the window opens, because the labels and each paint read day_. It stays
    // filled after closing, until the next call replaces it. The call returns only when the user
    // has closed the window.
    day_ = BuildFoundDayList(session_, entryKey, monthFileLines);
    sZeigTag1SText->setText(day_.dateCaption);
    StaticText2->setText(day_.longName);
    firstShownIndex_ = 0;
    ShowModal(*this);
}

void TMasuTermForm::paintEvent(QPaintEvent*) {
    // Every repaint starts on the first page, except the one the page button asked for.
    if (!pageClicked_) firstShownIndex_ = 0;
    pageClicked_ = false;
    QPainter p(this);
    QFont font = p.font();
    font.setPointSize(9);
    p.setFont(font);
    // The holiday's name comes first: the week plan note is drawn only on a day without one,
    // unlike in the day dialog, where both can appear.
    if (!day_.holidayName.isEmpty()) {
        const QRect r(49, 12, p.fontMetrics().horizontalAdvance(day_.holidayName), p.fontMetrics().height());
        p.fillRect(r, Qt::yellow);
        p.setPen(Qt::black);
        TextAt(p, 49, 12, day_.holidayName);
    } else if (!day_.weekPlanNote.isEmpty()) {
        p.setPen(Qt::gray);
        TextAt(p, 512, 42, day_.weekPlanNote);
        p.setPen(Qt::black);
    }
    const QRect dayLabel = sZeigTag1SText->geometry();
    p.setPen(day_.schoolHolidayBar ? QColor(Qt::blue) : kSilver);
    p.setBrush(kSilver);
    p.drawRect(dayLabel.left() - 2, dayLabel.top(), 1, dayLabel.height() - 1);

    const int listBottom = kTop + 11 * kRowHeight + 28;
    // The two grey strips come first and the silver box is drawn over them, which leaves a shadow
    // about three pixels wide at the right and bottom. In the other order the strips would cover
    // the box's edge.
    p.setPen(Qt::gray);
    p.setBrush(Qt::gray);
    p.drawRect(QRect(QPoint(kLeft - 3, listBottom), QPoint(kRight + 2, listBottom + 2)));
    p.drawRect(QRect(QPoint(kRight, kTop + 3), QPoint(kRight + 2, listBottom + 2)));
    p.setPen(Qt::white);
    p.setBrush(kSilver);
    p.drawRect(QRect(QPoint(kLeft - 6, kTop), QPoint(kRight - 1, listBottom - 1)));
    p.setPen(QColor(0xD8, 0xD8, 0xD8));
    for (int i = 1; i <= kPageRows; ++i)
        p.drawLine(kLeft + 14, kTop + i * kRowHeight + 17, kRight - 18, kTop + i * kRowHeight + 17);

    const int n = int(day_.items.size());
    // With no entries the method ends here, so the caption and the rows below can count on at
    // least one.
    if (n == 0) {
        p.setPen(Qt::black);
        TextAt(p, kLeft + 50, kTop + kRowHeight, QStringLiteral("Keine Termine vorhanden"));
        return;
    }
    const int pageTop = kTop + kPageRows * kRowHeight;
    if (n > kPageRows) {
        p.setPen(Qt::gray);
        p.setBrush(kSilver);
        p.drawRect(QRect(QPoint(kLeft + 304, pageTop + 24), QPoint(kLeft + 335, pageTop + 43)));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        const QPoint triangle[] = {
            {kLeft + 314, pageTop + 28}, {kLeft + 326, pageTop + 34}, {kLeft + 314, pageTop + 40}};
        p.drawPolygon(triangle, 3);
    }
    p.setPen(Qt::gray);
    TextAt(p, kLeft + 228, pageTop + 28, DayListPageCaption(n, firstShownIndex_));
    // Stops at the end of the page or of the list, whichever comes first: with 13 entries and the
    // page starting at index 10, k runs from 0 to 2 and three rows are drawn. The row number
    // passed on is k + 1, as TextLine expects.
    for (int k = 0; k < kPageRows && firstShownIndex_ + k < n; ++k) {
        const DayListRowView v = DayListRowViewOf(session_, day_.items[firstShownIndex_ + k], k + 1,
                                                  kFoundDayDescriptionAt, day_.employeeKey);
        PaintDayListRow(p, v, kLeft, TextLine(k + 1), kRight - 20);
    }
}

// True only strictly inside the drawn outline, so x from 325 to 355 and y from 333 to 351. The
// count is tested too, because with ten entries or fewer no button is drawn and its place must not
// react.
bool TMasuTermForm::OverPageButton(const QPoint& at) const {
    const int pageTop = kTop + kPageRows * kRowHeight;
    return day_.items.size() > kPageRows && at.x() > kLeft + 304 && at.x() < kLeft + 336 &&
           at.y() > pageTop + 24 && at.y() < pageTop + 44;
}

void TMasuTermForm::mouseMoveEvent(QMouseEvent* event) {
    setCursor(OverPageButton(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TMasuTermForm::mousePressEvent(QMouseEvent* event) {
    if (!OverPageButton(event->position().toPoint())) return;
    firstShownIndex_ = firstShownIndex_ == 0 ? kPageRows : 0;
    // Set before the repaint is asked for, because paintEvent goes back to index 0 unless it finds
    // this flag; without it the page just chosen would never be seen.
    pageClicked_ = true;
    update();
}
