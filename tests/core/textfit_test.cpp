#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>

#include "app/mainform.h"
#include "core/forms/modal.h"
#include "support/testenv.h"

namespace {

// The controls of window whose caption is cut by their size, with the
// installed fonts: "window/control: text".
QStringList CutCaptions(QWidget* window) {
    QStringList cut;
    const auto name = [window](const QWidget* w) {
        return window->objectName() + u'/' +
               (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName());
    };
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (l->text().trimmed().isEmpty() || !l->isVisible() || l->width() <= 0) continue;
        const QRect room = l->contentsRect();
        const QFontMetrics metrics(l->font());
        bool fits;
        if (l->wordWrap() || Qt::mightBeRichText(l->text()))
            // Half a line of slack: a wrapped text cut by less still reads whole.
            fits = l->heightForWidth(l->width()) <= l->height() + metrics.lineSpacing() / 2;
        else {
            // Blanks at the ends of lines take no room that a reader misses.
            int widest = 0;
            const QStringList lines = l->text().split(u'\n');
            for (QString line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(
                                              line.remove(QRegularExpression(QStringLiteral("\\s+$")))));
            fits = widest <= room.width() + 1 &&
                   metrics.lineSpacing() * (lines.size() - 1) + metrics.height() <= room.height() + 2;
        }
        if (!fits) cut << name(l) + QStringLiteral(": ") + l->text().simplified();
    }
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().trimmed().isEmpty() || !b->isVisible() || b->width() <= 0) continue;
        QString text = b->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        // The caption and the indicator of a check or radio box.
        int needed = QFontMetrics(b->font()).horizontalAdvance(text) + 4;
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) needed += 18;
        if (needed > b->width()) cut << name(b) + QStringLiteral(": ") + b->text().simplified();
    }
    // A choice box shows its choice beside the arrow: the longest must fit there.
    for (const QComboBox* c : window->findChildren<QComboBox*>()) {
        if (!c->isVisible() || c->width() <= 0 || c->count() == 0) continue;
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        const int room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c).width();
        const QFontMetrics metrics(c->font());
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i).trimmed();
            if (metrics.horizontalAdvance(text) > room) {
                cut << name(c) + QStringLiteral(": ") + text;
                break;
            }
        }
    }
    return cut;
}

class TextFit : public ProgramWindowsTest {};

}  // namespace

// Every window the program owns shows its captions whole when it opens.
TEST_F(TextFit, EveryWindowShowsItsCaptionsWhole) {
    QStringList cut;
    const ScopedModalHook hook([](QDialog& shown) { shown.reject(); });
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == mainWindow.get() || !window->isWindow() || window->objectName().isEmpty()) continue;
        window->show();
        if (window->layout()) window->layout()->activate();
        QCoreApplication::processEvents();
        cut << CutCaptions(window);
        window->hide();
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}
