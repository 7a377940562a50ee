/*
 * Builds the widgets that show a month account and fills or clears them. BuildAccountSums creates
 * the labels and stores their pointers in an AccountSums, which ShowAccountSums and
 * ClearAccountSums then use, so it has to run before them. The list builders return widgets owned
 * by the given parent. Two small helpers show text modally.
 */
#include "timerec/forms/accountwidgets.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/forms/listmessageform.h"
#include "core/forms/modal.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/monthaccount.h"

QLabel* AccountValueLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // A QLabel does not paint its palette's window colour by itself; without this the grey set
    // below would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));  // 14211288
    l->setPalette(p);
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    l->setMinimumWidth(70);
    return l;
}

QTreeWidget* BookingRowsList(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(14);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFont(QFont(QStringLiteral("Courier New"), 9));
    // A tree widget has no grid of its own, so the borders of the items draw the lines.
    list->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    // One width for each of the 14 columns set above; a new column needs an entry here and in the
    // loop. Together they take 606 pixels, which fits into the minimum width of 700.
    const int widths[14] = {60, 24, 54, 26, 54, 26, 50, 20, 50, 50, 50, 44, 32, 66};
    for (int c = 0; c < 14; ++c) list->setColumnWidth(c, widths[c]);
    list->setMinimumSize(700, 380);
    return list;
}

QTreeWidget* BookingLegendList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("ErlaeuterungListView"));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setColumnCount(3);
    list->setColumnWidth(0, 24);
    list->setColumnWidth(1, 16);
    // The order matters: the corrections form overwrites the text of row 0 with its own time
    // reference. The texts go through fromUtf8 because they may hold umlauts.
    const char* legend[5][2] = {{"*", "Bezug aktuelle Serverzeit"},
                                {"m", "Manuelle Korrektur"},
                                {"S", "Storno"},
                                {"P", "Abzug Pausen"},
                                {"Z", "Abzug Zeitgrenzen"}};
    for (const auto& l : legend)
        new QTreeWidgetItem(list, {QString::fromLatin1(l[0]), QStringLiteral("="), QString::fromUtf8(l[1])});
    // Five rows at 20 pixels plus 6 for the frame give 106, so a sixth legend row needs a larger
    // factor.
    list->setFixedHeight(5 * 20 + 6);
    return list;
}

// The pointers in s are set here and stay owned by parent, so s must not be used after parent is
// gone. The rows appear in the order of the add calls, since all of them share the counter row.
QGridLayout* BuildAccountSums(QWidget* parent, const AccountSumsCaptions& captions,
                              std::function<void()> onArrow, AccountSums& s) {
    auto* sums = new QGridLayout;
    int row = 0;
    auto* title = new QLabel(QStringLiteral(" Summen"), parent);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    sums->addWidget(title, row, 0);
    // The mark shares the first row with the title: row moves on only once the mark has been
    // placed in column 1.
    s.overlap = new QLabel(QStringLiteral("?"), parent);
    s.overlap->setObjectName(QStringLiteral("StaticText2"));
    s.overlap->setStyleSheet(
        QStringLiteral("background: red; color: white; font-weight: bold; padding: 0 4px"));
    s.overlap->setAlignment(Qt::AlignCenter);
    sums->addWidget(s.overlap, row++, 1, Qt::AlignRight);
    s.StaticText23 = AccountValueLabel("StaticText23", parent);
    // Wide enough for the longest period line, so that its year is never cut.
    s.StaticText23->setMinimumWidth(
        s.StaticText23->fontMetrics().horizontalAdvance(AccountPeriodLine(12, 31, 2000)) +
        s.StaticText23->contentsMargins().left() + s.StaticText23->contentsMargins().right() + 4);
    sums->addWidget(s.StaticText23, row++, 0, 1, 2);
    // Both captions start empty because their texts depend on the settings; the window using them
    // fills them in.
    s.vacationCaption = new QLabel(parent);
    s.sickCaption = new QLabel(parent);
    s.balanceCaption = new QLabel(QString::fromUtf8(captions.balance), parent);
    s.balanceCaption->setObjectName(QStringLiteral("StaticText16"));
    // Puts one caption and its value label into the next row. The label pointer is taken by
    // reference, so that the new label lands in the member of s named in the call.
    auto add = [&](QWidget* caption, QLabel*& value, const char* name) {
        // Room above the line box: a capital's umlaut ("Übertrag") rises above the font's ascent.
        caption->setMinimumHeight(caption->fontMetrics().height() + 4);
        value = AccountValueLabel(name, parent);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(caption, row, 0);
        sums->addWidget(value, row++, 1);
    };
    auto text = [parent](const char* t) { return new QLabel(QString::fromUtf8(t), parent); };
    add(text("   Zeitbuchungen"), s.StaticText17, "StaticText17");
    add(s.vacationCaption, s.StaticText18, "StaticText18");
    add(s.sickCaption, s.StaticText19, "StaticText19");
    s.arrow = new QLabel(QStringLiteral("➜"), parent);
    s.arrow->setObjectName(QStringLiteral("PfeilnuImage"));
    s.arrow->setToolTip(QStringLiteral("Externe Zeiten"));
    OnClick(s.arrow, std::move(onArrow));
    // Caption and arrow are packed into one widget, because add takes a single widget for the
    // caption column.
    auto* externalBox = new QWidget(parent);
    auto* external = new QHBoxLayout(externalBox);
    external->setContentsMargins(0, 0, 0, 0);
    external->addWidget(text("+ Externe Zeiten"));
    external->addWidget(s.arrow);
    add(externalBox, s.StaticText31, "StaticText31");
    add(text(captions.actual), s.StaticText20, "StaticText20");
    add(text("+ Übertrag Vormonat"), s.StaticText34, "StaticText34");
    add(text("+ Korrektur-Stunden"), s.StaticText45, "StaticText45");
    add(text(captions.periodTarget), s.StaticText21, "StaticText21");
    add(s.balanceCaption, s.StaticText22, "StaticText22");
    // An empty row of 12 pixels sets the account's sums apart from the monthly figures below.
    sums->setRowMinimumHeight(row++, 12);
    add(text("Sollzeit Monat"), s.StaticText25, "StaticText25");
    add(text("Arbeitstage Monat"), s.StaticText27, "StaticText27");
    add(text("Sollzeit Arbeitstag"), s.StaticText29, "StaticText29");
    add(text("Arb.tage Zeitraum"), s.StaticText33, "StaticText33");
    // The row after the last one takes up spare height, which keeps the labels together at the
    // top.
    sums->setRowStretch(row, 1);
    return sums;
}

void ShowAccountSums(const MonthAccountLabels& l, const AccountSums& s) {
    // The table holds pointers to the texts, not copies, and is used up within this call. A new
    // value label needs a pair here and an entry in the list of ClearAccountSums.
    const std::pair<QLabel*, const QString*> values[] = {
        {s.StaticText23, &l.period},       {s.StaticText17, &l.booked},
        {s.StaticText18, &l.vacation},     {s.StaticText19, &l.sick},
        {s.StaticText31, &l.external},     {s.StaticText20, &l.actual},
        {s.StaticText34, &l.carryOver},    {s.StaticText45, &l.correction},
        {s.StaticText21, &l.periodTarget}, {s.StaticText22, &l.balance},
        {s.StaticText25, &l.monthTarget},  {s.StaticText27, &l.workingDaysMonth},
        {s.StaticText29, &l.targetPerDay}, {s.StaticText33, &l.workingDaysPeriod}};
    for (const auto& [label, text] : values) label->setText(*text);
}

void ClearAccountSums(const AccountSums& s, const QString& periodPrefix) {
    // The period label is missing here because it gets its prefix below. Captions and the overlap
    // mark stay as they are, so the caller has to hide the mark itself.
    for (QLabel* l : {s.StaticText17, s.StaticText18, s.StaticText19, s.StaticText31, s.StaticText20,
                      s.StaticText34, s.StaticText45, s.StaticText21, s.StaticText22, s.StaticText25,
                      s.StaticText27, s.StaticText29, s.StaticText33})
        l->clear();
    s.StaticText23->setText(periodPrefix + QString(24, u' '));
}

void ShowLeftAlignedNotice(QWidget* parent, const QString& text) {
    // The dialog lives on the stack, so ShowModal must not return before it is closed.
    QDialog notice(parent);
    notice.setWindowTitle(QStringLiteral("VELORIN"));
    auto* box = new QVBoxLayout(&notice);
    auto* label = new QLabel(text, &notice);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this Qt would guess the format and could render text that looks like markup as rich
    // text, losing tabs and line breaks.
    label->setTextFormat(Qt::PlainText);
    box->addWidget(label);
    auto* ok = new QPushButton(QStringLiteral("OK"), &notice);
    QObject::connect(ok, &QPushButton::clicked, &notice, &QDialog::accept);
    box->addWidget(ok, 0, Qt::AlignCenter);
    ShowModal(notice);
}

void ShowInTextWindow(TLBoxMessageForm* window, const QStringList& lines) {
    if (!window) return;
    window->MessageREdit->setPlainText(lines.join(u'\n'));
    ShowModal(*window);
}
