#include "timerec/forms/employeecardform.h"

#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringConverter>
#include <QStyle>
#include <QTextStream>
#include <QTreeWidget>

#include "appointments/dayeditgates.h"
#include "core/catalogue.h"
#include "core/forms/modal.h"
#include "core/targethours.h"
#include "timerec/bookinglimits.h"
#include "core/foldersettings.h"
#include "core/messages.h"
#include "core/openinghooks.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "printing/printingsession.h"
#include "session/session.h"
#include "staff/employees.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"
#include "timerec/bookingdisplay.h"
#include "timerec/contactcaptions.h"
#include "timerec/monthbookings.h"
#include "timerec/timerecordingsession.h"

namespace {

constexpr int kHelpTopic = 20;

QLabel* ValueLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));  // 14211288
    l->setPalette(p);
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    l->setMinimumWidth(70);
    return l;
}

QLabel* Named(QLabel* l, const char* name) {
    l->setObjectName(QString::fromLatin1(name));
    return l;
}


}  // namespace

TMaAnzTelForm::TMaAnzTelForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MaAnzTelForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter-Info"));
    auto* grid = new QGridLayout(this);

    StaticText1 = Named(new QLabel(this), "StaticText1");
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    MaSText = Named(new QLabel(this), "MaSText");
    MaSText->hide();
    MaAbtLabel = Named(new QLabel(this), "MaAbtLabel");
    BezTelefonLabel = Named(new QLabel(this), "BezTelefonLabel");
    MaTelLabel = Named(new QLabel(this), "MaTelLabel");
    BezMobilLabel = Named(new QLabel(this), "BezMobilLabel");
    MaMobilLabel = Named(new QLabel(this), "MaMobilLabel");
    BezMailLabel = Named(new QLabel(this), "BezMailLabel");
    MaMailLabel = Named(new QLabel(this), "MaMailLabel");
    HilfeImage = HelpImage(kHelpTopic, this);
    auto* contact = new QGridLayout;
    contact->addWidget(new QLabel(QStringLiteral("Mitarbeiter"), this), 0, 0);
    contact->addWidget(StaticText1, 0, 1);
    contact->addWidget(new QLabel(QStringLiteral("Abteilung"), this), 1, 0);
    contact->addWidget(MaAbtLabel, 1, 1);
    contact->addWidget(BezTelefonLabel, 2, 0);
    contact->addWidget(MaTelLabel, 2, 1);
    contact->addWidget(BezMobilLabel, 3, 0);
    contact->addWidget(MaMobilLabel, 3, 1);
    contact->addWidget(BezMailLabel, 4, 0);
    contact->addWidget(MaMailLabel, 4, 1);
    contact->addWidget(HilfeImage, 0, 2, Qt::AlignRight | Qt::AlignTop);
    contact->setColumnStretch(1, 1);
    grid->addLayout(contact, 0, 0, 1, 2);

    Label1 = Named(new QLabel(this), "Label1");
    Label1->setFont(bold);
    Label2 = Named(new QLabel(this), "Label2");
    Label2->setStyleSheet(QStringLiteral("color: #B90000"));
    InfoImage = Named(new QLabel(this), "InfoImage");
    InfoImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20));
    InfoImage->setToolTip(QStringLiteral("Info anzeigen"));
    OnClick(InfoImage, [this] { InfoImageClick(); });
    auto* head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addWidget(Label2, 1);
    head->addWidget(InfoImage);
    grid->addLayout(head, 1, 0);

    MaAnzTelListView = new QTreeWidget(this);
    MaAnzTelListView->setObjectName(QStringLiteral("MaAnzTelListView"));
    MaAnzTelListView->setColumnCount(14);
    MaAnzTelListView->setHeaderHidden(true);
    MaAnzTelListView->setRootIsDecorated(false);
    MaAnzTelListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    MaAnzTelListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MaAnzTelListView->setFont(QFont(QStringLiteral("Courier New"), 9));
    MaAnzTelListView->setStyleSheet(QStringLiteral("QTreeWidget::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    const int widths[14] = {60, 24, 54, 26, 54, 26, 50, 20, 50, 50, 50, 44, 32, 66};
    for (int c = 0; c < 14; ++c) MaAnzTelListView->setColumnWidth(c, widths[c]);
    MaAnzTelListView->setMinimumSize(700, 380);
    grid->addWidget(MaAnzTelListView, 2, 0, 2, 1);

    auto* buttons = new QHBoxLayout;
    AnzeigeBtn = PlainButton(QStringLiteral("&Monatswerte anzeigen"), this);
    AnzeigeBtn->setObjectName(QStringLiteral("AnzeigeBtn"));
    ExportBuchungBtn = PlainButton(QStringLiteral("Buchungen in &Datei exportieren"), this);
    ExportBuchungBtn->setObjectName(QStringLiteral("ExportBuchungBtn"));
    MonatGrafikBtn = PlainButton(QStringLiteral("&Monatsgrafik anzeigen"), this);
    MonatGrafikBtn->setObjectName(QStringLiteral("MonatGrafikBtn"));
    CloseBtn = PlainButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    for (QPushButton* b : {AnzeigeBtn, ExportBuchungBtn, MonatGrafikBtn}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(AnzeigeBtn, &QPushButton::clicked, this, [this] { AnzeigeBtnClick(); });
    connect(ExportBuchungBtn, &QPushButton::clicked, this, [this] { ExportBuchungBtnClick(); });
    connect(MonatGrafikBtn, &QPushButton::clicked, this, [this] {
        if (ShowGraphic) ShowGraphic(StaticText1->text(), MaSText->text());
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Sums and targets beside the list.
    auto* sums = new QGridLayout;
    int row = 0;
    auto* title = new QLabel(QStringLiteral(" Summen"), this);
    title->setFont(bold);
    sums->addWidget(title, row, 0);
    StaticText2 = Named(new QLabel(QStringLiteral("?"), this), "StaticText2");
    StaticText2->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; padding: 0 4px"));
    StaticText2->setAlignment(Qt::AlignCenter);
    sums->addWidget(StaticText2, row++, 1, Qt::AlignRight);
    StaticText23 = ValueLabel("StaticText23", this);
    sums->addWidget(StaticText23, row++, 0, 1, 2);
    StaticText18Caption = new QLabel(this);
    StaticText19Caption = new QLabel(this);
    StaticText16 = Named(new QLabel(QStringLiteral("Überstunden"), this), "StaticText16");
    auto add = [&](QWidget* caption, QLabel*& value, const char* name) {
        value = ValueLabel(name, this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(caption, row, 0);
        sums->addWidget(value, row++, 1);
    };
    auto text = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    add(text("   Zeitbuchungen"), StaticText17, "StaticText17");
    add(StaticText18Caption, StaticText18, "StaticText18");
    add(StaticText19Caption, StaticText19, "StaticText19");
    PfeilnuImage = Named(new QLabel(QStringLiteral("➜"), this), "PfeilnuImage");
    PfeilnuImage->setToolTip(QStringLiteral("Externe Zeiten"));
    OnClick(PfeilnuImage, [this] { PfeilnuImageClick(); });
    auto* external = new QHBoxLayout;
    external->addWidget(text("+ Externe Zeiten"));
    external->addWidget(PfeilnuImage);
    auto* externalBox = new QWidget(this);
    externalBox->setLayout(external);
    external->setContentsMargins(0, 0, 0, 0);
    add(externalBox, StaticText31, "StaticText31");
    add(text("= Ist - Zeit"), StaticText20, "StaticText20");
    add(text("+ Übertrag Vormonat"), StaticText34, "StaticText34");
    add(text("+ Korrektur-Stunden"), StaticText45, "StaticText45");
    add(text("- Sollzeit Zeitraum"), StaticText21, "StaticText21");
    add(StaticText16, StaticText22, "StaticText22");
    sums->setRowMinimumHeight(row++, 12);
    add(text("Sollzeit Monat"), StaticText25, "StaticText25");
    add(text("Arbeitstage Monat"), StaticText27, "StaticText27");
    add(text("Sollzeit Arbeitstag"), StaticText29, "StaticText29");
    add(text("Arb.tage Zeitraum"), StaticText33, "StaticText33");
    sums->setRowStretch(row, 1);
    grid->addLayout(sums, 2, 1);

    ErlaeuterungListView = new QTreeWidget(this);
    ErlaeuterungListView->setObjectName(QStringLiteral("ErlaeuterungListView"));
    ErlaeuterungListView->setHeaderHidden(true);
    ErlaeuterungListView->setRootIsDecorated(false);
    ErlaeuterungListView->setColumnCount(3);
    ErlaeuterungListView->setColumnWidth(0, 24);
    ErlaeuterungListView->setColumnWidth(1, 16);
    const char* legend[5][2] = {{"*", "Bezug aktuelle Serverzeit"}, {"m", "Manuelle Korrektur"}, {"S", "Storno"},
                                {"P", "Abzug Pausen"}, {"Z", "Abzug Zeitgrenzen"}};
    for (const auto& l : legend)
        new QTreeWidgetItem(ErlaeuterungListView,
                            {QString::fromLatin1(l[0]), QStringLiteral("="), QString::fromUtf8(l[1])});
    ErlaeuterungListView->setFixedHeight(5 * 20 + 6);
    grid->addWidget(ErlaeuterungListView, 3, 1);
}

void TMaAnzTelForm::ClearValues() {
    for (QLabel* l : {StaticText17, StaticText18, StaticText19, StaticText31, StaticText20, StaticText34,
                      StaticText45, StaticText21, StaticText22, StaticText25, StaticText27, StaticText29,
                      StaticText33})
        l->clear();
    StaticText23->setText(QStringLiteral(" für Zeitraum:") + QString(24, u' '));
}

void TMaAnzTelForm::ShowFor(const ContactCard& card) {
    MaSText->setText(card.MaSText);
    const ContactCaptionsState& captions = ContactCaptions();
    BezTelefonLabel->setText(captions.phoneCaption);
    BezMobilLabel->setText(captions.mobileCaption);
    BezMailLabel->setText(captions.mailCaption);
    MaTelLabel->setText(card.phoneCaption);
    MaMobilLabel->setText(card.mobileCaption);
    MaMailLabel->setText(card.mailCaption);
    MaAbtLabel->setText(card.departmentCaption);
    ShowModal(*this);
}

void TMaAnzTelForm::showEvent(QShowEvent* event) {
    Label1->setText(QString::asprintf("  Zeitbuchungen in  %2.2i / %4.4i", View().shownMonth, View().shownYear));
    Label2->clear();
    StaticText2->hide();
    StaticText1->setText(DisplayNameOf(MaSText->text()));
    ClearValues();
    ErlaeuterungListView->topLevelItem(0)->setText(2, QStringLiteral("Bezug akt.Serverzeit"));
    StaticText18Caption->setText(QStringLiteral("+ ") + KindName(4));
    StaticText19Caption->setText(QStringLiteral("+ ") + KindName(5));
    ActiveTimeRecordingSession().lastAccount.minutesPerKind.fill(0);
    MonatGrafikBtn->setEnabled(false);
    ExportBuchungBtn->setEnabled(false);
    QDialog::showEvent(event);
}

void TMaAnzTelForm::done(int result) {
    MonBuchREdit.clear();
    MaAnzTelListView->clear();
    QDialog::done(result);
}

void TMaAnzTelForm::AnzeigeBtnClick() {
    PasswordPrompt().promptMode = 0;
    const QString key = MaSText->text();
    View().currentEmployeeKey = key;
    if (CheckAppointmentEditRight(0) != 1) return;
    Session& s = ActiveSession();
    const MonthBookingsView v = ShowMonthBookings(s.timeRecording, s.printing, key);
    if (!v.loaded) return;
    ErlaeuterungListView->topLevelItem(0)->setText(2, v.referenceText);
    const MonthAccountLabels& L = v.account.labels;
    const std::pair<QLabel*, const QString*> values[] = {
        {StaticText23, &L.period},       {StaticText17, &L.booked},      {StaticText18, &L.vacation},
        {StaticText19, &L.sick},         {StaticText31, &L.external},    {StaticText20, &L.actual},
        {StaticText34, &L.carryOver},    {StaticText45, &L.correction},  {StaticText21, &L.periodTarget},
        {StaticText22, &L.balance},      {StaticText25, &L.monthTarget}, {StaticText27, &L.workingDaysMonth},
        {StaticText29, &L.targetPerDay}, {StaticText33, &L.workingDaysPeriod}};
    for (const auto& [label, text] : values) label->setText(*text);
    StaticText16->setText(L.balanceCaption);
    MaAnzTelListView->clear();
    if (!v.HasBookings()) {
        MonBuchREdit = {QString(), kNoBookingsText};
        Label2->setText(QStringLiteral("Keine Buchungen vorhanden"));
        StaticText2->setVisible(v.overlap);
        return;
    }
    Label2->clear();
    MonBuchREdit = v.displayLines;
    for (const QString& line : v.displayLines) {
        auto* item = new QTreeWidgetItem(MaAnzTelListView, line.isEmpty() ? QStringList() : DisplayRowCells(line));
        for (int c = 0; c < 14; ++c)
            if (c != 0 && c != 5 && c != 12) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < 14; ++c) MaAnzTelListView->resizeColumnToContents(c);
    ExportBuchungBtn->setEnabled(!MonBuchREdit.isEmpty());
    MonatGrafikBtn->setEnabled(!MonBuchREdit.isEmpty());
    StaticText2->setVisible(v.overlap);
    if (v.overlap) ShowMessageDialog(kOverlapMessage);
}

void TMaAnzTelForm::ExportBuchungBtnClick() {
    const QDateTime now = Clock::Now();
    const QString key = MaSText->text();
    const QString proposed = BookingExportFileName(View().shownYear, View().shownMonth, now, key);
    const QString path = AskExportPath ? AskExportPath(proposed) : QString();
    if (path.isEmpty()) return;
    BookingExportHeader h{View().shownYear, View().shownMonth, StaticText1->text(), now,
                          ErlaeuterungListView->topLevelItem(0)->text(2)};
    if (!SaveBookingExport(path, BookingExportLines(h, MonBuchREdit))) return;
    ShowMessageDialog(QStringLiteral("Daten wurden gespeichert!"));
}

void TMaAnzTelForm::InfoImageClick() {
    TimeRecordingSession& tr = ActiveTimeRecordingSession();
    const BookingLimits limits = LoadBookingTimeLimits(DataFolder().path, View().shownYear, TargetHours().TargetList);
    tr.bookingLimitFrom = limits.from;
    tr.bookingLimitTo = limits.to;
    const SystemSettingsState& s = SystemSettings();
    const int m = std::clamp(View().shownMonth, 1, 12) - 1;
    const QString text =
        BookingInformationText(tr.bookingLimitFrom[m], tr.bookingLimitTo[m], {s.breakWindow1, s.breakWindow2, s.breakWindow3});
    if (ShowLeftAligned)
        ShowLeftAligned(text);
    else
        ShowMessageDialog(text);
}

void TMaAnzTelForm::PfeilnuImageClick() {
    QStringList names;
    for (int i = 0; i < kExternalKinds; ++i) names << KindName(i);
    const QStringList lines = BuildExternalTimesExplanation(SystemSettings().externalTimeTypeFlags,
                                                            ActiveTimeRecordingSession().lastAccount.minutesPerKind, names);
    if (ShowTextWindow) ShowTextWindow(lines);
}
