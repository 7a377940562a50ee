/*
 * Fills a list with the names for one kind of choice, places itself by the main window and closes
 * on a single click. ShowFor sets choice_ before the modal loop starts, and the click handlers
 * pass it on together with the row, or with -1 for no choice. Cancelling, or clicking the empty
 * part of the list, leaves without calling ApplyQuickChoice.
 */
#include "planner/forms/quickchoiceform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "core/forms/modal.h"
#include "core/forms/style.h"
#include "planner/legend.h"
#include "session/session.h"

namespace {
constexpr int kWidth = 200, kListTop = 24;
}  // namespace

TFilterWahlForm::TFilterWahlForm(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      StaticText1(new QLabel(QStringLiteral("mit 1xKlick wählen"), this)),
      FilterWahlLBox(new QListWidget(this)),
      OhneFilterBtn(new QPushButton(QStringLiteral("&Keine Auswahl"), this)),
      CancelBtn(new QPushButton(QStringLiteral("&Abbrechen"), this)),
      session_(session) {
    setObjectName(QStringLiteral("FilterWahlForm"));
    setWindowTitle(QStringLiteral("  Filter wählen"));
    StaticText1->setGeometry(8, 4, kWidth - 16, 18);
    StaticText1->setAutoFillBackground(true);
    SetColours(StaticText1, QColor(0xD8, 0xD8, 0xD8), Qt::black);
    SetColours(FilterWahlLBox, Qt::white, Qt::black);
    // In a QDialog push buttons are auto-default, and Enter would press one of them.
    for (QPushButton* b : {OhneFilterBtn, CancelBtn}) b->setAutoDefault(false);
    connect(FilterWahlLBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FilterWahlLBoxClick(FilterWahlLBox->row(item)); });
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the list.
    FilterWahlLBox->viewport()->installEventFilter(this);
    connect(OhneFilterBtn, &QPushButton::clicked, this, &TFilterWahlForm::OhneFilterBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFilterWahlForm::ShowFor(QuickChoiceKind choice, const QRect& mainWindow) {
    choice_ = choice;
    const QStringList names = QuickChoiceNames(session_, choice);
    FilterWahlLBox->clear();
    FilterWahlLBox->addItems(names);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The height follows from the number of names; without a screen an empty rectangle is passed
    // as the available area.
    const QuickChoiceLayout l = QuickChoiceGeometry(names.size(), kListTop, kWidth, mainWindow,
                                                    screen ? screen->availableGeometry() : QRect());
    FilterWahlLBox->setGeometry(8, kListTop, kWidth - 16, l.listHeight);
    OhneFilterBtn->setGeometry(8, kListTop + l.listHeight + 8, kWidth - 16, 26);
    // QRect's bottom is the last row inside the button, so + 1 is the first free row and + 2 the
    // gap: a top of 100 and height 26 give bottom 125 and the next button at 128.
    CancelBtn->setGeometry(8, OhneFilterBtn->geometry().bottom() + 1 + 2, kWidth - 16, 26);
    setFixedSize(l.frame.size());
    move(l.frame.topLeft());
    ShowModal(*this);
}

void TFilterWahlForm::FilterWahlLBoxClick(int row) {
    // A negative row must not be passed on, since -1 stands for no choice there.
    if (row >= 0) ApplyQuickChoice(session_, choice_, row);
    accept();
}

void TFilterWahlForm::OhneFilterBtnClick() {
    ApplyQuickChoice(session_, choice_, -1);
    accept();
}

bool TFilterWahlForm::eventFilter(QObject* watched, QEvent* event) {
    // A click below the last entry marks nothing and closes without a change.
    if (watched == FilterWahlLBox->viewport() && event->type() == QEvent::MouseButtonRelease &&
        !FilterWahlLBox->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFilterWahlForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x51, 0x4F, 0x4F));
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    // The outline runs from 1 to width - 2, for 200 pixels from 1 to 198, which leaves one pixel
    // free on each side.
    p.drawRect(1, 1, width() - 3, height() - 3);
}
