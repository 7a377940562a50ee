/*
 * Shows one employee's contact data in a modal dialog and, on request, the bookings and time
 * account of the month shown in the planner. ShowFor stores the employee key in the hidden label
 * MaSText and opens the dialog; showEvent then looks up the name by that key and resets sums,
 * captions and buttons. AnzeigeBtnClick loads the month and fills the list, the sums and
 * MonBuchREdit, and the export later writes those same lines. Month and year come from the
 * session's view each time. Closing by done empties the lines and the list, so the next employee
 * starts without them.
 */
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
#include "appointments/forms/editrightview.h"
#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/help.h"
#include "core/systemsettings.h"
#include "core/targethours.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "printing/printingsession.h"
#include "session/session.h"
#include "staff/contactcaptions.h"
#include "staff/employees.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"
#include "timerec/bookingdisplay.h"
#include "timerec/bookinglimits.h"
#include "timerec/forms/timegraphicform.h"
#include "timerec/monthbookings.h"
#include "timerec/timerecordingsession.h"

namespace {

constexpr int kHelpTopic = 20;

// Returns the label it was given, so that creating and naming fit into one expression.
QLabel* Named(QLabel* l, const char* name) {
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// Builds the widgets once; their values come later from ShowFor, showEvent and AnzeigeBtnClick.
// graphic and textWindow may be null, which is why the month graphic button tests graphic_ before
// using it.
TMaAnzTelForm::TMaAnzTelForm(Session& session, TMonatGrafikZeForm* graphic, TLBoxMessageForm* textWindow,
                             QWidget* parent)
    : QDialog(parent), session_(session), graphic_(graphic), textWindow_(textWindow) {
    setObjectName(QStringLiteral("MaAnzTelForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter-Info"));
    auto* grid = new QGridLayout(this);

    StaticText1 = Named(new QLabel(this), "StaticText1");
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    // This label is the dialog's store for the employee key: the button handlers read the key from
    // here and not from a member of its own.
    MaSText = Named(new QLabel(this), "MaSText");
    MaSText->hide();
    MaAbtLabel = Named(new QLabel(this), "MaAbtLabel");
    BezTelefonLabel = Named(new QLabel(this), "BezTelefonLabel");
    MaTelLabel = Named(new QLabel(this), "MaTelLabel");
    BezMobilLabel = Named(new QLabel(this), "BezMobilLabel");
    MaMobilLabel = Named(new QLabel(this), "MaMobilLabel");
    BezMailLabel = Named(new QLabel(this), "BezMailLabel");
    MaMailLabel = Named(new QLabel(this), "MaMailLabel");
    HilfeImage = HelpImage(session_, kHelpTopic, this);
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
    SetStandardPixmapOnShow(InfoImage, QStyle::SP_MessageBoxInformation, 20);
    InfoImage->setToolTip(QStringLiteral("Info anzeigen"));
    OnClick(InfoImage, [this] { InfoImageClick(); });
    auto* head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addWidget(Label2, 1);
    head->addWidget(InfoImage);
    grid->addLayout(head, 1, 0);

    MaAnzTelListView = BookingRowsList("MaAnzTelListView", this);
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
        if (graphic_) graphic_->ShowFor(StaticText1->text(), MaSText->text());
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Sums and targets beside the list.
    AccountSums sums;
    // BuildAccountSums fills sums with the labels it creates and returns the layout holding them.
    // The public members and sums_ then point to the same widgets, so a value set through sums_
    // also shows in StaticText23 and the others.
    grid->addLayout(BuildAccountSums(
                        this, {"= Ist - Zeit", "- Sollzeit Zeitraum", "Überstunden"},
                        [this] { PfeilnuImageClick(); }, sums),
                    2, 1);
    StaticText2 = sums.overlap;
    StaticText16 = sums.balanceCaption;
    StaticText18Caption = sums.vacationCaption;
    StaticText19Caption = sums.sickCaption;
    PfeilnuImage = sums.arrow;
    StaticText23 = sums.StaticText23;
    StaticText17 = sums.StaticText17;
    StaticText18 = sums.StaticText18;
    StaticText19 = sums.StaticText19;
    StaticText31 = sums.StaticText31;
    StaticText20 = sums.StaticText20;
    StaticText34 = sums.StaticText34;
    StaticText45 = sums.StaticText45;
    StaticText21 = sums.StaticText21;
    StaticText22 = sums.StaticText22;
    StaticText25 = sums.StaticText25;
    StaticText27 = sums.StaticText27;
    StaticText29 = sums.StaticText29;
    StaticText33 = sums.StaticText33;
    sums_ = sums;
    ErlaeuterungListView = BookingLegendList(this);
    grid->addWidget(ErlaeuterungListView, 3, 1);
}

void TMaAnzTelForm::ClearValues() {
    ClearAccountSums(sums_, QStringLiteral(" für Zeitraum:"));
}

// The destructor still calls into the session, so the session must outlive this dialog.
TMaAnzTelForm::~TMaAnzTelForm() {
    session_.planner.contactCard.Release(*this);
}

void TMaAnzTelForm::ShowContactCard(const ContactCard& card) {
    ShowFor(card);
}

// The key has to be in MaSText before ShowModal, because showEvent derives the employee's name
// from it. Only the contact part is filled here; bookings wait for AnzeigeBtnClick.
void TMaAnzTelForm::ShowFor(const ContactCard& card) {
    MaSText->setText(card.employeeKey);
    const ContactCaptionsState& captions = session_.staff.contactCaptions;
    BezTelefonLabel->setText(captions.phoneCaption);
    BezMobilLabel->setText(captions.mobileCaption);
    BezMailLabel->setText(captions.mailCaption);
    MaTelLabel->setText(card.phoneCaption);
    MaMobilLabel->setText(card.mobileCaption);
    MaMailLabel->setText(card.mailCaption);
    MaAbtLabel->setText(card.departmentCaption);
    ShowModal(*this);
}

// Puts the dialog back to "nothing loaded yet" on showing. The precision in the format pads with
// zeros: month 3 of 2024 gives "03 / 2024".
void TMaAnzTelForm::showEvent(QShowEvent* event) {
    Label1->setText(QString::asprintf("  Zeitbuchungen in  %2.2i / %4.4i", session_.view.shownMonth,
                                      session_.view.shownYear));
    Label2->clear();
    StaticText2->hide();
    StaticText1->setText(DisplayNameOf(session_, MaSText->text()));
    ClearValues();
    ErlaeuterungListView->topLevelItem(0)->setText(2, QStringLiteral("Bezug akt.Serverzeit"));
    // KindName counts from 0, so indexes 4 and 5 are the kinds 5 and 6. Their names come from the
    // folder settings and are set on each showing, which picks up a renamed kind.
    StaticText18Caption->setText(QStringLiteral("+ ") + KindName(session_.folderSettings, 4));
    StaticText19Caption->setText(QStringLiteral("+ ") + KindName(session_.folderSettings, 5));
    // The account lives in the session and not in this dialog. Without the zeros,
    // PfeilnuImageClick could explain the minutes of an employee viewed earlier before anything is
    // loaded for this one.
    session_.timeRecording.lastAccount.minutesPerKind.fill(0);
    // Graphic and export stay off until AnzeigeBtnClick has lines to work on.
    MonatGrafikBtn->setEnabled(false);
    ExportBuchungBtn->setEnabled(false);
    QDialog::showEvent(event);
}

// QDialog sends accept and reject through done, so the clean-up placed here also covers the close
// button and the Escape key.
void TMaAnzTelForm::done(int result) {
    MonBuchREdit.clear();
    MaAnzTelListView->clear();
    QDialog::done(result);
}

// Loads and shows the month in stages: right, reading, sums, then the booking rows. Each early
// return leaves the later stages untouched.
void TMaAnzTelForm::AnzeigeBtnClick() {
    const QString key = MaSText->text();
    // The right is asked for the shown employee without passing a key, so the key must be in the
    // session's view first. It stays there even if the right is refused.
    session_.view.currentEmployeeKey = key;
    if (!EditRightGranted(session_, EditRightFor::ShownEmployee)) return;
    const MonthBookingsView v = ShowMonthBookings(session_, key);
    // The refusal is passed on before loaded is tested, so a partly unread month can be reported
    // and still be displayed.
    ShowRefusal(v.unread);
    if (!v.loaded) return;
    // Replaces the text set by showEvent. The export reads it back from this very cell for its
    // header.
    ErlaeuterungListView->topLevelItem(0)->setText(2, v.referenceText);
    const MonthAccountLabels& L = v.account.labels;
    ShowAccountSums(L, sums_);
    StaticText16->setText(L.balanceCaption);
    MaAnzTelListView->clear();
    // The sums are already on screen at this point, so a month without bookings still shows its
    // account. The list stays empty, and the notice goes to Label2 and MonBuchREdit.
    if (!v.HasBookings()) {
        MonBuchREdit = {QString(), kNoBookingsText};
        Label2->setText(QStringLiteral("Keine Buchungen vorhanden"));
        StaticText2->setVisible(v.overlap);
        return;
    }
    Label2->clear();
    MonBuchREdit = v.displayLines;
    // An empty display line becomes a row without cells rather than being skipped, which keeps the
    // list row for row equal to MonBuchREdit.
    for (const QString& line : v.displayLines) {
        auto* item =
            new QTreeWidgetItem(MaAnzTelListView, line.isEmpty() ? QStringList() : DisplayRowCells(line));
        // Columns 0, 5 and 12 keep the default alignment; the other eleven of the fourteen are set
        // to the right.
        for (int c = 0; c < 14; ++c)
            if (c != 0 && c != 5 && c != 12) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < 14; ++c) MaAnzTelListView->resizeColumnToContents(c);
    // The list of display lines decides about both buttons, as there is nothing to export or draw
    // without it.
    ExportBuchungBtn->setEnabled(!MonBuchREdit.isEmpty());
    MonatGrafikBtn->setEnabled(!MonBuchREdit.isEmpty());
    StaticText2->setVisible(v.overlap);
    if (v.overlap) ShowMessageDialog(kOverlapMessage);
}

// Writes the lines in MonBuchREdit without loading the month again. The clock is read once, so the
// proposed file name and the header carry the same time.
void TMaAnzTelForm::ExportBuchungBtnClick() {
    const QDateTime now = Clock::Now();
    const QString key = MaSText->text();
    const QString proposed =
        BookingExportFileName(session_.view.shownYear, session_.view.shownMonth, now, key);
    // An unset AskExportPath counts as a cancelled dialog: the path is empty and nothing is
    // written.
    const QString path = AskExportPath ? AskExportPath(proposed) : QString();
    if (path.isEmpty()) return;
    BookingExportHeader h{session_.view.shownYear, session_.view.shownMonth, StaticText1->text(), now,
                          ErlaeuterungListView->topLevelItem(0)->text(2)};
    // A Refusal that tests true means the file was not saved; it is shown and the success message
    // is skipped.
    if (const Refusal refused = SaveBookingExport(path, BookingExportLines(h, MonBuchREdit))) {
        ShowRefusal(refused);
        return;
    }
    ShowMessageDialog(QStringLiteral("Daten wurden gespeichert!"));
}

void TMaAnzTelForm::InfoImageClick() {
    Refusal unread;
    const QString information = ShownMonthBookingInformation(session_, unread);
    ShowRefusal(unread);
    ShowLeftAlignedNotice(this, information);
}

// Names, flags and minutes describe the same kinds by position, so the names must be gathered in
// index order from 0. Before the first load the minutes are the zeros from showEvent.
void TMaAnzTelForm::PfeilnuImageClick() {
    QStringList names;
    for (int i = 0; i < kExternalKinds; ++i) names << KindName(session_.folderSettings, i);
    const QStringList lines =
        BuildExternalTimesExplanation(session_.systemSettings.externalTimeTypeFlags,
                                      session_.timeRecording.lastAccount.minutesPerKind, names);
    ShowInTextWindow(textWindow_, lines);
}
