/*
 * Lets the user edit the folder-wide options: switches, display and working hours, and the names
 * and colours of the appointment kinds. Prepare fills the controls from reloaded settings and
 * takes a snapshot. Switches and kind colours then change the session's settings at once, while
 * hours, names and the frame colour stay in the controls until SaveBtnClick hands them to
 * SaveSystemOptions. Whatever way the window closes, done() puts the snapshot back unless saved_
 * was set by a successful save.
 */
#include "staff/forms/systemoptionsform.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/coresession.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "core/help.h"
#include "core/viewwindows.h"
#include "session/session.h"
#include "staff/forms/hourpickerwindow.h"
#include "staff/forms/staffwidgets.h"

namespace {
// Background of the window, the hints and the colour sample. Because the sample's frame is filled
// with the same colour, only its outline stands out.
const QColor kSilver(192, 192, 192);
// Marks the hour edit whose picker is open.
const QColor kShaded(216, 216, 216);

QLabel* Picture(const char* name, QStyle::StandardPixmap pixmap, const QString& hint, QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    SetStandardPixmapOnShow(image, pixmap, 20);
    image->setToolTip(hint);
    image->setCursor(Qt::PointingHandCursor);
    return image;
}

// Read-only, so an hour can be changed only through the picker that HourEditClick opens, not by
// typing.
QLineEdit* HourEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMaxLength(2);
    edit->setFixedWidth(32);
    return edit;
}

// The item index is the quarter of the hour: index 0 is "00" and index 3 is "45". Prepare selects
// by index, SaveBtnClick reads the text, and the code that resets the minutes relies on index 0
// being the full hour.
QComboBox* MinuteBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems({QStringLiteral("00"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45")});
    return box;
}

// A label that reports mouse presses with their buttons.
class PressFilter : public QObject {
  public:
    PressFilter(std::function<void(Qt::MouseButtons)> action, QObject* parent)
        : QObject(parent), action_(std::move(action)) {}
    // The cast is valid because only mouse presses get past the type check. Returning true keeps
    // the press from the label itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Joins the buttons held down with the one just pressed, so the action sees both flags
        // when the second button is pressed while the first is held.
        action_(mouse->buttons() | mouse->button());
        return true;
    }

  private:
    std::function<void(Qt::MouseButtons)> action_;
};

constexpr int kHelpTopic = 953;
constexpr int kCloudHelpTopic = 360;
}  // namespace

// Builds the controls and their connections once; the values come later from Prepare. The three
// boxes created without text get their captions there too, because these contain the current names
// of kinds 5 and 6. Both windows and hourPicker may be null, and the code checks them before use.
TZRaumForm::TZRaumForm(Session& session, SystemOptionsLinks* windows, HourPickerWindow* hourPicker,
                       QWidget* parent)
    : LockedDialog(session, parent),
      session_(session),
      windows_(windows),
      hourPicker_(hourPicker),
      Min5CBox(new QCheckBox(QStringLiteral("Termine  5 Minuten genau erfassen  ( aus = 15 min. )"), this)),
      HIRUrlaubCBox(new QCheckBox(this)),
      UrlAdminCBox(new QCheckBox(this)),
      KrankAdminCBox(new QCheckBox(this)),
      ErwRechteCBox(new QCheckBox(QStringLiteral("Erweiterte Rechte - Verwaltung aktivieren"), this)),
      CryptModusCBox(new QCheckBox(QStringLiteral("Termindaten verschlüsseln"), this)),
      CacheModusCBox(new QCheckBox(QStringLiteral("Cloud-Modus aktivieren"), this)),
      HilfeImage(
          Picture("HilfeImage", QStyle::SP_DialogHelpButton, QStringLiteral("Hilfedatei öffnen"), this)),
      HilfeCloudImage(
          Picture("HilfeCloudImage", QStyle::SP_DialogHelpButton, QStringLiteral("Hilfedatei öffnen"), this)),
      VonEdit(HourEdit("VonEdit", this)),
      BisEdit(HourEdit("BisEdit", this)),
      AzvonEdit(HourEdit("AzvonEdit", this)),
      AzvonCBox(MinuteBox("AzvonCBox", this)),
      AzbisEdit(HourEdit("AzbisEdit", this)),
      AzbisCBox(MinuteBox("AzbisCBox", this)),
      ArbStdProTagEdit(new QLineEdit(this)),
      InfoImage(
          Picture("InfoImage", QStyle::SP_MessageBoxInformation, QStringLiteral("Info anzeigen"), this)),
      InfoImage1(
          Picture("InfoImage1", QStyle::SP_MessageBoxInformation, QStringLiteral("Info anzeigen"), this)),
      RahFarbeSBtn(new QPushButton(QStringLiteral("Farbe Rahmen und Beschriftung"), this)),
      RahFarbeSText(new QLabel(QStringLiteral("Beschriftung"), this)),
      StandardBtn(new QPushButton(QStringLiteral("Stan&dard einstellen"), this)),
      ErrLabel(new QLabel(this)),
      SaveBtn(new QPushButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(new QPushButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("ZRaumForm"));
    setWindowTitle(QStringLiteral("  Optionen, Zeiträume und Terminarten ändern"));
    setFixedSize(794, 614);
    SetColours(this, kSilver, Qt::black);
    ArbStdProTagEdit->setObjectName(QStringLiteral("ArbStdProTagEdit"));
    ArbStdProTagEdit->setMaxLength(5);
    ArbStdProTagEdit->setFixedWidth(60);
    for (auto [box, name] : {std::pair{Min5CBox, "Min5CBox"},
                             {HIRUrlaubCBox, "HIRUrlaubCBox"},
                             {UrlAdminCBox, "UrlAdminCBox"},
                             {KrankAdminCBox, "KrankAdminCBox"},
                             {ErwRechteCBox, "ErwRechteCBox"},
                             {CryptModusCBox, "CryptModusCBox"},
                             {CacheModusCBox, "CacheModusCBox"}})
        box->setObjectName(QString::fromLatin1(name));
    RahFarbeSBtn->setObjectName(QStringLiteral("RahFarbeSBtn"));
    RahFarbeSText->setObjectName(QStringLiteral("RahFarbeSText"));
    StandardBtn->setObjectName(QStringLiteral("StandardBtn"));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setAlignment(Qt::AlignCenter);
    SetColours(ErrLabel, kSilver, QColor(185, 0, 0));

    // Options
    auto* options = new QGroupBox(QStringLiteral("Optionen"), this);
    auto* optionsLayout = new QGridLayout(options);
    int row = 0;
    for (QCheckBox* box :
         {Min5CBox, HIRUrlaubCBox, UrlAdminCBox, KrankAdminCBox, ErwRechteCBox, CryptModusCBox})
        optionsLayout->addWidget(box, row++, 0);
    // The loop has left row at 6, so the cloud switch goes below the six other boxes, with its own
    // help picture beside it.
    optionsLayout->addWidget(CacheModusCBox, row, 0);
    optionsLayout->addWidget(HilfeCloudImage, row, 1);
    optionsLayout->addWidget(HilfeImage, 0, 2, Qt::AlignTop | Qt::AlignRight);
    optionsLayout->setColumnStretch(0, 1);

    // Display period and working time
    auto* display = new QGroupBox(QStringLiteral("Anzeigezeitraum"), this);
    auto* displayLayout = new QHBoxLayout(display);
    displayLayout->addWidget(new QLabel(QStringLiteral("von"), display));
    displayLayout->addWidget(VonEdit);
    displayLayout->addWidget(new QLabel(QStringLiteral("bis"), display));
    displayLayout->addWidget(BisEdit);
    displayLayout->addWidget(new QLabel(QStringLiteral("Uhr"), display));
    displayLayout->addStretch();
    auto* work = new QGroupBox(QStringLiteral("Arbeitszeit - Zeitraum"), this);
    auto* workLayout = new QHBoxLayout(work);
    workLayout->addWidget(new QLabel(QStringLiteral("von"), work));
    workLayout->addWidget(AzvonEdit);
    workLayout->addWidget(AzvonCBox);
    workLayout->addWidget(new QLabel(QStringLiteral("bis"), work));
    workLayout->addWidget(AzbisEdit);
    workLayout->addWidget(AzbisCBox);
    workLayout->addWidget(new QLabel(QStringLiteral("Uhr"), work));
    workLayout->addStretch();
    auto* hours = new QGroupBox(QStringLiteral("Arbeitsstunden pro Tag"), this);
    auto* hoursLayout = new QHBoxLayout(hours);
    hoursLayout->addWidget(ArbStdProTagEdit);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Std."), hours));
    hoursLayout->addWidget(new QLabel(QStringLiteral("( Dezimalzahl )"), hours));
    hoursLayout->addWidget(InfoImage);
    hoursLayout->addStretch();
    auto* times = new QVBoxLayout;
    times->addWidget(display);
    times->addWidget(work);
    times->addWidget(hours);
    times->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(options, 1);
    top->addLayout(times);

    // Kinds: four columns of three, kinds 10-12, 7-9, 1-3, 4-6 from left to right.
    auto* kinds = new QGroupBox(QStringLiteral("Bezeichnungen und Farben der Terminarten"), this);
    auto* kindsLayout = new QGridLayout(kinds);
    // Each slot gets a label and an edit, also those above kKindsInUse. Prepare, ShowKindColours,
    // StandardBtnClick and SaveBtnClick run over all kKindSlots entries, so a missing widget would
    // be a null pointer there.
    for (int n = 1; n <= kKindSlots; ++n) {
        auto* label = new QLabel(QStringLiteral("F"), kinds);
        label->setObjectName(QStringLiteral("Farbe%1SText").arg(n));
        label->setFixedSize(20, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        // The filter passes the pressed buttons on, which OnClick cannot do; the left and right
        // button choose different colours here. It captures the kind's number starting at 1, not
        // the array index.
        label->installEventFilter(
            new PressFilter([this, n](Qt::MouseButtons b) { FarbeSTextMouseDown(n, b); }, label));
        auto* edit = new QLineEdit(kinds);
        edit->setObjectName(QStringLiteral("TArt%1Edit").arg(n));
        LimitCharacters(edit, 16);
        FarbeSText[n - 1] = label;
        TArtEdit[n - 1] = edit;
        // Hidden explicitly, since a child without a place in the layout would otherwise appear in
        // the corner of the group box. The edit still carries its name from Prepare to the save.
        if (n > kKindsInUse) {
            label->hide();
            edit->hide();
            continue;
        }
        const int group = (n - 1) / 3;  // 0: 1-3, 1: 4-6, 2: 7-9, 3: 10-12
        // Each column of kinds takes three grid columns: label, edit and one spare. Kind 8 has
        // group 2 and so column 1; its label lands in row 2, grid column 3, and its edit in grid
        // column 4. Kind 5 has group 1 and column 3, which gives row 2, grid columns 9 and 10.
        const int column = group == 3 ? 0 : group == 2 ? 1 : group == 0 ? 2 : 3;
        kindsLayout->addWidget(label, 1 + (n - 1) % 3, column * 3);
        kindsLayout->addWidget(edit, 1 + (n - 1) % 3, column * 3 + 1);
    }
    kindsLayout->addWidget(new QLabel(QStringLiteral("max. 16 Zeichen"), kinds), 0, 1);
    kindsLayout->addWidget(new QLabel(QStringLiteral("Schnelleingabe"), kinds), 0, 10);
    // Grid column 11 is the spare one beside kinds 4 to 6, and row 2 puts the picture right next
    // to the edit of kind 5.
    kindsLayout->addWidget(InfoImage1, 2, 11);
    auto* hint1 =
        new QLabel(QStringLiteral("Klicken Sie auf ein farbiges Rechteck um die Farbe zu ändern. "), kinds);
    auto* hint2 = new QLabel(
        QStringLiteral("( Linke Maustaste = Textfarbe /  Rechte Maustaste = Hintergrund )"), kinds);
    for (QLabel* hint : {hint1, hint2}) SetColours(hint, kSilver, QColor(81, 79, 79));
    kindsLayout->addWidget(hint1, 4, 0, 1, 6);
    kindsLayout->addWidget(hint2, 5, 0, 1, 6);
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(RahFarbeSBtn);
    frameRow->addSpacing(12);
    frameRow->addWidget(RahFarbeSText);
    frameRow->addStretch();
    frameRow->addWidget(StandardBtn);
    // Adding the row to this layout makes the group box the parent of the sample label, which is
    // why paintEvent has to map the label's position to the window.
    kindsLayout->addLayout(frameRow, 6, 0, 1, 12);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(kinds);
    layout->addWidget(ErrLabel);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(SaveBtn, &QPushButton::clicked, this, &TZRaumForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TZRaumForm::CancelBtnClick);
    connect(StandardBtn, &QPushButton::clicked, this, &TZRaumForm::StandardBtnClick);
    connect(RahFarbeSBtn, &QPushButton::clicked, this, &TZRaumForm::RahFarbeSBtnClick);
    // The activated signal comes only from a choice by the user, so setting the index in code does
    // not call AzbisCBoxChange.
    connect(AzbisCBox, &QComboBox::activated, this, &TZRaumForm::AzbisCBoxChange);
    // Any toggle writes all the switches to the settings together. ShowSwitches has to block these
    // signals while it fills the boxes.
    for (QCheckBox* box : SwitchBoxes())
        connect(box, &QCheckBox::toggled, this, [this] { SwitchesToState(); });
    // The letters tell HourEditClick and the picker which hour is meant: a and b are the start and
    // end of the display, c and d those of the working time.
    OnClick(VonEdit, [this] { HourEditClick(u'a', VonEdit); });
    OnClick(BisEdit, [this] { HourEditClick(u'b', BisEdit); });
    OnClick(AzvonEdit, [this] { HourEditClick(u'c', AzvonEdit); });
    OnClick(AzbisEdit, [this] { HourEditClick(u'd', AzbisEdit); });
    OnClick(HilfeImage, [this] { ShowHelpTopic(session_, kHelpTopic); });
    OnClick(HilfeCloudImage, [this] { ShowHelpTopic(session_, kCloudHelpTopic); });
    OnClick(InfoImage, [] {
        ShowMessageDialog(
            QStringLiteral("Dieser Wert wird in der Terminauswertung TA für\nTermine verwendet, die die "
                           "Dauer 'ganztags' haben."));
    });
    OnClick(InfoImage1, [] {
        ShowMessageDialog(QStringLiteral(
            "Wichtiger Hinweis:\n\nDie Terminarten 'Urlaub' und 'Krank' sind mit weiteren Funktionen der "
            "Urlaubsverwaltung und der Zeiterfassung verbunden\n(eigene Administrator-Passwörter, Auswertung "
            "der "
            "Ist-Stunden).\nVerschieben Sie diese Terminarten daher nicht an eine andere Stelle der "
            "Legende,\nda "
            "diese Funktionen sonst keine verwertbaren Ergebnisse liefern."));
    });
    // Index 4 is kind 5. The click filter swallows the mouse press, so the edit would not get the
    // focus by itself; it is set by hand before the message, and the name can still be edited
    // afterwards. Reaching the edit with the Tab key shows no message.
    OnClick(TArtEdit[4], [this] {
        TArtEdit[4]->setFocus();
        ShowMessageDialog(
            QStringLiteral("Die Terminart 'Urlaub' ist mit den Programmfunktionen\n'Urlaubsverwaltung' "
                           "und 'Zeiterfassung' verbunden.\nEin Änderung dieser Terminbezeichnung "
                           "sollte daher vermieden werden!"));
    });
    // Index 5 is kind 6, handled in the same way as kind 5 above.
    OnClick(TArtEdit[5], [this] {
        TArtEdit[5]->setFocus();
        ShowMessageDialog(
            QStringLiteral("Die Terminart 'Krank' ist mit den Programmfunktionen\n'Krank-Verwaltung' und "
                           "'Zeiterfassung' verbunden.\nEin Änderung dieser Terminbezeichnung sollte "
                           "daher vermieden werden!"));
    });
    if (logicalDpiX() > 96) UseSmallFontsOnDenseScreens({StandardBtn, hint1, hint2});
}

// Read from the session's catalogue at each call, so the form keeps no copy that could go stale.
QString TZRaumForm::LockName() const {
    return session_.catalogue.ConfigLockName;
}

// Fills the window for one showing. A refusal from the reload is shown to the user, but the window
// still opens with the settings the session then holds.
bool TZRaumForm::Prepare() {
    // Cleared for each showing; a value left from an earlier save would keep done() from undoing a
    // later cancel.
    saved_ = false;
    ShowRefusal(ReloadSettings(session_));
    CoreSession& core = session_;
    const SystemOptionsShown shown = ShowSystemOptions(core);
    VonEdit->setText(shown.viewFrom);
    BisEdit->setText(shown.viewTo);
    AzvonEdit->setText(shown.workFrom.hour);
    AzvonCBox->setCurrentIndex(shown.workFrom.minuteItem);
    AzbisEdit->setText(shown.workTo.hour);
    AzbisCBox->setCurrentIndex(shown.workTo.minuteItem);
    ArbStdProTagEdit->setText(shown.fullDayHours);
    for (int i = 0; i < kKindSlots; ++i) TArtEdit[i]->setText(shown.kindNames[i]);
    // Taken after the reload and before the user can change anything. A cancel therefore returns
    // to the freshly loaded settings, not to those from before the reload.
    snapshot_ = TakeOptionsSnapshot(core);
    SetSampleColour(core.folderSettings.frameColour);
    // These captions read the name edits, so they must follow the loop that fills them. They are
    // not updated while the user types a new name.
    HIRUrlaubCBox->setText(QStringLiteral("Haben -  und Rest - ") + TArtEdit[4]->text() +
                           QStringLiteral(" in Jahresübersicht anzeigen"));
    UrlAdminCBox->setText(TArtEdit[4]->text() + QStringLiteral(" nur durch Administrator eintragen"));
    KrankAdminCBox->setText(TArtEdit[5]->text() + QStringLiteral(" nur durch Administrator eintragen"));
    ShowSwitches();
    ShowKindColours();
    ErrLabel->clear();
    // Keeps keys typed right after opening from landing in an edit.
    CancelBtn->setFocus();
    return true;
}

// The order is a contract: position i here must be the same switch as position i in
// OptionSwitches, as ShowSwitches and SwitchesToState pair them by index only. A new box has to
// take the same place in both.
std::array<QCheckBox*, kOptionSwitchCount> TZRaumForm::SwitchBoxes() const {
    return {Min5CBox,      HIRUrlaubCBox,  UrlAdminCBox,  KrankAdminCBox,
            ErwRechteCBox, CryptModusCBox, CacheModusCBox};
}

void TZRaumForm::ShowSwitches() {
    const OptionSwitches on = CurrentSwitches(session_.folderSettings);
    const auto boxes = SwitchBoxes();
    for (int i = 0; i < kOptionSwitchCount; ++i) {
        // Without the block, the first box that changes would run SwitchesToState, which reads all
        // the boxes and would write the old state of those not yet filled over the settings.
        const QSignalBlocker block(boxes[i]);
        boxes[i]->setChecked(on[i]);
    }
}

// Reads every box rather than just the toggled one, so the settings always receive a complete set.
// The change is live from here on and is undone only by the snapshot in done().
void TZRaumForm::SwitchesToState() {
    OptionSwitches on{};
    const auto boxes = SwitchBoxes();
    for (int i = 0; i < kOptionSwitchCount; ++i) on[i] = boxes[i]->isChecked();
    SetSwitches(session_.folderSettings, on);
}

// Shows the colours from the settings, not from the controls, so it has to be called after each
// change to KindColour or KindTextColour.
void TZRaumForm::ShowKindColours() {
    const FolderSettings& f = session_.folderSettings;
    for (int i = 0; i < kKindSlots; ++i)
        SetColours(FarbeSText[i], ToQColor(f.KindColour[i]), ToQColor(f.KindTextColour[i]));
}

// The frame colour is kept in sampleColour_ and reaches the settings only through SaveBtnClick.
// The update() is needed because the frame around the sample is painted by the window, not by the
// label.
void TZRaumForm::SetSampleColour(int colour) {
    sampleColour_ = colour;
    SetColours(RahFarbeSText, kSilver, ToQColor(colour));
    update();
}

void TZRaumForm::paintEvent(QPaintEvent* event) {
    LockedDialog::paintEvent(event);
    QPainter painter(this);
    // The label sits inside a group box, so its corner is translated to the window's coordinates.
    const QRect sample(RahFarbeSText->mapTo(this, QPoint(0, 0)), RahFarbeSText->size());
    painter.setPen(ToQColor(sampleColour_));
    painter.setBrush(kSilver);
    // A one-pixel outline is drawn at the rectangle's x plus its width, which is why the right and
    // bottom grow by 2 and not 3. For a label at x 100 with width 60, the rectangle starts at 97
    // and is 65 wide, so the lines fall at 97 and 162 and leave two free pixels on both sides of
    // the label.
    painter.drawRect(sample.adjusted(-3, -3, 2, 2));
}

// Lets the user pick an hour for one of the four edits. Without a picker the click does nothing,
// and when Pick returns no hour the edit keeps its text.
void TZRaumForm::HourEditClick(QChar target, QLineEdit* edit) {
    if (!hourPicker_) return;
    const bool working = target == u'c' || target == u'd';
    // Just below the edit, the working-time ones a little to the left.
    const QPoint at = edit->mapToGlobal(QPoint(working ? -8 : 4, edit->height() + 2));
    QPalette shaded = edit->palette();
    // Copied before the shading, so that the edit gets back exactly the palette it had, whether or
    // not an hour was picked.
    const QPalette before = shaded;
    shaded.setColor(QPalette::Base, kShaded);
    edit->setPalette(shaded);
    // Read before the picker opens. It goes to the picker and serves again below for the
    // comparison with the chosen hour.
    const int viewTo = HourOfField(BisEdit->text());
    const std::optional<int> hour =
        hourPicker_->Pick(target, at, HourOfField(edit->text()), HourOfField(VonEdit->text()), viewTo);
    edit->setPalette(before);
    if (!hour) return;
    edit->setText(QString::number(*hour));
    // Work that ends with the display ends on the hour.
    if (target == u'd' && *hour == viewTo) AzbisCBox->setCurrentIndex(0);
}

void TZRaumForm::AzbisCBoxChange() {
    if (AzbisEdit->text() < BisEdit->text()) return;
    if (AzbisCBox->currentIndex() > 0) AzbisCBox->setCurrentIndex(0);
    ShowMessageDialog(
        QStringLiteral("  Das Arbeitszeitende darf nicht größer sein als das Anzeigezeitraumende  "));
}

// Changes the colours of one kind: the left button its text, the right button its background. With
// both flags set, the two dialogs follow one another. An accepted colour goes straight into the
// session's settings, so the current view is repainted with it before anything is saved.
void TZRaumForm::FarbeSTextMouseDown(int kind, Qt::MouseButtons buttons) {
    FolderSettings& f = session_.folderSettings;
    // Kinds count from 1, the colour arrays from 0.
    const int i = kind - 1;
    if (buttons & Qt::LeftButton) {
        QColorDialog dialog(ToQColor(f.KindTextColour[i]), this);
        if (ShowModal(dialog) == QDialog::Accepted) f.KindTextColour[i] = FromQColor(dialog.selectedColor());
    }
    if (buttons & Qt::RightButton) {
        QColorDialog dialog(ToQColor(f.KindColour[i]), this);
        if (ShowModal(dialog) == QDialog::Accepted) f.KindColour[i] = FromQColor(dialog.selectedColor());
        // This is only a warning: the colour stays in the settings. The test looks at the stored
        // colour, so it also applies when the dialog was cancelled.
        if (f.KindColour[i] == Colour::White || f.KindColour[i] == Colour::Silver)
            ShowMessageDialog(
                QStringLiteral("Weiß oder Grau sind als Terminart-Hintergrundfarbe nicht gut geeignet !"));
    }
    ShowKindColours();
    RepaintByViewMode(session_);
}

// Unlike the kind colours, an unsuitable frame colour is turned down: the return comes before
// SetSampleColour, so the former one stays.
void TZRaumForm::RahFarbeSBtnClick() {
    QColorDialog dialog(ToQColor(sampleColour_), this);
    if (ShowModal(dialog) != QDialog::Accepted) return;
    const int chosen = FromQColor(dialog.selectedColor());
    if (chosen == Colour::Silver || chosen == Colour::White) {
        ShowMessageDialog(
            QStringLiteral("Grau oder Weiß sind als Farbe für Rahmen und Beschriftung nicht geeignet !"));
        return;
    }
    SetSampleColour(chosen);
}

// Puts the standard values in the places where the user's own changes would go: names into the
// edits, kind colours into the settings, the frame colour into the sample. Nothing is written to
// storage until the save, and a cancel takes the colours back.
void TZRaumForm::StandardBtnClick() {
    FolderSettings& f = session_.folderSettings;
    for (int n = 1; n <= kKindSlots; ++n) {
        const KindDefaults d = StandardKind(n);
        TArtEdit[n - 1]->setText(d.name);
        f.KindColour[n - 1] = d.colour;
        f.KindTextColour[n - 1] = Colour::White;
    }
    SetSampleColour(kFrameColourStandard);
    ShowKindColours();
}

// Collects the controls as raw text and leaves the checking to SaveSystemOptions. Its outcome
// decides whether the window stays open for corrections, closes with the snapshot put back, or
// closes with the new values.
void TZRaumForm::SaveBtnClick() {
    SystemOptionsInput in;
    in.viewFrom = VonEdit->text();
    in.viewTo = BisEdit->text();
    in.workFrom = AzvonEdit->text();
    in.workFromMinutes = AzvonCBox->currentText();
    in.workTo = AzbisEdit->text();
    in.workToMinutes = AzbisCBox->currentText();
    in.fullDayHours = ArbStdProTagEdit->text();
    for (int i = 0; i < kKindSlots; ++i) in.kindNames[i] = TArtEdit[i]->text();
    in.frameColour = sampleColour_;
    const OptionsSaveResult r = SaveSystemOptions(session_, in);
    // Shown before the outcome is handled, so refusals appear in every case, also after a
    // successful save.
    ShowRefusals(r.refusals);
    switch (r.outcome) {
        case OptionsSaveOutcome::Invalid: {
            if (!r.checkMessage.isEmpty()) ErrLabel->setText(r.checkMessage);
            // Stays null when the result names no field, and the focus is then left where it is.
            QWidget* focus = nullptr;
            switch (r.focus) {
                case OptionsField::ViewHoursFrom:
                    focus = VonEdit;
                    break;
                case OptionsField::ViewHoursTo:
                    focus = BisEdit;
                    break;
                case OptionsField::WorkHoursFrom:
                    focus = AzvonEdit;
                    break;
                case OptionsField::WorkHoursTo:
                    focus = AzbisEdit;
                    break;
                case OptionsField::FullDayHours:
                    focus = ArbStdProTagEdit;
                    break;
                case OptionsField::KindName:
                    // kindNumber counts from 1, so kind 5 is the edit at index 4.
                    focus = TArtEdit[r.kindNumber - 1];
                    break;
                case OptionsField::None:
                    break;
            }
            if (focus) focus->setFocus();
            return;
        }
        case OptionsSaveOutcome::WriteFailed:
            return;  // the user's values stay for another try
        case OptionsSaveOutcome::CloudCounterFailed:
            // Closes as a cancel does: saved_ is still false, so done() restores the snapshot.
            reject();
            return;
        case OptionsSaveOutcome::CloudModeKept:
            // Sets the boxes again from the settings, so they show the mode that is in force. The
            // window stays open with the other entries untouched.
            ShowSwitches();
            return;
        case OptionsSaveOutcome::Saved:
            // Must come before accept(), which runs done() at once; with saved_ still false,
            // done() would put the old settings back over the saved ones.
            saved_ = true;
            ShowMainStatus(session_);
            accept();
            // The week header, day view and legend are redrawn after the window has closed, when
            // the settings are final. Without links the header and legend are left out and the day
            // view is still shown.
            if (windows_) windows_->BuildWeekHeaderBitmap();
            ShowDayView(session_);
            if (windows_) windows_->PaintLegend();
            return;
    }
}

void TZRaumForm::CancelBtnClick() {
    reject();
}

void TZRaumForm::done(int result) {
    // Cancel and the close box put back what was live when the window showed.
    if (result != QDialog::Accepted || !saved_) RestoreOptionsSnapshot(session_, snapshot_);
    // The caller's result follows saved_, so Accepted means that the options were really saved.
    LockedDialog::done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}
