// The main window's commands: speed buttons, image tool bars, hint pictures,
// the clipboard caption and the menu entries, driven by MainCommands().
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "app/mainform.h"
#include "appointments/appointmentclipboard.h"
#include "core/about.h"
#include "core/commands.h"
#include "core/forms/aboutform.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/style.h"
#include "core/help.h"
#include "core/toolbars.h"
#include "core/viewdate.h"
#include "exchange/forms/icalendarform.h"
#include "planner/displaylist.h"
#include "planner/forms/employeesearchform.h"
#include "platform/clock.h"
#include "printing/forms/printpreviewform.h"
#include "session/session.h"
#include "staff/forms/employeeselectionform.h"
#include "staff/forms/passwordform.h"
#include "staff/forms/planningpresetsform.h"
#include "staff/forms/settingsform.h"
#include "staff/forms/staffwidgets.h"
#include "vacation/forms/yearappointmentsform.h"

namespace {

// Mouse moves, presses and releases of one control, handed on with the event.
class MouseFilter : public QObject {
  public:
    using Handler = std::function<bool(QEvent::Type, QMouseEvent&)>;
    // The parent owns the filter. The callers pass the watched control itself, so filter and
    // control go together.
    MouseFilter(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}
    // The handler's result decides: true keeps the event from the control, false lets it through.
    // The second press of a double click arrives as MouseButtonDblClick and so passes by the
    // handler.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                return handler_(event->type(), *static_cast<QMouseEvent*>(event));
            default:
                return false;
        }
    }

  private:
    Handler handler_;
};

// A bar's image: the buttons' pictures side by side, centred in its height.
QPixmap ToolbarPicture(const QSize& size, const QList<QImage>& pictures) {
    QPixmap picture(size);
    // A new QPixmap has undefined content, so it must be filled before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Buttons are numbered from 1, as in the hit test, while the list starts at 0.
    for (int b = 1; b <= pictures.size(); ++b)
        p.drawImage(ImageToolbarButtonLeft(b), (size.height() - kImageToolbarButtonSize) / 2,
                    pictures[b - 1]);
    return picture;
}

// An employee field with the part (0 left, 1 middle, 2 right) the picture explains.
QPixmap HintPicture(const QSize& size, int part) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QRect field(2, 6, size.width() - 5, size.height() - 13);
    // For a size of 65 x 33 the field is 60 x 20 at (2, 6) and a third is 20 wide, so part 1 fills
    // x = 22 to 41. The division rounds down, which can leave up to two pixels at the right
    // unfilled.
    const int third = field.width() / 3;
    p.fillRect(QRect(field.left() + part * third, field.top(), third, field.height()),
               QColor(0x33, 0x99, 0xFF));
    p.setPen(Qt::black);
    // Drawn after the fill, which would otherwise cover parts of the frame.
    p.drawRect(field);
    return picture;
}

}  // namespace

// Wires each command of the table to its control and menu entry by name and leaves both disabled;
// SetCommandHandler enables them once there is something to run. The table loop therefore has to
// come before the handlers below: it fills commandActions_, and run later it would disable them
// again.
void TMainForm::SetUpCommands() {
    const QList<QMenu*> menus = {DateiMenu, BearbeitenMenu, AnzeigeMenu, HilfeMenu};
    for (const MainCommand& c : MainCommands()) {
        if (!c.control.isEmpty()) {
            QWidget* w = findChild<QWidget*>(c.control);
            const bool help = c.control == QLatin1String("HilfeSBtn");
            // These two buttons are made here only when the form does not already have them.
            if (!w && (help || c.control == QLatin1String("InTrayLegenSBtn"))) {
                // Panel6: the help button in its top half, the one into the notification area below it.
                auto* b = new QToolButton(findChild<QWidget*>(QStringLiteral("Panel6")));
                b->setObjectName(c.control);
                b->setGeometry(4, help ? 4 : 34, 32, 26);
                b->setIcon(
                    style()->standardIcon(help ? QStyle::SP_DialogHelpButton : QStyle::SP_TitleBarMinButton));
                w = b;
            }
            // A control that is named but not found ends the command here, before its menu entry
            // is made. A command with no control name skips this whole block and can still get an
            // entry.
            if (!w) continue;
            if (!c.hint.isEmpty()) w->setToolTip(c.hint);
            // The lambdas hold the name, not the handler: RunCommand looks it up at each click, so
            // a handler can be set or replaced after this wiring.
            const QString name = c.name;
            if (auto* b = qobject_cast<QToolButton*>(w)) {
                if (!c.caption.isEmpty()) b->setText(c.caption);
                connect(b, &QToolButton::clicked, this, [this, name] { RunCommand(name); });
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                if (!c.caption.isEmpty()) l->setText(c.caption);
                OnClick(l, [this, name] { RunCommand(name); });
            }
            w->setEnabled(false);
        }
        // The number is an index into the menus list above, so the order there counts; any number
        // outside it means no menu entry.
        if (c.menu >= 0 && c.menu < menus.size()) {
            if (c.separatorBefore) menus[c.menu]->addSeparator();
            QAction* a = menus[c.menu]->addAction(c.menuCaption);
            // The button already uses the command's name as its object name, so the entry gets
            // another: PWortSBtn becomes PWortSBtnMenu. commandActions_ is still keyed by the
            // plain command name.
            a->setObjectName(c.name.endsWith(QLatin1String("SBtn")) ? c.name + QStringLiteral("Menu")
                                                                    : c.name);
            const QString name = c.name;
            connect(a, &QAction::triggered, this, [this, name] { RunCommand(name); });
            a->setEnabled(false);
            commandActions_.insert(c.name, a);
        }
    }
    // These stay null when the table gave no such menu entry.
    MenuOpen = commandActions_.value(QStringLiteral("MenuOpen"));
    MenuClose = commandActions_.value(QStringLiteral("MenuClose"));
    MenuEinstell = commandActions_.value(QStringLiteral("MenuEinstell"));

    QList<QImage> firstPictures;
    for (int b = 1; b <= kFirstToolbarButtons; ++b)
        firstPictures << FirstToolbarPicture(ToolbarCommand(1, b));
    QList<QImage> secondPictures;
    // The position in this list is the button number: picture b must fit ToolbarCommand(2, b), and
    // the length must agree with kSecondToolbarButtons, which the hit test uses.
    for (QStyle::StandardPixmap icon : {QStyle::SP_FileDialogDetailedView, QStyle::SP_DirOpenIcon,
                                        QStyle::SP_FileDialogInfoView, QStyle::SP_DialogCloseButton})
        secondPictures << style()->standardIcon(icon).pixmap(kImageToolbarButtonSize).toImage();
    for (int bar = 1; bar <= 2; ++bar) {
        auto* image = findChild<QLabel*>(bar == 1 ? QStringLiteral("SchalterleisteG12_1Image")
                                                  : QStringLiteral("SchalterleisteG12_2Image"));
        if (!image) continue;
        image->setPixmap(ToolbarPicture(image->size(), bar == 1 ? firstPictures : secondPictures));
        // Without tracking Qt reports moves only while a button is held, and the button under the
        // pointer would not be known before the click.
        image->setMouseTracking(true);
        image->installEventFilter(new MouseFilter(
            [this, bar](QEvent::Type type, QMouseEvent& e) {
                if (type == QEvent::MouseMove) {
                    const int x = e.position().toPoint().x();
                    bar == 1 ? SchalterleisteG12_1ImageMouseMove(x) : SchalterleisteG12_2ImageMouseMove(x);
                    return false;
                }
                // A bar acts on the release of the left button. The click handlers get no
                // position: they use the button that the last mouse move stored.
                if (type != QEvent::MouseButtonRelease || e.button() != Qt::LeftButton) return false;
                bar == 1 ? SchalterleisteG12_1ImageClick() : SchalterleisteG12_2ImageClick();
                return true;
            },
            image));
    }

    const char* hintPictures[] = {"Hin_linImage", "Hin_mitImage", "Hin_recImage"};
    for (int part = 0; part < 3; ++part) {
        const QString name = QString::fromLatin1(hintPictures[part]);
        if (auto* image = findChild<QLabel*>(name)) image->setPixmap(HintPicture(image->size(), part));
        // Registered even when the picture's label is missing; the name is copied into the lambda
        // because the loop's variable is gone by the time it runs.
        SetCommandHandler(name, [name] { ShowMessageDialog(HintPictureMessage(name)); });
    }

    ZwAblSText->setCursor(Qt::PointingHandCursor);
    // Unlike the bars this acts on the press, and for each mouse button, since the left and right
    // ones are told apart later.
    ZwAblSText->installEventFilter(new MouseFilter(
        [this](QEvent::Type type, QMouseEvent& e) {
            if (type != QEvent::MouseButtonPress) return false;
            ZwAblSTextMouseDown(e.button());
            return true;
        },
        ZwAblSText));
    // A widget without a cursor of its own shows its parent's; setting one here ends that for
    // Panel1.
    if (QWidget* panel1 = findChild<QWidget*>(QStringLiteral("Panel1"))) panel1->setCursor(Qt::ArrowCursor);

    SetCommandHandler(QStringLiteral("MenuOpen"), [this] { ShowDataFolderDialog(); });
    SetCommandHandler(QStringLiteral("MenuClose"), [this] { ExitProgram(); });
    SetCommandHandler(QStringLiteral("MenuEinstell"), [this] { ShowSettingsWindow(); });
    SetCommandHandler(QStringLiteral("MenuSuchen"), [this] {
        // The window is looked up when the command runs, not when it is wired; if there is none,
        // the command does nothing.
        if (!maSuchForm()) return;
        maSuchForm()->MaSuchMEdit->clear();
        ShowModal(*maSuchForm());
    });
    SetCommandHandler(QStringLiteral("MenuFilter"), [this] {
        if (maFilterForm()) ShowModal(*maFilterForm());
    });
    SetCommandHandler(QStringLiteral("MenuVorgabe"), [this] {
        if (vorgabeForm()) vorgabeForm()->ShowViewing();
    });
    SetCommandHandler(QStringLiteral("PWortSBtn"), [this] { PWortSBtnClick(); });
    SetCommandHandler(QStringLiteral("IcalSBtn"), [this] {
        if (icalTerminForm()) icalTerminForm()->ShowFor(session_.view.currentEmployeeKey);
    });
    SetCommandHandler(QStringLiteral("HilfeSBtn"), [this] { HilfeSBtnClick(); });
    SetCommandHandler(QStringLiteral("InTrayLegenSBtn"), [this] { InTrayLegenSBtnClick(); });
    SetCommandHandler(QStringLiteral("MenuHilfeInhalt"),
                      [this] { ShowHelpTopic(session_, kHelpContentsTopic); });
    SetCommandHandler(QStringLiteral("HilfeOrdner"), [] { TSteuerForm::ShowHelpFileLocation(); });
    SetCommandHandler(QStringLiteral("MenuInfo"), [this] { MenuInfoClick(); });
    SetCommandHandler(QStringLiteral("JahrTermSBtn"), [this] {
        if (jahrTermForm()) ShowModal(*jahrTermForm());
    });
    SetCommandHandler(QStringLiteral("AnsichtSBtn"), [this] { AnsichtSBtnClick(); });
}

void TMainForm::SetCommandHandler(const QString& name, std::function<void()> handler) {
    // Taken before the move below, after which the handler's state is unspecified. An empty
    // handler is stored too and disables the control and the menu entry. A name outside the table
    // is kept all the same and can be run through RunCommand.
    const bool enabled = static_cast<bool>(handler);
    commandHandlers_.insert(name, std::move(handler));
    if (const MainCommand* c = FindMainCommand(name)) {
        if (!c->control.isEmpty())
            if (QWidget* w = findChild<QWidget*>(c->control)) w->setEnabled(enabled);
    }
    if (QAction* a = commandActions_.value(name)) a->setEnabled(enabled);
}

bool TMainForm::HasCommandHandler(const QString& name) const {
    // An unknown name yields an empty function, so it gives false just like a handler that was
    // cleared.
    return static_cast<bool>(commandHandlers_.value(name));
}

QAction* TMainForm::CommandAction(const QString& name) const {
    return commandActions_.value(name);
}

// Does nothing for a name that is unknown or has an empty handler. It does not ask whether the
// control or menu entry is enabled, so callers in code reach the handler either way.
void TMainForm::RunCommand(const QString& name) {
    // A copy: the handler may replace itself.
    const std::function<void()> handler = commandHandlers_.value(name);
    if (handler) handler();
}

// Stores the button under x for the next click, 0 meaning none, and adapts cursor and hint to it.
// The bar's label must exist; the filter that leads here is installed on that very label.
void TMainForm::ToolbarMouseMove(int bar, int x) {
    int& hot = bar == 1 ? Toolbar1HotButton : Toolbar2HotButton;
    hot = ImageToolbarButton(x, bar == 1 ? kFirstToolbarButtons : kSecondToolbarButtons);
    auto* image = findChild<QLabel*>(bar == 1 ? QStringLiteral("SchalterleisteG12_1Image")
                                              : QStringLiteral("SchalterleisteG12_2Image"));
    image->setCursor(hot == 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    image->setToolTip(bar == 1 ? FirstToolbarHint(hot) : SecondToolbarHint(hot));
}

void TMainForm::SchalterleisteG12_1ImageMouseMove(int x) {
    ToolbarMouseMove(1, x);
}
void TMainForm::SchalterleisteG12_2ImageMouseMove(int x) {
    ToolbarMouseMove(2, x);
}
void TMainForm::SchalterleisteG12_1ImageClick() {
    RunCommand(ToolbarCommand(1, Toolbar1HotButton));
}
void TMainForm::SchalterleisteG12_2ImageClick() {
    RunCommand(ToolbarCommand(2, Toolbar2HotButton));
}

void TMainForm::AnsichtSBtnClick() {
    // Recorded before the window opens, by running the normal painting of the current view as a
    // callback, so the list reflects the view at the moment of the click.
    RecordDisplayList(session_, [this] { PaintCurrentView(); });
    if (ueDruckForm()) ShowModal(*ueDruckForm());
}

void TMainForm::PWortSBtnClick() {
    if (aktPassForm()) aktPassForm()->ShowFreeEntry();
}

void TMainForm::MenuInfoClick() {
    if (!aboutForm()) return;
    aboutForm()->Label1->setText(AboutProgramLine(session_.about.buildText));
    // Comes before AboutVersionLine, which gets nothing but the session to make its line from.
    ReadFileVersion(session_);
    aboutForm()->VersionLabel->setText(AboutVersionLine(session_));
    aboutForm()->NoticeLabel->setText(AboutNoticeText(Clock::Today().year()));
    ShowModal(*aboutForm());
}

void TMainForm::HilfeSBtnClick() {
    ShowHelpTopic(session_, HelpTopicOfView(session_.view.viewMode));
}

void TMainForm::ZwAblSTextMouseDown(Qt::MouseButton button) {
    // The decision rests on the text the label shows at this moment, not on the session's caption
    // state. The two commands go through RunCommand, so without a handler the press has no effect.
    switch (ClipboardCaptionPress(button == Qt::LeftButton, button == Qt::RightButton, ZwAblSText->text())) {
        case ClipboardCaptionAction::OpenClipboard:
            RunCommand(QStringLiteral("ZwiAblageSBtn"));
            break;
        case ClipboardCaptionAction::PickTime:
            RunCommand(QStringLiteral("PickClipboardTime"));
            break;
        case ClipboardCaptionAction::NoEntryNotice:
            ShowNotice(QString::fromUtf8(kNoClipboardEntryNotice));
            break;
        case ClipboardCaptionAction::None:
            break;
    }
}

// Copies the caption state from the session to the label. It has to be called after a change of
// that state, because ZwAblSTextMouseDown reads the label's text and would otherwise decide by the
// old caption.
void TMainForm::ShowClipboardCaption() {
    const ClipboardCaptionState& c = session_.appointments.clipboardCaption;
    ZwAblSText->setText(c.Text);
    ZwAblSText->setToolTip(c.Hint);
    SetColours(ZwAblSText, ToQColor(c.Colour), ToQColor(c.FontColour));
}
