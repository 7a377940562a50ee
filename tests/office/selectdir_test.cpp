/*
 * Checks a folder choice that keeps its settings as option bits and passes title, root and start
 * folder to the picker connected to the session. The fixture can connect a scripted picker that
 * records its calls and gives a prepared answer, so a test sees both what went out and what came
 * back. Execute returns true for an existing folder; without a usable answer it returns false and
 * leaves SelectedFolder empty. The last test connects the real dialog and closes it from a modal
 * hook after reading its folder. A picker must be connected before Execute is called.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "core/folderpicker.h"
#include "core/forms/modal.h"
#include "office/forms/folderpickerdialog.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/upwardfakes.h"

namespace {

struct PickerCall {
    QString title, root, start;
};

class SelectDirTest : public ::testing::Test {
  protected:
    // A picker that records its call and answers with answer.
    void Answer(std::optional<QString> answer) {
        picker = std::make_unique<ScriptedFolderPicker>(
            session(), [this, answer](const QString& t, const QString& r, const QString& s) {
                // The calls pile up in the fixture, while answer is captured by value because the
                // parameter is gone when the picker runs.
                calls.push_back({t, r, s});
                return answer;
            });
    }
    Session& session() { return session_; }
    std::vector<PickerCall> calls;
    QTemporaryDir folder;
    Session session_;
    // Declared after session_, so it is destroyed first, while the session it was made with still
    // exists.
    std::unique_ptr<ScriptedFolderPicker> picker;
};

}  // namespace

TEST_F(SelectDirTest, OptionBitsAreKept) {
    TSelectDir d;
    EXPECT_EQ(d.Options(), 0);
    d.SetReturnOnlyFSDirs(true);
    d.SetDontGlobelOWDomain(true);
    d.SetReturnFSAncestors(true);
    d.SetBrowseForComputer(true);
    d.SetBrowseForPrinter(true);
    EXPECT_EQ(d.Options(), 0x1 | 0x2 | 0x8 | 0x1000 | 0x2000);
    // Clearing one option takes away only its own bit: 0x300B becomes 0x200B.
    d.SetBrowseForComputer(false);
    EXPECT_FALSE(d.GetBrowseForComputer());
    EXPECT_TRUE(d.GetReturnOnlyFSDirs());
    EXPECT_EQ(d.Options(), 0x1 | 0x2 | 0x8 | 0x2000);
}

TEST_F(SelectDirTest, ExecuteReportsTheChosenFolder) {
    TSelectDir d;
    d.SetTitel("Ordner mit Velorin-Dateien (*.vld) auswählen");
    d.SetRootDir("Desktop");
    // A start folder of 300 characters reaches the picker cut to 259; title and root arrive
    // unchanged.
    d.SetStartDir(QString(300, u's'));
    Answer(folder.path());
    ASSERT_TRUE(d.Execute(session()));
    EXPECT_EQ(d.SelectedFolder, folder.path());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Ordner mit Velorin-Dateien (*.vld) auswählen");
    EXPECT_EQ(calls[0].root, "Desktop");
    EXPECT_EQ(calls[0].start, QString(259, u's'));
}

TEST_F(SelectDirTest, CancelOrNoFolderOfTheFileSystemIsNoChoice) {
    TSelectDir d;
    // An earlier choice must not survive a failed call, or the caller could take it for the new
    // one.
    d.SelectedFolder = "vorher";
    EXPECT_FALSE(d.Execute(session()));  // no picker at all
    EXPECT_EQ(d.SelectedFolder, QString());

    // Cancelled, an empty answer and a path that does not exist all count as no choice.
    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("/gibt/es/nicht")}) {
        Answer(answer);
        d.SelectedFolder = "vorher";
        EXPECT_FALSE(d.Execute(session()));
        EXPECT_EQ(d.SelectedFolder, QString());
    }
}

// The program's picker opens in the start folder, else on the desktop, else in
// the home folder; never in the program's working folder.
TEST_F(SelectDirTest, TheProgramsPickerOpensOnTheDesktop) {
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", folder.path().toUtf8());
    // Moved along with HOME, because a user's configuration there can name another desktop folder.
    qputenv("XDG_CONFIG_HOME", (folder.path() + "/config").toUtf8());
    const QString desktop = folder.path() + "/Desktop", data = folder.path() + "/daten";
    QDir().mkpath(desktop);
    QDir().mkpath(data);
    FolderPickerDialog dialog;
    session().folderPicker.Connect(dialog);
    QString openedIn;
    ScopedModalHook hook([&openedIn](QDialog& d) {
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        openedIn = dialog->directory().absolutePath();
        // Rejecting ends the modal dialog, which is why Execute returns false in each case below.
        d.reject();
    });
    const struct {
        QString start;
        bool desktopExists;
        QString want;
    } cases[] = {{data, true, data},
                 {"", true, desktop},
                 {folder.path() + "/fehlt", true, desktop},
                 {"", false, folder.path()}};
    // The order of the cases matters: the last one deletes the desktop folder, so those that need
    // it come first.
    for (const auto& c : cases) {
        if (!c.desktopExists) QDir(desktop).removeRecursively();
        TSelectDir d;
        d.SetRootDir("Desktop");
        d.SetStartDir(c.start);
        EXPECT_FALSE(d.Execute(session()));
        EXPECT_EQ(openedIn, c.want) << c.start.toStdString();
    }
    qputenv("HOME", oldHome);
    // A null value means the variable was not set, so it is removed again rather than set to an
    // empty string.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}
