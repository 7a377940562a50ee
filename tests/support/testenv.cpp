/*
 * Builds and takes down what a planner test runs on: temporary folders, fixed names and clock, a
 * session with its implementing units, and a recorder in the desktop's message slot. SetUp
 * redirects the config folder, identity and clock before StartOver fills the session, and TearDown
 * undoes the folder and the clock. The byte helpers make file contents for tests to write or
 * compare. Where the real message box is wanted, MessageBoxAnswerer clicks it from a timer while
 * its modal loop blocks the caller, and ProgramWindowsTest adds the main window to the fixture.
 */
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/mainform.h"
#include "app/startup.h"
#include "app/unitimplementers.h"
#include "appointments/appointmentclipboard.h"
#include "appointments/daystore.h"
#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/messageboxform.h"
#include "core/forms/messagewindow.h"
#include "core/opening.h"
#include "core/refresh.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "planner/forms/pollandtell.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/registry.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/employeechoice.h"
#include "staff/passwords.h"
#include "support/testtime.h"
#include "webpublish/webpublishing.h"

MessageRecorder::MessageRecorder() {
    Dialogs().messageWindow.Connect(*this);
}

MessageRecorder::~MessageRecorder() {
    Dialogs().messageWindow.Disconnect();
}

int MessageRecorder::Ask(const QString& text, int kind) {
    shown_.push_back({text, kind});
    // Queued answers go out first, in the order given; once the queue is empty, a question gets
    // defaultAnswer.
    if (!answers_.empty()) {
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    return defaultAnswer;
}

QStringList MessageRecorder::Texts() const {
    QStringList out;
    for (const auto& m : shown_) out << m.text;
    return out;
}

VelorinTest::VelorinTest() = default;
VelorinTest::~VelorinTest() = default;

void VelorinTest::SetUp() {
    ASSERT_TRUE(tempRoot.isValid());
    configFolder = tempRoot.path() + QStringLiteral("/config");
    // The trailing slash is needed, as the file helpers append the bare name to this path.
    dataFolder = tempRoot.path() + QStringLiteral("/daten/");
    QDir().mkpath(configFolder);
    QDir().mkpath(dataFolder);
    Registry::SetConfigFolder(configFolder);
    Identity::SetUserNameOverride(QStringLiteral("tester"));
    Identity::SetComputerNameOverride(QStringLiteral("PC-TEST"));
    Clock::SetFixed(fixedNow);
    Clock::SetInstantWaits(true);
    StartOver();
}

void VelorinTest::StartOver() {
    // In place once there is one, so what a test holds of it stays valid.
    if (session_) {
        // Value-initialised: Session{} would copy-initialise the canvas from
        // {}, which its explicit constructor does not allow.
        *session_ = Session();
        // On the first SetUp the session exists from its member initialiser but has no units yet.
        // Later calls keep the units bound to the same Session object and connect them again,
        // since the assignment replaced its contents.
        if (!units_) units_ = std::make_unique<UnitImplementers>(*session_);
        units_->Connect();
    } else {
        ResetSession();
    }
    // What the fresh session does not hold: the desktop's dialogs.
    ResetModalDialogMark();
    Dialogs().lastAnswer = DialogAnswer::None;
    Session& session = *session_;
    session.user.userName = QStringLiteral("tester");
    session.user.computerName = QStringLiteral("PC-TEST");
    // Taken from the same fixedNow that SetUp gives the clock, so both agree on today: by default
    // 2024, 3 and 12.
    session.view.todayYear = session.view.shownYear = fixedNow.date().year();
    session.view.todayMonth = session.view.shownMonth = fixedNow.date().month();
    session.view.todayDay = session.view.shownDay = fixedNow.date().day();
    session.dataFolder.path = dataFolder;
}

QStringList RefusalTextsToShow(WebUploadState& state) {
    QStringList texts;
    for (const Refusal& refusal : TakeRefusalsToShow(state)) texts << RefusalText(refusal);
    return texts;
}

void VelorinTest::PollAsTheMainWindow() {
    PollAndTell(session());
}

// Unlike StartOver on an existing session, this replaces the Session object itself, so references
// a test took from session() before the call are no longer valid. User, view date and data folder
// are not filled in here.
void VelorinTest::ResetSession() {
    // The fresh session is built while the old one is alive; the old units
    // let go of the old session before it goes.
    auto fresh = std::make_unique<Session>();
    auto units = std::make_unique<UnitImplementers>(*fresh);
    units->Connect();
    units_ = std::move(units);
    session_ = std::move(fresh);
}

void VelorinTest::TearDown() {
    Clock::ClearFixed();
    Clock::SetInstantWaits(false);
    Registry::SetConfigFolder(QString());
}

void VelorinTest::WriteDataFile(const QString& name, const QStringList& lines) {
    QFile f(dataFolder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Utf8FileBytes(lines));
}

QByteArray VelorinTest::ReadRaw(const QString& name) const {
    QFile f(dataFolder + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void VelorinTest::SetModified(const QString& name, const QDateTime& when) const {
    QFile f(dataFolder + name);
    // setFileTime needs an open file, and ReadWrite keeps the contents where WriteOnly alone would
    // truncate them.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << name.toStdString();
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime)) << name.toStdString();
}

QByteArray Utf8FileBytes(const QStringList& lines) {
    QByteArray bytes("\xEF\xBB\xBF");
    // The line "a" gives EF BB BF 61 0D 0A; an empty list gives the byte-order mark alone.
    for (const QString& l : lines) bytes += l.toUtf8() + "\r\n";
    return bytes;
}

QByteArray Utf16FileBytes(const QStringList& lines, bool littleEndian) {
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    // The last line gets its CR LF separately because join only puts it between lines. An empty
    // list therefore still yields one CR LF, unlike Utf8FileBytes.
    for (QChar c : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        // "ä" (U+00E4) becomes E4 00 in little endian and 00 E4 in big endian.
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

QString DamagedFileNotice(const QString& name) {
    return QStringLiteral(
               "Datei %1 ist beschädigt und kann nicht gelesen werden.\n\nInformieren Sie Ihren "
               "System-Administrator.\n\nDie Datei kann aus einer Datensicherung wiederhergestellt werden.")
        .arg(name);
}

std::map<QString, QByteArray> FolderFiles(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        // A file that cannot be opened keeps its entry with empty bytes, so its name still shows
        // in a comparison.
        files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return files;
}

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void(const QString&)> beforeAnswer)
    : beforeAnswer_(std::move(beforeAnswer)) {
    auto* timer = new QTimer;
    // timer_ is the last member and so is destroyed first: no timeout can reach the lambda after
    // the members it uses are gone.
    timer_.reset(timer);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<TZeigeNachrichtForm*>(QApplication::activeModalWidget());
        // Once per showing, also while beforeAnswer lets the loop run.
        if (!box || !box->isVisible() || answering_) return;
        answering_ = true;
        if (beforeAnswer_) beforeAnswer_(box->MessageText);
        // Noted before the click, which can end the box's modal loop, and after beforeAnswer_, so
        // a box counts as answered only once that step is through.
        texts_ << box->MessageText;
        box->NeinBtn->click();
        answering_ = false;
    });
    timer->start();
}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;

// count is the total since construction, not the number of further boxes: after two answered
// boxes, waiting for one more takes a count of 3.
bool MessageBoxAnswerer::WaitForAnswered(int count) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (texts_.size() >= count) loop.quit();
    });
    check.start(10);
    // Ends the loop if the boxes never come; the comparison after it then gives false.
    QTimer::singleShot(TestWait(5000), &loop, &QEventLoop::quit);
    loop.exec();
    return texts_.size() >= count;
}

void IdleFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void ProgramWindowsTest::SetUp() {
    VelorinTest::SetUp();
    mainWindow = CreateForms(session());
}

void ProgramWindowsTest::TearDown() {
    // The windows go first, while the session, the fixed clock and the config folder they were
    // created with are still in place.
    DestroyForms(std::move(mainWindow));
    VelorinTest::TearDown();
}
