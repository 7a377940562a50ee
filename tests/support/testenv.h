#pragma once
// Per-test surroundings: a temp config folder and data folder, fixed names,
// a fixed clock with instant waits, and a recorder for the message box.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/forms/messagewindow.h"
#include "session/session.h"

struct RecordedMessage {
    QString text;
    int kind;  // 0, 10, 20 for the message box; -1 for the notice window
};

class TMainForm;
struct UnitImplementers;

class MessageRecorder : public MessageWindow {
  public:
    MessageRecorder();            // connects itself
    ~MessageRecorder() override;  // disconnects the desktop's message window
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    int Ask(const QString& text, int kind) override;
    void ShowNotice(const QString& text) override { shown_.push_back({text, -1}); }
    void Answer(int answer) { answers_.push_back(answer); }  // next AskUser answers this
    const std::vector<RecordedMessage>& Shown() const { return shown_; }
    QStringList Texts() const;
    void Clear() { shown_.clear(); }
    int defaultAnswer = 1;

  private:
    std::vector<RecordedMessage> shown_;
    std::deque<int> answers_;
};

// The bytes the file store writes for lines: UTF-8 with BOM, CR LF after every line.
QByteArray Utf8FileBytes(const QStringList& lines);

// The same lines as UTF-16 with its byte-order mark, little or big endian.
QByteArray Utf16FileBytes(const QStringList& lines, bool littleEndian);
// The file store's notice for a file it cannot take as text.
QString DamagedFileNotice(const QString& name);

// The texts a web action kept for the web window to show, taken out.
QStringList RefusalTextsToShow(WebUploadState& state);

// Every file of a folder (hidden ones too, no subfolders) by name, with its bytes.
std::map<QString, QByteArray> FolderFiles(const QString& folder);

// Fixture base: everything a test of the logic needs, reset before each test.
class VelorinTest : public ::testing::Test {
  public:
    VelorinTest();
    ~VelorinTest() override;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text as UTF-8 with BOM and CR LF line ends into the data folder.
    void WriteDataFile(const QString& name, const QStringList& lines);
    QByteArray ReadRaw(const QString& name) const;
    // Gives a data-folder file the modification time when (a lock left long ago, say).
    void SetModified(const QString& name, const QDateTime& when) const;
    QString DataPath(const QString& name) const { return dataFolder + name; }
    // Starts the test over on a fresh session, as a program that has not
    // opened a folder yet.
    void ResetSession();
    // A fresh session with what every test starts from (user, computer, today,
    // data folder): the program as started anew.
    void StartOver();
    // The main window's poll: what it refused, then what its merges met on
    // the way, shown (and so recorded in messages) in that order.
    void PollAsTheMainWindow();
    Session& session() { return *session_; }
    const Session& session() const { return *session_; }

    QTemporaryDir tempRoot;
    QString configFolder;  // ends without "/"
    QString dataFolder;    // ends with "/"
    MessageRecorder messages;
    QDateTime fixedNow{QDate(2024, 3, 12), QTime(10, 30, 0)};

  private:
    // There from the start, so a fixture's members may hold it.
    std::unique_ptr<Session> session_ = std::make_unique<Session>();
    // The units that implement the calls upwards of session_, connected for
    // every test as the program connects them; gone before it.
    std::unique_ptr<UnitImplementers> units_;
};

// Fixture base with every window created (and deleted) as the program does.
class ProgramWindowsTest : public VelorinTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TMainForm> mainWindow;  // with every window it owns
};

// Runs a blocking event loop for ms, as the program's own loop waits for
// events, so that the main window's idle moments come as they do there
// (QTest::qWait only processes what is pending and never idles).
void IdleFor(int ms);

// Answers the program's real message box in its own modal loop, as a user
// would: notes its text and presses its right button ("OK", "Nein" or
// "Abbrechen"). beforeAnswer runs first, while the box still shows.
class MessageBoxAnswerer {
  public:
    explicit MessageBoxAnswerer(std::function<void(const QString& text)> beforeAnswer = {});
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
    // Runs the event loop until count boxes were answered or the wait ended.
    bool WaitForAnswered(int count);
    const QStringList& Texts() const { return texts_; }

  private:
    std::function<void(const QString&)> beforeAnswer_;
    QStringList texts_;
    bool answering_ = false;
    std::unique_ptr<QObject> timer_;
};
