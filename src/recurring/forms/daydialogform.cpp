/*
 * Shows the appointments of one employee-day and leads from there to the two editors, the printer
 * and a PDF that can be mailed or uploaded. The list and its captions are kept in
 * session_.appointments.dayEditGates, not in the dialog: a paint first rebuilds that state, then
 * copies it into the child widgets and draws the rows by hand. A mouse press is worked out by
 * PressDayList, and TellPress shows what came of it. Closing runs through done(), which closes the
 * day in the session before the window goes.
 */
#include "recurring/forms/daydialogform.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "appointments/forms/appointmentwidgets.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/forms/messagebox.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "core/mainlayout.h"
#include "core/tileimages.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/forms/mailform.h"
#include "office/forms/pdfupload.h"
#include "office/forms/preparedmailform.h"
#include "office/forms/serverkeyquestions.h"
#include "office/officesession.h"
#include "office/pdfdelivery.h"
#include "platform/clock.h"
#include "recurring/daydialogactions.h"
#include "recurring/daydialogeditors.h"
#include "recurring/daypdfdelivery.h"
#include "recurring/dayreport.h"
#include "recurring/forms/alldescriptionsform.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

using namespace DayListLayout;

namespace {

constexpr int kWidth = 872, kHeight = 527;
// Used for both the pixmap and the label that holds it. The third row's text line is at 2 + 2 * 17
// = 36 and its chip ends 15 pixels lower at 51, so a height of 52 just takes it.
constexpr QSize kLegendSize(156, 52);
const QColor kSilver = ToQColor(Colour::Silver);
const QColor kGray = ToQColor(Colour::Gray);
const QColor kDarkGrey = ToQColor(kCaptionColour);

QPushButton* Button(const QString& text, const QString& name, const QRect& place, QWidget* parent) {
    auto* b = PlainButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    return b;
}

// Text whose top edge is at (x, y).
void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

// A rectangle between two corners as the list's drawing gives them.
QRect Between(int left, int top, int right, int bottom) {
    // QRect counts its second corner as part of the rectangle, hence the minus one: Between(10, 0,
    // 20, 5) is 10 wide and 5 high and covers the pixels 10 to 19 across.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Draws the right and bottom edge of a box as one grey line each. Mind the order of the arguments:
// right, top, bottom, left.
void Shadow(QPainter& p, int right, int top, int bottom, int left) {
    p.setPen(kGray);
    p.drawLine(right - 1, top, right - 1, bottom);
    p.drawLine(right - 1, bottom, left, bottom);
}

// An empty text leaves just the box, and the pen then stays white; with a text it ends up black.
// Callers must set their own pen afterwards.
void WhiteBox(QPainter& p, int left, int y, int right, bool filled, const QString& text, int textX) {
    p.setPen(Qt::white);
    p.setBrush(filled ? QBrush(Qt::white) : Qt::NoBrush);
    p.drawRoundedRect(Between(left, y - 1, right, y + 15), 3, 3);
    if (text.isEmpty()) return;
    p.setPen(Qt::black);
    TextAt(p, textX, y, text);
}

// A kind chip as the list paints it, from (left, y - 1) to (left + 24, y + 15);
// the marks' places count from 16 pixels left of the chip, as in the list.
void KindChip(QPainter& p, int left, int y, const QColor& fill, const QColor& text,
              const QVector<DayListRowView::Mark>& marks, const QFont& font) {
    // Pen, brush and font all change here, and callers go on writing in their own font after the
    // chip, so the painter's state is put back at the end.
    p.save();
    p.setPen(fill);
    p.setBrush(fill);
    p.drawRoundedRect(Between(left, y - 1, left + 24, y + 15), 3, 3);
    p.setFont(font);
    p.setPen(text);
    // A mark with x = 20 lands 4 pixels inside the chip, at left + 4.
    for (const DayListRowView::Mark& m : marks) TextAt(p, left - 16 + m.x, y, m.text);
    p.restore();
}

// Declared ahead because PaintDayListRow, which must be visible to other files, stands outside the
// unnamed namespace and needs it before its definition further down.
QFont SmallFontOf(QFont font);
}  // namespace

void PaintDayListRow(QPainter& p, const DayListRowView& v, int left, int y, int descriptionRight) {
    // The chip starts 16 pixels into the row. KindChip takes these 16 off again for the marks, so
    // their x values count from the row's own left edge.
    KindChip(p, left + 16, y, ToQColor(v.chipColour), ToQColor(v.chipTextColour), v.ruleMarks,
             SmallFontOf(p.font()));
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    if (v.allDay) {
        TextAt(p, left + 50, y, QStringLiteral("ganztags"));
    } else {
        TextAt(p, left + 50, y, v.fromText);
        TextAt(p, left + 84, y, QStringLiteral("-"));
        TextAt(p, left + 90, y, v.toText);
    }
    // Long names and descriptions are cut at their column's edge instead of running into the next
    // one. The second setClipRect replaces the first and does not narrow it, and restore() lifts
    // the clipping before the caller draws its boxes to the right.
    p.save();
    p.setClipRect(Between(left + 134, y, left + 236, y + 16));
    TextAt(p, left + 134, y, v.kindName);
    p.setClipRect(Between(left + 242, y, descriptionRight, y + 16));
    TextAt(p, left + 242, y, v.description);
    p.restore();
}

namespace {
// The font of the marks in the chips, as the list writes them.
QFont SmallFontOf(QFont font) {
    font.setPointSize(8);
    return font;
}

// A narrow font for the pictures' words, which have little room.
QFont PictureTextFont(QFont font) {
    // Set in pixels, not points, because the pictures have a fixed pixel size: a point size would
    // grow with the screen's resolution and outrun them.
    font.setPixelSize(10);
    font.setStretch(QFont::Condensed);
    return font;
}

// The rule marks of recurring entries, each in a chip as the list draws it,
// with what it means: two columns of three.
QPixmap MarksLegendPicture(const QWidget& owner) {
    struct Entry {
        QChar rule, second;
        QString meaning;
    };
    // The order is the order of the places: LegendChipPlace fills row by row, so entries 0 and 1
    // share the top row. The loop below and the picture's size count on exactly six entries.
    const Entry entries[] = {
        {u'T', u'0', QStringLiteral("täglich")},   {u'W', u'0', QStringLiteral("wöchentlich")},
        {u'W', u'1', QStringLiteral("gerade KW")}, {u'W', u'2', QStringLiteral("ungerade KW")},
        {u'M', u'1', QStringLiteral("monatlich")}, {u'J', u'0', QStringLiteral("jährlich")},
    };
    QPixmap picture(kLegendSize);
    picture.fill(kSilver);
    QPainter p(&picture);
    const QFont chipFont = SmallFontOf(owner.font());
    p.setFont(PictureTextFont(owner.font()));
    for (int k = 0; k < 6; ++k) {
        const QPoint at = LegendChipPlace(k);
        // KindChip restores the painter, so the meaning beside the chip is still written in the
        // narrow picture font, not in the chip font.
        KindChip(p, at.x(), at.y(), kDarkGrey, Qt::white, RuleMarksInChip(entries[k].rule, entries[k].second),
                 chipFont);
        p.setPen(kDarkGrey);
        TextAt(p, at.x() + 27, at.y(), entries[k].meaning);
    }
    // Ends the painting before the pixmap is handed out, so that no active painter still holds it.
    p.end();
    return picture;
}

// An arrow down onto the column of kind chips and what a click there does.
QPixmap CopyHintPicture(const QWidget& owner) {
    // The size matches the label made for it in the constructor. The arrow's shaft is at x = 2 and
    // the head is centred on it, so the head's left corner at -1 falls just outside the picture.
    QPixmap picture(84, 18);
    picture.fill(kSilver);
    QPainter p(&picture);
    p.setPen(kDarkGrey);
    p.setBrush(kDarkGrey);
    p.drawLine(2, 1, 2, 12);
    const QPoint head[] = {{-1, 12}, {5, 12}, {2, 16}};
    p.drawPolygon(head, 3);
    p.setFont(PictureTextFont(owner.font()));
    TextAt(p, 9, 2, QStringLiteral("Termin kopieren"));
    p.end();
    return picture;
}

// Makes an empty label; its pixmap is set in showEvent.
QLabel* Picture(const QString& name, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

}  // namespace

// Even k go to the left column, odd k to the right, and the integer division gives the row: k = 3
// is column 1, row 1, so (74, 19).
QPoint LegendChipPlace(int k) {
    return QPoint(k % 2 == 0 ? 0 : 74, 2 + 17 * (k / 2));
}

// The widgets sit at fixed pixel places without a layout. The painting code reads the geometry of
// ZeigTag1SText, Label1 and ErwBesMemo to place the holiday bar, the lines and the lower frame, so
// moving one of these moves the drawing with it. The list itself is placed by the DayListLayout
// constants and does not follow.
TMaTerminForm::TMaTerminForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      ZeigTag1SText(CaptionBox(QStringLiteral("ZeigTag1SText"), QRect(164, 16, 216, 22), this)),
      StaticText2(CaptionBox(QStringLiteral("StaticText2"), QRect(395, 16, 216, 22), this)),
      TermUeberSText(new QLabel(this)),
      Label1(new QLabel(QStringLiteral(" Erweiterte Beschreibung   +T   "), this)),
      ErwBesMemo(new QPlainTextEdit(this)),
      AllePlusTexteBtn(Button(QStringLiteral("Alle +Texte anzeigen"), QStringLiteral("AllePlusTexteBtn"),
                              QRect(180, 432, 142, 25), this)),
      NeuTermBtn(Button(QStringLiteral("&Einmalige Termine ändern"), QStringLiteral("NeuTermBtn"),
                        QRect(24, 488, 177, 25), this)),
      WdhTerminBtn(Button(QStringLiteral("&Wiederkehrende Termine ändern"), QStringLiteral("WdhTerminBtn"),
                          QRect(208, 488, 217, 25), this)),
      DruckBtn(Button(QStringLiteral("&Drucken"), QStringLiteral("DruckBtn"), QRect(432, 488, 96, 25), this)),
      ExportPdfBtn(Button(QStringLiteral("&PDF erstellen"), QStringLiteral("ExportPdfBtn"),
                          QRect(535, 488, 96, 25), this)),
      CloseBtn(
          Button(QStringLiteral("&Schließen"), QStringLiteral("CloseBtn"), QRect(661, 488, 113, 25), this)) {
    MakeSilverDialog(this, QStringLiteral("MaTerminForm"), QStringLiteral("  Tagestermine anzeigen"), kWidth,
                     kHeight);
    // Without tracking, move events come only while a button is held down, and the hand cursor of
    // mouseMoveEvent would not show on plain hovering.
    setMouseTracking(true);
    TermUeberSText->setObjectName(QStringLiteral("TermUeberSText"));
    TermUeberSText->setGeometry(200, 44, 224, 18);
    TermUeberSText->setAlignment(Qt::AlignCenter);
    // A label paints no background of its own unless told to; the highlight that ShowState sets
    // behind the overlap count needs it.
    TermUeberSText->setAutoFillBackground(true);
    Label1->setGeometry(140, 376, 181, 18);
    SetColours(Label1, kSilver, kDarkGrey);
    ErwBesMemo->setObjectName(QStringLiteral("ErwBesMemo"));
    ErwBesMemo->setGeometry(328, 376, 440, 88);
    // The text is only shown here: ShowState overwrites it from the session whenever the two
    // differ.
    ErwBesMemo->setReadOnly(true);
    ErwBesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette memo = ErwBesMemo->palette();
    memo.setColor(QPalette::Base, ToQColor(15000804));
    ErwBesMemo->setPalette(memo);
    HelpImage(session_, 120, this)->move(kWidth - 36, 8);
    LegendeImage1 = Picture(QStringLiteral("LegendeImage1"), QRect(QPoint(657, 12), kLegendSize), this);
    // The chip column's middle (DayListLeft + 28) lies above the arrow.
    TerminKopierenImage = Picture(QStringLiteral("TerminKopierenImage"), QRect(46, 45, 84, 18), this);

    // The talk object lives on the stack for this one call, so StartOneTimeEdit may use the
    // pointer only until it returns.
    connect(NeuTermBtn, &QPushButton::clicked, this, [this] {
        const UserTalk talk = MessageBoxTalk();
        ShowRefusal(StartOneTimeEdit(session_, &talk));
    });
    connect(WdhTerminBtn, &QPushButton::clicked, this, [this] { ShowRefusal(StartRecurringEdit(session_)); });
    // reject() ends in done(), so this button, Escape and the window's own close button all take
    // the path that closes the day in the session.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AllePlusTexteBtn, &QPushButton::clicked, this, &TMaTerminForm::AllePlusTexteBtnClick);
    connect(DruckBtn, &QPushButton::clicked, this, &TMaTerminForm::DruckBtnClick);
    connect(ExportPdfBtn, &QPushButton::clicked, this, &TMaTerminForm::ExportPdfBtnClick);
}

// The destructor still uses session_, so the session must outlive the dialog.
TMaTerminForm::~TMaTerminForm() {
    session_.recurring.dayDialogWindow.Release(*this);
}

// More than a redraw: the paint that follows rebuilds the list from the session first, so this
// also brings in changed appointments.
void TMaTerminForm::RepaintDayDialog() {
    update();
}

// The form is filled before it is shown, and its tag and check box are read after the modal call
// returns, while the form still exists on the stack. The first value of the outcome is true only
// when ErrLabelTag is 1.
MailDialogOutcome TMaTerminForm::ShowChangeNoticeMail(const PreparedMail& mail) {
    TPdfEmailForm form(session_, this);
    FillMailForm(form, mail);
    ShowModal(form);
    return MailDialogOutcome{form.ErrLabelTag == 1, form.TerminGeloeschtCBox->isChecked()};
}

void TMaTerminForm::showEvent(QShowEvent* event) {
    // Drawn here, not at construction: the chips must take the font the
    // list paints with, and the program's style may change it after start.
    LegendeImage1->setPixmap(MarksLegendPicture(*this));
    TerminKopierenImage->setPixmap(CopyHintPicture(*this));
    // The order matters: the day is prepared, then the list is built from it, then the widgets are
    // filled. This happens at each show event, so a dialog shown again starts from the current
    // state.
    PrepareDayDialog(session_);
    BuildAndTell();
    ShowState();
    QDialog::showEvent(event);
}

void TMaTerminForm::BuildAndTell() {
    if (tellingBuild_) return;
    // items is a reference to the live list, while listed keeps the contents from before the
    // rebuild; comparing the two afterwards tells whether anything changed. The comparison also
    // stops a loop: paintEvent calls this method, so an update() without a condition would ask for
    // a new paint from every paint.
    const QStringList& items = session_.appointments.dayEditGates.dayItems;
    const QStringList listed = items;
    const Refusal notReread = RebuildDayList(session_);
    // A painting under way may cover only the part a closed box or a button
    // left; a list built anew is shown whole, beside its buttons.
    if (items != listed) update();
    // Set only around the message, since the message box runs its own event loop in which this
    // dialog can be painted again.
    tellingBuild_ = true;
    ShowRefusal(notReread);
    tellingBuild_ = false;
}

// The refusal and the message are told before an editor opens, so the user has closed them by the
// time the editor starts. At most one editor follows, as thenOpen holds a single value.
void TMaTerminForm::TellPress(const DayListPress& press) {
    ShowRefusal(press.refusal);
    if (!press.message.isEmpty()) ShowMessageDialog(press.message);
    if (press.thenOpen == EditorAfterPress::OneTime) {
        const UserTalk talk = MessageBoxTalk();
        ShowRefusal(StartOneTimeEdit(session_, &talk));
    }
    if (press.thenOpen == EditorAfterPress::Recurring) ShowRefusal(StartRecurringEdit(session_));
}

QString TMaTerminForm::UploadPdf(const ReportPdfResult& exported) {
    return AskAndUploadPdf(session_, exported.folder, exported.fileName);
}

// Copies the session's state into the widgets and changes nothing in the session. It runs at each
// paint, so it has to stay cheap and free of questions to the user.
void TMaTerminForm::ShowState() {
    const DayEditGatesState& d = session_.appointments.dayEditGates;
    ZeigTag1SText->setText(d.shownDayCaption);
    StaticText2->setText(d.shownEmployeeName);
    TermUeberSText->setText(d.overlapCountText);
    SetColours(TermUeberSText, d.overlapCountHighlighted ? ToQColor(kLightGrey) : kSilver, ToQColor(185));
    NeuTermBtn->setVisible(d.oneTimeEditorOffered);
    WdhTerminBtn->setVisible(d.recurringEditorOffered);
    // Visible and enabled are separate here: the button can be offered and still be grey, as long
    // as the recurring editor's window slot has no owner.
    WdhTerminBtn->setEnabled(session_.appointments.windows.editors.recurring.HasOwner());
    DruckBtn->setEnabled(d.printAllowed);
    ExportPdfBtn->setEnabled(d.pdfExportAllowed);
    // Setting the text again would throw away the scroll position and the selection, and as this
    // runs at each paint the user could not scroll a long description. So it is set only when it
    // differs.
    if (ErwBesMemo->toPlainText() != d.extendedDescriptionText)
        ErwBesMemo->setPlainText(d.extendedDescriptionText);
}

void TMaTerminForm::AllePlusTexteBtnClick() {
    TAllErwBesForm form(session_, this);
    form.Fill();
    // Centred across the dialog, 88 pixels below its top. With the dialog at x = 100 and 872 wide,
    // a form 400 wide goes to 100 + 236 = 336.
    form.move(x() + (width() - form.width()) / 2, y() + 88);
    ShowModal(form);
    update();
}

void TMaTerminForm::DruckBtnClick() {
    // The entries are collected before the print dialog opens, so a day without any ends here and
    // the user is not asked for a printer first.
    const QVector<DayReportEntry> entries = BuildDayReportEntries(session_, CurrentDayReportSource(session_));
    if (entries.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("velorin"));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (ShowModal(dialog) != QDialog::Accepted) return;
    DayReportTitles titles;
    titles.programTitle = ApplicationTitle();
    titles.dateCaption = ZeigTag1SText->text();
    // The long name is looked up by the employee's key; if the list has none, the key itself is
    // printed, so the report is not left without a name as long as there is a key.
    titles.employeeName =
        session_.employeeLists.longNames.Value(session_.view.currentEmployeeKey, kEmployeeLineMatch);
    if (titles.employeeName.isEmpty()) titles.employeeName = session_.view.currentEmployeeKey;
    titles.applicationTitle = ApplicationTitle();
    (void)PrintDayReport(printer, entries, titles, [] { return Clock::Now(); });
}

void TMaTerminForm::ExportPdfBtnClick() {
    // Taken once and used for the file name, the PDF and the mails, so they agree even if a dialog
    // stays open past midnight.
    const QDateTime now = Clock::Now();
    // The folder stays empty unless the workstation asks for the folder dialog; in that case both
    // folder and name come from the user's choice.
    QString folder;
    QString fileName = CurrentDayPdfFileName(session_, now);
    if (session_.workstation.pdfFolderDialog) {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.selectFile(fileName);
        // The list of files is checked as well as the answer, because first() must not be called
        // on an empty list.
        if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        const QFileInfo chosen(dialog.selectedFiles().first());
        // absolutePath() ends without a slash, so one is added: a choice of /home/x/day.pdf gives
        // the folder /home/x/ and the name day.pdf.
        folder = chosen.absolutePath() + u'/';
        fileName = chosen.fileName();
    }
    const ReportPdfResult exported = WriteDayPdf(session_, folder, fileName, now);
    if (exported.outcome == ReportPdfOutcome::NothingToWrite)
        ShowMessageDialog(QStringLiteral(" Keine Tagestermine vorhanden !"));
    // Shown before the outcome is checked, so that a PDF that could not be written still tells its
    // reason before the method ends.
    ShowRefusal(exported.refusal);
    if (exported.outcome != ReportPdfOutcome::Written) return;
    ShowMessageDialog(exported.savedText);
    // From here on the PDF is written, and a mail or upload that is broken off does not take it
    // back. Only the remote name from the upload is used further, since the link mail is built
    // from it.
    switch (DayPdfDeliveryWanted(session_)) {
        case DayPdfDelivery::Mail:
            (void)ShowPreparedMail(session_, DayPdfMail(session_, exported, now), this);
            break;
        case DayPdfDelivery::Upload:
            (void)UploadPdf(exported);
            break;
        case DayPdfDelivery::UploadWithLink:
            // The link mail only after the file is on the server.
            if (const QString remote = UploadPdf(exported); !remote.isEmpty())
                (void)ShowPreparedMail(session_, DayPdfLinkMail(session_, remote, now), this);
            break;
        case DayPdfDelivery::None:
            break;
    }
}

void TMaTerminForm::paintEvent(QPaintEvent*) {
    // Must come before the painter is created: it can open a message box, and the dialog may then
    // be painted again while this call is still waiting. No painter may be open on the dialog at
    // that time.
    BuildAndTell();
    ShowState();
    const DayEditGatesState& d = session_.appointments.dayEditGates;
    QPainter p(this);
    // The list's columns were laid out for a narrower face than ours.
    QFont font = p.font();
    font.setPointSize(9);
    p.setFont(font);
    if (!d.HolidayText.isEmpty()) {
        // The yellow field is measured from the text in the font just set, so it is exactly as
        // wide as the holiday's name.
        const QRect r(16, 18, p.fontMetrics().horizontalAdvance(d.HolidayText), p.fontMetrics().height());
        p.fillRect(r, Qt::yellow);
        p.setPen(Qt::black);
        TextAt(p, 16, 18, d.HolidayText);
    }
    // Tested apart from the holiday, so both texts can stand at once, at different places.
    if (!d.WeekPlanText.isEmpty()) {
        p.setPen(Qt::gray);
        TextAt(p, 504, 42, d.WeekPlanText);
    }
    // A narrow bar just left of the date caption marks school holidays in blue. On other days the
    // same bar is drawn in silver.
    const QRect day = ZeigTag1SText->geometry();
    p.setPen(d.SchoolHolidayBar ? QColor(Qt::blue) : kSilver);
    p.setBrush(kSilver);
    p.drawRect(day.left() - 2, day.top(), 1, day.height() - 1);
    p.setBrush(Qt::NoBrush);

    // An empty day gets the frame and one sentence, but no page caption, no page button and no
    // selection mark.
    if (d.dayItems.isEmpty()) {
        DrawDayListFrame(p);
        p.setPen(Qt::black);
        TextAt(p, kLeft + kIndent + 34, kTop + kRowHeight, QStringLiteral("Keine Termine vorhanden"));
        return;
    }
    PaintDayList(p);
}

// Fills the list's area, so it has to be called before any row is drawn; anything painted there
// earlier is covered.
void TMaTerminForm::DrawDayListFrame(QPainter& p) {
    const int listBottom = kTop + 11 * kRowHeight + 28;
    p.setPen(Qt::white);
    p.setBrush(kSilver);
    p.drawRect(Between(kLeft - 6, kTop, kRight, listBottom));
    Shadow(p, kRight, kTop, listBottom - 1, kLeft - 6);

    p.drawImage(kLeft - 5, kTop + 1, HeaderGradientImage());

    // Follows the memo's place: with top 376 and height 88, bottom() is 463, so the frame runs
    // from 368 to 472.
    const QRect memo = ErwBesMemo->geometry();
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    p.drawRect(Between(kLeft - 6, memo.top() - 8, kRight, memo.bottom() + 9));
    Shadow(p, kRight, memo.top() - 8, memo.bottom() + 8, kLeft - 6);

    p.setPen(ToQColor(kLightGrey));
    // With Label1 at 376 and 18 high, bottom() is 393 and the line lies at 396, ending 4 pixels
    // before the memo.
    const int under = Label1->geometry().bottom() + 3;
    p.drawLine(kLeft + 14, under, memo.left() - 4, under);
    // One line under each row of a page, 17 pixels below the top of its text, whether or not the
    // row is filled.
    for (int i = 1; i <= kPageRows; ++i)
        p.drawLine(kLeft + 14, kTop + i * kRowHeight + 17, kRight - 102, kTop + i * kRowHeight + 17);
}

void TMaTerminForm::PaintDayList(QPainter& p) {
    const DayEditGatesState& d = session_.appointments.dayEditGates;
    DrawDayListFrame(p);
    const int n = int(d.dayItems.size());
    const int pageTop = kTop + kPageRows * kRowHeight;
    // The page button is drawn only when the day has more entries than one page holds: not with
    // exactly kPageRows, but with one more.
    if (n > kPageRows) {
        p.setPen(kGray);
        p.setBrush(kSilver);
        p.drawRect(Between(kLeft + 504, pageTop + 24, kLeft + 536, pageTop + 44));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        const QPoint triangle[] = {
            {kLeft + 514, pageTop + 28}, {kLeft + 526, pageTop + 34}, {kLeft + 514, pageTop + 40}};
        p.drawPolygon(triangle, 3);
    }
    p.setPen(Qt::gray);
    TextAt(p, kLeft + 432, pageTop + 28, DayListPageCaption(n, d.DayListFirstIndex));

    const QFont listFont = p.font();
    const QFont small = SmallFontOf(listFont);
    // DayListPageRows hands over just the rows to draw now, and v.row says on which text line each
    // belongs. The three boxes at the right are drawn here, not in PaintDayListRow, because the
    // found-day window uses that function too and shows no such boxes.
    for (const DayListRowView& v : DayListPageRows(session_)) {
        const int y = TextLine(v.row);
        PaintDayListRow(p, v, kLeft, y, kRight - 78);
        p.setFont(small);
        if (v.extBox != DayListRowView::ExtBox::None) {
            // Three cases: PlusT gives a filled box with +T, None gives nothing, and any other
            // value gives an empty outline.
            const bool plusT = v.extBox == DayListRowView::ExtBox::PlusT;
            WhiteBox(p, kRight - 98, y, kRight - 74, plusT, plusT ? QStringLiteral("+T") : QString(),
                     kRight - 92);
        }
        WhiteBox(p, kRight - 68, y, kRight - 44, true, QStringLiteral("iCal"), kRight - 64);
        WhiteBox(p, kRight - 38, y, kRight - 14, true, QStringLiteral(" @ "), kRight - 34);
        // PaintDayListRow writes in whatever font the painter has, so without this the next row
        // would come out in the small font.
        p.setFont(listFont);
    }
    // An index of 0 means that no row is selected. Otherwise the index is the row's number on the
    // page, and a small triangle before the boxes points right at that height.
    if (const int s = d.DayListSelectedIndex; s > 0) {
        p.setPen(kDarkGrey);
        p.setBrush(Qt::NoBrush);
        const int top = kTop + s * kRowHeight;
        const QPoint mark[] = {{kRight - 108, top - 1}, {kRight - 102, top + 5}, {kRight - 108, top + 11}};
        p.drawPolygon(mark, 3);
    }
}

void TMaTerminForm::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Modal boxes and editors may open in here. The widgets are refreshed only after they have
    // returned, and the repaint then rebuilds the list.
    TellPress(PressDayList(session_, pos.x(), pos.y()));
    ShowState();
    update();
}

void TMaTerminForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    setCursor(DayListHandCursor(session_, pos.x(), pos.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Each way of ending the dialog comes through here, accepted or not. The session's side is closed
// first, before QDialog::done hides the window and reports the result.
void TMaTerminForm::done(int result) {
    CloseDayDialog(session_);
    QDialog::done(result);
}
