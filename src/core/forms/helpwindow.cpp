/*
 * Shows help pages from the program's resources and opens them on F1. ProgramHelpWindow installs
 * one application-wide key filter and creates a THelpWindow for each Show; that window hands the
 * page address to its THelpBrowser. Links and embedded resources both pass InsideHelpFile, so the
 * browser stays within the help root. Help windows delete themselves on closing, so a pointer to
 * one must not be kept beyond that.
 */
#include "core/forms/helpwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/forms/messagebox.h"
#include "core/forms/onscreen.h"
#include "core/help.h"
#include "session/session.h"

namespace {
QUrl HelpUrl(const QString& page) {
    return QUrl(QStringLiteral("qrc:") + QString::fromLatin1(kHelpResourceRoot) + u'/' + page);
}

// F1 in any window does what its help picture does (the main window: its help button).
class HelpKeyFilter : public QObject {
  public:
    using QObject::QObject;
    // As a filter on the application object this sees the events of all its objects, hence the
    // cheap type test first. Returning true consumes the key; false lets it travel on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // A key press can reach the native window object before the widget; that one is no QWidget
        // and is let through.
        if (!widget) return false;
        QWidget* window = widget->window();
        if (auto* button = window->findChild<QAbstractButton*>(QStringLiteral("HilfeSBtn"))) {
            button->click();
            return true;
        }
        QWidget* picture = window->findChild<QWidget*>(QStringLiteral("HilfeImage"));
        // findChild also searches child windows, so a picture belonging to a dialog opened from
        // this window must be ruled out.
        if (!picture || picture->window() != window) return false;
        const QPointF centre = QRectF(picture->rect()).center();
        // Pictures act on the press or on the release: both are given.
        QMouseEvent press(QEvent::MouseButtonPress, centre, picture->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, picture->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &release);
        return true;
    }
};
}  // namespace

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(false);
    // With link opening off, a click only emits anchorClicked, and the handler below decides
    // whether to follow it.
    setOpenLinks(false);
    // Only links inside the help file are followed; anything else is ignored.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = source().resolved(link);
        if (InsideHelpFile(target)) setSource(target);
    });
}

// The added slash keeps out siblings that merely share the prefix: with a root of /help,
// /help/a.html passes and /helpers/a.html does not.
bool THelpBrowser::InsideHelpFile(const QUrl& url) {
    return url.scheme() == QLatin1String("qrc") &&
           url.path().startsWith(QString::fromLatin1(kHelpResourceRoot) + u'/');
}

// Called for pages and for what they embed, such as images. Relative names are resolved against
// the current page before the test; a refused one yields an empty value.
QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = source().resolved(name);
    if (!InsideHelpFile(url)) return {};
    return QTextBrowser::loadResource(type, url);
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), Browser(new THelpBrowser(this)) {
    setWindowTitle(QString::fromLatin1(kHelpWindowTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(760, 600);
    // Watching the parent lets eventFilter close this window as soon as the parent hides.
    if (parent) parent->installEventFilter(this);
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Hide) close();
    return false;
}

void THelpWindow::ShowPage(const QString& page) {
    Browser->setSource(HelpUrl(page));
    if (!isVisible()) {
        // Over the window it belongs to, and wholly on the screen.
        if (const QWidget* owner = parentWidget(); owner && !testAttribute(Qt::WA_Moved))
            move(owner->frameGeometry().center() - rect().center());
        KeepOnScreen(this);
    }
    show();
    KeepOnScreen(this);  // again with the frame the window got when it showed
    raise();
    activateWindow();
}

// Unlike IsOpen, which goes by title and visibility alone, this also requires the widget to be a
// THelpWindow.
THelpWindow* OpenHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String(kHelpWindowTitle))
            if (auto* help = qobject_cast<THelpWindow*>(w)) return help;
    return nullptr;
}

ProgramHelpWindow::ProgramHelpWindow() {
    const QString filterName = QStringLiteral("HelpKeyFilter");
    // The object name marks the filter, so a second ProgramHelpWindow adds none. The filter
    // belongs to qApp and outlives this object; without an application object none is installed.
    if (qApp && !qApp->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly)) {
        auto* filter = new HelpKeyFilter(qApp);
        filter->setObjectName(filterName);
        qApp->installEventFilter(filter);
    }
}

bool ProgramHelpWindow::IsOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String(kHelpWindowTitle)) return true;
    return false;
}

void ProgramHelpWindow::Show(const QString& page) {
    // Beside a modal dialog the window is the dialog's own, so the dialog's
    // modality does not block it.
    auto* window = new THelpWindow(QApplication::activeModalWidget());
    window->ShowPage(page);
}

void ProgramHelpWindow::Tell(const QString& text) {
    ShowMessageDialog(text);
}
