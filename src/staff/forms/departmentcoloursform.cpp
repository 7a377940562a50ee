/*
 * Paints one page of departments as coloured boxes by hand instead of using child widgets, and
 * asks DepartmentAt which of them lies under the mouse. ShowFor has to fill page_ before the
 * dialog opens; painting, paging and clicks all work from it. Only when page_.use is Recolour does
 * a click open a colour dialog.
 */
#include "staff/forms/departmentcoloursform.h"

#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/forms/style.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {
const QColor kWindowColour(0xD8, 0xD8, 0xD8);
constexpr int kSize = 360;
}  // namespace

TAbtFarbenForm::TAbtFarbenForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      StaticText2(new QLabel(QStringLiteral("Klicken Sie auf eine Abteilung, um die Farbe zu ändern"), this)),
      NachObenSBtn(new QToolButton(this)),
      NachUntenSBtn(new QToolButton(this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    setObjectName(QStringLiteral("AbtFarbenForm"));
    setWindowTitle(QStringLiteral("  Abteilungsfarben"));
    setFixedSize(kSize, kSize);
    SetColours(this, kWindowColour, Qt::black);
    setAutoFillBackground(true);
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not appear on hovering.
    setMouseTracking(true);
    StaticText2->setGeometry(24, 30, 320, 20);
    UseSmallFontsOnDenseScreens({StaticText2});
    FitCaptionWidth(StaticText2);
    NachObenSBtn->setArrowType(Qt::UpArrow);
    NachUntenSBtn->setArrowType(Qt::DownArrow);
    CloseBtn->setGeometry(kSize - 124, kSize - 40, 100, 26);
    connect(NachObenSBtn, &QToolButton::clicked, this, [this] {
        PageUp(page_);
        ShowPaging();
    });
    connect(NachUntenSBtn, &QToolButton::clicked, this, [this] {
        PageDown(page_);
        ShowPaging();
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TAbtFarbenForm::resizeEvent(QResizeEvent* event) {
    // 20 pixels from the right edge, beside the first and the last row.
    NachObenSBtn->setGeometry(width() - 20 - 24, ColourBox(0).top(), 24, 24);
    NachUntenSBtn->setGeometry(width() - 20 - 24, ColourBox(kColourRows - 1).top(), 24, 24);
    QDialog::resizeEvent(event);
}

// The form is reused, so title, hint, arrows and cursor are set anew for each use. The call
// returns when the dialog is closed.
void TAbtFarbenForm::ShowFor(ColourOverview use) {
    page_ = OpenDepartmentColours(session_, use);
    StaticText2->setVisible(use == ColourOverview::Recolour);
    setWindowTitle(DepartmentColourTitle(page_.departments.size()));
    NachObenSBtn->setVisible(PagingShown(page_));
    NachUntenSBtn->setVisible(PagingShown(page_));
    ShowPaging();
    unsetCursor();
    ShowModal(*this);
}

// The boxes are painted from page_, so each paging step needs the update() here to become visible.
void TAbtFarbenForm::ShowPaging() {
    NachObenSBtn->setEnabled(CanPageUp(page_));
    NachUntenSBtn->setEnabled(CanPageDown(page_));
    update();
}

void TAbtFarbenForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = p.font();
    // Keeps the text about equally tall in the boxes, which are measured in pixels: 10 points at
    // 96 dpi and 8 points at 120 dpi both make about 13 pixels.
    font.setPointSize(logicalDpiX() > 96 ? 8 : 10);
    p.setFont(font);
    for (int row = 0; row < kColourRows; ++row) {
        const QRect box = ColourBox(row);
        // With first at 5, row 2 shows index 7, labelled 8.
        const int i = page_.first + row;
        if (i >= page_.departments.size()) {
            // Rows past the last department are painted over, including the 3 pixels of shadow at
            // right and bottom.
            p.fillRect(box.adjusted(0, 0, 3, 3), kWindowColour);
            continue;
        }
        p.fillRect(box.translated(3, 3), Qt::gray);
        const QColor colour = DepartmentColour(session_, page_, i);
        p.setPen(colour);
        p.setBrush(colour);
        // The outline adds a pixel to width and height, so the rectangle is one smaller to fill
        // the box exactly.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        const int baseline = box.top() + 4 + p.fontMetrics().ascent();
        p.drawText(box.left() + 8, baseline, QString::number(i + 1));
        p.drawText(box.left() + 28, baseline, page_.departments[i]);
    }
}

void TAbtFarbenForm::mouseMoveEvent(QMouseEvent* event) {
    // The hand appears only where ClickAt would react.
    if (page_.use == ColourOverview::Recolour && DepartmentAt(page_, event->position().toPoint()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void TAbtFarbenForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ClickAt(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

// Ignored outside Recolour use and between the boxes. The dialog starts from the present colour;
// cancelling changes nothing, and the form is repainted only if RecolourDepartment returns true.
void TAbtFarbenForm::ClickAt(const QPoint& point) {
    if (page_.use != ColourOverview::Recolour) return;
    const int i = DepartmentAt(page_, point);
    if (i < 0) return;
    QColorDialog dialog(DepartmentColour(session_, page_, i), this);
    if (ShowModal(dialog) != QDialog::Accepted) return;
    if (RecolourDepartment(session_, page_, i, dialog.selectedColor())) update();
}
