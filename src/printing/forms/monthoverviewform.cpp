/*
 * Shows one employee's month list as a scrollable picture and passes it on to the printer, a PDF,
 * mail, upload or the graphic form. Each showing runs FormShow, which rebuilds the list, sizes the
 * window to it and paints it; PaintMonthList then decides whether printing and export are enabled.
 * The later actions read the list and employee from session_.printing and the heading from
 * ReportMonthYear, so they depend on FormShow having run. The free functions serve other callers
 * too: heading labels, the choice of a PDF target, and the delivery of a written PDF.
 */
#include "printing/forms/monthoverviewform.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/forms/refusalview.h"
#include "core/mainlayout.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/forms/mailform.h"
#include "office/forms/pdfupload.h"
#include "office/forms/serverkeyquestions.h"
#include "office/mailconnection.h"
#include "office/officesession.h"
#include "office/pdfdelivery.h"
#include "office/uploadconnection.h"
#include "planner/canvas.h"
#include "planner/plannerstate.h"
#include "platform/clock.h"
#include "printing/forms/monthgraphicform.h"
#include "printing/monthoverview.h"
#include "printing/monthpdf.h"
#include "printing/monthpdfdelivery.h"
#include "printing/printingsession.h"
#include "printing/printpreview.h"
#include "recurring/dayreport.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/passwords.h"

// The parent owns the label, so callers keep the plain pointer only as long as the parent lives.
QLabel* OverviewCaption(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    l->setStyleSheet(QStringLiteral("background: white; color: grey; font: 16px Tahoma;"));
    return l;
}

// The key label is hidden from the start: it only stores the employee's key, which GrafikBtnClick
// later reads back from it. The labels belong to parent; the returned struct merely points at
// them.
OverviewHeading AddOverviewHeading(QWidget* parent, const QRect& firmGeometry) {
    OverviewHeading h;
    h.firm = new QLabel(parent);
    h.firm->setObjectName(QStringLiteral("FirmBezLabel"));
    h.firm->setGeometry(firmGeometry);
    h.firm->setStyleSheet(QStringLiteral("color: #525252; font: 13px Tahoma;"));
    h.monthYear = OverviewCaption(parent, "ZeigMonatJahrSText", {25, 48, 216, 22});
    h.longName = OverviewCaption(parent, "StaticText6", {247, 48, 236, 22});
    h.key = new QLabel(parent);
    h.key->setObjectName(QStringLiteral("StaticText3"));
    h.key->hide();
    return h;
}

// The starting path is folder and proposed joined as they are, so folder must end in "/". On
// cancel both strings stay untouched; otherwise folder is returned with its closing "/", ready for
// the same joining again.
bool ChoosePdfTarget(QWidget* parent, QString& folder, QString& fileName, const QString& proposed) {
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QString(), folder + proposed, QStringLiteral("PDF (*.pdf)"));
    if (chosen.isEmpty()) return false;
    folder = QFileInfo(chosen).absolutePath() + u'/';
    fileName = QFileInfo(chosen).fileName();
    return true;
}

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

}  // namespace

// The windows links may be null; the actions that need another form then do nothing.
TMonatDruckForm::TMonatDruckForm(Session& session, MonthOverviewLinks* windows, QWidget* parent)
    : QDialog(parent), session_(session), windows_(windows) {
    setObjectName(QStringLiteral("MonatDruckForm"));
    setWindowTitle(QStringLiteral("  Monatsübersicht"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setFixedWidth(780);
    setMinimumHeight(240);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));
    setPalette(pal);
    setAutoFillBackground(true);

    PrintBtn = Button(this, "PrintBtn", QStringLiteral("&Drucken"), {24, 8, 88, 25});
    GrafikBtn = Button(this, "GrafikBtn", QStringLiteral("&Grafik"), {114, 8, 70, 25});
    ExportPdfBtn = Button(this, "ExportPdfBtn", QStringLiteral("PDF erstellen"), {186, 8, 96, 25});
    CloseBtn = Button(this, "CloseBtn", QStringLiteral("&Schließen"), {288, 8, 88, 25});
    // The firm label starts 16 pixels right of the close button. QRect's right() is the last
    // column inside, 375 here, so the added 1 gives the true edge of 376 and the label begins at
    // 392.
    const OverviewHeading heading =
        AddOverviewHeading(this, {CloseBtn->geometry().right() + 1 + 16, 8, 360, 20});
    FirmBezLabel = heading.firm;
    ZeigMonatJahrSText = heading.monthYear;
    StaticText6 = heading.longName;
    StaticText3 = heading.key;
    MUPanel = new QWidget(this);
    MUPanel->setObjectName(QStringLiteral("MUPanel"));
    MUPanel->setAutoFillBackground(true);
    QPalette silver = MUPanel->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    MUPanel->setPalette(silver);
    MUImage = new QLabel(MUPanel);
    MUImage->setObjectName(QStringLiteral("MUImage"));
    MUImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    // The bar counts percent of the scrollable distance, not pixels as in the graphic form;
    // VertScrollBarScroll converts it.
    VertScrollBar->setRange(0, 100);
    VertScrollBar->setPageStep(50);
    VertScrollBar->setSingleStep(20);
    // The box is never shown by this form, yet its state still decides the large font in
    // PrintMonthTo.
    Arial11CBox = new QCheckBox(QStringLiteral("gr.S."), this);
    Arial11CBox->setObjectName(QStringLiteral("Arial11CBox"));
    Arial11CBox->hide();
    ExportPdfBtn->setEnabled(false);

    connect(PrintBtn, &QPushButton::clicked, this, &TMonatDruckForm::PrintBtnClick);
    connect(ExportPdfBtn, &QPushButton::clicked, this, &TMonatDruckForm::ExportPdfBtnClick);
    connect(GrafikBtn, &QPushButton::clicked, this, &TMonatDruckForm::GrafikBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(VertScrollBar, &QScrollBar::valueChanged, this, &TMonatDruckForm::VertScrollBarScroll);
}

// The list is rebuilt on every show event, so a dialog that is opened again picks up the employee
// and month now in view.
void TMonatDruckForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The order matters: the list gives the picture height, the height gives the window size, and only
// then is the picture painted at the panel's final width.
void TMonatDruckForm::FormShow() {
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1600, 1000);
    resize(width(), work.height() - 2 * WindowMargin);
    const QString key = session_.view.currentEmployeeKey;
    FirmBezLabel->setText(ApplicationTitle());
    ReportMonthYear = ReportMonthYearOf(session_.planner.view.monthCaption, session_.view.shownYear);
    ZeigMonatJahrSText->setText(ReportMonthYear);
    // A PDF written during an earlier showing no longer counts for this one.
    PdfBuilt = 0;
    StaticText3->setText(key);
    StaticText6->setText(LongNameOrKey(session_, key));
    // Both buttons stay off until PaintMonthList reports that something was drawn.
    PrintBtn->setEnabled(false);
    ExportPdfBtn->setEnabled(false);
    const QStringList& lines =
        BuildMonthOverview(session_, {key, session_.view.shownYear, session_.view.shownMonth,
                                      session_.workstation.extendedDescriptionsInEmployeeMonth});
    ReportRowCount = MonthListRowCount(lines);
    // An empty list still gets a picture of 200 pixels, so the panel does not collapse.
    pictureHeight_ = lines.isEmpty() ? 200 : ReportRowCount * LinePitch + 80;
    // The panel needs its size from the new window height before it can be compared with the
    // picture.
    PlacePicture();
    // A short list makes the window shorter.
    const int panelHeight = MUPanel->height();
    if (pictureHeight_ < panelHeight) {
        VertScrollBar->hide();
        // The spare panel height is taken off the window. With a window of 900 the panel has 788;
        // a picture of 500 leaves 288 over, so the window becomes 612 and the panel exactly 500.
        // Below 240 it does not shrink.
        resize(width(), std::max(240, height() - (panelHeight - pictureHeight_)));
        PlacePicture();
    } else {
        VertScrollBar->show();
        // One step moves by about one panel: 2400 pixels in a panel of 788 are 3 whole panels, and
        // 100 / 3 gives a step of 33 percent. The inner maxima keep the divisors above zero, the
        // outer one keeps the bar movable for very long lists.
        const int step = std::max(1, 100 / std::max(1, pictureHeight_ / std::max(1, panelHeight)));
        VertScrollBar->setSingleStep(step);
        VertScrollBar->setPageStep(step);
    }
    // Centring comes after the last resize, since rect() must already have the final size.
    move(work.center() - rect().center());
    KeepOnScreen(this);
    VertScrollBar->setValue(0);
    PaintMonthList();
}

// Runs on each resize as well as from FormShow. The picture keeps its current y, so a resize does
// not throw the scroll position back to the top.
void TMonatDruckForm::PlacePicture() {
    MUPanel->setGeometry(20, 96, width() - 40, std::max(0, height() - 96 - 16));
    VertScrollBar->setGeometry(width() - 17, 96, 17, MUPanel->height());
    MUImage->setGeometry(0, MUImage->y(), MUPanel->width(), pictureHeight_);
}

void TMonatDruckForm::PaintMonthList() {
    QImage picture(MUPanel->width(), pictureHeight_, QImage::Format_RGB32);
    PainterBackend backend(&picture);
    Canvas canvas(&backend);
    const PrintingSession& s = session_.printing;
    // The leading "::" picks the free function; without it the member of the same name would hide
    // it.
    const bool any = ::PaintMonthList(session_, canvas, s.monthList, s.reportEmployeeName, picture.width(),
                                      picture.height());
    canvas.Flush();
    MUImage->setPixmap(QPixmap::fromImage(picture));
    // Printing and export are allowed only when the painter reports content, so an empty month
    // cannot be sent on from here.
    PrintBtn->setEnabled(any);
    ExportPdfBtn->setEnabled(any);
}

// Collects the request from the state of the last showing, writes the PDF and then delivers it.
// Cancelling the file dialog or any outcome other than Written ends the method before PdfBuilt is
// set and before anything is mailed or uploaded.
void TMonatDruckForm::ExportPdfBtnClick() {
    const PrintingSession& s = session_.printing;
    MonthPdfRequest request;
    request.monthList = s.monthList;
    request.employee = s.reportEmployeeName;
    request.longName = StaticText6->text();
    request.monthYear = ReportMonthYear;
    request.programTitle = ApplicationTitle();
    request.year = session_.view.shownYear;
    request.month = session_.view.shownMonth;
    request.withStamp = session_.workstation.pdfAction == PdfAction::Email;
    // The click time is read once, so the proposed file name and the mail text rest on the same
    // moment.
    request.clickTime = Clock::Now();
    request.folder = session_.dataFolder.path + QStringLiteral("pdf-dateien/");
    // Without the dialog request.fileName stays empty, which is why the name used afterwards comes
    // from the result.
    if (session_.workstation.pdfFolderDialog) {
        const QString proposed = MonthPdfFileName(request.year, request.month, request.longName,
                                                  request.withStamp, request.clickTime);
        if (!ChoosePdfTarget(this, request.folder, request.fileName, proposed)) return;
    }
    const QString password =
        DayPdfPassword(session_.workstation.pdfPassword, session_.staff.passwords.passwordLines,
                       request.employee, session_.folderSettings.settingsLines);
    const ReportPdfResult result = ExportMonthPdf(session_, request, ProtectedPdfWriter(password));
    // The refusal is handed over before the outcome is tested, so it is not lost when the method
    // returns on the next line.
    ShowRefusal(result.refusal);
    if (result.outcome != ReportPdfOutcome::Written) return;
    ShowMessageDialog(result.savedText);
    PdfBuilt = 1;
    PdfFolder = result.folder;
    PdfFileName = result.fileName;
    DeliverWrittenPdf(session_, windows_, request.employee, PdfFolder,
                      MonthPdfMailInput{ReportMonthYear, request.longName, PdfFileName, request.clickTime});
}

// Turns the workstation's PDF action and the two enabled flags into one path: mail with the file
// attached, upload alone, or upload followed by a mail with a link. For any other delivery it
// returns and the PDF simply stays in its folder.
void DeliverWrittenPdf(Session& session, PdfMailLinks* windows, const QString& employee,
                       const QString& folder, const MonthPdfMailInput& mailInput,
                       const QString& sftpFailureFormat) {
    const MonthPdfDelivery delivery =
        DeliveryFor(session.workstation.pdfAction, session.office.mailConnection.pdfMailEnabled,
                    session.office.uploadConnection.pdfUploadEnabled);
    if (delivery == MonthPdfDelivery::Mail) {
        MailWrittenPdf(session, windows, MonthPdfAttachedMail(mailInput), employee, folder,
                       mailInput.fileName, true);
        return;
    }
    if (delivery != MonthPdfDelivery::Upload && delivery != MonthPdfDelivery::UploadAndLinkMail) return;
    OfficeSession& office = session.office;
    const QString remoteName = AskAndUploadPdf(session, folder, mailInput.fileName, sftpFailureFormat);
    // An empty name means there is no uploaded file to link to, so no mail is prepared.
    if (remoteName.isEmpty()) return;
    if (delivery != MonthPdfDelivery::UploadAndLinkMail) return;
    const UploadConnectionState& upload = office.uploadConnection;
    // The link joins web address, folder and remote name with "/". The remote name is the one the
    // upload returned, which need not be the local file name.
    MailWrittenPdf(session, windows,
                   MonthPdfLinkMail(mailInput, upload.webAddress + u'/' + upload.folder + u'/' + remoteName),
                   employee, folder, mailInput.fileName, false);
}

// Fills the mail form for both kinds of mail. Everything that depends on the attachment is set in
// either case, so a form used before for an attached file does not keep its name or path when a
// link mail follows. A missing form ends the method silently.
void MailWrittenPdf(Session& session, PdfMailLinks* windows, const MonthPdfMail& mail,
                    const QString& employee, const QString& folder, const QString& fileName,
                    bool withAttachment) {
    TPdfEmailForm* form = windows ? windows->pdfEmailForm() : nullptr;
    if (!form) return;
    // The contact lines are reloaded first because the recipient is looked up in them just below.
    ReloadContactLines(session);
    form->setWindowTitle(kPdfMailCaption);
    form->AnMailadresseLabel->setText(MonthPdfRecipient(session.staff.contacts.ContactLines, employee));
    form->BetreffEdit->setText(mail.subject);
    form->AngefuegtImage->setVisible(withAttachment);
    form->AngefuegtLabel->setText(withAttachment ? fileName : QString());
    // Without the attachment picture the label starts 30 pixels further left and is 30 wider, so
    // its right edge stays at 672 both ways.
    form->AngefuegtLabel->setGeometry(withAttachment ? 122 : 92, form->AngefuegtLabel->y(),
                                      withAttachment ? 550 : 580, form->AngefuegtLabel->height());
    form->BodyREdit->setPlainText(mail.body);
    form->AttachmentPath = withAttachment ? folder + fileName : QString();
    form->HasAttachment = withAttachment ? 1 : 0;
    // The casts give the pointers one common type, which the braced list needs. Nothing in this
    // function shows these widgets again.
    for (QWidget* w :
         {static_cast<QWidget*>(form->TerminGeloeschtCBox), static_cast<QWidget*>(form->KopieCBox),
          static_cast<QWidget*>(form->AbsenCBox), static_cast<QWidget*>(form->InfoImage2)})
        w->hide();
    ShowModal(*form);
}

// The graphic form draws from the same session list, so only the heading texts and the key are
// passed. ShowFor comes before ShowModal because it lays out the window.
void TMonatDruckForm::GrafikBtnClick() {
    TMonatGrafikForm* graphic = windows_ ? windows_->monatGrafikForm() : nullptr;
    if (!graphic) return;
    graphic->ShowFor(ReportMonthYear, StaticText6->text(), StaticText3->text());
    ShowModal(*graphic);
}

void TMonatDruckForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlacePicture();
}

void TMonatDruckForm::VertScrollBarScroll(int position) {
    // Position is a percentage of the hidden height: with a panel of 788 and a picture of 2400,
    // position 50 gives -1612 * 50 / 100 = -806, and 100 brings the lower edges together. The
    // minimum holds a picture shorter than the panel at the top.
    MUImage->move(0, std::min(0, (MUPanel->height() - pictureHeight_) * position / 100));
}

void TMonatDruckForm::PrintBtnClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Takes the print-to-file choice out of the dialog.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintMonthTo(printer);
}

// Kept apart from the dialog, so it prints to whatever printer it is given and checks for an empty
// list itself.
void TMonatDruckForm::PrintMonthTo(QPrinter& printer) {
    printer.setDocName(kPrintJobTitle);
    const PrintingSession& s = session_.printing;
    if (s.monthList.isEmpty()) {
        ShowMessageDialog(kEmptyPrintoutMessage);
        return;
    }
    MonthPrintout printout;
    printout.lines = s.monthList;
    printout.employee = s.reportEmployeeName;
    // The name is looked up from the list's own employee, not from the one currently in view, so
    // heading and lines belong together.
    printout.longName = LongNameOrKey(session_, s.reportEmployeeName);
    printout.monthYear = ReportMonthYear;
    printout.programTitle = ApplicationTitle();
    printout.printedAt = Clock::Now();
    printout.largeFont = Arial11CBox->isChecked();
    (void)PrintMonthList(session_, printer, printout);
}
