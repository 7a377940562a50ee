/*
 * Pins down the message box and the notice window: how the box is measured, which window a message
 * call reaches, what each way of closing answers and what state is left behind. The layout tests
 * feed text, kind and font size to a pure calculation with a fake text measurer, so they need no
 * window. The window tests install a callback before calling a message function; the callback
 * inspects the dialog while it is open and then presses a button or closes it, and the answer is
 * checked once the call has returned. They share the dialog slot with its last answer, the session
 * and the main window's reused forms, so what a close resets matters as much as what is shown.
 */
#include "core/forms/messagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/mainform.h"
#include "app/startup.h"
#include "core/forms/listmessageform.h"
#include "core/forms/messageboxform.h"
#include "core/forms/messagewindow.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/messagebox.h"
#include "core/noticewindow.h"
#include "support/testenv.h"
#include "support/testtime.h"
#include "support/upwardfakes.h"

namespace {
// Ten pixels per character keeps the arithmetic visible.
int TenPerChar(const QString& s) {
    // A nine-character line therefore measures 90 px, whatever fonts are installed.
    return 10 * static_cast<int>(s.size());
}
}  // namespace

// The expected numbers follow from few rules. The label is the measured text plus 24 px, held
// between 108 and 908 px: 9 characters give 90 + 24 = 114. The window is 32 px wider than the
// label and 64 px higher.
TEST(MessageBoxLayout, SizesToTheText) {
    struct Case {
        const char* what;
        QString text;
        // lines is one more than the text itself fills, so empty text gives 2 rather than 1. At
        // font size 10 a line is 18 px high: the three short lines count as 4, which makes the
        // label 72 px and the window 136 px high.
        int lines, labelWidth, labelHeight, clientWidth, clientHeight;
    };
    const QString wide(95, u'x');      // 950 px
    const QString long400(400, u'y');  // measured by its first 300: 3000 px
    const QString medium(50, u'z');    // 500 px
    // The last two rows sit on either side of the minimum width: 80 px still yields 108, 90 px
    // already yields 114.
    const Case cases[] = {
        {"empty text", QString(), 2, 108, 36, 140, 100},
        {"three short lines", QStringLiteral("a\nb\nc"), 4, 108, 72, 140, 136},
        {"one line wider than 900 px counts twice", wide, 3, 908, 54, 940, 118},
        {"a long line is measured by 300 characters", long400 + QStringLiteral("\nok"), 4, 908, 72, 940, 136},
        {"widest line sets the width", QStringLiteral("kurz\n") + medium, 3, 524, 54, 556, 118},
        {"label width 108 below 100 px", QString(8, u'a'), 2, 108, 36, 140, 100},
        {"label grows from 100 px", QString(9, u'a'), 2, 114, 36, 146, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Kind 0 is the box with a single button; 10 is the font size that sets the line height.
        const MessageBoxLayout b = LayOutMessageBox(c.text, 0, 10, TenPerChar);
        EXPECT_EQ(b.lines, c.lines);
        EXPECT_EQ(b.labelWidth, c.labelWidth);
        EXPECT_EQ(b.labelHeight, c.labelHeight);
        EXPECT_EQ(b.clientWidth, c.clientWidth);
        EXPECT_EQ(b.clientHeight, c.clientHeight);
        // The label starts 16 px from the top, so for empty text it ends at 16 + 36 = 52 and the
        // buttons start at 60, 8 px below it.
        EXPECT_EQ(b.buttonTop, c.clientHeight - 40);
    }
}

TEST(MessageBoxLayout, ShowsTheFirst1000Characters) {
    // The text has 1001 characters, one more than is shown: keeping the b while dropping the c
    // proves the cut falls exactly after the thousandth.
    const QString text = QString(999, u'a') + QStringLiteral("bc");
    const MessageBoxLayout b = LayOutMessageBox(text, 0, 10, TenPerChar);
    EXPECT_EQ(b.shownText, QString(999, u'a') + QStringLiteral("b"));
}

TEST(MessageBoxLayout, ButtonsByKind) {
    const MessageBoxLayout ok = LayOutMessageBox(QString(), 0, 10, TenPerChar);
    EXPECT_FALSE(ok.jaVisible);
    EXPECT_EQ(ok.neinCaption, QStringLiteral("OK"));
    // 37 is half the button width of 75 in whole pixels, so the button starts at 33.
    EXPECT_EQ(ok.neinLeft, 70 - 37);  // centred in 140

    const MessageBoxLayout yesNo = LayOutMessageBox(QString(), 10, 10, TenPerChar);
    EXPECT_TRUE(yesNo.jaVisible);
    EXPECT_EQ(yesNo.jaCaption, QStringLiteral("Ja"));
    EXPECT_EQ(yesNo.neinCaption, QStringLiteral("Nein"));
    // The middle of the 140 px window is 70; Nein starts 4 px to the right of it.
    EXPECT_EQ(yesNo.neinLeft, 74);
    EXPECT_EQ(yesNo.jaLeft, 70 - 75 - 4);

    const MessageBoxLayout okCancel = LayOutMessageBox(QString(), 20, 10, TenPerChar);
    EXPECT_EQ(okCancel.jaCaption, QStringLiteral("OK"));
    EXPECT_EQ(okCancel.neinCaption, QStringLiteral("Abbrechen"));

    EXPECT_EQ(LayOutMessageBox(QString(), 0, 12, TenPerChar).labelHeight, 2 * 21);  // 12 * 1.7 + 1 = 21.4
}

// The test relies on the recorder named messages being the connected window at the start; it is
// the one behind and answers 1 to a question.
class MessageWindowInFrontTest : public VelorinTest {};

// A window put in front takes only its own kind of call, and when it goes the
// window behind it answers again; a window connected meanwhile stays.
TEST_F(MessageWindowInFrontTest, HandsOnWhatItDoesNotTakeAndGivesTheSlotBack) {
    QStringList notices;
    {
        ScriptedMessageWindow front;
        front.onNotice = [&](const QString& text) { notices << text; };
        {
            // Built last, this window is asked first. It has a handler for questions but none for
            // notices, so the notice below has to travel on to front.
            ScriptedMessageWindow refusing;
            refusing.onAsk = [](const QString&, int) { return 0; };
            EXPECT_EQ(AskUser(QStringLiteral("innen"), 10), 0);
            ShowNotice(QStringLiteral("durchgereicht"));
        }
        // refusing is gone, and front has no handler for questions, so this one reaches the
        // recorder behind it.
        EXPECT_EQ(AskUser(QStringLiteral("weiter"), 10), 1);
        ShowNotice(QStringLiteral("vorn"));
    }
    ShowNotice(QStringLiteral("hinten"));
    EXPECT_EQ(notices, (QStringList{"durchgereicht", "vorn"}));
    EXPECT_EQ(messages.Texts(), (QStringList{"weiter", "hinten"}));

    // With nothing connected beforehand, a window that goes has no predecessor to restore and must
    // leave the slot empty.
    Dialogs().messageWindow.Disconnect();
    { const ScriptedMessageWindow alone; }
    EXPECT_FALSE(Dialogs().messageWindow.HasOwner());

    Dialogs().messageWindow.Connect(messages);
    {
        // Held by pointer so that it can go before later does; plain locals would be destroyed in
        // reverse order, and the case could not arise.
        auto front = std::make_unique<ScriptedMessageWindow>();
        const MessageRecorder later;
        // The slot now belongs to later. Giving it back to messages here would take it from a
        // window that is still alive.
        front.reset();
        ShowNotice(QStringLiteral("später"));
        EXPECT_EQ(later.Texts(), QStringList{"später"});
    }
    // Connects the recorder again after later has gone, so the test ends with the connection it
    // started with.
    Dialogs().messageWindow.Connect(messages);
}

// The windows as the program creates them, with the message functions behind them.
class MessageWindowsTest : public ProgramWindowsTest {};

TEST_F(MessageWindowsTest, AskUserAnswersByButtonOrFrame) {
    struct Case {
        // 10 and 20 are questions with two buttons that differ in their captions; 0 is a message
        // with one button.
        int kind;
        const char* press;  // "ja", "nein" or "frame"
        // The same number is expected as return value and as stored last answer. Closing by the
        // frame gives 99, which keeps it apart from a Nein.
        int answer;
        const char* ja;
        const char* nein;
    };
    const Case cases[] = {
        {10, "ja", 1, "Ja", "Nein"},      {10, "nein", 0, "Ja", "Nein"},      {10, "frame", 99, "Ja", "Nein"},
        {20, "ja", 1, "OK", "Abbrechen"}, {20, "nein", 0, "OK", "Abbrechen"}, {0, "nein", 0, "", "OK"},
        {0, "frame", 99, "", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.press);
        // Neither 0 nor 1, so a callback that never ran fails the check below.
        int flagWhileShown = -1;
        ScopedModalHook hook([&](QDialog& d) {
            // A cast to a reference throws if another kind of dialog is shown, so the wrong window
            // cannot pass unnoticed.
            auto& box = dynamic_cast<TZeigeNachrichtForm&>(d);
            flagWhileShown = NoModalDialogOpen();
            EXPECT_EQ(box.JaBtn->isVisible(), c.kind != 0);
            if (c.kind != 0) EXPECT_EQ(box.JaBtn->text(), QString::fromLatin1(c.ja));
            EXPECT_EQ(box.NeinBtn->text(), QString::fromLatin1(c.nein));
            // The stored answer of the case before must be cleared by the time the box is open, or
            // an old answer could be taken for this one.
            EXPECT_EQ(Dialogs().lastAnswer, DialogAnswer::None);
            // The conversion to std::string compares the characters; two const char pointers would
            // be compared by address.
            if (std::string(c.press) == "ja")
                box.JaBtn->click();
            else if (std::string(c.press) == "nein")
                box.NeinBtn->click();
            else
                box.close();
        });
        // A plain message has its own function without a kind. Its OK is the Nein button, hence
        // the answer 0.
        const int answer = c.kind == 0 ? ShowMessageDialog(QStringLiteral("Frage ?"))
                                       : AskUser(QStringLiteral("Frage ?"), c.kind);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(static_cast<int>(Dialogs().lastAnswer), c.answer);
        EXPECT_EQ(flagWhileShown, 0);
        EXPECT_EQ(NoModalDialogOpen(), 1);
    }
}

TEST_F(MessageWindowsTest, BoxShowsCutTextWithItsCaptionAndSize) {
    // Longer than both limits: 300 characters are measured and 1000 are shown.
    const QString text = QString(1200, u'w');
    ScopedModalHook hook([&](QDialog& d) {
        auto& box = dynamic_cast<TZeigeNachrichtForm&>(d);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("  VELORIN"));
        EXPECT_EQ(box.Label1->text(), text.left(1000));
        EXPECT_EQ(box.Label1->font().pointSize(), 10);
        // One line wider than 900 px: label 908 wide, counted twice.
        EXPECT_EQ(box.Label1->geometry(), QRect(16, 16, 908, 3 * 18));
        EXPECT_EQ(box.width(), 940);
        EXPECT_EQ(box.height(), 16 + 54 + 48);
        // 470 is the middle of 940, and the height is 118, so the button sits at 433, 78.
        EXPECT_EQ(box.NeinBtn->pos(), QPoint(470 - 37, box.height() - 40));
        box.NeinBtn->click();
    });
    EXPECT_EQ(ShowMessageDialog(text), 0);
    // The form keeps all 1200 characters; only the label is cut.
    EXPECT_EQ(mainWindow->zeigeNachrichtForm()->MessageText, text);
}

TEST_F(MessageWindowsTest, SecondRequestWhileOpenGets99AndWaitsForTheMainWindow) {
    int shown = 0, inner = -1;
    ScopedModalHook hook([&](QDialog& d) {
        ++shown;
        // Asked from inside the open box. The call must return 99 at once, without a second box
        // and without touching the answer still pending for the first.
        inner = ShowMessageDialog(QStringLiteral("zweite Meldung"));
        EXPECT_EQ(Dialogs().lastAnswer, DialogAnswer::None);
        dynamic_cast<TZeigeNachrichtForm&>(d).JaBtn->click();
    });
    EXPECT_EQ(AskUser(QStringLiteral("erste Frage"), 10), 1);
    EXPECT_EQ(inner, 99);
    EXPECT_EQ(shown, 1);
    // The refused text must not replace the one the open box belongs to.
    EXPECT_EQ(mainWindow->zeigeNachrichtForm()->MessageText, QStringLiteral("erste Frage"));
    // The refused message is not lost: it waits in the session's queue, from where it can be shown
    // later.
    EXPECT_EQ(RefusalText(session().refusalsMet.TakeFirst()), QStringLiteral("zweite Meldung"));
}

TEST_F(MessageWindowsTest, RealModalLoopIsAnsweredToo) {
    // AskUser does not return while the box is open, so the click has to come from a timer that
    // the box's own event loop runs.
    QTimer::singleShot(50, qApp, [] {
        if (auto* box = qobject_cast<TZeigeNachrichtForm*>(QApplication::activeModalWidget()))
            box->JaBtn->click();
    });
    // A way out if the first timer finds no box: closing the window ends the loop with 99, so the
    // test fails instead of hanging.
    QTimer::singleShot(TestWait(5000), qApp, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    EXPECT_EQ(AskUser(QStringLiteral("Wirklich ?"), 20), 1);
}

// While the box shows, its own loop runs the program's idle moments: what
// work no caller waits on meets then, and a message a window asks for then,
// are shown after the box closed, each once, in the order met.
TEST_F(MessageWindowsTest, WhatIsMetWhileTheBoxShowsIsShownAfterIt) {
    const Refusal met = Refusal::Of(RefusalReason::LockHeld, QStringLiteral("~dvwebdb.vld"));
    int second = -1;
    // Runs for each box answered. The early return keeps the later boxes from queueing more.
    MessageBoxAnswerer user([&](const QString& text) {
        if (text != QLatin1String("erste Meldung")) return;
        // The same refusal is added before and after the second message but expected once, at its
        // first place: a repeat of something still waiting is dropped.
        session().refusalsMet.Add(met);
        second = ShowMessageDialog(QStringLiteral("zweite Meldung"));
        session().refusalsMet.Add(met);
        // Gives the program idle moments while the first box is still open, which is when a queue
        // emptied too early would show up.
        IdleFor(50);
    });
    (void)ShowMessageDialog(QStringLiteral("erste Meldung"));
    EXPECT_EQ(second, 99);
    ASSERT_TRUE(user.WaitForAnswered(3)) << user.Texts().join(u'|').toStdString();
    EXPECT_EQ(user.Texts(), (QStringList{"erste Meldung", RefusalText(met), "zweite Meldung"}));
    EXPECT_TRUE(session().refusalsMet.Empty());
    // More idle time after the queue is empty, to show that nothing comes a second time.
    IdleFor(50);
    EXPECT_EQ(user.Texts().size(), 3);
}

TEST_F(MessageWindowsTest, NoticeOkAllowsOverwritingOnlyForTheOverwriteQuestion) {
    using enum NoticePurpose;
    struct Case {
        NoticePurpose purpose;
        const char* close;  // "ok", "nein" or "frame"
        bool overwriteAllowed;
    };
    // The last row presses OK on a plain notice: the button alone grants nothing, the purpose has
    // to match.
    const Case cases[] = {{OverwriteQuestion, "ok", true},
                          {OverwriteQuestion, "nein", false},
                          {OverwriteQuestion, "frame", false},
                          {Plain, "ok", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.purpose)) + " " + c.close);
        // The first case sets this to true, and the session outlives the case, so it is cleared
        // each time.
        session().appointments.clipboardOverwriteAllowed = false;
        TZeigeBotschaftForm& notice = *mainWindow->zeigeBotschaftForm();
        notice.purpose = c.purpose;
        // Moves the shared form away from its start state, so that the checks after closing show a
        // real reset.
        notice.OKBtn->setText(QStringLiteral("&Ja"));
        notice.AbbruchBtn->show();
        ScopedModalHook hook([&](QDialog&) {
            if (std::string(c.close) == "ok")
                notice.OKBtn->click();
            else if (std::string(c.close) == "nein")
                notice.AbbruchBtn->click();
            else
                notice.close();
        });
        ShowNotice(QStringLiteral("Termin in Zwischenablage wurde noch nicht eingefügt !"));
        EXPECT_EQ(session().appointments.clipboardOverwriteAllowed, c.overwriteAllowed);
        // Back to the start state after every close.
        EXPECT_EQ(notice.purpose, Plain);
        EXPECT_EQ(notice.OKBtn->text(), QStringLiteral("&OK"));
        EXPECT_EQ(notice.AbbruchBtn->text(), QStringLiteral("&Nein"));
        // isHidden asks for the button's own state; isVisible would be false in any case, because
        // the window around it is closed.
        EXPECT_TRUE(notice.AbbruchBtn->isHidden());
        // The start label is 72 px high: 72 + 84 gives the height 156, and 40 + 72 + 8 puts the
        // button at 120.
        EXPECT_EQ(notice.size(), QSize(402, 156));
        EXPECT_EQ(notice.OKBtn->geometry(), QRect(168, 120, 41, 22));
    }
}

TEST_F(MessageWindowsTest, CannedNoticesSetTextHeightAndPicture) {
    struct Case {
        // Each of these only prepares the form; ShowModal below puts it on the screen.
        void (TZeigeBotschaftForm::*prepare)();
        CannedNotice expected;
        bool pictureShown;
    };
    const Case cases[] = {{&TZeigeBotschaftForm::ShowNoSyncNotice, NoSyncNotice(), true},
                          {&TZeigeBotschaftForm::ShowChooseEmployeeNotice, ChooseEmployeeNotice(), false},
                          {&TZeigeBotschaftForm::ShowNoSyncReasons, NoSyncReasons(), false}};
    TZeigeBotschaftForm& notice = *mainWindow->zeigeBotschaftForm();
    for (const Case& c : cases) {
        (notice.*c.prepare)();
        // Set inside the callback, so that expectations that never ran do not count as a pass.
        bool checked = false;
        ScopedModalHook hook([&](QDialog&) {
            EXPECT_EQ(notice.BotschaftLabel->text(), c.expected.text);
            EXPECT_EQ(notice.BotschaftLabel->height(), c.expected.labelHeight);
            EXPECT_EQ(notice.height(), c.expected.labelHeight + 84);
            // The label starts at 40 and is followed by a gap of 8 px, so the button moves down
            // with the label's height.
            EXPECT_EQ(notice.OKBtn->y(), 40 + c.expected.labelHeight + 8);
            EXPECT_EQ(notice.SynchroImage->isVisible(), c.pictureShown);
            if (c.pictureShown) EXPECT_EQ(notice.SynchroImage->pos(), QPoint(32, 52));
            EXPECT_FALSE(notice.AbbruchBtn->isVisible());
            EXPECT_EQ(notice.Label1->text(), QStringLiteral("   VELORIN PRO"));
            checked = true;
            notice.OKBtn->click();
        });
        ShowModal(notice);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(notice.SynchroImage->isHidden());
        EXPECT_EQ(notice.height(), 156);
    }
}

// The account look: fixed pitch, taller text and the colour chip, all undone on closing.
// A notice longer than the window's start height is shown whole: the text
// grows the window, centred text is never cut at its top or bottom; a short
// one keeps the start size.
TEST_F(MessageWindowsTest, ANoticeShowsItsWholeText) {
    TZeigeBotschaftForm& notice = *mainWindow->zeigeBotschaftForm();
    QString longest;
    // Thirty lines that each end in a line break, far more than the 72 px start height can hold.
    for (int i = 1; i <= 30; ++i) longest += QStringLiteral("Zeile %1 eines langen Hinweises\n").arg(i);
    struct Case {
        QString text;
        bool grows;
    } cases[] = {{QStringLiteral("Kurz."), false}, {NoSyncNotice().text, true}, {longest, true}};
    for (const Case& c : cases) {
        bool checked = false;
        ScopedModalHook hook([&](QDialog&) {
            QLabel& label = *notice.BotschaftLabel;
            // heightForWidth is the height the wrapped text needs at this width; a lower label
            // would cut it.
            EXPECT_GE(label.height(), label.heightForWidth(label.width())) << c.text.toStdString();
            EXPECT_EQ(label.height() > 72, c.grows) << c.text.toStdString();
            EXPECT_GE(notice.OKBtn->y(), label.geometry().bottom());
            EXPECT_LE(notice.OKBtn->geometry().bottom(), notice.height());
            // Growing has its limit at the usable screen height. Without a screen there is nothing
            // to compare with.
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                EXPECT_LE(notice.height(), screen->availableGeometry().height());
            checked = true;
            notice.OKBtn->click();
        });
        ShowNotice(c.text);
        EXPECT_TRUE(checked);
        // The form is reused, so a height left over from one notice would distort the next.
        EXPECT_EQ(notice.BotschaftLabel->height(), 72);
    }
}

TEST_F(MessageWindowsTest, AccountLookIsUndoneOnClosing) {
    TZeigeBotschaftForm& notice = *mainWindow->zeigeBotschaftForm();
    const QFont startFont = notice.BotschaftLabel->font();
    // The look is set in the session before the notice is shown; the form takes font, height, chip
    // and title from there.
    NoticeLook& look = session().noticeLook;
    look.AccountLook = true;
    look.LabelHeight = 196;
    // The lowest byte is red, so this value is expected as QColor(255, 0, 0) below.
    look.ChipColour = 0x0000FF;
    look.Title = QStringLiteral("    Urlaub 2024");
    bool checked = false;
    ScopedModalHook hook([&](QDialog&) {
        EXPECT_EQ(notice.BotschaftLabel->font().family(), QStringLiteral("Courier New"));
        EXPECT_EQ(notice.BotschaftLabel->alignment(), Qt::AlignLeft | Qt::AlignTop);
        EXPECT_EQ(notice.height(), 196 + 84);
        EXPECT_EQ(notice.OKBtn->y(), 40 + 196 + 8);
        EXPECT_TRUE(notice.GrafikSText->isVisible());
        EXPECT_EQ(notice.GrafikSText->geometry(), QRect(16, 40, 24, 12));
        EXPECT_EQ(notice.GrafikSText->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(notice.Label1->text(), look.Title);
        checked = true;
        notice.OKBtn->click();
    });
    ShowNotice(QStringLiteral("Konto"));
    // Called after the window has closed; the checks that follow hold for both steps together.
    ResetNoticeLook(session());
    EXPECT_TRUE(checked);
    EXPECT_EQ(notice.BotschaftLabel->font(), startFont);
    EXPECT_EQ(notice.BotschaftLabel->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(notice.GrafikSText->isHidden());
    EXPECT_EQ(notice.Label1->text(), QStringLiteral("   VELORIN PRO"));
    EXPECT_EQ(notice.height(), 156);
}

// Compares the wording to the letter, line breaks included, so a change to a text has to be made
// here as well.
TEST(CannedNotices, ExactTexts) {
    EXPECT_EQ(NoSyncNotice().text,
              QStringLiteral(
                  "Im Moment erfolgt keine Synchronisierung der VELORIN-Termindaten !\n\nTerminänderungen "
                  "können daher nicht gespeichert werden.\n\nNach Start des Terminplaners kann es bis zu 2 "
                  "Minuten\ndauern, bis das Speichern von Änderungen möglich ist !"));
    EXPECT_EQ(ChooseEmployeeNotice().text,
              QStringLiteral(
                  "Um Termine ändern zu können, müssen Sie einen Mitarbeiternamen auswählen\n\nProgramm-"
                  "Einstellungen (Schalter Werkzeug) -> Lokale Einstellungen 4 -> Mitarbeiter an diesem PC"));
    EXPECT_EQ(NoSyncReasons().text,
              QStringLiteral(
                  "Im Moment erfolgt keine Snychronisierung!\nDies kann folgende Gründe haben:\n\n- Der "
                  "Terminplaner wurde gerade erst gestartet\n(es kann bis 2 min. dauern bis Synchro läuft)"
                  "\n\n- Es besteht keine Internetverbindung\n\n- Der Cloud-Dienst ist nicht aktiv\n\n- Am "
                  "Hauptstandort ist das Programm VELORIN-Sync nicht gestartet\n\n- Es ist ein falscher "
                  "VELORIN-Ordner ausgewählt"));
}

TEST_F(MessageWindowsTest, TimeRecordingWindowIsReadOnlyCourier) {
    TLBoxMessageForm& f = *mainWindow->lBoxMessageForm();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("  Zeiterfassung"));
    EXPECT_TRUE(f.MessageREdit->isReadOnly());
    // The hint asks for a typewriter face whatever family the system resolves the font to.
    EXPECT_EQ(f.MessageREdit->font().styleHint(), QFont::TypeWriter);
    EXPECT_EQ(f.CloseBtn->text(), QStringLiteral("&Schließen"));
    ScopedModalHook hook([&](QDialog&) { f.CloseBtn->click(); });
    ShowModal(f);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(MessageWindowsTest, NestedModalKeepsTheFlagClearedUntilTheOuterCloses) {
    int innerFlagAfter = -1;
    ScopedModalHook hook([&](QDialog& d) {
        // One callback serves both dialogs and tells them apart by address; the outer one opens
        // the inner message before it closes itself.
        if (&d == mainWindow->lBoxMessageForm()) {
            ShowMessageDialog(QStringLiteral("innen"));
            innerFlagAfter = NoModalDialogOpen();
            d.close();
        } else {
            d.close();
        }
    });
    ShowModal(*mainWindow->lBoxMessageForm());
    // Closing the inner dialog must not report that none is open while the outer one still is, as
    // a flag simply set back on each close would.
    EXPECT_EQ(innerFlagAfter, 0);
    EXPECT_EQ(NoModalDialogOpen(), 1);
}
