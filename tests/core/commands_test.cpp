// The main window's commands: the table of controls and menu entries, the
// image tool bars by position, the clipboard caption and the small commands.
#include "core/commands.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "app/mainform.h"
#include "core/about.h"
#include "core/forms/aboutform.h"
#include "core/forms/modal.h"
#include "core/mainlayout.h"
#include "core/toolbars.h"
#include "staff/forms/employeeselectionform.h"
#include "staff/forms/passwordform.h"
#include "staff/passwords.h"
#include "support/testenv.h"

namespace {

// Builds a new main window for each test from the session of the base fixture. Tests find controls
// by object name, put recording handlers in place of the real windows and then read from ran which
// commands were run and in which order.
class CommandsTest : public VelorinTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        // The base fixture goes first because the window is constructed from session().
        VelorinTest::SetUp();
        mainWindow = std::make_unique<TMainForm>(session());
    }
    void TearDown() override {
        // The window goes before the base fixture's own teardown, the reverse of SetUp, so it
        // never outlives the session it was built from.
        mainWindow.reset();
        VelorinTest::TearDown();
    }
    template <class T>
    T* Control(const char* name) {
        // Searches the whole tree of children and gives null if no child has both this name and
        // this type. A wrong name therefore shows up as a null pointer in the caller.
        return mainWindow->findChild<T*>(QString::fromLatin1(name));
    }
    // Records the command names run instead of their windows.
    void RecordCommands(const QStringList& names) {
        // Each handler holds its own copy of n, because the loop's reference is gone by the time
        // the command runs. Setting a handler also enables the command, so tests of disabled
        // states must look before calling this.
        for (const QString& n : names) mainWindow->SetCommandHandler(n, [this, n] { ran << n; });
    }
    // Sends the press without a release, for labels that are expected to act on the press itself.
    static void Press(QWidget* w, Qt::MouseButton button) { QTest::mousePress(w, button, {}, QPoint(3, 3)); }
    QStringList ran;
};

// Walks one table for both kinds of entry: a row may describe a control, a menu entry or both.
// Where it has both, the single enabled flag must hold for the two of them, as they belong to the
// same command.
TEST_F(CommandsTest, EveryControlAndMenuEntryWithCaptionHintAndState) {
    // A null control or menuName means that the row has no such part and its checks are skipped.
    // An empty string is different: the caption or hint is then expected to be empty.
    struct Case {
        const char* control;
        const char* caption;
        const char* hint;
        const char* menuName;
        const char* menu;
        bool enabled;
    };
    // Commands whose window belongs to a unit not yet in the program stay disabled.
    const Case cases[] = {
        {"JahrKalSBtn", "Kalender", "Jahreskalender anzeigen", "JahrKalSBtn", "&Jahreskalender", false},
        {"LaTeChSBtn", "Termin?", "Terminhinweise anzeigen", "LaTeChSBtn", "Terminhinweise an&zeigen", false},
        {"ZwiAblageSBtn", "Zwischenablage", "Inhalt anzeigen", nullptr, nullptr, false},
        {"AnsichtSBtn", "Druck", "der aktuellen Ansicht", nullptr, nullptr, true},
        {"IcalSBtn", "iCal", "ics-Datei im-/exportieren", nullptr, nullptr, true},
        {"UeJahrSBtn", "Jahresübersicht", "Übersicht anzeigen", "UeJahrSBtn", "Jahres&urlaub", false},
        {"JahrTermSBtn", "Jahrestermine", "Übersicht anzeigen", "JahrTermSBtn", "Jahrester&mine", true},
        {"PWortSBtn", "Passwort", "", nullptr, nullptr, true},
        {"HilfeSBtn", "", "Hilfedatei öffnen", nullptr, nullptr, true},
        {"Hin_linImage", "", " Klicken Sie auf den linken Teil eines Mitarbeiterfeldes ", nullptr, nullptr,
         true},
        {"Hin_mitImage", "", " Klicken Sie auf den mittleren Teil eines Mitarbeiterfeldes ", nullptr, nullptr,
         true},
        {"Hin_recImage", "", " Klicken Sie auf den rechten Teil eines Mitarbeiterfeldes ", nullptr, nullptr,
         true},
        {"WEBLabel", "auto web 10", " Noch keine Aktualisierung in dieser Sitzung ", nullptr, nullptr, false},
        {nullptr, nullptr, nullptr, "MenuOpen", "Mitarbeiter-Liste &öffnen", true},
        {nullptr, nullptr, nullptr, "MenuClose", "Programm &schließen", true},
        {nullptr, nullptr, nullptr, "MenuEinstell", "&Einstellungen", true},
        {nullptr, nullptr, nullptr, "MenuFilter", "&Filter", true},
        {nullptr, nullptr, nullptr, "MenuHilfeInhalt", "Hilf&e öffnen", true},
        {nullptr, nullptr, nullptr, "MenuMonat", "Monatsü&bersicht", true},
        {nullptr, nullptr, nullptr, "MenuWoche", "&Wochenübersicht", true},
        {nullptr, nullptr, nullptr, "MenuTag", "Tagesüb&ersicht", true},
        {nullptr, nullptr, nullptr, "MenuSuchen", "S&uchen", true},
        {nullptr, nullptr, nullptr, "MenuVorgabe", "Interne &Vorgaben", true},
        {nullptr, nullptr, nullptr, "HilfeOrdner", "Hilfe - Ordner und Dateinamen anzeigen", true},
        {nullptr, nullptr, nullptr, "MenuInfo", "&Info", true},
    };
    for (const Case& c : cases) {
        // Names the failing row by its control, or by its menu entry where there is no control.
        SCOPED_TRACE(c.control ? c.control : c.menuName);
        if (c.control) {
            QWidget* w = Control<QWidget>(c.control);
            ASSERT_NE(w, nullptr);
            // Buttons and labels share no common text() in QWidget, so the type is tried at run
            // time. Anything that is not a tool button is taken for a label, hence only these two
            // kinds may stand in the table.
            const QString text = qobject_cast<QToolButton*>(w) ? qobject_cast<QToolButton*>(w)->text()
                                                               : qobject_cast<QLabel*>(w)->text();
            // Captions and hints hold umlauts and are read as UTF-8, while the object names are
            // plain enough for Latin-1.
            EXPECT_EQ(text, QString::fromUtf8(c.caption));
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.hint));
            EXPECT_EQ(w->isEnabled(), c.enabled);
        }
        if (c.menuName) {
            QAction* a = mainWindow->CommandAction(QString::fromLatin1(c.menuName));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(), QString::fromUtf8(c.menu));
            EXPECT_EQ(a->isEnabled(), c.enabled);
        }
    }
}

// Follows one command through its three states: no handler, a handler, and the handler taken away
// again. The button and the menu entry must change together each time.
TEST_F(CommandsTest, ADisabledCommandKeepsItsHintAndIsEnabledByItsHandler) {
    auto* button = Control<QToolButton>("JahrKalSBtn");
    QAction* menu = mainWindow->CommandAction("JahrKalSBtn");
    button->click();
    menu->trigger();
    EXPECT_TRUE(ran.isEmpty());

    // Setting the handler is the only step between the disabled and the enabled state; the hint
    // must come through it unchanged.
    RecordCommands({"JahrKalSBtn"});
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(button->toolTip(), "Jahreskalender anzeigen");
    button->click();
    menu->trigger();
    // One entry comes from the button and one from the menu, as both lead to the same handler.
    EXPECT_EQ(ran, QStringList({"JahrKalSBtn", "JahrKalSBtn"}));

    // A null handler removes the command's action and disables both of its entries again.
    mainWindow->SetCommandHandler("JahrKalSBtn", nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(menu->isEnabled());
}

// Probes the edges of the buttons inside the two bar pictures. A button covers 25 pixels and the
// next begins 35 further on: the first takes x 6 to 30, so 5 and 31 lie in gaps, and the second
// starts at 41. The second bar has nothing at 146 to 170, where the first has its fifth button.
TEST_F(CommandsTest, ImageToolbarsByPositionIncludingTheGaps) {
    // All nine commands of the two bars are replaced, so that no click in the loop opens a real
    // window or closes the program.
    RecordCommands({"MenuMonat", "MenuWoche", "MenuTag", "MenuSuchen", "MenuFilter", "MenuVorgabe",
                    "MenuOpen", "MenuEinstell", "MenuClose"});
    struct Case {
        int x;
        const char* hint1;
        const char* command1;
        const char* hint2;
        const char* command2;
    };
    const Case cases[] = {
        {5, "", nullptr, "", nullptr},
        {6, " Monatsübersicht ", "MenuMonat", " Interne Vorgaben ", "MenuVorgabe"},
        {30, " Monatsübersicht ", "MenuMonat", " Interne Vorgaben ", "MenuVorgabe"},
        {31, "", nullptr, "", nullptr},
        {40, "", nullptr, "", nullptr},
        {41, " Wochenübersicht ", "MenuWoche", " VELORIN-Ordner wechseln ", "MenuOpen"},
        {66, "", nullptr, "", nullptr},
        {100, " Tagesübersicht ", "MenuTag", " Programm-Einstellungen ", "MenuEinstell"},
        {101, "", nullptr, "", nullptr},
        {111, " Suche Termin oder Mitarbeiter ", "MenuSuchen", " Programm beenden ", "MenuClose"},
        {136, "", nullptr, "", nullptr},
        {145, "", nullptr, "", nullptr},
        {146, " Mitarbeiterliste filtern ", "MenuFilter", "", nullptr},
        {170, " Mitarbeiterliste filtern ", "MenuFilter", "", nullptr},
        {171, "", nullptr, "", nullptr},
    };
    for (int bar = 1; bar <= 2; ++bar) {
        auto* image = Control<QLabel>(bar == 1 ? "SchalterleisteG12_1Image" : "SchalterleisteG12_2Image");
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("bar %1 x %2").arg(bar).arg(c.x).toStdString());
            ran.clear();
            // The move is built by hand and delivered at once by sendEvent, so the hint and cursor
            // can be checked on the next lines without an event loop. It has to come before the
            // click, which runs the button that the last move found.
            QMouseEvent move(QEvent::MouseMove, QPointF(c.x, 15), image->mapToGlobal(QPointF(c.x, 15)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(image, &move);
            EXPECT_EQ(image->toolTip(), QString::fromUtf8(bar == 1 ? c.hint1 : c.hint2));
            // The hand cursor goes with a hint: a place without a hint has no button and must show
            // the arrow.
            EXPECT_EQ(image->cursor().shape(),
                      image->toolTip().isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
            QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(c.x, 15));
            const char* expected = bar == 1 ? c.command1 : c.command2;
            // A null command stands for a gap, where the click must leave the list empty.
            EXPECT_EQ(ran, expected ? QStringList{expected} : QStringList{});
        }
    }
    // Leaving the image keeps the last button until the next move over it.
    ran.clear();
    // Calls the window's methods directly. The click takes no position, so it can only rely on
    // what the move stored: 50 lies within 41 to 65, the second button.
    mainWindow->SchalterleisteG12_1ImageMouseMove(50);
    mainWindow->SchalterleisteG12_1ImageClick();
    EXPECT_EQ(ran, QStringList{"MenuWoche"});
}

// Each picture of the first bar is the one drawn for the command its click
// runs, and no two of its commands share a picture.
TEST_F(CommandsTest, FirstToolbarShowsThePictureOfEachButtonsCommand) {
    // Both sides of the comparison are converted to the same format, because images of different
    // formats count as unequal even if their pixels look the same.
    const QImage bar = Control<QLabel>("SchalterleisteG12_1Image")
                           ->pixmap()
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QList<QImage> seen;
    // Buttons are numbered from 1, both for ToolbarCommand and for the left edge.
    for (int b = 1; b <= kFirstToolbarButtons; ++b) {
        SCOPED_TRACE(b);
        const QImage own =
            FirstToolbarPicture(ToolbarCommand(1, b)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(own.size(), QSize(kImageToolbarButtonSize, kImageToolbarButtonSize));
        // Cuts the button's square out of the finished bar, centred in its height, and compares it
        // pixel by pixel with the picture made for the command alone. A picture drawn at the wrong
        // place or for another command fails here.
        EXPECT_EQ(bar.copy(ImageToolbarButtonLeft(b), (bar.height() - kImageToolbarButtonSize) / 2,
                           kImageToolbarButtonSize, kImageToolbarButtonSize),
                  own);
        // Comparing only with the earlier pictures is enough to cover each pair once.
        for (const QImage& other : seen) EXPECT_NE(own, other);
        seen << own;
    }
    // MenuClose sits on the second bar, so the first bar's pictures have none for it and a null
    // image is returned.
    EXPECT_TRUE(FirstToolbarPicture(QStringLiteral("MenuClose")).isNull());
}

// The left button runs the same command whatever the caption says. The right one picks a time only
// if the caption shows an appointment and otherwise tells the user that there is none.
TEST_F(CommandsTest, ClipboardCaptionByButtonAndContent) {
    RecordCommands({"ZwiAblageSBtn", "PickClipboardTime"});
    // Only the label's text is set, so the test also fixes that the caption decides what the right
    // button does.
    mainWindow->ZwAblSText->setText(kEmptyClipboardCaption);
    EXPECT_EQ(mainWindow->ZwAblSText->cursor().shape(), Qt::PointingHandCursor);
    Press(mainWindow->ZwAblSText, Qt::LeftButton);
    Press(mainWindow->ZwAblSText, Qt::RightButton);
    Press(mainWindow->ZwAblSText, Qt::MiddleButton);
    // Three presses leave one command and one message: the middle button adds neither, and the
    // right one does not reach PickClipboardTime.
    EXPECT_EQ(ran, QStringList{"ZwiAblageSBtn"});
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Kein Termin in der Zwischenablage !");
    EXPECT_EQ(messages.Shown()[0].kind, -1);

    // Messages and commands of the empty case are dropped, so the checks below see the second case
    // alone.
    messages.Clear();
    ran.clear();
    mainWindow->ZwAblSText->setText("12.03.2024 Anna 08:00-09:00 Termin");
    Press(mainWindow->ZwAblSText, Qt::RightButton);
    Press(mainWindow->ZwAblSText, Qt::LeftButton);
    EXPECT_EQ(ran, QStringList({"PickClipboardTime", "ZwiAblageSBtn"}));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(CommandsTest, PasswordAndFilterOpenModallyWithTheTimerHeld) {
    // The owned forms have to exist before the references to the prompt and the filter are taken
    // below.
    mainWindow->CreateOwnedForms();
    TAktPassForm& prompt = *mainWindow->aktPassForm();
    TMaFilterForm& filter = *mainWindow->maFilterForm();
    session().staff.passwords.passwordLines = StringList{"Hans=mivo"};
    session().staff.passwords.purpose = PasswordPromptPurpose::RoleCheck;
    QStringList shown;
    // Looks at each dialog while it is up, since its labels and the modal flag can't be judged
    // after it has closed. The hook refers to locals declared before it, so it is released ahead
    // of them.
    ScopedModalHook hook([&](QDialog& d) {
        shown << d.objectName() + u':' + QString::number(NoModalDialogOpen());
        // The prompt adds four more values to its name, the filter adds none, which makes the six
        // entries expected below.
        if (&d == &prompt)
            shown << prompt.AktPassLabel->text() << QString::number(prompt.StaticText1->isVisible())
                  << QString::number(prompt.InfoImage->isVisible())
                  << QString::number(static_cast<int>(session().staff.passwords.purpose));
    });
    Control<QToolButton>("PWortSBtn")->click();
    mainWindow->CommandAction("MenuFilter")->trigger();
    EXPECT_EQ(shown, QStringList({prompt.objectName() + ":0", "Passwort eingeben", "0", "1", "0",
                                  filter.objectName() + ":0"}));
    // The value was 0 inside both dialogs and must be back at 1 once they have closed.
    EXPECT_EQ(NoModalDialogOpen(), 1);
    EXPECT_TRUE(session().staff.passwords.adminAlternativeHintVisible);
    EXPECT_FALSE(session().staff.passwords.freeEntryInfoVisible);
}

// Each press gives one message. The three are compared as one list, so the order left, middle,
// right of the presses matters.
TEST_F(CommandsTest, HintPicturesExplainTheThreePartsOfAnEmployeeField) {
    Press(Control<QLabel>("Hin_linImage"), Qt::LeftButton);
    Press(Control<QLabel>("Hin_mitImage"), Qt::LeftButton);
    Press(Control<QLabel>("Hin_recImage"), Qt::LeftButton);
    EXPECT_EQ(
        messages.Texts(),
        QStringList({"Hinweis:\nKlicken Sie mit der linken Maustaste auf den linken Teil eines "
                     "Mitarbeiterfeldes\num die Monatsübersicht des Mitarbeiters angezeigt zu bekommen.\n\n"
                     "Klicken Sie mit der rechten Maustaste auf den linken Teil eines Mitarbeiterfeldes\n"
                     "um die Jahres-Urlaubswerte des Mitarbeiters angezeigt zu bekommen.",
                     "Hinweis:\nKlicken Sie auf den mittleren Teil eines Mitarbeiterfeldes\n"
                     "um die Wochenübersicht des Mitarbeiters angezeigt zu bekommen!",
                     "Hinweis:\nKlicken Sie auf den rechten Teil eines Mitarbeiterfeldes\n"
                     "um die Kontaktdaten des Mitarbeiters angezeigt zu bekommen!"}));
}

TEST_F(CommandsTest, InfoBoxNamesProgramBuildVersionAndBitness) {
    mainWindow->CreateOwnedForms();
    TAboutForm& about = *mainWindow->aboutForm();
    QStringList shown;
    ScopedModalHook hook([&](QDialog& d) {
        shown << d.objectName() + u':' + QString::number(NoModalDialogOpen()) << about.Label1->text()
              << about.VersionLabel->text();
    });
    mainWindow->CommandAction("MenuInfo")->trigger();
    // The box shows at most the first ten characters of the version, so the expected text is cut
    // in the same way.
    const QString version = QStringLiteral(VELORIN_VERSION).left(10);
    // The bitness is the pointer size in bytes times eight, with at least two digits: 8 bytes give
    // \" 64Bit\", 4 bytes \" 32Bit\".
    EXPECT_EQ(shown,
              QStringList({"AboutForm:0", "Programm " + ApplicationTitle() + " " + session().about.buildText,
                           version + QString::asprintf(" %.2iBit", QT_POINTER_SIZE * 8)}));
    EXPECT_TRUE(session().about.buildText.startsWith("VMF "));
    EXPECT_EQ(NoModalDialogOpen(), 1);
}

TEST(HelpTopic, ByViewMode) {
    EXPECT_EQ(HelpTopicOfView(ViewMode::Day), 50);
    EXPECT_EQ(HelpTopicOfView(ViewMode::Month), 30);
    EXPECT_EQ(HelpTopicOfView(ViewMode::Week), 40);
    // The cast yields a value that is none of the three views above, which must fall back to topic
    // 20.
    EXPECT_EQ(HelpTopicOfView(static_cast<ViewMode>(3)), 20);
}

}  // namespace
