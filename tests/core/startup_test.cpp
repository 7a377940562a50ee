/*
 * Checks what the user meets when the program starts: the main window's layout, the German texts
 * and dates of Qt, the stored style and the guard against a second start. The window tests write
 * settings first and then build the form, because its constructor reads them and fills the
 * session's view. Style, translators and locale belong to the whole process, so tests that change
 * them put them back or run in a child process. The last test starts the built program itself,
 * with folders of its own for logon and settings.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QTranslator>
#include <memory>

#include "app/mainform.h"
#include "core/forms/modal.h"
#include "core/forms/style.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "platform/registry.h"
#include "support/screensize.h"
#include "support/testenv.h"
#include "support/testtime.h"

// The fixture owns the window so that it can end it at a fixed point, whichever way the test body
// was left.
class MainWindowTest : public VelorinTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void TearDown() override {
        // The form was built on session(), so it has to go before the base class takes its
        // environment down.
        mainWindow.reset();
        VelorinTest::TearDown();
    }
};

TEST_F(MainWindowTest, NothingStoredGivesLayout0At852Pixels) {
    mainWindow = std::make_unique<TMainForm>(session());
    TMainForm& f = *mainWindow;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("VELORIN"));
    EXPECT_EQ(f.minimumWidth(), 852);
    EXPECT_EQ(f.maximumWidth(), 852);
    EXPECT_EQ(f.width(), 852);
    EXPECT_EQ(f.minimumHeight(), 386);
    // 386 plus 8 times 25 is 586: the window opens at its greatest height, with the same 8 as rows
    // per page.
    EXPECT_EQ(f.maximumHeight(), 386 + 8 * 25);
    EXPECT_EQ(f.height(), 586);
    EXPECT_EQ(session().view.rowsPerPage, 8);
    EXPECT_EQ(session().main.layout, ControlArrangement::TopAndBottom);

    QStringList menus;
    for (QAction* a : f.menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Datei", "&Bearbeiten", "&Anzeige", "&Hilfe"}));

    EXPECT_EQ(f.ZwAblSText->text(), QStringLiteral("  Zwischenablage ist leer"));
    EXPECT_EQ(f.ZwAblSText->toolTip(), QStringLiteral("Li=ZwAblage Re=Terminzeit"));
    EXPECT_EQ(f.ZwAblSText->palette().color(QPalette::Window), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(f.ZwAblSText->palette().color(QPalette::WindowText), QColor(Qt::gray));
    EXPECT_EQ(f.ZwAblSText->geometry(), QRect(581, 150, 245, 15));
    EXPECT_TRUE(session().appointments.clipboardOverwriteAllowed);
    EXPECT_TRUE(f.FarbeDnDLabel->isHidden());
    for (QToolButton* b : {f.AnfangSBtn, f.LastSBtn, f.NextSBtn, f.EndeSBtn}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("OlDirectSBtn"))->isHidden());

    auto text = [&f](const char* name) { return f.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("B6Label"), QStringLiteral("Abteilung/Filter"));
    // Fixed values can be expected for time and date because the tests do not run on the real
    // clock.
    EXPECT_EQ(text("ZeitSText"), QStringLiteral("10:30"));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("B3Label"))->toolTip(), QStringLiteral("10:30:00"));
    EXPECT_EQ(f.findChild<QToolButton*>(QStringLiteral("HeuteSBtn"))->text(), QStringLiteral("12.03.2024"));
    // The digits change with the build, so only the shape is checked, including the two blanks
    // after VMF and the one at the end.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VMF  \\d{6} \\d\\d:\\d\\d:\\d\\d $"))
                    .match(f.BuildSText->text())
                    .hasMatch())
        << f.BuildSText->text().toStdString();
    EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("SeiteSText"))->parentWidget()->objectName(),
              QStringLiteral("Panel5"));
}

TEST_F(MainWindowTest, StoredVerticalLayout) {
    // This has to be stored before the form is built. The value "1" gives the wide window with 25
    // rows and the shorter caption "Abt./Filter".
    Registry(Registry::Key::Velorin).WriteString(QStringLiteral("anordnung"), QStringLiteral("1"));
    mainWindow = std::make_unique<TMainForm>(session());
    EXPECT_EQ(mainWindow->width(), 1100);
    EXPECT_EQ(mainWindow->minimumHeight(), 840);
    EXPECT_EQ(session().view.rowsPerPage, 25);
    EXPECT_EQ(mainWindow->findChild<QLabel*>(QStringLiteral("B6Label"))->text(),
              QStringLiteral("Abt./Filter"));
    EXPECT_EQ(mainWindow->findChild<QWidget*>(QStringLiteral("Panel7"))->geometry(),
              QRect(16, 666, 236, 114));
}

TEST_F(MainWindowTest, UnreadableSettingsShowPlainMessageAndGoOn) {
    // A folder where the settings file should be cannot be read as a file, which brings about the
    // error.
    QDir().mkpath(configFolder + QStringLiteral("/orvu/velorin.ini"));
    QStringList shown;
    // The hook must be in place before the form is built, as the message comes up inside the
    // constructor and would otherwise wait for a click. The assertion in it leaves just the
    // lambda, not the test.
    ScopedModalHook hook([&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        ASSERT_NE(box, nullptr);
        shown << box->windowTitle() + QStringLiteral("|") + box->text();
        box->button(QMessageBox::Ok)->click();
    });
    mainWindow = std::make_unique<TMainForm>(session());
    EXPECT_EQ(shown, QStringList{QStringLiteral("VELORIN|Registrierung kann nicht gelesen werden [975]")});
    // After the message the start goes on with the same width and rows as when nothing is stored.
    EXPECT_EQ(mainWindow->width(), 852);
    EXPECT_EQ(session().view.rowsPerPage, 8);
    EXPECT_TRUE(messages.Shown().empty());  // not the program's own box: it does not exist yet
}

// Qt's own dialogs and buttons speak German after the start-up step.
TEST(QtTexts, StandardButtonsAreGerman) {
    ASSERT_TRUE(LoadGermanQtTexts());
    // The second call must succeed without installing another translator; the count of 1 below
    // proves it.
    ASSERT_TRUE(LoadGermanQtTexts());  // once is enough
    // The buttons are made after the translator is loaded, because their captions are looked up
    // when they are created.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nein"));
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    const QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
    EXPECT_EQ(translators.size(), 1);
    for (QTranslator* t : translators) {
        // The application outlives this test, so the translator is taken out again and later tests
        // see Qt's texts as before. The list is a separate copy, so deleting while walking through
        // it does not disturb the loop.
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// Under a system locale that is not German the dates Qt formats by locale,
// the file dialog's date column among them, are German like the program's texts.
TEST(GermanLocale, DatesAreGermanUnderTheCLocale) {
    // The system locale comes from the environment the process starts with, so the test runs
    // itself again in a child with these variables. The parent ends here, and the checks below run
    // in the child.
    if (!InTestChild()) {
        RunCurrentTestInChild({QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("LANG=C.UTF-8"),
                               QStringLiteral("LC_TIME=C.UTF-8"), QStringLiteral("LANGUAGE=")});
        return;
    }
    // If the system language were German, the checks below would pass without proving anything.
    ASSERT_NE(QLocale::system().language(), QLocale::German);
    const QDate day(2026, 12, 17);
    EXPECT_EQ(QLocale().toString(day, QLocale::LongFormat), QStringLiteral("Donnerstag, 17. Dezember 2026"));
    EXPECT_EQ(QLocale().toString(QDateTime(day, QTime(10, 15)), QLocale::ShortFormat),
              QStringLiteral("17.12.26 10:15"));
    // Qt's own widgets ask the system locale for dates.
    EXPECT_EQ(QLocale::system().toString(QDateTime(day, QTime(10, 15)), QLocale::ShortFormat),
              QStringLiteral("17.12.26 10:15"));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("plan.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Qt can set a file's time only while the file is open, so this comes before close().
    ASSERT_TRUE(file.setFileTime(QDateTime(day, QTime(10, 15)), QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialog(nullptr, QStringLiteral("Speichern unter"), dir.path());
    // Only Qt's own dialog has the file system model that is looked up next; a native one would
    // leave it null.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(dir.path());
    // The model reads the folder in a background thread and delivers the rows through events, so
    // the loop has to process events until the file appears. After ten seconds it gives up, and
    // the comparison below then fails on an empty text.
    QElapsedTimer waited;
    waited.start();
    while (model->rowCount(folder) < 1 && waited.elapsed() < 10000) QApplication::processEvents();
    // Column 3 of the model holds the modification date, after name, size and type.
    const QModelIndex date = model->index(file.fileName(), 3);
    EXPECT_EQ(date.data().toString(), QStringLiteral("17.12.26 10:15"));
}

class StyleTest : public VelorinTest {
  protected:
    // The style applies to the whole application, so each test hands it back as kStyleWindows,
    // whatever it had set.
    void TearDown() override {
        TrySetStyle(kStyleWindows);
        VelorinTest::TearDown();
    }
    void Store(const QString& value) {
        Registry(Registry::Key::Style).WriteString(QStringLiteral("velpro_style"), value);
    }
};

TEST_F(StyleTest, StoredChoiceIsAppliedOnlyWhenNamedExactly) {
    TrySetStyle(kStyleWindows);
    // Kept as the reference for the end of the test, where switching back from grey has to restore
    // this very colour.
    const QColor systemWindow = QApplication::palette().color(QPalette::Window);

    ApplyStoredStyle();  // nothing stored
    EXPECT_EQ(ActiveStyleName(), kStyleWindows);

    // A stored name that matches no style leaves the active one alone and sets no style sheet.
    for (const char* other : {"kumra_grau", "Grau", "windows"}) {
        Store(QString::fromLatin1(other));
        ApplyStoredStyle();
        EXPECT_EQ(ActiveStyleName(), kStyleWindows) << other;
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    }

    Store(kStyleGrey);
    ApplyStoredStyle();
    EXPECT_EQ(ActiveStyleName(), kStyleGrey);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    const QColor grey = QApplication::palette().color(QPalette::Window);
    // Equal red, green and blue make a neutral grey, whatever its brightness.
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());

    Store(kStyleWindows);
    ApplyStoredStyle();
    EXPECT_EQ(ActiveStyleName(), kStyleWindows);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), systemWindow);
    // An unknown name is refused with false and the active style stays.
    EXPECT_FALSE(TrySetStyle(QStringLiteral("Motif")));
    EXPECT_EQ(ActiveStyleName(), kStyleWindows);
}

namespace {
// The top bar's captions wider than their controls, each as "name "text" needed > room".
QStringList CutCaptions(TMainForm& window) {
    QStringList cut;
    auto check = [&cut](QWidget* w, const QString& text) {
        // Leading and trailing blanks may fall off.
        const QString shown = text.trimmed();
        if (shown.isEmpty()) return;
        // Measured in the control's own font, so a font changed by the active style counts. A
        // button 60 pixels wide has room for 56: a caption of 56 fits, one of 57 is reported.
        const int needed = w->fontMetrics().horizontalAdvance(shown);
        // A button's frame and padding take two pixels a side.
        const int room = qobject_cast<QToolButton*>(w) ? w->width() - 4 : w->contentsRect().width();
        if (needed > room)
            cut << w->objectName() + QStringLiteral(" \"") + shown + QStringLiteral("\" ") +
                       QString::number(needed) + QStringLiteral(" > ") + QString::number(room);
    };
    // These two are looked up by object name because their captions change; checking just the text
    // they show now would miss the longest one.
    auto* month = window.findChild<QLabel*>(QStringLiteral("ZeigMonatSText"));
    auto* hints = window.findChild<QToolButton*>(QStringLiteral("LaTeChSBtn"));
    // The captions that change while the program runs, with each of their texts.
    for (const char* name : {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
                             "September", "Oktober", "November", "Dezember"})
        check(month, QString::fromUtf8(name));
    for (const char* caption : {"Termin ?", "Termin !"}) check(hints, QString::fromLatin1(caption));
    for (QWidget* w : window.centralWidget()->findChildren<QWidget*>()) {
        // The window is never shown here, so isVisible() would be false throughout. isVisibleTo()
        // asks whether the control would appear once the window does, which leaves out the hidden
        // ones.
        if (!w->isVisibleTo(&window)) continue;
        if (auto* b = qobject_cast<QToolButton*>(w))
            check(b, b->text());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull())
            check(l, l->text());
    }
    return cut;
}
}  // namespace

// Started in either style, and switched to the other while running: every
// caption of the top bar fits its control.
TEST_F(StyleTest, TopBarCaptionsFitInBothStylesAtStartAndAfterASwitch) {
    for (const QString& atStart : {kStyleWindows, kStyleGrey}) {
        ASSERT_TRUE(TrySetStyle(atStart));
        auto window = std::make_unique<TMainForm>(session());
        QStringList cut = CutCaptions(*window);
        EXPECT_TRUE(cut.isEmpty()) << atStart.toStdString() << ": " << cut.join(u'|').toStdString();
        (atStart == kStyleWindows ? window->SubMenuStilGrau : window->SubMenuStilWindows)->trigger();
        // Makes sure the menu action did switch, or the second measurement would repeat the first.
        // It uses the same window, since captions must also fit after a change at run time.
        ASSERT_NE(ActiveStyleName(), atStart);
        cut = CutCaptions(*window);
        EXPECT_TRUE(cut.isEmpty()) << "from " << atStart.toStdString() << ": "
                                   << cut.join(u'|').toStdString();
    }
}

namespace {
// One run of the built program with its own logon (runtime folder) and settings.
std::unique_ptr<QProcess> StartProgram(const QString& runtimeDir, const QString& configDir) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The lock file is created in this folder, so two runs given the same one count as the same
    // logon.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(VELORIN_BINARY), {});
    return p;
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer t;
    t.start();
    // The condition is asked before the time, so it is checked at least once and returns at once
    // if already met. Sleeping handles no events, so it suits conditions that come true outside
    // this process, such as a file appearing.
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

void Stop(QProcess& p) {
    p.kill();
    // Waiting for the end keeps the process from still running when its QProcess and the temporary
    // folders are destroyed.
    p.waitForFinished(TestWait(5000));
}
}  // namespace

TEST(SingleInstance, SecondStartInTheSameLogonRefusesAndEnds) {
    // Declared before the processes, so the folders are removed after them.
    QTemporaryDir runtime, otherRuntime, config;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString lockFile = runtime.path() + QStringLiteral("/viraruvevo.lock");

    auto first = StartProgram(runtime.path(), config.path());
    ASSERT_TRUE(first->waitForStarted(TestWait(5000)));
    // A started process may not have taken its lock yet; without this wait the second start could
    // come first and win.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(lockFile); }, TestWait(10000)));

    auto second = StartProgram(runtime.path(), config.path());
    ASSERT_TRUE(second->waitForFinished(TestWait(10000)));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    // The refusal is an orderly end with code 0, so it can be told from a normal one just by the
    // message on standard error.
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(second->readAllStandardError())
                    .contains(QStringLiteral(" Das Programm läuft bereits ")));
    EXPECT_EQ(first->state(), QProcess::Running);
    // The second start must not remove the first one's lock when it ends.
    EXPECT_TRUE(QFile::exists(lockFile));

    // Another logon has its own guard and runs beside it.
    auto other = StartProgram(otherRuntime.path(), config.path());
    ASSERT_TRUE(other->waitForStarted(TestWait(5000)));
    // Here false is the wanted result: the program is still running when the wait runs out. It
    // shares the settings folder with the first, so the runtime folder alone makes the difference.
    EXPECT_FALSE(other->waitForFinished(TestWait(1500)));
    EXPECT_EQ(other->state(), QProcess::Running);

    Stop(*other);
    Stop(*first);
}
