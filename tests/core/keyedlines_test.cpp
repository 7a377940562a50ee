#include "core/keyedlines.h"

#include <time.h>

#include <QRandomGenerator>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/changemerge.h"
#include "pollfixture.h"

namespace {

int NameKeys(const QString& line, QString* keys) {
    return NameKeyOf(line, keys[0]) ? 1 : 0;
}

}  // namespace

// Folded keys are equal exactly when the case-blind compare of StringList
// calls the texts equal: every UTF-16 unit and every character beyond it
// against its upper, lower, title and folded forms.
TEST(KeyedLines, FoldedKeysAgreeWithTheCaseBlindCompare) {
    int differences = 0;
    auto check = [&](const QString& a, const QString& b) {
        if ((FoldedCase(a) == FoldedCase(b)) != (a.compare(b, Qt::CaseInsensitive) == 0) && ++differences < 5)
            ADD_FAILURE() << a.toStdString() << " / " << b.toStdString();
    };
    for (char32_t c = 0; c <= 0x1FFFF; ++c) {
        if (c >= 0xD800 && c < 0xE000) {
            check(QString(QChar(char16_t(c))), QString(QChar(char16_t(c))));
            continue;
        }
        const QString text = QString::fromUcs4(&c, 1);
        for (char32_t other : {QChar::toUpper(c), QChar::toLower(c), QChar::toTitleCase(c),
                               QChar::toCaseFolded(c), char32_t(c + 1), char32_t(c + 32)})
            check(text + u'x', QString::fromUcs4(&other, 1) + u'X');
    }
    EXPECT_EQ(differences, 0);
}

// Random lookups, removals, replacements and appends give the same list as
// StringList's lookups by name: the first line of a name in any letter case,
// lines without "=" never found, order kept.
TEST(KeyedLines, SameListAsStringListLookups) {
    const QStringList names{"AB", "ab", "Ab", "äB", "ÄB", "MASSE", "maße", "", "x_1", "X_1", "ǅ", "ǆ"};
    QRandomGenerator random(4711);
    auto someLine = [&] {
        const QString name = names[random.bounded(names.size())];
        const int form = random.bounded(10);
        return form == 0 ? name : name + u'=' + QString::number(random.bounded(100));
    };
    for (int round = 0; round < 200; ++round) {
        QStringList start;
        for (int i = random.bounded(30); i > 0; --i) start << someLine();
        StringList expected(start);
        KeyedLines lines(start, NameKeys);
        for (int step = 0; step < 60; ++step) {
            const QString line = someLine();
            const QString name = line.left(line.indexOf(u'='));
            const int i = expected.IndexOfName(name);
            const int found = lines.First(FoldedCase(name));
            if (line.contains(u'=')) {
                // Indexes differ once lines are removed; the line found must not.
                ASSERT_EQ(found < 0, i < 0) << line.toStdString();
                if (i >= 0) ASSERT_EQ(lines.At(found), expected[i]);
            }
            if (!line.contains(u'=') || i < 0 || random.bounded(3) == 0) {
                expected.Add(line);
                lines.Append(line);
            } else if (random.bounded(2) == 0) {
                expected.Delete(i);
                lines.Remove(found);
            } else {
                const QString replaced = expected.Name(i) + u'=' + QString::number(step);
                expected[i] = replaced;
                lines.Replace(found, replaced);
            }
        }
        ASSERT_EQ(lines.Lines(), expected.Lines()) << round;
    }
}

class LargeChangeFiles : public PollTest {};

// A change file of tens of thousands of lines merges in a moment: every line
// is found through the name index, not by a search of the whole list. All the
// lines take two or three times as long as eight merges of an eighth of them
// (their lists outgrow the processor's caches), never the eight times as long
// a search of the list for each line would make them.
// The two are measured side by side: in rounds that take them by turns, over
// the same work, so that both last alike and meet the same load, and each by
// the quickest of its rounds in the processor time the merges spent, which
// the time spent waiting for a core does not swell.
TEST_F(LargeChangeFiles, MergeInLinearTime) {
    struct Size {
        QStringList descriptions, dayFile, hints, hintFile;
        int times = 1;  // merges in one measurement
        qint64 quickest = std::numeric_limits<qint64>::max();
    };
    const auto sized = [](int lines, int times) {
        Size s;
        s.times = times;
        s.dayFile = QStringList{"vorher20240305AB=keinTermin", "20240305AB=E0800#"};
        for (int i = 0; i < lines; ++i) {
            const QString key = QString::asprintf("20240305MA%05i0800-E", i);
            s.descriptions << key + QStringLiteral("=alt");
            s.dayFile << key.toLower() + QStringLiteral("=neu");
            s.hints << QString::asprintf("MA%05i=Termin alt", i);
            s.hintFile << QString::asprintf("MA%05i=Termin neu", i);
        }
        return s;
    };
    const auto processorTime = [] {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    const auto measure = [&](Size& s) {
        Write(QStringLiteral("dx_0001_1202403_tester_PC-TES_05__AB.vld"), s.dayFile);
        Write(QStringLiteral("dx_0002_3202403_tester_PC-TES_05hwAB.vld"), s.hintFile);
        Write(QStringLiteral("dx_0003_5202403_tester_PC-TES_dlhwAB.vld"), s.hints);
        std::vector<StringList> entries(s.times), texts(s.times, StringList(s.descriptions)),
            hintLists(s.times, StringList(s.hints));
        const qint64 start = processorTime();
        for (int i = 0; i < s.times; ++i) {
            MergeMonthChangeFilesInto(session(), entries[i], &texts[i], 2024, 3);
            MergeHintChangeFiles(session(), hintLists[i]);
        }
        s.quickest = std::min(s.quickest, processorTime() - start);
        for (int i = 0; i < s.times; ++i) {
            EXPECT_EQ(texts[i].Lines(), s.dayFile.mid(2));
            EXPECT_EQ(hintLists[i].Lines(), s.hintFile);
        }
    };
    constexpr int kLines = 40000;
    Size eighths = sized(kLines / 8, 8), all = sized(kLines, 1);
    for (int round = 0; round < 7; ++round) {
        // Each goes first in every other round.
        measure(round % 2 ? all : eighths);
        measure(round % 2 ? eighths : all);
    }
    RecordProperty("eighths_us", std::to_string(eighths.quickest / 1000));
    RecordProperty("all_us", std::to_string(all.quickest / 1000));
    EXPECT_LT(all.quickest, 5 * eighths.quickest)
        << "eight merges of an eighth of the lines: " << eighths.quickest / 1000
        << " us, one of all of them: " << all.quickest / 1000 << " us";
}
