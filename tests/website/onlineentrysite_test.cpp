// The generated online-entry site served by PHP on 127.0.0.1, used with curl
// and headless Chromium. Mail goes to a capture folder, never out.
#include "website/onlineentrysite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "support/cdpbrowser.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "website/choicepage.h"
#include "website/onlineentry.h"
#include "website/onlineentryphp.h"
#include "website/sitelayout.h"

namespace {

// A bar, two dots, and an emoji whose pair the tenth character would split.
const QStringList kHostileKeys{"P|ipe%7C", "A..B", QString("ABCDEFGHI") + QString::fromUcs4(U"\U0001F600")};

// The scripts take a kind as its letter, two blanks and the name from this list; "I  Erfunden" is
// refused further down.
const QStringList kKinds{"Termin",  "Interner Termin", "Schulung",    "Gleitfrei",
                         "Urlaub",  "Krank",           "Ortstermin",  "Frei",
                         "Telefon", "Privat",          "Außendienst", "Reise"};

// Input for the whole site: key, web name and mail address of each employee. Meier is also the
// beginning of Meierhof, which shows up any comparison that looks at the start of a name alone.
// Employees without an address cover the path on which no copy is mailed.
OnlineEntrySiteInput SiteInput(const QString& root) {
    OnlineEntrySiteInput in;
    in.webRoot = root;
    in.employees = {{"Meier", "Meier", "meier@example.org"},
                    {"Meierhof", "Meierhof", kNoMailAddress},
                    {"Müller", "Mueller", "mueller@example.org"},
                    {"Dr. Weiß", "Dr. Weisz", kNoMailAddress}};
    for (const QString& key : kHostileKeys) in.employees.append({key, EmployeeWebName(key), kNoMailAddress});
    in.kindNames = kKinds;
    in.fiveMinuteGrid = true;
    // Times are written as hour * 100 + minute: 800 is 8:00 and 1630 is 16:30. The all-day box of
    // the forms fills in these two.
    in.workHoursFrom = 800;
    in.workHoursTo = 1630;
    in.colours = {"bgcolor=\"#8080C0\">",
                  "bgcolor='#8080C0'>",
                  "  <font color=\"#FFFFFF\">",
                  "<font color='#FFFFFF'>",
                  "    background-color: #4060A0;",
                  "<td bgcolor=\"#4060A0\" ",
                  "    color: #FFFFFF;"};
    in.months = {{"2024_03", "März", 2024}, {"2024_04", "April", 2024}};
    in.pins = StringList{"Meier=1234", "Meierhof=4321", "Müller=9", "Dr. Weiß=5"};
    for (const QString& key : kHostileKeys) in.pins.Add(key + "=4711");
    return in;
}

struct HttpAnswer {
    int status = 0;
    QByteArray headers, body;
};

// One request with curl; extra holds curl's options (method, data, headers).
HttpAnswer Http(const QString& url, const QStringList& extra = {}, const QByteArray& input = {}) {
    QProcess curl;
    // With -i the headers come before the body in one output. Redirects are not followed, so a 302
    // can be checked as such. TestWait gives milliseconds and curl wants seconds; the wait for the
    // process is longer than curl's own limit, so curl gives up first.
    curl.start("curl", QStringList{"-s", "-S", "-i", "--max-time", QString::number(TestWait(30000) / 1000)} +
                           extra + QStringList{url});
    curl.waitForStarted(TestWait(30000));
    if (!input.isEmpty()) curl.write(input);
    // With "@-" curl reads its data up to the end of the input; left open, the channel would keep
    // it waiting until the time-out.
    curl.closeWriteChannel();
    curl.waitForFinished(TestWait(40000));
    const QByteArray out = curl.readAllStandardOutput();
    HttpAnswer a;
    // The first blank line ends the headers. If there is none, left(-1) keeps the whole output as
    // headers and the body is empty.
    const int split = out.indexOf("\r\n\r\n");
    a.headers = out.left(split);
    a.body = split < 0 ? QByteArray() : out.mid(split + 4);
    // "HTTP/1.1 " takes nine characters, so the three digits of the status start at index 9. No
    // answer at all gives 0.
    a.status = a.headers.mid(9, 3).toInt();
    return a;
}

HttpAnswer Post(const QString& url, const QByteArray& body) {
    // Data given this way makes curl send a POST, and --data-binary leaves line breaks alone where
    // plain --data would strip them from standard input.
    return Http(url, {"--data-binary", "@-", "-H", "Content-Type: application/x-www-form-urlencoded"}, body);
}

// Encodes names and values as UTF-8 with percent signs and keeps the order given. A list of pairs
// instead of a map lets a test leave out a field by its position.
QByteArray Form(const QList<QPair<QString, QString>>& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

using Fields = QList<QPair<QString, QString>>;

Fields NewEntry(const QString& pin = "1234") {
    using namespace EntryField;
    // Thirteen fields, the way a browser sends the form with the all-day box unticked: an unticked
    // box is not sent at all. The date stands at index 4, which the test of the missing field
    // relies on.
    return {{Capture, "Online"}, {Action, "N  Neu"},           {Employee, "Meier"},
            {Pin, pin},          {Date, "2024-03-05"},         {Kind, "I  Interner Termin"},
            {FromHour, "8"},     {FromMinute, "00"},           {ToHour, "9"},
            {ToMinute, "30"},    {Description, "Besprechung"}, {Place, "Raum 3"},
            {Detail, "Beamer"}};
}

// Works on a copy, so one good entry can serve many cases. A name that is not in the list changes
// nothing and adds nothing.
Fields With(Fields fields, const QString& name, const QString& value) {
    for (auto& f : fields)
        if (f.first == name) f.second = value;
    return fields;
}

// The site, the mail folder and the PHP server are made once and shared by the tests of the suite.
// SetUp removes what a test leaves behind, namely entries, mails and the count of wrong PINs,
// while scripts, PIN file and choice pages stay as first written. Some tests call SetUp again
// halfway to start from an empty folder.
class OnlineEntrySiteTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = std::make_unique<QTemporaryDir>();
        mails = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(WriteOnlineEntryScripts(SiteInput(root->path())).written);
        // A second site in a folder below the first, reached through the same server. Its
        // quarter-hour grid does not contain the start of the working day, 8:10.
        OnlineEntrySiteInput grid15 = SiteInput(root->path() + "/grid15");
        grid15.fiveMinuteGrid = false;
        grid15.workHoursFrom = 810;
        QDir().mkpath(grid15.webRoot);
        ASSERT_TRUE(WriteOnlineEntryScripts(grid15).written);
        ChoicePageInput choice;
        choice.webRoot = root->path();
        choice.employee = "Meier";
        choice.webName = "Meier";
        choice.longName = "Hans Meier";
        choice.year = 2024;
        choice.month = 3;
        choice.kindNames = kKinds;
        choice.colours = SiteInput({}).colours;
        // The bar in the description would break the record apart if it were not escaped; the
        // choice page tests follow it into the forms and the stored file.
        choice.monthList = {"04.03.  KW 10       ", "05.03. Di u08:00 - 09:30-I Bespr|echung \"A\"",
                            "06.03. Mi  ganztags     -U Urlaub"};
        ASSERT_EQ(WriteAppointmentChoicePages(choice), ChoicePageResult::Written);
        // Everything but key and web name is kept from the input above, so these pages show the
        // long name Hans Meier too.
        for (const QString& key : kHostileKeys) {
            choice.employee = key;
            choice.webName = EmployeeWebName(key);
            ASSERT_EQ(WriteAppointmentChoicePages(choice), ChoicePageResult::Written);
        }
        server = std::make_unique<PeerProcess>();
        ASSERT_TRUE(server->StartScript("php_server.py", {root->path(), mails->path()}))
            << server->error().toStdString();
    }
    static void TearDownTestSuite() {
        // The server goes first, because it works in the two folders that the next lines delete.
        server.reset();
        mails.reset();
        root.reset();
    }
    void SetUp() override {
        for (const QString& f : EntryFiles()) QFile::remove(root->path() + "/" + f);
        // Wrong PINs are counted in this file. Left in place, the counts of one test could lock an
        // employee in the next.
        QFile::remove(root->path() + "/" + kAttemptFileName);
        for (const QString& f : QDir(mails->path()).entryList(QDir::Files))
            QFile::remove(mails->path() + "/" + f);
    }
    static QString Url(const QString& file) {
        return QString("http://127.0.0.1:%1/%2").arg(server->port()).arg(file);
    }
    static QStringList EntryFiles() {
        return QDir(root->path()).entryList({"otermin_*"}, QDir::Files, QDir::Name);
    }
    static QStringList Mails() { return QDir(mails->path()).entryList(QDir::Files, QDir::Name); }
    // Empty for no entry and also for two or more, so a check of the content fails as well when an
    // entry was stored twice.
    static QByteArray OnlyEntry() {
        const QStringList files = EntryFiles();
        return files.size() == 1 ? FileBytes(root->path() + "/" + files[0]) : QByteArray();
    }
    // Counts line ends, which means that the last line of a file counts only with its own line
    // end.
    static int Lines(const QByteArray& file) { return static_cast<int>(file.count('\n')); }

    static inline std::unique_ptr<QTemporaryDir> root, mails;
    static inline std::unique_ptr<PeerProcess> server;
};

TEST_F(OnlineEntrySiteTest, ScriptsAreCleanPhpAndServerDataStayPrivate) {
    for (const QString& name : OnlineEntryFileNames() + QStringList{kPinFileName}) {
        if (!name.endsWith(".php")) continue;
        QProcess lint;
        // php -l checks the syntax without running the script and exits with 0 if it can be
        // parsed.
        lint.start("php", {"-l", root->path() + "/" + name});
        lint.waitForFinished(TestWait(30000));
        EXPECT_EQ(lint.exitCode(), 0) << name.toStdString() << lint.readAllStandardOutput().toStdString();
        const QByteArray text = FileBytes(root->path() + "/" + name);
        // Anything before the opening tag, even a byte order mark, would be sent as output, and
        // PHP could then set no more headers for a redirect or a cookie.
        EXPECT_TRUE(text.startsWith("<?php\r\n")) << name.toStdString();
        EXPECT_FALSE(text.contains("utf8_decode"));
        const HttpAnswer a = Http(Url(name));
        EXPECT_EQ(a.status, 200) << name.toStdString();
        // PHP can print its messages into the page while the status stays 200, so the text has to
        // be searched as well.
        for (const char* noise : {"Deprecated", "Warning", "Notice", "Fatal"})
            EXPECT_FALSE(a.body.contains(noise)) << name.toStdString() << a.body.toStdString();
        // Keeps the answers for the markup check below. The mail folder is just a handy place,
        // emptied by the next SetUp. The PIN file answers with nothing and has no markup to check.
        if (name != kPinFileName) {
            QFile answer(mails->filePath(name + ".html"));
            answer.open(QIODevice::WriteOnly);
            answer.write(a.body);
        }
    }
    // Markup errors (not warnings) in every page the site sends.
    QStringList pages{root->filePath("termin_erfassen.html"), root->filePath("termine_anzeigen.html"),
                      root->filePath("dir_2024_03/x2024_03_monatue_Meier_kt.html")};
    for (const QString& f : QDir(mails->path()).entryList({"*.html"})) pages << mails->filePath(f);
    for (const QString& page : pages) {
        QProcess tidy;
        tidy.start("tidy", {"-q", "-e", page});
        tidy.waitForFinished(TestWait(30000));
        // tidy exits with 1 for warnings and with 2 for errors.
        EXPECT_LT(tidy.exitCode(), 2) << page.toStdString() << tidy.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(Http(Url(kPinFileName)).body.isEmpty());
    // The file with the counts comes into being with a wrong PIN, so one is sent before the file
    // is requested.
    Post(Url("termin_senden.php"), Form(NewEntry("0000")));
    EXPECT_TRUE(QFile::exists(root->path() + "/" + kAttemptFileName));
    EXPECT_TRUE(Http(Url(kAttemptFileName)).body.isEmpty());
    EXPECT_FALSE(FileBytes(root->path() + "/" + kPinFileName).contains("'1234'"));
}

TEST_F(OnlineEntrySiteTest, ValidEntriesAreStoredByLineAndMailedWithoutThePin) {
    const HttpAnswer a = Post(Url("termin_senden.php"), Form(NewEntry()));
    EXPECT_TRUE(a.body.contains("Der Termin wurde an die Datenbank gesendet.")) << a.body.toStdString();
    EXPECT_TRUE(a.body.contains(
        "Eine Kopie des Termins wurde per E-Mail an den Mitarbeiter gesendet. (meier@example.org)"));
    const QByteArray file = OnlyEntry();
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBFVelWebTerminErfassung=Online\nVelWebTerminAktion=N  Neu\n"));
    EXPECT_FALSE(file.contains('\r'));
    // One line for each field sent: thirteen, as the all-day box is not ticked.
    EXPECT_EQ(Lines(file), 13);
    // The field stays in the file so that its place is filled, but four asterisks replace the PIN,
    // in the mail as well.
    EXPECT_TRUE(file.contains("\nVelWebTerminOnlineCode=****\n"));
    EXPECT_FALSE(file.contains("1234"));
    ASSERT_EQ(Mails().size(), 1);
    const QByteArray mail = FileBytes(mails->path() + "/" + Mails()[0]);
    EXPECT_TRUE(mail.contains("VelWebTerminOnlineCode=****"));
    EXPECT_FALSE(mail.contains("1234"));
    EXPECT_TRUE(mail.contains("To: meier@example.org"));
    // Taking an entry also leaves the access rules beside it; the Apache test shows their effect.
    EXPECT_EQ(FileBytes(root->path() + "/.htaccess"), kSiteAccessRules.toUtf8());

    // A second entry in the same second gets a name of its own; no address, no mail.
    Fields meierhof =
        With(With(NewEntry("4321"), EntryField::Employee, "Meierhof"), EntryField::Detail, "a\r\nb");
    const HttpAnswer b = Post(Url("termin_senden.php"), Form(meierhof));
    Post(Url("termin_senden.php"), Form(meierhof));
    EXPECT_TRUE(b.body.contains("Keine Mitarbeiter - E-Mail-Adresse vorhanden"));
    // Meier's entry and two from Meierhof. Date, time and employee may agree in the last two
    // names, so the 32 hex digits must keep them apart.
    EXPECT_EQ(EntryFiles().size(), 3);
    EXPECT_EQ(Mails().size(), 1);
    // The list is sorted by name. Even within one second Meierhof comes after Meier, because the
    // underscore that follows "Meier" sorts before the "h".
    const OnlineEntryFile stored = ReadOnlineEntryFile(FileBytes(root->path() + "/" + EntryFiles().last()));
    // The line break within the value is stored as one blank; otherwise the rest would start a
    // line of its own in the file.
    EXPECT_EQ(stored.Value(EntryField::Detail), "a b");

    // Keys with blanks and German letters keep their file-name form.
    Post(Url("termin_senden.php"), Form(With(NewEntry("5"), EntryField::Employee, "Dr. Weiß")));
    ASSERT_EQ(EntryFiles().size(), 4);
    // The sharp s becomes "sz", while the dot and the blank stay in the name.
    EXPECT_TRUE(
        EntryFiles().contains(QRegularExpression("^otermin_\\d{8}_\\d{6}_Dr\\. Weisz_[0-9a-f]{32}\\.vld$")));
}

TEST_F(OnlineEntrySiteTest, HostilePostsAreRefusedWithoutFileOrMail) {
    using namespace EntryField;
    const QString xss = "<img src=x onerror=alert(1)>";
    struct Case {
        const char* what;
        QByteArray body;
        const char* answer;
    };
    const Fields good = NewEntry();
    Fields missing = good;
    // Index 4 is the date, which the answer for this case has to name.
    missing.removeAt(4);
    // Each case departs from an entry that would be stored, and the answer must name the field
    // concerned. An employee who does not exist gets the same answer as a wrong PIN, so the page
    // does not tell which keys there are. The minute 07 is refused because this site works in
    // steps of five minutes.
    const QList<Case> cases{
        {"key ../x", Form(With(good, Employee, "../x")), "Der PIN - Code ist nicht richtig."},
        {"xss key", Form(With(good, Employee, xss.left(10))), "Der PIN - Code ist nicht richtig."},
        {"xss description", Form(With(good, Description, xss + "#")), "Feld 'Beschreibung'"},
        {"xss kind", Form(With(good, Kind, xss)), "Feld 'Terminart'"},
        {"xss date", Form(With(good, Date, xss)), "Feld 'Datum'"},
        {"xss hour", Form(With(good, FromHour, xss)), "Feld 'Beginn'"},
        {"xss capture", Form(With(good, Capture, xss)), "Feld 'VelWebTerminErfassung'"},
        {"xss field name", Form(good) + "&" + QUrl::toPercentEncoding(xss) + "=1", "&lt;img src=x"},
        {"61 characters", Form(With(good, Description, QString(61, 'a'))), "Feld 'Beschreibung'"},
        {"PIN of 11", Form(With(good, Pin, "12345678901")), "Feld 'PIN - Code'"},
        {"empty PIN", Form(With(good, Pin, "")), "Der PIN - Code ist nicht richtig."},
        {"body of 100 KB", Form(With(good, Detail, QString(100000, 'a'))), "Feld 'Anfrage'"},
        {"missing field", Form(missing), "Feld 'Datum'"},
        {"doubled field", Form(good) + "&VelWebTerminDatum=2024-03-06", "Feld 'Datum'"},
        {"unknown field", Form(good) + "&Extra=1", "Feld 'Extra'"},
        {"CR LF in description", Form(With(good, Description, "a\r\nb")), "Feld 'Beschreibung'"},
        {"24:30", Form(With(With(good, ToHour, "24"), ToMinute, "30")), "Feld 'Ende'"},
        {"31.04.", Form(With(good, Date, "2024-04-31")), "Feld 'Datum'"},
        {"1979", Form(With(good, Date, "1979-12-31")), "Feld 'Datum'"},
        {"end before start", Form(With(good, ToHour, "7")), "Feld 'Ende'"},
        {"minute off the grid", Form(With(good, FromMinute, "07")), "Feld 'Beginn'"},
        {"wrong PIN", Form(With(good, Pin, "9999")), "Der PIN - Code ist nicht richtig."},
        {"$§ in the place", Form(With(good, Place, "Halle$§Tor")), "Feld 'Erweiterte Beschreibung'"},
    };
    for (const Case& c : cases) {
        const HttpAnswer a = Post(Url("termin_senden.php"), c.body);
        // The page writes a single quote as &#039;, so the expected text is put into the same form
        // before the search.
        EXPECT_TRUE(QString::fromUtf8(a.body).contains(QString::fromUtf8(c.answer).replace("'", "&#039;")))
            << c.what << "\n"
            << a.body.toStdString();
        EXPECT_FALSE(a.body.contains("<img src=x")) << c.what;
        EXPECT_TRUE(EntryFiles().isEmpty()) << c.what;
        EXPECT_TRUE(Mails().isEmpty()) << c.what;
        // Several cases end in a wrong PIN. Without this their counts would go on growing from
        // case to case.
        QFile::remove(root->path() + "/" + kAttemptFileName);
    }
    // A GET request carries no entry and must not be answered as if one had been sent.
    EXPECT_EQ(Http(Url("termin_senden.php"), {"-X", "GET"}).body.contains("gesendet"), false);
}

TEST_F(OnlineEntrySiteTest, DispatcherKeepsOnlyRecordsOfTheChoicePagesForm) {
    const QString good = "Meier|Di,|2024-03-05|I  Interner Termin|0|08|00|09|30|Besprechung||";
    // The name of the button decides between change and delete; its value plays no part. The
    // employee in the form must agree with the one in the record.
    auto choose = [](const QString& record, const char* button) {
        return Form({{"VelWebTerminMitarbeiter", "Meier"},
                     {"VelWebTerminMitarbeiterL", "Hans Meier"},
                     {"rbterm", record},
                     {button, "x"}});
    };
    const HttpAnswer change = Post(Url("termin_chgdel.php"), choose(good, "change"));
    // The redirect is visible here since curl does not follow it.
    EXPECT_EQ(change.status, 302);
    EXPECT_TRUE(change.headers.contains("Location: termin_aendern.php"));
    // The cookie that goes along with the redirect: HttpOnly keeps it from scripts in the page,
    // SameSite=Lax from posts that come from other sites.
    EXPECT_TRUE(change.headers.contains("HttpOnly; SameSite=Lax")) << change.headers.toStdString();
    EXPECT_TRUE(Post(Url("termin_chgdel.php"), choose(good, "delete"))
                    .headers.contains("Location: termin_loeschen.php"));
    // A valid record altered in one place each: employee, weekday, date, kind letter, all-day
    // flag, hour, a description of 61 characters and a line break. The one with 24:30 also has
    // eleven fields instead of twelve.
    const QStringList bad{
        "Fremd|Di,|2024-03-05|I  Interner Termin|0|08|00|09|30|a||",
        "Meier|Xy,|2024-03-05|I  Interner Termin|0|08|00|09|30|a||",
        "Meier|Di,|2024-02-30|I  Interner Termin|0|08|00|09|30|a||",
        "Meier|Di,|2024-03-05|Q  Interner Termin|0|08|00|09|30|a||",
        "Meier|Di,|2024-03-05|I  Interner Termin|2|08|00|09|30|a||",
        "Meier|Di,|2024-03-05|I  Interner Termin|0|25|00|09|30|a||",
        "Meier|Di,|2024-03-05|I  Interner Termin|0|08|00|24|30|a|",
        "Meier|Di,|2024-03-05|I  Interner Termin|0|08|00|09|30|" + QString(61, 'a') + "||",
        "Meier|Di,|2024-03-05|I  Interner Termin|0|08|00|09|30|a\nb||",
    };
    for (const QString& record : bad) {
        const HttpAnswer a = Post(Url("termin_chgdel.php"), choose(record, "change"));
        // A refused record leads to no form: the dispatcher answers with a page of its own, status
        // 200, and not with the 302 of a good one.
        EXPECT_EQ(a.status, 200) << record.toStdString();
        EXPECT_TRUE(a.body.contains("Es wurde kein Termin ausgew&auml;hlt!")) << record.toStdString();
    }
}

TEST_F(OnlineEntrySiteTest, FiveWrongPinsLockTheEmployeeForAnHour) {
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Post(Url("termin_senden.php"), Form(NewEntry("0000")))
                        .body.contains("PIN - Code ist nicht richtig"));
    // The sixth request has the right PIN and is refused all the same: once five wrong ones are
    // counted, the PIN no longer decides.
    const HttpAnswer locked = Post(Url("termin_senden.php"), Form(NewEntry()));
    EXPECT_TRUE(QString::fromUtf8(locked.body)
                    .contains("Zu viele falsche PIN - Code - Eingaben. Bitte später erneut versuchen."));
    EXPECT_TRUE(EntryFiles().isEmpty());
    // Another employee is not locked.
    Post(Url("termin_senden.php"), Form(With(NewEntry("4321"), EntryField::Employee, "Meierhof")));
    // The count is kept for each employee, so Meierhof can still send while Meier is locked.
    EXPECT_EQ(EntryFiles().size(), 1);
}

// Fills the new-entry form by script.
QString FillNewEntry(bool allDay) {
    // Sets 9:15 to 10:45 first and ticks the all-day box last, so that a test can see the working
    // day replace times already chosen. The script ends with a semicolon, and callers append an
    // expression whose value becomes the result of the step.
    return QString(
               "var f = document.forms[0]; f.VelWebTerminMitarbeiter.value = 'Meier';"
               "f.VelWebTerminOnlineCode.value = '1234'; f.VelWebTerminDatum.value = '2024-03-07';"
               "f.VelWebTerminTerminart.value = 'U  Urlaub'; f.VelWebTerminBeschreibung.value = 'Ferien';"
               "f.VelWebTerminUzVonStd.value = '9'; f.VelWebTerminUzVonMin.value = '15';"
               "f.VelWebTerminUzBisStd.value = '10'; f.VelWebTerminUzBisMin.value = '45';") +
           (allDay ? "document.getElementById('ganztags').click();" : "");
}

TEST_F(OnlineEntrySiteTest, NewEntryPageSetsTheWorkingDayAndSendsFourteenLines) {
    const QTemporaryDir shots;
    // The results come back as one value for each step, in the order of the steps, so the indexes
    // below count all steps, including goto and screenshot.
    const QJsonObject o = Browse(Steps({
        Step("goto", Url("grid15/termin_erfassen.html")),
        Step("eval",
             FillNewEntry(true) +
                 "[document.getElementById('VonStd').value, document.getElementById('VonMin').selectedIndex,"
                 " document.forms[0].checkValidity()]"),
        Step("eval",
             "document.getElementById('ganztags').click();"
             "['VonStd','VonMin','BisStd','BisMin'].map(function (id) {"
             " return document.getElementById(id).selectedIndex; })"),
        Step("goto", Url("termin_erfassen.html")),
        Step("screenshot", shots.filePath("entry.png")),
        Step("eval",
             FillNewEntry(true) +
                 "[document.getElementById('BisStd').value, document.getElementById('BisMin').value]"),
        Step("submit", "document.getElementById('button_1').click()", "termin_senden.php"),
        Step("eval", "document.body.innerText"),
        Step("screenshot", shots.filePath("sent.png")),
    }));
    const QJsonArray r = o["results"].toArray();
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(r[1].toArray(), (QJsonArray{"8", -1, false}));  // 8:10 has no minute on the quarter-hour grid
    // Unticking the box puts the four lists back to their first entry instead of restoring the
    // earlier times.
    EXPECT_EQ(r[2].toArray(), (QJsonArray{0, 0, 0, 0}));
    // On the five-minute grid the end of the working day, 16:30, can be chosen and is filled in.
    EXPECT_EQ(r[5].toArray(), (QJsonArray{"16", "30"}));
    EXPECT_TRUE(r[7].toString().contains("Der Termin wurde an die Datenbank gesendet."))
        << r[7].toString().toStdString();
    const QByteArray file = OnlyEntry();
    // Thirteen fields and the ticked all-day box.
    EXPECT_EQ(Lines(file), 14);
    // The hour is stored as the list gives it, without a leading zero, and 9:15 from the script is
    // gone.
    EXPECT_TRUE(file.contains("VelWebTerminGanztags=on\nVelWebTerminUzVonStd=8\nVelWebTerminUzVonMin=00\n"));
    EXPECT_EQ(Mails().size(), 1);
    for (const char* shot : {"entry.png", "sent.png"}) {
        const QImage image(shots.filePath(shot));
        EXPECT_GT(image.width(), 300) << shot;
        EXPECT_NE(image.pixel(20, 12), image.pixel(20, 200)) << shot;  // the coloured title bar is drawn
    }
}

TEST_F(OnlineEntrySiteTest, ChoicePageLeadsToChangeAndDeleteWithTheStoredValues) {
    const QString page = "dir_2024_03/x2024_03_monatue_Meier_kt.html";
    const QTemporaryDir shots;
    // Opens the choice page, picks the first appointment, checks the form that was filled from its
    // record, and sends it with a new end hour. Seven steps: result 2 is the record in the radio
    // button, result 5 the content of the form.
    const QJsonObject change = Browse(Steps({
        Step("goto", Url(page)),
        Step("screenshot", shots.filePath("choice.png")),
        Step("eval", "document.getElementById('idrb1').value"),
        Step("submit",
             "document.getElementById('idrb1').click(); document.getElementsByName('change')[0].click()",
             "termin_aendern.php"),
        Step("screenshot", shots.filePath("change.png")),
        Step("eval",
             "var f = document.forms[0]; [f.VelWebTerminUzVonStd.value, f.VelWebTerminBeschreibung.value,"
             " f.VelWebTerminTerminart.value, f.VelWebTerminGanztags.checked]"),
        Step("submit",
             "var f = document.forms[0]; f.VelWebTerminOnlineCode.value = '1234';"
             " f.VelWebTerminUzBisStd.value = '11'; f.querySelector('input[type=submit]').click()",
             "termin_senden.php"),
    }));
    QJsonArray r = change["results"].toArray();
    ASSERT_EQ(r.size(), 7);
    const QStringList record = SplitAppointmentRecord(r[2].toString());
    ASSERT_EQ(record.size(), kRecordFieldCount);
    EXPECT_EQ(record[9], "Bespr|echung \"A\"");
    // The record has the hour as 08, the list in the form as 8; the page must bring the two
    // together or no hour would be selected.
    EXPECT_EQ(r[5].toArray(), (QJsonArray{"8", "Bespr|echung \"A\"", "I  Interner Termin", false}));
    QByteArray file = OnlyEntry();
    // A change has 28 fields, and the unticked box for the new appointment is not sent, which
    // leaves 27.
    EXPECT_EQ(Lines(file), 27);
    EXPECT_TRUE(file.contains("\nVelWebTerminUzBisStd=11\n"));
    // The old value is stored as the record had it, with its leading zero, next to the new 11
    // above. Together they let the reader find the appointment that is to be changed.
    EXPECT_TRUE(file.contains("\nLVelWebTerminUzBisStd=09\n"));
    EXPECT_TRUE(file.contains("\nLVelWebTerminBeschreibung=Bespr|echung \"A\"\n"));
    // Clears away the stored change; with two files in the folder OnlyEntry would return nothing
    // for the delete.
    SetUp();

    // The second button belongs to the all-day line of 6 March. The delete page shows the values
    // as text, so the PIN is the one thing the script enters.
    const QJsonObject removal = Browse(Steps({
        Step("goto", Url(page)),
        Step("submit",
             "document.getElementById('idrb2').click(); document.getElementsByName('delete')[0].click()",
             "termin_loeschen.php"),
        Step("screenshot", shots.filePath("delete.png")),
        Step("eval", "document.body.innerText"),
        Step("submit",
             "var f = document.forms[0]; f.VelWebTerminOnlineCode.value = '1234';"
             " f.querySelector('input[type=submit]').click()",
             "termin_senden.php"),
    }));
    r = removal["results"].toArray();
    ASSERT_EQ(r.size(), 5);
    EXPECT_TRUE(r[3].toString().contains("Hans Meier")) << r[3].toString().toStdString();
    EXPECT_TRUE(r[3].toString().contains("06.03.2024")) << r[3].toString().toStdString();
    file = OnlyEntry();
    // A delete carries one set of values, here with the all-day field, which makes fourteen.
    EXPECT_EQ(Lines(file), 14);
    EXPECT_TRUE(
        file.contains("\nVelWebTerminGanztags=1\nVelWebTerminUzVonStd=08\nVelWebTerminUzVonMin=00\n"
                      "VelWebTerminUzBisStd=16\nVelWebTerminUzBisMin=00\n"));
    EXPECT_TRUE(file.endsWith("\nVelWebTerminOnlineCode=****\n"));
    for (const char* shot : {"choice.png", "change.png", "delete.png"})
        EXPECT_FALSE(QImage(shots.filePath(shot)).isNull());
}

// Keys with a bar, with dots and with an emoji at the cut: a new entry gets a
// name the intake takes, and the choice page's record brings the whole key
// back for a change and a delete.
TEST_F(OnlineEntrySiteTest, HostileKeysEnterChangeAndDeleteOnline) {
    for (const QString& key : kHostileKeys) {
        // Gives each key an empty folder, as OnlyEntry expects exactly one file.
        SetUp();
        Post(Url("termin_senden.php"), Form(With(NewEntry("4711"), EntryField::Employee, key)));
        ASSERT_EQ(EntryFiles().size(), 1) << key.toStdString();
        EXPECT_TRUE(IsFetchableEntryFileName(EntryFiles()[0])) << EntryFiles()[0].toStdString();
        // The file name carries the web name, the content below the key itself, so both forms have
        // to survive.
        EXPECT_EQ(ParseEntryFileName(EntryFiles()[0]).employeeName, EmployeeWebName(key));
        EXPECT_EQ(ReadOnlineEntryFile(OnlyEntry()).Value(EntryField::Employee), key);

        // The web name goes into the address percent-encoded, since it may hold characters that a
        // URL does not allow as they are.
        const QString page = "dir_2024_03/x2024_03_monatue_" +
                             QString::fromLatin1(QUrl::toPercentEncoding(EmployeeWebName(key))) + "_kt.html";
        for (const char* button : {"change", "delete"}) {
            // Change and delete each store an entry of their own, so the folder is emptied before
            // each round.
            SetUp();
            const QJsonObject o = Browse(Steps({
                Step("goto", Url(page)),
                Step("submit",
                     QString("document.getElementById('idrb1').click(); "
                             "document.getElementsByName('%1')[0].click()")
                         .arg(button),
                     button == QString("change") ? "termin_aendern.php" : "termin_loeschen.php"),
                Step("submit",
                     "var f = document.forms[0]; f.VelWebTerminOnlineCode.value = '4711';"
                     " f.querySelector('input[type=submit]').click()",
                     "termin_senden.php"),
                Step("eval", "document.body.innerText"),
            }));
            const QJsonArray r = o["results"].toArray();
            // Stops before a missing result is read by its index.
            ASSERT_EQ(r.size(), 4) << key.toStdString() << button;
            EXPECT_TRUE(r[3].toString().contains("Der Termin wurde an die Datenbank gesendet."))
                << r[3].toString().toStdString();
            const OnlineEntryFile entry = ReadOnlineEntryFile(OnlyEntry());
            EXPECT_EQ(entry.Value(EntryField::Employee), key) << button;
            EXPECT_EQ(entry.Value(EntryField::Description), "Bespr|echung \"A\"") << button;
            // Both sides of a change must name the whole key; a delete has no field with the L in
            // front. The comparison goes through QString because two char pointers would be
            // compared by address.
            if (button == QString("change")) EXPECT_EQ(entry.Value("LVelWebTerminMitarbeiter"), key);
        }
    }
}

TEST_F(OnlineEntrySiteTest, ChooserLeadsToTheChoicePageAndListsOnlyTheEmployeesEntries) {
    // One entry from each of two employees whose keys begin alike; the list for Meier must show
    // one of them.
    Post(Url("termin_senden.php"), Form(NewEntry()));
    Post(Url("termin_senden.php"), Form(With(NewEntry("4321"), EntryField::Employee, "Meierhof")));
    ASSERT_EQ(EntryFiles().size(), 2);
    const QTemporaryDir shots;
    // The value of the month list decides where the form leads: the beginning of a choice page's
    // path, to which the page adds name and ending, or the word for the entries already sent.
    const QString choose =
        "var f = document.forms['CHOSFORM']; f.CMitarbeiter.value = 'Meier'; f.CMonat.value = '%1';"
        " document.getElementById('button_1').click()";
    const QJsonObject o = Browse(Steps({
        Step("goto", Url("termine_anzeigen.html")),
        Step("screenshot", shots.filePath("chooser.png")),
        Step("submit", choose.arg("dir_2024_03/x2024_03_monatue_"), "_kt.html"),
        Step("eval", "location.pathname"),
        Step("goto", Url("termine_anzeigen.html")),
        Step("submit", choose.arg("GesendeteTermine"), "termin_indatei.php"),
        Step("screenshot", shots.filePath("sent-entries.png")),
        Step("eval", "document.body.innerText"),
    }));
    const QJsonArray r = o["results"].toArray();
    ASSERT_EQ(r.size(), 8);
    // "dir_2024_03/x2024_03_monatue_" from the list, then "Meier" and "_kt.html".
    EXPECT_EQ(r[3].toString(), "/dir_2024_03/x2024_03_monatue_Meier_kt.html");
    const QString listed = r[7].toString();
    // Meierhof's entry would make it 2 if the names were compared by their beginning.
    EXPECT_EQ(listed.count("Neuer Termin gesendet am"), 1) << listed.toStdString();
    EXPECT_TRUE(listed.contains("05.03.2024")) << listed.toStdString();
    EXPECT_FALSE(listed.contains("1234"));
    EXPECT_FALSE(QImage(shots.filePath("sent-entries.png")).isNull());
}

TEST_F(OnlineEntrySiteTest, HostileRecordsAndNamesAreShownAsText) {
    const QString payload = "<img src=x onerror=alert(1)>";
    // The record keeps to the form of twelve fields, so the dispatcher lets it pass, and the
    // markup in description and place reaches the pages behind it.
    const QString record =
        "Meier|Di,|2024-03-05|I  Interner Termin|0|08|00|09|30|" + payload + "|<script>alert(2)</script>|x";
    // Builds a form with hidden fields and sends it from a page of the site. That way values can
    // be posted that none of the site's own lists would offer. %1 is the target, %2 the list of
    // name and value pairs.
    const QString post =
        "var f = document.createElement('form'); f.method = 'post'; f.action = '%1';"
        "[%2].forEach(function (p) { var i = document.createElement('input'); i.type = 'hidden';"
        " i.name = p[0]; i.value = p[1]; f.appendChild(i); });"
        "document.body.appendChild(f); f.submit()";
    // Makes a quoted JavaScript string: the text is written as an array with one element, ["x"],
    // and the brackets at both ends are cut off.
    auto json = [](const QString& s) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    };
    // Both arg calls with two values replace %1 and %2 in one pass and leave %3 alone; it is
    // filled further down with "change" or "delete".
    const QString chosen =
        post.arg("termin_chgdel.php", QString("['rbterm', %1], ['VelWebTerminMitarbeiterL', %2], ['%3', '1']")
                                          .arg(json(record), json(payload)));
    // Counts what the payloads would create if they were taken as markup: an image with the source
    // x, or a script without a type attribute. Zero is therefore the expected result on each page.
    const QString count = "document.querySelectorAll('img[src=x], script:not([type])').length";
    const QJsonObject o = Browse(Steps({
        Step("goto", Url("termine_anzeigen.html")),
        Step("submit", chosen.arg("change"), "termin_aendern.php"),
        Step("eval", count),
        Step("eval", "document.forms[0].VelWebTerminBeschreibung.value"),
        Step("goto", Url("termine_anzeigen.html")),
        Step("submit", chosen.arg("delete"), "termin_loeschen.php"),
        Step("eval", count),
        Step("eval", "document.body.innerText"),
        Step("goto", Url("termine_anzeigen.html")),
        Step("submit", post.arg("termin_indatei.php", "['CMitarbeiter', " + json(payload) + "]"),
             "termin_indatei.php"),
        Step("eval", count),
        Step("goto", Url("termine_anzeigen.html")),
        Step("submit",
             post.arg("termin_chgdel.php",
                      "['rbterm', 'Meier|Di,|2024-03-05|I  Erfunden|0|08|00|09|30|a|b|c'], ['change', '1']"),
             "termin_chgdel.php"),
        Step("eval", "document.body.innerText"),
    }));
    const QJsonArray r = o["results"].toArray();
    ASSERT_EQ(r.size(), 14);
    EXPECT_EQ(r[2].toInt(), 0);
    // The value in the input field is the payload itself, so escaping in the page has changed
    // nothing in the data.
    EXPECT_EQ(r[3].toString(), payload);
    EXPECT_EQ(r[6].toInt(), 0);
    // innerText holds what a reader sees; the tag must appear there letter by letter.
    EXPECT_TRUE(r[7].toString().contains(payload)) << r[7].toString().toStdString();
    EXPECT_EQ(r[10].toInt(), 0);
    // The kind "I  Erfunden" has a valid letter but a name that does not belong to it, and so the
    // whole record is dropped.
    EXPECT_TRUE(r[13].toString().contains("Es wurde kein Termin ausgew")) << r[13].toString().toStdString();
    // An alert that had run on any of the pages would be listed here.
    EXPECT_TRUE(o["dialogs"].toArray().isEmpty());
}

// Apache with mod_php reads the .htaccess that the receiver creates: the
// entry files, the PIN hashes and the wrong-PIN counts are never served.
TEST(OnlineEntryApacheTest, EntryFilesAreRefusedOnceTheReceiverProtectedTheFolder) {
    QTemporaryDir root, state, mails;
    // QTemporaryDir gives rights to the owner alone. The web server may run as another user and
    // has to read the site and write entries, state and mails.
    for (const QTemporaryDir* d : {&root, &state, &mails})
        QFile::setPermissions(d->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    ASSERT_TRUE(WriteOnlineEntryScripts(SiteInput(root.path())).written);
    // The receiver may have to rewrite files that the test created under its own user.
    for (const QString& f : QDir(root.path()).entryList(QDir::Files))
        QFile::setPermissions(root.path() + "/" + f,
                              QFile::permissions(root.path() + "/" + f) | QFileDevice::WriteOther);
    // An earlier receiver's rule gives way; what else the file holds (a password protection) stays.
    QFile access(root.path() + "/.htaccess");
    // Written before the server starts, so the receiver meets an existing file: its rule for the
    // entry files has to be replaced, the last line has to stay.
    ASSERT_TRUE(access.open(QIODevice::WriteOnly));
    access.write("<FilesMatch \"^otermin_.*\\.vld$\">\n  Require all denied\n</FilesMatch>\n# kept\n");
    access.close();
    QFile::setPermissions(access.fileName(), QFile::permissions(access.fileName()) | QFileDevice::WriteOther);
    PeerProcess apache;
    ASSERT_TRUE(apache.StartScript("apache_server.py", {root.path(), state.path(), mails.path()}))
        << apache.error().toStdString();
    const QString base = QString("http://127.0.0.1:%1/").arg(apache.port());
    const HttpAnswer a = Post(base + "termin_senden.php", Form(NewEntry()));
    EXPECT_TRUE(a.body.contains("Der Termin wurde an die Datenbank gesendet.")) << a.body.toStdString();
    const QStringList stored = QDir(root.path()).entryList({"otermin_*.vld"}, QDir::Files);
    ASSERT_EQ(stored.size(), 1);
    // The new rules stand first, the old block is gone, and the foreign line follows unchanged.
    EXPECT_EQ(FileBytes(root.path() + "/.htaccess"), kSiteAccessRules.toUtf8() + "# kept\n");
    for (const QString& hidden : {stored[0], kPinFileName, kAttemptFileName})
        EXPECT_EQ(Http(base + hidden).status, 403) << hidden.toStdString();
    // The rules close single files and not the folder: the form is still served.
    EXPECT_EQ(Http(base + "termin_erfassen.html").status, 200);
    EXPECT_FALSE(Http(base + "termin_indatei.php").body.contains("pbkdf2"));
}

}  // namespace
