/*
 * Shows the main view as one page in a fixed-size dialog and prints that same page. Painting and
 * printing both go through PageImage, which replays the session's recorded display list into a
 * fresh image, so no copy is kept that could go stale. The print button lets the user pick a
 * printer in DruckBtnClick and hands it to PrintPageTo.
 */
#include "printing/forms/printpreviewform.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/help.h"
#include "core/mainlayout.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "printing/printpreview.h"
#include "session/session.h"

TUeDruckForm::TUeDruckForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("UeDruckForm"));
    setWindowTitle(QStringLiteral("  Druckvorschau"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const PreviewWindowSize size = PreviewWindowSizeFor(
        session_.view.rowsPerPage, session_.windowLayout.rowHeight, session_.windowLayout.extraWidth);
    // PageImage takes its pixel size from the window, so this size also sets the resolution of the
    // printed page.
    setFixedSize(size.width, size.height);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    DruckBtn = new QPushButton(QStringLiteral("&Drucken"), this);
    DruckBtn->setObjectName(QStringLiteral("DruckBtn"));
    DruckBtn->setGeometry(456, kPreviewButtonRow, 88, 25);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(551, kPreviewButtonRow, 88, 25);
    // The buttons are sized in fixed pixels while text grows with screen density, so above 96
    // pixels per inch the captions get size 7 of the small face.
    if (Screen().PixelsPerInch > 96)
        for (QPushButton* b : {DruckBtn, CloseBtn}) b->setFont(QtFontOf(CanvasFont{kSmallFace, 7}));
    connect(DruckBtn, &QPushButton::clicked, this, &TUeDruckForm::DruckBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

QImage TUeDruckForm::PageImage() const {
    // The size follows the rows per page, which may have changed since the start.
    QImage image(width(), height(), QImage::Format_RGB32);
    PainterBackend backend(&image);
    Canvas canvas(&backend);
    ReplayDisplayList(canvas, session_.planner.displayListLines,
                      CurrentPreviewPage(session_, image.width(), image.height()));
    canvas.Flush();
    return image;
}

void TUeDruckForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, PageImage());
}

void TUeDruckForm::DruckBtnClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintPageTo(printer);
}

void TUeDruckForm::PrintPageTo(QPrinter& printer) const {
    printer.setDocName(kPrintJobTitle);
    const QImage page = PageImage();
    QPainter painter;
    // When the printer can't be opened, begin returns false and nothing is drawn.
    if (!painter.begin(&printer)) return;
    const QRect target = painter.viewport();
    // The smaller of the two ratios wins: a 600 x 800 page on a 4800 x 6000 viewport is scaled by
    // 7.5, not 8, and becomes 4500 x 6000, placed at the top left.
    const QSize scaled = page.size().scaled(target.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(target.topLeft(), scaled), page);
    painter.end();
}
