// What a writer's read under the lock takes as the month: the lines read here
// whole before, plus what the change history records as added or changed
// since, minus what it records as deleted; for a workstation that never read
// the month, every record of it.
#include "core/monthjudge.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "core/catalogue.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "support/testenv.h"
#include "support/testtime.h"

namespace {

const QString kHistory = QStringLiteral("gv202403.vld");
const QByteArray kBom("\xEF\xBB\xBF");

// Day d of March 2024 of employee AB, one appointment 08:00-09:00.
QString Day(int d) {
    return QString::asprintf("202403%02dAB=E08000900Termin#", d);
}

// A record as the day save appends it: code, time, user, password, source,
// employee, date, kind, times, description.
QString Record(const char* code, int d) {
    return QLatin1String(code) + QString::asprintf("#12.03. 10:00#tester#9#FE#AB#%02d.03.24#Termin#", d) +
           QStringLiteral("08:00-09:00#Termin#");
}

QStringList New(std::initializer_list<int> days) {
    QStringList records;
    for (int d : days) records << Record("200000", d);
    return records;
}

QStringList Days(std::initializer_list<int> days) {
    QStringList lines;
    for (int d : days) lines << Day(d);
    return lines;
}

QByteArray Bytes(const QStringList& lines) {
    QByteArray bytes = kBom;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    return bytes;
}

class MonthJudge : public VelorinTest {
  protected:
    void WriteRawFile(const QString& name, const QByteArray& bytes) {
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(MonthJudge, AMonthLackingWhatItMustHoldIsNeverTaken) {
    const QString name = QStringLiteral("dv202403.vld");
    enum class Taken { Whole, Refused, HistoryRefused };
    const struct {
        const char* what;
        bool readBefore;  // this workstation read the month whole, with the history as it was
        QStringList history;
        std::optional<QStringList> historyAfter;  // what others left of it since
        QByteArray month;                         // the file as the writer meets it
        Taken taken;
        int linesHeld = 0;  // lines held here it lacks without a record
        QStringList daysNamed = {};
    } cases[] = {
        {"a day deleted and recorded",
         true,
         {},
         QStringList{Record("100000", 3)},
         Bytes(Days({1, 2, 4, 5})),
         Taken::Whole},
        {"a day gone mid-month, unrecorded",
         true,
         {},
         std::nullopt,
         Bytes(Days({1, 2, 4, 5})),
         Taken::Refused,
         1},
        {"a day entered elsewhere after the read, cut away",
         true,
         {},
         New({6}),
         Bytes(Days({1, 2, 3, 4, 5})),
         Taken::Refused,
         0,
         {"AB am 06.03.24"}},
        {"a day entered elsewhere after the read, there",
         true,
         {},
         New({6}),
         Bytes(Days({1, 2, 3, 4, 5, 6})),
         Taken::Whole},
        {"a day changed elsewhere, its new line cut away",
         true,
         {},
         QStringList{Record("301000", 2)},
         Bytes(Days({1, 3, 4, 5})),
         Taken::Refused,
         1},
        {"emptied", true, {}, std::nullopt, QByteArray(), Taken::Refused, 5},
        {"its byte-order mark alone", true, {}, std::nullopt, kBom, Taken::Refused, 5},
        {"never read, cut at a line end",
         false,
         New({1, 2, 3, 4, 5}),
         std::nullopt,
         Bytes(Days({1, 2, 3})),
         Taken::Refused,
         0,
         {"AB am 04.03.24", "AB am 05.03.24"}},
        {"never read, emptied",
         false,
         New({1, 2}),
         std::nullopt,
         QByteArray(),
         Taken::Refused,
         0,
         {"AB am 01.03.24", "AB am 02.03.24"}},
        {"never read, its byte-order mark alone",
         false,
         New({1}),
         std::nullopt,
         kBom,
         Taken::Refused,
         0,
         {"AB am 01.03.24"}},
        {"never read, the lacking day recorded deleted", false,
         New({1, 2, 3, 4, 5}) + QStringList{Record("100000", 5)}, std::nullopt, Bytes(Days({1, 2, 3, 4})),
         Taken::Whole},
        {"never read, no history: a new month", false, {}, std::nullopt, kBom, Taken::Whole},
        // Deleted and entered again; the history then replaced by a copy
        // from before the entry, and the month cut.
        {"the history replaced by an older copy", true,
         New({1, 2, 3, 4, 5}) + QStringList{Record("100000", 3), Record("200000", 3)},
         New({1, 2, 3, 4, 5}) + QStringList{Record("100000", 3)}, Bytes(Days({1, 2, 4, 5})),
         Taken::HistoryRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        for (const QString& file : QDir(dataFolder).entryList(QDir::Files)) QFile::remove(DataPath(file));
        BuildCatalogue(session());
        if (!c.history.isEmpty()) WriteDataFile(kHistory, c.history);
        WriteDataFile(name, Days({1, 2, 3, 4, 5}));
        StringList lines;
        if (c.readBefore) ASSERT_FALSE(RereadData(session(), DataPath(name), lines));
        if (c.historyAfter) WriteDataFile(kHistory, *c.historyAfter);
        WriteRawFile(name, c.month);

        const Refusal r = RereadData(session(), DataPath(name), lines);
        switch (c.taken) {
            case Taken::Whole:
                EXPECT_FALSE(r) << RefusalText(r).toStdString();
                break;
            case Taken::Refused:
                EXPECT_EQ(r.reason, RefusalReason::Incomplete);
                EXPECT_EQ(LinesLostWithoutRecord(r), c.linesHeld) << RefusalText(r).toStdString();
                for (const QString& day : c.daysNamed)
                    EXPECT_TRUE(RefusalText(r).contains(day)) << day.toStdString();
                EXPECT_EQ(RefusalText(r).contains(QStringLiteral("laut Änderungshistorie")),
                          !c.daysNamed.isEmpty());
                break;
            case Taken::HistoryRefused:
                EXPECT_EQ(r, HistoryNotAsSeen(DataPath(kHistory)));
                break;
        }
        EXPECT_EQ(ReadRaw(name), c.month);  // a read never writes
    }
}

// A writer writes a month only over the file it read: one another program
// changed or moved meanwhile is left as that program left it.
TEST_F(MonthJudge, AMonthChangedOrMovedSinceItsReadIsNotWrittenOver) {
    const QString name = QStringLiteral("dv202403.vld");
    const struct {
        const char* what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"changed",
         [&] {
             WriteRawFile(name, Bytes(Days({1, 2})));
         }},
        {"moved away", [&] { QFile::rename(DataPath(name), DataPath(name + QStringLiteral(".weg"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins on a folder this workstation never saw.
        StartOver();
        for (const QString& file : QDir(dataFolder).entryList(QDir::Files)) QFile::remove(DataPath(file));
        BuildCatalogue(session());
        WriteDataFile(name, Days({1, 2, 3}));
        StringList lines;
        ASSERT_FALSE(RereadData(session(), DataPath(name), lines));
        c.meanwhile();
        const QByteArray left = QFile::exists(DataPath(name)) ? ReadRaw(name) : QByteArray();
        lines.Add(Day(4));

        const Refusal r = SaveData(session(), DataPath(name), lines);
        EXPECT_TRUE(IsChangedSinceRead(r)) << RefusalText(r).toStdString();
        EXPECT_EQ(QFile::exists(DataPath(name)), !left.isEmpty());
        if (!left.isEmpty()) EXPECT_EQ(ReadRaw(name), left);
        // Read again, it is written.
        WriteDataFile(name, Days({1, 2, 3}));
        ASSERT_FALSE(RereadData(session(), DataPath(name), lines));
        lines.Add(Day(4));
        EXPECT_FALSE(SaveData(session(), DataPath(name), lines));
        EXPECT_EQ(ReadRaw(name), Bytes(Days({1, 2, 3, 4})));
    }
    EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("*.~*")}, QDir::Files), QStringList());
}

namespace {

// A model of a shared month kept apart from the judge: the month as the
// workstations' writes left it (the truth), the file as a sync tool left it,
// the change records of every write, and each workstation's look (the lines
// it read or wrote last and how many records it had seen then, its own
// included). Every item carries an id of its own in its description, kept
// through changes, so what a question would put back can be told by id;
// an item entered as the twin of another (the same line twice) shares it.
class SharedMonthModel {
  public:
    struct Item {
        int id, version, slot;
        bool operator==(const Item&) const = default;
    };
    using Month = std::map<QString, std::vector<Item>>;  // day key: its items
    struct Look {
        QStringList lines;
        qsizetype recordsSeen = 0;
    };

    // enterAgain: a write may enter an item deleted before again, as the
    // same line (its times and description as when it was deleted). twins:
    // a write may enter an item of the day a second time, identical.
    SharedMonthModel(unsigned seed, int days, bool enterAgain, bool twins = false)
        : random_(seed), days_(days), enterAgain_(enterAgain), twins_(twins) {}

    static QString Line(const QString& key, const std::vector<Item>& items) {
        QString value;
        for (const Item& item : items)
            value += Times(item.slot) + QStringLiteral("i%1v%2#").arg(item.id).arg(item.version);
        return key + u'=' + value;
    }
    static QStringList Lines(const Month& month) {
        QStringList lines;
        for (const auto& [key, items] : month)
            if (!items.empty()) lines << Line(key, items);
        return lines;
    }

    // What workstation w's judge says of the file now, and what it must say:
    // the days the truth holds with items that the file lacks, each named as
    // a line to put back or a day only the records tell of; nothing whole
    // that differs only by recorded changes; nothing put back that was deleted.
    void ExpectJudgedRight(int w) {
        const auto look = looks_.find(w);
        const bool looked = look != looks_.end();
        const MonthVerdict verdict = JudgeDayLines(looked ? look->second.lines : QStringList(), looked,
                                                   looked ? records_.mid(look->second.recordsSeen) : records_,
                                                   now_, 2024, 3, {QStringLiteral("Einsatz")});
        QSet<QString> told;
        QSet<QString> untold;  // day keys
        for (const QString& day : verdict.untoldDays) untold.insert(KeyOfShownDay(day));
        for (const QString& line : verdict.lostLines) {
            const QString key = line.left(line.indexOf(u'='));
            told.insert(key);
            // An item goes back at most as often as it is alive (twins twice).
            std::map<int, int> ids;
            for (const QString& item : line.mid(line.indexOf(u'=') + 1).split(u'#', Qt::SkipEmptyParts))
                ++ids[item.mid(10, item.indexOf(u'v') - 10).toInt()];
            for (const auto& [id, times] : ids)
                EXPECT_LE(times, alive_.value(id))
                    << "puts back item " << id
                    << " more often than it is alive (deleted since): " << line.toStdString();
            // The kept day holds every item the truth holds of it as it is
            // now, those entered since the look too, each as often; where it
            // cannot (the records do not tell an item's present form) the
            // day is named.
            if (!lacking_.contains(key) || untold.contains(key)) continue;
            for (const Item& item : truth_.at(key)) {
                const QString form =
                    Times(item.slot) + QStringLiteral("i%1v%2#").arg(item.id).arg(item.version);
                EXPECT_GE(line.count(form), Line(key, truth_.at(key)).count(form))
                    << "leaves out or alters item " << item.id << " and names no day: " << line.toStdString()
                    << ", truth " << Line(key, truth_.at(key)).toStdString();
            }
        }
        // An item held at the look whose description no change touched
        // since is told apart from every other by its records (each item's
        // description is its own): alive, it goes back with its day.
        for (const QString& held : looked && !lacking_.isEmpty() ? look->second.lines : QStringList()) {
            const QString key = held.left(held.indexOf(u'='));
            if (!lacking_.contains(key)) continue;
            const auto back =
                std::find_if(verdict.lostLines.cbegin(), verdict.lostLines.cend(),
                             [&key](const QString& line) { return line.startsWith(key + u'='); });
            const QString truth = Line(key, truth_.at(key));
            for (const Item& item : truth_.at(key)) {
                // Twins are counted; one changed may take its sibling's very
                // form, and then the records no longer tell which was which.
                const QString id = QStringLiteral("i%1v").arg(item.id);
                const QString text = QStringLiteral("i%1v%2#").arg(item.id).arg(item.version);
                if (held.count(id) != held.count(text) || truth.count(id) != truth.count(text)) continue;
                const qsizetype times = std::min(held.count(text), truth.count(text));
                if (times > 0)
                    EXPECT_TRUE(back != verdict.lostLines.cend() && back->count(text) >= times)
                        << "leaves out item " << item.id << ", alive and told apart: " << held.toStdString()
                        << ", truth " << truth.toStdString();
            }
        }
        for (const QString& day : verdict.recordedDays) told.insert(KeyOfShownDay(day));
        EXPECT_TRUE(verdict.historyNotAsSeen.isEmpty());
        const auto sorted = [](const QSet<QString>& keys) {
            QStringList list(keys.cbegin(), keys.cend());
            list.sort();
            return list.join(u' ').toStdString();
        };
        EXPECT_EQ(sorted(told), sorted(lacking_))
            << "workstation " << w << (looked ? " after its look" : " never looked") << ", file "
            << now_.join(u' ').toStdString() << ", truth " << Lines(truth_).join(u' ').toStdString();
    }

    // One step of a sequence: a write, a look, or the sync tool; the file is
    // never written by a workstation while it differs from the truth.
    void Step(int workstations) {
        Change(workstations);
        // What every workstation's judgement of this step is held against.
        now_ = Lines(file_);
        lacking_.clear();
        alive_.clear();
        for (const auto& [key, items] : truth_) {
            if (!items.empty() && !file_.contains(key)) lacking_.insert(key);
            for (const Item& item : items) ++alive_[item.id];
        }
    }

  private:
    void Change(int workstations) {
        const int pick = Below(100);
        if (pick < 45 && file_ == truth_) return Write(Below(workstations));
        if (pick < 60 && file_ == truth_) {
            looks_[Below(workstations)] = Look{Lines(truth_), records_.size()};
            return;
        }
        if (pick < 70) return Cut();
        if (pick < 78 && !past_.empty()) {
            file_ = past_[Below(int(past_.size()))];
            return;
        }
        file_ = truth_;
    }

    // The day key of a day named "<employee> am DD.MM.YY".
    static QString KeyOfShownDay(const QString& day) {
        const QString employee = day.section(u' ', 0, 0), date = day.section(u' ', 2, 2);
        return QStringLiteral("2024") + date.mid(3, 2) + date.left(2) + employee;
    }
    static QString Times(int slot) { return QString::asprintf("E%02d00%02d00", 6 + 2 * slot, 7 + 2 * slot); }
    static QString DayOf(const QString& key) {  // DD.MM.YY
        return key.mid(6, 2) + u'.' + key.mid(4, 2) + u'.' + key.mid(2, 2);
    }
    // A record as every writer appends it: code, time, user, password,
    // source, employee, date, kind, times, description.
    static QString ChangedCode(bool times, bool description) {
        return QStringLiteral("30%1%200").arg(times ? 1 : 0).arg(description ? 1 : 0);
    }
    static QString Record(const QString& code, const QString& key, const Item& item) {
        const QString times = Times(item.slot);
        return code + QStringLiteral("#16.03. 10:00#tester#9#FE#") + key.mid(8) + u'#' + DayOf(key) +
               QStringLiteral("#Einsatz#") + times.mid(1, 2) + u':' + times.mid(3, 2) + u'-' +
               times.mid(5, 2) + u':' + times.mid(7, 2) +
               QStringLiteral("#i%1v%2#").arg(item.id).arg(item.version);
    }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void Write(int w) {
        const QString key = QString::asprintf("202403%02d", 1 + Below(days_)) + QChar(u'A' + Below(3));
        std::vector<Item>& items = truth_[key];
        const int what = items.empty() ? 0 : Below(4);
        std::set<int> taken;
        for (const Item& item : items) taken.insert(item.slot);
        // One deleted from this day before whose times are free again.
        const auto again = std::find_if(deleted_.begin(), deleted_.end(), [&](const auto& was) {
            return was.first == key && !taken.count(was.second.slot);
        });
        if (what == 0 && twins_ && !items.empty() && items.size() < 6 && Below(3) == 0) {
            // The same line entered twice: identical items, one record each.
            items.push_back(items[Below(int(items.size()))]);
            records_ << Record(QStringLiteral("200000"), key, items.back());
        } else if (what == 0 && items.size() < 6 && enterAgain_ && again != deleted_.end() && Below(2) == 0) {
            items.push_back(again->second);
            deleted_.erase(again);
            records_ << Record(QStringLiteral("200000"), key, items.back());
        } else if (what == 0 && items.size() < 6) {
            int slot = Below(6);
            while (taken.count(slot)) slot = (slot + 1) % 6;
            items.push_back({nextId_++, 1, slot});
            records_ << Record(QStringLiteral("200000"), key, items.back());
        } else if (what == 1 && !items.empty()) {
            // A change of its times, its description or both: its record
            // holds the item as it was and says which of them changed.
            Item& item = items[Below(int(items.size()))];
            const Item was = item;
            const int how = Below(3);
            std::set<int> taken;
            for (const Item& other : items) taken.insert(other.slot);
            if (const int slot = Below(6); how != 1 && !taken.count(slot)) item.slot = slot;
            if (how != 0 || item.slot == was.slot) ++item.version;
            records_ << Record(ChangedCode(item.slot != was.slot, item.version != was.version), key, was);
        } else if (what == 2 && !items.empty()) {
            const int i = Below(int(items.size()));
            records_ << Record(QStringLiteral("100000"), key, items[i]);
            deleted_.emplace_back(key, items[i]);
            items.erase(items.begin() + i);
        } else {
            for (const Item& item : items) {
                records_ << Record(QStringLiteral("100000"), key, item);
                deleted_.emplace_back(key, item);
            }
            items.clear();
        }
        if (items.empty()) truth_.erase(key);
        file_ = truth_;
        past_.push_back(truth_);
        // A workstation has seen what it wrote, its own records included.
        looks_[w] = Look{Lines(truth_), records_.size()};
    }

    // The sync tool's copy lacks some lines, recorded nowhere.
    void Cut() {
        if (file_.empty()) return;
        Month cut = file_;
        for (int n = 1 + Below(int(cut.size())); n > 0 && !cut.empty(); --n) {
            auto it = cut.begin();
            std::advance(it, Below(int(cut.size())));
            cut.erase(it);
        }
        file_ = cut;
    }

    std::mt19937 random_;
    int days_;  // of the month the writes choose from, each for three employees
    bool enterAgain_, twins_;
    std::vector<std::pair<QString, Item>> deleted_;  // day key and item, in the order deleted
    Month truth_, file_;
    std::vector<Month> past_;
    QStringList records_;
    std::map<int, Look> looks_;
    int nextId_ = 1;
    QStringList now_;        // the file's lines
    QSet<QString> lacking_;  // days the truth holds with items and the file lacks
    QHash<int, int> alive_;  // ids of the items the truth holds: how often
};

}  // namespace

// The rule itself against a model of it, apart from files and timing:
// workstations adding, changing and deleting with their records, a sync tool
// cutting or reverting the month. The judge refuses exactly the months that
// lack a line stored and not recorded as deleted since the workstation's
// look, its own records counted as seen; what it would put back was never
// deleted; a month that differs only by recorded changes is whole.
TEST(MonthJudgeModel, RefusesExactlyTheMonthsLackingWhatWasStoredAndNotDeleted) {
    // Fewer days, more workstations and longer sequences give a day more
    // items changed and deleted by others between one workstation's looks.
    // Items deleted are entered again as the same line in all but the first
    // shape: what the records tell of such an item is its new record.
    // Items entered twice, identical, in the last two: counted, not told
    // apart, a deletion takes one of them.
    const struct {
        int days, workstations, steps, sequences;
        bool enterAgain, twins;
    } shapes[] = {
        {4, 4, 40, 1500, false, false}, {4, 4, 40, 1500, true, false}, {2, 8, 80, 1000, true, false},
        {2, 4, 80, 1600, true, false},  {4, 8, 120, 400, true, false}, {4, 4, 40, 1500, true, true},
        {2, 4, 80, 1600, true, true},
    };
    // Under the sanitizers a judgement costs about a hundred times as much:
    // there a share of each shape runs, the whole in every other build.
    constexpr int kShare = kSanitizedBuild ? 40 : 1;
    // Other sequences than these: VELORIN_MODEL_FIRST_SEED=<first seed>.
    const int firstSeed = std::max(1, qEnvironmentVariableIntValue("VELORIN_MODEL_FIRST_SEED"));
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message()
                     << shape.days << " days, " << shape.workstations << " workstations, " << shape.steps
                     << " steps" << (shape.enterAgain ? ", deleted items entered again" : "")
                     << (shape.twins ? ", items entered twice" : ""));
        for (int seed = firstSeed;
             seed < firstSeed + shape.sequences / kShare && !testing::Test::HasFailure(); ++seed) {
            SCOPED_TRACE(seed);
            SharedMonthModel model(unsigned(seed), shape.days, shape.enterAgain, shape.twins);
            for (int step = 0; step < shape.steps && !testing::Test::HasFailure(); ++step) {
                model.Step(shape.workstations);
                // One workstation more never looked: every record of the month is its evidence.
                for (int w = 0; w <= shape.workstations; ++w) model.ExpectJudgedRight(w);
            }
        }
    }
}

// A record holds an employee's key cut to ten characters: a day of a key
// that another key cuts alike is there only where the file's lines of that
// cut hold every item the records leave, and a lost line of such a day is
// named, never put back mixed with the other employee's items.
TEST(MonthJudgeCutKeys, ADayIsThereOnlyWhereItsOwnEmployeesLineIs) {
    const QString first = QStringLiteral("20240314Mitarbeiter01=E08000900eins#"),
                  second = QStringLiteral("20240314Mitarbeiter02=E10001100zwei#"),
                  secondMoved = QStringLiteral("20240314Mitarbeiter02=E12001300zwei#");
    const auto record = [](const char* code, const char* times, const char* description) {
        return QLatin1String(code) + QStringLiteral("#12.03. 10:00#tester#9#FE#Mitarbeite#14.03.24#Termin#") +
               QLatin1String(times) + u'#' + QLatin1String(description) + u'#';
    };
    const QStringList entered = {record("200000", "08:00-09:00", "eins"),
                                 record("200000", "10:00-11:00", "zwei")};
    const QSet<QString> sharedByTheList = {QStringLiteral("Mitarbeite")};
    const struct {
        const char* what;
        QStringList held;  // with sinceLook: the look's lines
        QStringList records, now;
        QSet<QString> sharedCuts;
        bool named;
    } cases[] = {
        {"never read, the first one's day lost", {}, entered, {second}, sharedByTheList, true},
        {"never read, the first one's day lost, the list holds one of them", {}, entered, {second}, {}, true},
        {"never read, both there", {}, entered, {first, second}, sharedByTheList, false},
        {"held both, the first one's day lost", {first, second}, {}, {second}, {}, true},
        {"held both, the second moved since",
         {first, second},
         {record("301000", "10:00-11:00", "zwei")},
         {first, secondMoved},
         sharedByTheList,
         false},
        {"held both, the second deleted since",
         {first, second},
         {record("100000", "10:00-11:00", "zwei")},
         {first},
         sharedByTheList,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MonthVerdict verdict = JudgeDayLines(c.held, !c.held.isEmpty(), c.records, c.now, 2024, 3,
                                                   {QStringLiteral("Termin")}, {}, c.sharedCuts);
        EXPECT_EQ(verdict.recordedDays,
                  c.named ? QStringList{QStringLiteral("Mitarbeite am 14.03.24")} : QStringList());
        EXPECT_EQ(verdict.lostLines, QStringList());
    }
}
