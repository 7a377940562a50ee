/*
 * Holds the small building blocks that employee dialogs share: buttons, rows, pictures, edits and
 * the yes/no question. Clicks on widgets that have no click signal run through OnClick, which
 * hangs a ClickFilter on the widget, and the help pictures use the same path. Nothing here keeps
 * state between calls.
 */
#include "staff/forms/staffwidgets.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "core/help.h"
#include "core/modaldialog.h"
#include "staff/passwords.h"

QPushButton* PlainButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

void UseSmallFontsOnDenseScreens(const QList<QWidget*>& captions) {
    // The density is asked of each widget, so captions on a 96 dpi screen keep their font.
    for (QWidget* w : captions)
        if (w->logicalDpiX() > 96) w->setFont(QFont(QStringLiteral("Small Fonts"), 7));
}

QHBoxLayout* ButtonRow(const QList<QWidget*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

// The result tells whether the dialog was shown, not how the user closed it.
int ShowIfLocked(QDialog& dialog, bool locksTaken) {
    if (!locksTaken) return 0;
    ShowModal(dialog);
    return 1;
}

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

namespace {
// Consumes the press by returning true, so the widget's own press handling does not run. It does
// not look at which button was pressed.
class ClickFilter : public QObject {
  public:
    ClickFilter(std::function<void()> action, QObject* parent)
        : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        action_();
        return true;
    }

  private:
    std::function<void()> action_;
};
}  // namespace

void OnClick(QWidget* widget, std::function<void()> action) {
    // The widget owns the filter, so both are destroyed together.
    widget->installEventFilter(new ClickFilter(std::move(action), widget));
}

QLabel* HelpImage(CoreSession& session, int topic, QWidget* parent) {
    return HelpImage(
        session, [topic] { return topic; }, parent);
}

QLabel* HelpImage(CoreSession& session, std::function<int()> topic, QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("HilfeImage"));
    SetStandardPixmapOnShow(image, QStyle::SP_DialogHelpButton, 20);
    image->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    // The topic is asked for at the click, not when the picture is built. The session is held by
    // reference and must outlive the picture.
    OnClick(image, [&session, topic] { ShowHelpTopic(session, topic()); });
    return image;
}

QLabel* InfoImage(const QString& name, QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    // The icon comes from the parent's style, so parent must not be null.
    image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20));
    image->setToolTip(QStringLiteral("Info anzeigen"));
    return image;
}

QLineEdit* PasswordEdit(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    LimitCharacters(e, kPasswordLength);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

void SetEditUsable(QWidget* edit, bool usable) {
    edit->setEnabled(usable);
    SetColours(edit, usable ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0), Qt::black);
}

DialogAnswer AskYesNo(const QString& question) {
    return DialogAnswer(AskUser(question, 10));
}
