/*
 * Fills in a vacation request for the employee of the workstation, previews it and prepares it as
 * a mail. FormShow loads account figures, applicant data and the date on each show. Ticking a kind
 * of leave or typing a day count updates requestedDays_, and UpdateRemainingAfter derives the days
 * left from it. CurrentRequest then gathers the widgets' contents into one VacationRequest, which
 * both the preview and the mail are made from. The labels therefore carry data, some of them
 * hidden, and FormShow must have run before a request is taken.
 */
#include "vacation/forms/vacationrequestform.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "core/mainlayout.h"
#include "core/workstationstate.h"
#include "office/forms/mailform.h"
#include "office/officesession.h"
#include "platform/clock.h"
#include "session/session.h"
#include "vacation/forms/approverform.h"

namespace {
constexpr int kHelpTopic = 310;
const QColor kRowGrey = ToQColor(0xD8D8D8);
// One pair for each kind of leave: the first code is the start date, the second the end date. Kind
// 2 has E for its start and F for its end. No code may occur twice, as it tells the fields apart
// for the date picker.
constexpr char16_t kPickerCodes[kLeaveKindCount][2] = {
    {u'A', u'B'}, {u'C', u'D'}, {u'E', u'F'}, {u'G', u'H'}};

void SetBase(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// Red or a dark green; the caller decides, as for the figures before and after the request.
void SetTextColour(QLabel* label, bool red) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(0, 128, 0));
    label->setPalette(p);
}

QLabel* Figure(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(60);
    return l;
}
}  // namespace

// The mail form may be null; MailForm then creates one when it is first needed.
TUrlAntragForm::TUrlAntragForm(Session& session, TPdfEmailForm* mailForm, QWidget* parent)
    : QDialog(parent), session_(session), DatePickerFields(session.views.datePicker), mailForm_(mailForm) {
    setWindowTitle(QStringLiteral("  Formular Urlaubsantrag"));
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    MaNameLabel = label("MaNameLabel");
    // Hidden labels hold what the user need not see but CurrentRequest reads: the employee's key
    // here, and further down the applicant's address, the approver's key and the approver's
    // address.
    MaNameLabel->hide();
    ViewMaNameLabel = label("ViewMaNameLabel");
    AbtLabel = label("AbtLabel");
    PersNrLabel = label("PersNrLabel");
    MaNameEmailLabel = label("MaNameEmailLabel");
    MaNameEmailLabel->hide();
    RVjLabel = Figure(this);
    KorrLabel = Figure(this);
    UrlLabel = Figure(this);
    GesLabel = Figure(this);
    VerLabel = Figure(this);
    RvALabel = Figure(this);
    RnALabel = Figure(this);
    AntrDatumLabel = label("AntrDatumLabel");
    ViewAntrStellerLabel = label("ViewAntrStellerLabel");
    AntrGenehmiLabel = label("AntrGenehmiLabel");
    AntrGenehmiLabel->hide();
    ViewAntrGenehmiLabel = label("ViewAntrGenehmiLabel");
    ViewAntrGenehmiLabel->setMinimumWidth(180);
    GemehmiEmailLabel = label("GemehmiEmailLabel");
    GemehmiEmailLabel->hide();
    BemerkungREdit = new QPlainTextEdit(this);
    BemerkungREdit->setObjectName(QStringLiteral("BemerkungREdit"));
    BemerkungREdit->setMaximumHeight(80);
    MaWahlBtn = new QPushButton(QStringLiteral("&Auswählen"), this);
    DelSBtn = new QPushButton(QStringLiteral("X"), this);
    DelSBtn->setToolTip(QStringLiteral("Eintrag löschen"));
    DelSBtn->setFixedWidth(28);
    PreviewBtn = new QPushButton(QStringLiteral("Vorschau Antrag "), this);
    PreviewBlankBtn = new QPushButton(QStringLiteral("Leeres Formular "), this);
    PdfCreateSendBtn = new QPushButton(QStringLiteral("Antrag per E-Mail senden"), this);
    HilfeImage = new QPushButton(QStringLiteral("?"), this);
    HilfeImage->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    HilfeImage->setFixedWidth(28);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);

    auto* title = new QLabel(QStringLiteral("Urlaubsantrag"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("von Mitarbeiter(in)"), this), 0, 0);
    head->addWidget(new QLabel(QStringLiteral("Personal-Nr."), this), 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Abteilung"), this), 0, 2);
    head->addWidget(ViewMaNameLabel, 1, 0);
    head->addWidget(PersNrLabel, 1, 1);
    head->addWidget(AbtLabel, 1, 2);

    auto* account = new QGridLayout;
    // A caption and its value take two grid columns, so logical column 1 lands in grid columns 2
    // and 3.
    const auto accountRow = [&](int row, int column, const QString& caption, QLabel* value) {
        account->addWidget(new QLabel(caption, this), row, column * 2);
        account->addWidget(value, row, column * 2 + 1);
    };
    accountRow(0, 0, QStringLiteral("Resturlaub aus Vorjahr"), RVjLabel);
    accountRow(1, 0, QStringLiteral("Korrekturtage"), KorrLabel);
    accountRow(2, 0, QStringLiteral("Urlaubsanspruch pro Jahr"), UrlLabel);
    accountRow(0, 1, QStringLiteral("Gesamt - Urlaubsanspruch lfd. Jahr"), GesLabel);
    accountRow(1, 1, QStringLiteral("Bereits verplanter Urlaubsanspruch"), VerLabel);
    accountRow(2, 1, QStringLiteral("Resturlaubsanspruch vor Antrag "), RvALabel);

    auto* kinds = new QGridLayout;
    kinds->addWidget(new QLabel(QStringLiteral("Ich beantrage"), this), 0, 0);
    kinds->addWidget(new QLabel(QStringLiteral("von"), this), 0, 1);
    kinds->addWidget(new QLabel(QStringLiteral("bis einschl."), this), 0, 2);
    kinds->addWidget(new QLabel(QStringLiteral("Anzahl Tage"), this), 0, 3);
    // Prefixes, captions, picker codes and the widget arrays share one index, the kind of leave. A
    // change of order must be made in all of them, or a caption would stand beside another kind's
    // fields.
    static const char* const prefixes[kLeaveKindCount] = {"BU", "UA", "SU", "UU"};
    static const char16_t* const captions[kLeaveKindCount] = {
        u"  bezahlten Urlaub", u"  Überstundenausgleich", u"  Sonderurlaub", u"  unbezahlten Urlaub"};
    for (int i = 0; i < kLeaveKindCount; ++i) {
        const QString prefix = QString::fromLatin1(prefixes[i]);
        KindCBox[i] = new QCheckBox(QString::fromUtf16(captions[i]), this);
        KindCBox[i]->setObjectName(prefix + QStringLiteral("_CBox"));
        VonLabel[i] = new QLineEdit(this);
        VonLabel[i]->setObjectName(prefix + QStringLiteral("vonLabel"));
        BisLabel[i] = new QLineEdit(this);
        BisLabel[i]->setObjectName(prefix + QStringLiteral("bisLabel"));
        TageEdit[i] = new QLineEdit(this);
        TageEdit[i]->setObjectName(prefix + QStringLiteral("TageEdit"));
        TageEdit[i]->setMaxLength(4);
        TageEdit[i]->setAlignment(Qt::AlignRight);
        // The dates cannot be typed; they come from the date picker, for which the two fields are
        // registered below.
        for (QLineEdit* e : {VonLabel[i], BisLabel[i]}) {
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignCenter);
            e->setMaximumWidth(110);
        }
        TageEdit[i]->setMaximumWidth(60);
        DatePickerFields.Register(QChar(kPickerCodes[i][0]), VonLabel[i]);
        DatePickerFields.Register(QChar(kPickerCodes[i][1]), BisLabel[i]);
        kinds->addWidget(KindCBox[i], i + 1, 0);
        kinds->addWidget(VonLabel[i], i + 1, 1);
        kinds->addWidget(BisLabel[i], i + 1, 2);
        kinds->addWidget(TageEdit[i], i + 1, 3);
        // clicked is sent for the user's click but not for setChecked, so code that sets a tick
        // must call KindCBoxClick itself.
        connect(KindCBox[i], &QCheckBox::clicked, this, [this, i] { KindCBoxClick(i); });
        // textChanged is also sent when code changes the text, so each clear() of a filled field
        // runs TageEditChange as well.
        connect(TageEdit[i], &QLineEdit::textChanged, this, [this, i] { TageEditChange(i); });
    }
    // Row 0 is the heading and the four kinds take rows 1 to 4, which leaves row 5 for the sum.
    // Another kind would need this row moved.
    kinds->addWidget(new QLabel(QStringLiteral("Resturlaubsanspruch nach Antrag "), this), 5, 1, 1, 2);
    kinds->addWidget(RnALabel, 5, 3);

    auto* sign = new QGridLayout;
    sign->addWidget(new QLabel(QStringLiteral("Datum / Antragsteller"), this), 0, 0);
    sign->addWidget(AntrDatumLabel, 0, 1);
    sign->addWidget(ViewAntrStellerLabel, 0, 2, 1, 3);
    sign->addWidget(new QLabel(QStringLiteral("Genehmigung von"), this), 1, 0);
    sign->addWidget(ViewAntrGenehmiLabel, 1, 1, 1, 2);
    sign->addWidget(MaWahlBtn, 1, 3);
    sign->addWidget(DelSBtn, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HilfeImage);
    buttons->addStretch();
    buttons->addWidget(PreviewBtn);
    buttons->addWidget(PreviewBlankBtn);
    buttons->addWidget(PdfCreateSendBtn);
    buttons->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(head);
    layout->addLayout(account);
    layout->addLayout(kinds);
    layout->addWidget(new QLabel(
        QStringLiteral("Bemerkung      (  für Sonderurlaub und unbezahlten Urlaub erforderlich ) "), this));
    layout->addWidget(BemerkungREdit);
    layout->addLayout(sign);
    layout->addLayout(buttons);
    resize(720, 620);

    // The click handler does the whole set-up of a row, so the start state and the state after
    // unticking cannot differ.
    for (int i = 0; i < kLeaveKindCount; ++i) KindCBoxClick(i);  // every row starts unticked and grey

    connect(BemerkungREdit, &QPlainTextEdit::textChanged, this, &TUrlAntragForm::BemerkungREditChange);
    connect(MaWahlBtn, &QPushButton::clicked, this, &TUrlAntragForm::MaWahlBtnClick);
    connect(DelSBtn, &QPushButton::clicked, this, &TUrlAntragForm::DelSBtnClick);
    connect(PreviewBtn, &QPushButton::clicked, this, [this] {
        // Taken once, so the check, the report and the file name all use the same state of the
        // form.
        const VacationRequest request = CurrentRequest();
        if (const QString refusal = RequestRefusal(request, RequestUse::Preview); !refusal.isEmpty()) {
            ShowMessageDialog(refusal);
            return;
        }
        ShowPreview(FillRequestDataset(request, ApplicationTitle()),
                    VacationRequestPdfName(request.openedAt, request.applicantName));
    });
    // The blank form needs no check of the entries. Its empty name tells ShowPreview to set
    // neither a document name nor an output file.
    connect(PreviewBlankBtn, &QPushButton::clicked, this,
            [this] { ShowPreview(FillBlankDataset(ApplicationTitle()), {}); });
    connect(PdfCreateSendBtn, &QPushButton::clicked, this, &TUrlAntragForm::PdfCreateSendBtnClick);
    connect(HilfeImage, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, kHelpTopic); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// The form is filled before the base class handles the event, so it does not appear with the
// figures of the last show.
void TUrlAntragForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Loads what belongs to the employee and the day. Ticks, dates, day counts, remark and approver
// are not reset, so a form that is closed and shown again still has them.
void TUrlAntragForm::FormShow() {
    const WorkstationSettings& s = session_.workstation;
    const QString key = s.workstationEmployee;
    // Without a stored name the key stands in for it, on the form and in the request.
    const QString name = s.workstationEmployeeName.isEmpty() ? key : s.workstationEmployeeName;
    MaNameLabel->setText(key);
    // The two leading spaces are only for the look; CurrentRequest cuts them off again with
    // mid(2), so both places must change together.
    ViewMaNameLabel->setText(QStringLiteral("  ") + name);
    ViewAntrStellerLabel->setText(QStringLiteral("  ") + name);

    // This call fills the session's RequestLabels, which are read right below; the order must
    // stay.
    for (const Refusal& unread : ShowVacationAccount(session_, key, VacationAccountShow::RequestLabels))
        ShowRefusal(unread);
    const VacationRequestLabels& l = session_.vacation.accounts.RequestLabels;
    RVjLabel->setText(l.carryOver);
    KorrLabel->setText(l.correction);
    UrlLabel->setText(l.entitlement);
    GesLabel->setText(l.total);
    VerLabel->setText(l.planned);
    RvALabel->setText(l.remaining);
    SetTextColour(RvALabel, l.remainingRed);

    // The day counts still on the form count again, so the figure after the
    // request matches what is shown.
    std::array<LeaveRow, kLeaveKindCount> rows;
    for (int i = 0; i < kLeaveKindCount; ++i) rows[i].days = TageEdit[i]->text();
    requestedDays_ = DaysOfRows(rows);
    // Reads the text of RvALabel, so it has to follow the account labels above.
    UpdateRemainingAfter();

    // Taken once per show: the date on the form, the one in the request and the one in the PDF
    // name come from the same moment.
    openedAt_ = Clock::Now();
    AntrDatumLabel->setText(openedAt_.toString(QStringLiteral("dd.MM.yyyy")));

    // A scratch request that carries the key in and department, personnel number and mail address
    // out. contacts_ goes along, and TakeApprover later looks up the approver's address in it.
    VacationRequest master;
    master.applicantKey = key;
    FillApplicantData(session_, master, contacts_);
    AbtLabel->setText(master.department);
    PersNrLabel->setText(master.personnelNumber);
    MaNameEmailLabel->setText(master.applicantMail);
}

// Collects the request from the widgets as they stand, without checking it; the preview and the
// mail each make their own check. Only the day numbers and the opening time come from fields,
// since the widgets hold them merely as text.
VacationRequest TUrlAntragForm::CurrentRequest() const {
    VacationRequest q;
    q.applicantKey = MaNameLabel->text();
    // Drops the two leading spaces: "  Name" becomes "Name", and an empty label stays empty.
    q.applicantName = ViewMaNameLabel->text().mid(2);
    q.department = AbtLabel->text();
    q.personnelNumber = PersNrLabel->text();
    q.applicantMail = MaNameEmailLabel->text();
    q.account.carryOver = RVjLabel->text();
    q.account.correction = KorrLabel->text();
    q.account.entitlement = UrlLabel->text();
    q.account.total = GesLabel->text();
    q.account.planned = VerLabel->text();
    q.account.remaining = RvALabel->text();
    for (int i = 0; i < kLeaveKindCount; ++i) {
        // The order is tick, start, end, days and must match the members of LeaveRow.
        q.rows[i] = {KindCBox[i]->isChecked(), VonLabel[i]->text(), BisLabel[i]->text(), TageEdit[i]->text()};
    }
    q.requestedDays = requestedDays_;
    q.remark = BemerkungREdit->toPlainText();
    q.openedAt = openedAt_;
    q.approverKey = AntrGenehmiLabel->text();
    q.approverName = ViewAntrGenehmiLabel->text().mid(2);
    q.approverMail = GemehmiEmailLabel->text();
    return q;
}

// Empties the row on ticking as well as on unticking, so an unticked kind leaves no dates or days
// behind in the request.
void TUrlAntragForm::KindCBoxClick(int kind) {
    VonLabel[kind]->clear();
    BisLabel[kind]->clear();
    TageEdit[kind]->clear();
    // Set here as well, because clear() on an already empty field sends no textChanged and
    // TageEditChange would not run.
    requestedDays_[kind] = 0.0;
    const bool on = KindCBox[kind]->isChecked();
    for (QLineEdit* e : {VonLabel[kind], BisLabel[kind]}) {
        // A disabled field takes no click, so the picker opens only for a ticked kind.
        e->setEnabled(on);
        e->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        SetBase(e, on ? QColor(Qt::white) : kRowGrey);
    }
    // The tick alone decides whether days can be entered: an unticked kind keeps its field
    // read-only and grey.
    TageEdit[kind]->setReadOnly(!on);
    SetBase(TageEdit[kind], on ? QColor(Qt::white) : kRowGrey);
    UpdateRemainingAfter();
}

// Runs on each keystroke. A text that is no day count is removed at once, with a message where the
// parser gives one, so requestedDays_ holds only accepted numbers.
void TUrlAntragForm::TageEditChange(int kind) {
    const DayCountInput input = ParseDayCount(TageEdit[kind]->text());
    if (!input.days) {
        if (!input.refusal.isEmpty()) ShowMessageDialog(input.refusal);
        // The nested call sees an empty text; clearing an empty field sends no further signal, so
        // it ends there.
        TageEdit[kind]->clear();  // stores 0 through this handler
        TageEdit[kind]->setFocus();
        return;
    }
    requestedDays_[kind] = *input.days;
    UpdateRemainingAfter();
}

// Works from the label's text and not from a stored number, so the result fits the figure the user
// sees. Whoever changes RvALabel or requestedDays_ must call this afterwards.
void TUrlAntragForm::UpdateRemainingAfter() {
    const RemainingAfter after = RemainingAfterRequest(RvALabel->text(), requestedDays_);
    RnALabel->setText(after.text);
    SetTextColour(RnALabel, after.red);
}

// Keeps the remark to four lines by removing the fifth until no more than four are left. Seven
// pasted lines go to six, five and four, with one message for each pass. The first four lines
// always remain, wherever the new line came in.
void TUrlAntragForm::BemerkungREditChange() {
    if (BemerkungREdit->document()->blockCount() < 5) return;
    ShowMessageDialog(QStringLiteral("Bemerkungsfeld: Es sind maximal 4 Zeilen möglich"));
    QStringList lines = BemerkungREdit->toPlainText().split(u'\n');
    lines.removeAt(4);
    // Without the blocker setPlainText would send textChanged and enter this handler again in the
    // middle of the change. The further passes are made by the explicit call at the end.
    const QSignalBlocker block(BemerkungREdit);
    BemerkungREdit->setPlainText(lines.join(u'\n'));
    QTextCursor cursor = BemerkungREdit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    BemerkungREdit->setTextCursor(cursor);
    if (BemerkungREdit->document()->blockCount() >= 5) BemerkungREditChange();
}

// The chooser's list is filled by its FormShow before it appears, so the choice comes from the
// approver file as it is now.
void TUrlAntragForm::MaWahlBtnClick() {
    TUrlGenMaForm chooser(session_, this);
    chooser.FormShow();
    if (ShowModal(chooser) == QDialog::Accepted) TakeApprover(chooser.ChosenKey());
    // Cancelled: the approver and the address stay as they were.
}

// Sets key, shown name and address together, as CurrentRequest reads all three. An empty key gives
// an empty name without the leading spaces.
void TUrlAntragForm::TakeApprover(const QString& key) {
    AntrGenehmiLabel->setText(key);
    ViewAntrGenehmiLabel->setText(key.isEmpty() ? QString()
                                                : QStringLiteral("  ") + ApproverDisplayName(session_, key));
    GemehmiEmailLabel->setText(ApproverMail(contacts_, key));
}

// All three must go: an address left behind would still reach the request without an approver.
void TUrlAntragForm::DelSBtnClick() {
    AntrGenehmiLabel->clear();
    ViewAntrGenehmiLabel->clear();
    GemehmiEmailLabel->clear();
}

// The printer and the record must outlive the preview, which paints from both. That holds because
// ShowModal returns only when the preview is closed, and a record made in the caller's argument
// lives until then.
void TUrlAntragForm::ShowPreview(const VacationReportRecord& record, const QString& pdfName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Puts the origin at the corner of the sheet instead of the printable area, so the report's
    // positions do not shift with a printer's margins.
    printer.setFullPage(true);
    if (!pdfName.isEmpty()) {
        // The data folder's path is joined to the subfolder without a separator, so it must end in
        // one.
        printer.setDocName(pdfName);
        // Without a printer the preview's print saves a PDF: it proposes the request's name.
        if (QPrinterInfo::availablePrinters().isEmpty())
            printer.setOutputFileName(session_.dataFolder.path + QStringLiteral("pdf-dateien/") + pdfName);
    }
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Urlaubsantrag"));
    // Qt asks for the pages again whenever it needs them, for the view and for the print; the
    // report is drawn afresh from the same record each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&record](QPrinter* p) {
        QPainter painter(p);
        DrawVacationRequestReport(painter, record);
    });
    // Over the request form, and wholly on the free area of its screen: a
    // smaller screen gets a shorter window, the page scrolls in it. The desktop
    // frames the preview as it framed this form.
    const QSize frame = frameGeometry().size() - size();
    QRect wanted(QPoint(), QSize(900, 900) + frame);
    wanted.moveCenter(frameGeometry().center());
    const QRect kept = KeptInside(wanted, screen()->availableGeometry());
    // The kept rectangle includes the frame, while resize counts the contents only. With a frame
    // of 2 by 32 the wish is 902 by 932; on an area 800 high 800 is kept, and the contents get
    // 768. move, in contrast, places the frame's corner.
    preview.resize(kept.size() - frame);
    preview.move(kept.topLeft());
    ShowModal(preview);
}

// Prefers the form handed in. Otherwise its own is created once, reused later and deleted by Qt
// together with this window.
TPdfEmailForm* TUrlAntragForm::MailForm() {
    if (mailForm_) return mailForm_;
    if (!ownMailForm_) ownMailForm_ = new TPdfEmailForm(session_, this);
    return ownMailForm_;
}

// Prepares the PDF and the texts, then opens the mail form with them. If the preparation does not
// reach Ready, its message is shown and the mail form stays closed.
void TUrlAntragForm::PdfCreateSendBtnClick() {
    const VacationRequest request = CurrentRequest();
    const RequestSend send =
        PrepareRequestMail(session_.office, request, session_.dataFolder.path, ApplicationTitle());
    if (send.step != RequestSendStep::Ready) {
        ShowMessageDialog(send.message);
        return;
    }
    const RequestMailText text = RequestMailTexts(request);
    // The mail form is reused and may hold the state of an earlier mail, so each field and each
    // visibility that matters here is set anew.
    TPdfEmailForm* mail = MailForm();
    mail->setWindowTitle(QStringLiteral("  PDF-Datei per E-Mail versenden"));
    mail->AnMailadresseLabel->setText(request.approverMail);
    mail->BetreffEdit->setText(text.subject);
    mail->AngefuegtImage->show();
    mail->AngefuegtLabel->setText(QFileInfo(send.pdfPath).fileName());
    mail->BodyREdit->setPlainText(text.body);
    // The full path is what gets attached; the label above shows only the file name.
    mail->AttachmentPath = send.pdfPath;
    mail->HasAttachment = 1;
    mail->TerminGeloeschtCBox->hide();
    mail->AbsenCBox->hide();
    mail->InfoImage2->hide();
    mail->KopieCBox->show();
    // The copy to the applicant has to be chosen again for each request.
    mail->KopieCBox->setChecked(false);
    mail->KopieCBox->setText(text.copyCaption);
    // Without a possible copy the box is disabled and the address for it left empty, so no older
    // address remains.
    mail->KopieCBox->setEnabled(text.copyPossible);
    mail->KopieAnLabel->setText(text.copyPossible ? request.applicantMail : QString());
    ShowModal(*mail);
}
