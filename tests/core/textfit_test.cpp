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
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <functional>

#include "app/mainform.h"
#include "app/startup.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/forms/helpwindow.h"
#include "core/forms/messageboxform.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/forms/style.h"
#include "core/refusal.h"
#include "exchange/forms/calendarchoiceform.h"
#include "exchange/forms/directexchangeform.h"
#include "recurring/forms/alldescriptionsform.h"
#include "recurring/forms/appointmentdeletionform.h"
#include "staff/forms/employeechoiceform.h"
#include "support/testenv.h"
#include "timerec/forms/accountwidgets.h"
#include "vacation/forms/approverform.h"
#include "vacation/forms/vacationtableform.h"

namespace {

// The style both window styles build on, without any style sheet.
const QStyle& BaseStyle() {
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return *fusion;
}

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
        // A style sheet that draws only the frame leaves the choice to the
        // program's style, which writes it into its own field: the text must
        // fit both fields, less the pixel the label keeps free at each side.
        QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        field &= BaseStyle().subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        const int room = field.width() - 2;
        const QFontMetrics metrics(c->font());
        for (int i = 0; i < c->count(); ++i) {
            // A blank before the choice takes room; one after it does not.
            QString text = c->itemText(i);
            text.remove(QRegularExpression(QStringLiteral("\\s+$")));
            if (metrics.horizontalAdvance(text) > room) {
                cut << name(c) + QStringLiteral(": ") + text;
                break;
            }
        }
    }
    return cut;
}

// The captions of window cut on any of its pages: every page of each tab
// and page stack is shown in turn, and each stack is given back its page.
QStringList CutCaptionsOnEveryPage(QWidget* window) {
    QStringList cut = CutCaptions(window);
    const auto look = [&cut, window] {
        if (window->layout()) window->layout()->activate();
        QCoreApplication::processEvents();
        for (const QString& c : CutCaptions(window))
            if (!cut.contains(c)) cut << c;
    };
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            look();
        }
        stack->setCurrentIndex(shown);
    }
    // A tab widget keeps its pages in a stack of its own, met above. A tab
    // bar shows each caption whole only where its tab lies in the bar clear
    // of the arrows that a bar too narrow for its tabs scrolls them with.
    for (const QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisible()) continue;
        QList<QRect> arrows;
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (arrow->isVisible()) arrows << arrow->geometry();
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = bar->tabText(i).remove(QRegularExpression(QStringLiteral("&(?!&)")));
            const QRect tab = bar->tabRect(i);
            bool whole = bar->rect().contains(tab) &&
                         QFontMetrics(bar->font()).horizontalAdvance(text.trimmed()) <= tab.width();
            for (const QRect& arrow : arrows) whole = whole && !arrow.intersects(tab);
            if (!whole) cut << window->objectName() + QStringLiteral("/tab: ") + text.simplified();
        }
    }
    return cut;
}

// The program's one window of class T.
template <class T>
T* OwnedWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(window)) return found;
    return nullptr;
}

class TextFit : public VelorinTest {
  protected:
    void TearDown() override {
        TrySetStyle(kStyleWindows);
        VelorinTest::TearDown();
    }
};

}  // namespace

// Every window the program owns, started in either style, shows its captions
// whole on every page when it opens.
TEST_F(TextFit, EveryWindowShowsItsCaptionsWholeInBothStyles) {
    const ScopedModalHook hook([](QDialog& shown) { shown.reject(); });
    for (const QString& style : {kStyleWindows, kStyleGrey}) {
        ASSERT_TRUE(TrySetStyle(style));
        std::unique_ptr<TMainForm> mainWindow = CreateForms(session());
        QStringList cut, tabbed;
        int windows = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == mainWindow.get() || !window->isWindow() || window->objectName().isEmpty()) continue;
            ++windows;
            if (!window->findChildren<QTabBar*>().isEmpty()) tabbed << window->objectName();
            window->show();
            if (window->layout()) window->layout()->activate();
            QCoreApplication::processEvents();
            cut << CutCaptionsOnEveryPage(window);
            window->hide();
        }
        DestroyForms(std::move(mainWindow));
        EXPECT_GT(windows, 40) << style.toStdString();
        // The target hours of the time recording, a window with tabs, are met too.
        EXPECT_TRUE(tabbed.contains(QStringLiteral("ZeitSollForm"))) << tabbed.join(u' ').toStdString();
        EXPECT_TRUE(cut.isEmpty()) << style.toStdString() << ":\n" << cut.join(u'\n').toStdString();
    }
}

// The windows the program makes only when they open (and the message box and
// notice window with the texts they are given then) show their captions whole
// in both styles: each is opened the way the program opens it where a window
// link does so, else made as its opener makes it.
TEST_F(TextFit, EveryWindowMadeWhenItOpensShowsItsCaptionsWholeInBothStyles) {
    QStringList cut;
    QSet<QString> checked;
    // A window and the dialogs it made for itself, each once per style.
    std::function<void(QWidget&)> check = [&](QWidget& window) {
        if (window.layout()) window.layout()->activate();
        QCoreApplication::processEvents();
        checked << QString::fromLatin1(window.metaObject()->className());
        for (const QString& c : CutCaptionsOnEveryPage(&window))
            cut << QString::fromLatin1(window.metaObject()->className()) + u' ' + c;
        for (QDialog* own : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
            if (own->isVisible()) continue;
            own->show();
            check(*own);
            own->hide();
        }
    };
    const ScopedModalHook hook([&check](QDialog& shown) {
        check(shown);
        shown.reject();
    });
    // The windows that list employees show a long name too.
    BuildCatalogue(session());
    session().employeeLists.allEmployees = StringList{"MAYER", "KOCH", "LAGER"};
    session().employeeLists.longNames = StringList{"LAGER=Lagerverwaltung Nord und Süd"};
    const QString longText =
        RefusalText(Refusal::Of(RefusalReason::Incomplete, dataFolder + "dv202403.vld", "30"));
    for (const QString& style : {kStyleWindows, kStyleGrey}) {
        SCOPED_TRACE(style.toStdString());
        ASSERT_TRUE(TrySetStyle(style));
        cut.clear();
        checked.clear();
        std::unique_ptr<TMainForm> mainWindow = CreateForms(session());
        TMainForm* w = mainWindow.get();
        TMaWahlForm* employeeChoice = OwnedWindow<TMaWahlForm>();
        ASSERT_NE(employeeChoice, nullptr);

        w->ShowOutlookExport(w);
        w->ShowVacationRequest(w);
        w->ShowVacationAccounts(w);
        w->ShowAppointmentExport();
        w->ShowEventLog();
        w->ShowAppointmentChangeHistory();
        (void)w->TransferAppointments(QStringLiteral("AB"),
                                      StringList{QStringLiteral("AB"), QStringLiteral("CD")}, w);
        {
            TTermDatDelForm deletion(session(), employeeChoice, w);
            ShowModal(deletion);
            TUrlTabelleForm table(session(), w);
            ShowModal(table);
            TUrlGenehmForm approvers(session(), w);
            (void)approvers.ShowModalLocked();
            TUrlGenMaForm approverChoice(session(), w);
            ShowModal(approverChoice);
            TAllErwBesForm descriptions(session(), w);
            ShowModal(descriptions);
            TOlAuswKalForm calendars(session(), w);
            ShowModal(calendars);
        }
        for (QWidget* window :
             std::initializer_list<QWidget*>{new TOlDirectForm(session(), nullptr, w), new THelpWindow(w)}) {
            window->show();
            check(*window);
            delete window;
        }

        auto* box = OwnedWindow<TZeigeNachrichtForm>();
        ASSERT_NE(box, nullptr);
        for (const QString& text : {QStringLiteral("Keine Daten vorhanden !"), longText})
            for (int kind : {0, 10, 20}) (void)box->Ask(text, kind);
        auto* notice = OwnedWindow<TZeigeBotschaftForm>();
        ASSERT_NE(notice, nullptr);
        notice->ShowNoSyncNotice();
        notice->ShowChooseEmployeeNotice();
        notice->ShowNoSyncReasons();
        notice->ShowText(longText);
        ShowLeftAlignedNotice(w, longText);
        DestroyForms(std::move(mainWindow));

        for (const char* name :
             {"TExpOutlookForm", "TUrlAntragForm", "TRestUrlForm", "TTermAusForm", "TTermProtoForm",
              "TGelTerminForm", "TTermDatKopForm", "TTermDatDelForm", "TUrlTabelleForm", "TUrlUebertragForm",
              "TUrlGenehmForm", "TUrlGenMaForm", "TAllErwBesForm", "TOlAuswKalForm", "TOlDirectForm",
              "THelpWindow", "TZeigeNachrichtForm", "TZeigeBotschaftForm", "QDialog"})
            EXPECT_TRUE(checked.contains(QLatin1String(name))) << name;
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
}
