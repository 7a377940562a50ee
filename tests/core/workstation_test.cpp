#include "core/workstation.h"

#include <QDir>
#include <QFile>

#include "appointments/timerangepicker.h"
#include "appointments/daystore.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "platform/registry.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class WorkstationTest : public VelorinTest {
protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue();
    }
    void Store(const QList<std::pair<const char*, const char*>>& values) {
        Registry r(Registry::Key::Velorin);
        for (const auto& [name, value] : values)
            r.WriteString(QString::fromLatin1(name), QString::fromUtf8(value));
    }
};

}  // namespace

TEST_F(WorkstationTest, FreshUserGetsEveryDefault) {
    ASSERT_EQ(ReadWorkstationSettings(), 1);
    const SteuerState& s = Steuer();
    EXPECT_TRUE(s.CBoxTicker);
    EXPECT_EQ(WindowLayout().tickerHeight, 76.0);  // the ticker is switched on
    EXPECT_EQ(Main().TickerSBtnCaption, "Terminticker aus");
    EXPECT_FALSE(s.CBoxAbtFarben);
    EXPECT_FALSE(s.CBoxTBereichEnabled);
    EXPECT_FALSE(Main().AbtFarbenSBtnEnabled);
    EXPECT_TRUE(s.CBoxTBereich && s.CBoxNTTicker && s.CBoxTBes && s.CBoxWBes);
    EXPECT_TRUE(s.CBoxMonMinus && s.CBoxMonPlus && s.CBoxWocMinus && s.CBoxWocPlus);
    EXPECT_EQ(View().showPreviousMonthDays + View().showNextMonthDays + View().weekShowsPreviousMonth + View().weekShowsNextMonth, 4);
    EXPECT_EQ(View().viewMode, 1);
    EXPECT_TRUE(s.RBtnMon);
    EXPECT_FALSE(s.CBoxAbtFilter);
    EXPECT_EQ(Poll().restoreDepartmentIndex, -5);
    EXPECT_EQ(Poll().restoreFilterIndex, -5);
    EXPECT_EQ(s.MaNameSText, QString());
    EXPECT_EQ(s.ViewMaNameSText, QString());
    EXPECT_EQ(s.WarnzeitCBox, 0);
    EXPECT_FALSE(s.CBoxWecker);
    EXPECT_FALSE(Main().AlarmImageVisible);
    EXPECT_EQ(s.ReminderTypeFlags, "11111111111111111111");
    EXPECT_EQ(s.TeSoundCBox, 0);
    EXPECT_EQ(Main().autoRefreshTickInterval, 1);
    EXPECT_TRUE(s.CBoxArbzeit && s.CBox5Raster);
    EXPECT_FALSE(s.CBoxALampe || s.WocTrennCBox || s.MonTagRasterCBox || s.CBoxOlDirect);
    EXPECT_EQ(s.FarbeWTrennColour, Colour::Gray);
    EXPECT_FALSE(Main().OlDirectSBtnEnabled);
    EXPECT_EQ(Main().timeButtonsEnabled, 0);
    EXPECT_FALSE(Steuer().presetTimeFromWorkingHours);
    EXPECT_FALSE(Steuer().minuteClockFace);
    EXPECT_FALSE(s.CBoxErwBesMonatDruck || s.AutostartInRegCBox || s.SysTrayCBox || s.SicherAbfrageCBox);
    EXPECT_FALSE(s.PdfOrdnerCBox || s.PdfPasswortCBox);
    EXPECT_EQ(s.PdfActionChoice, PdfAction::NoAction2);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(WorkstationTest, TheTwoKindsOfSwitchesAndTheOtherRules) {
    struct Case {
        const char* name;
        const char* value;
        std::function<bool()> holds;
    };
    const SteuerState& s = Steuer();
    const Case cases[] = {
        {"tticker", "aus", [&] { return !s.CBoxTicker && WindowLayout().tickerHeight == 0.0; }},
        {"tticker", "an", [&] { return s.CBoxTicker; }},
        {"tticker", "ja", [&] { return s.CBoxTicker; }},
        {"abtfarben", "",
         [&] { return s.CBoxAbtFarben && s.CBoxTBereichEnabled && Main().AbtFarbenSBtnEnabled; }},
        {"farbetbereich", "aus", [&] { return !s.CBoxTBereich; }},
        {"vormonat", "aus", [&] { return !s.CBoxMonMinus && View().showPreviousMonthDays == 0; }},
        {"folgewoche", "nein", [&] { return s.CBoxWocPlus && View().weekShowsNextMonth == 1; }},
        {"uebersicht", "0", [&] { return View().viewMode == 0 && s.RBtnTag && !s.RBtnMon; }},
        {"uebersicht", "2", [&] { return View().viewMode == 2 && s.RBtnWoc; }},
        {"uebersicht", "7", [&] { return View().viewMode == 7 && s.RBtnTag; }},
        {"lin_arbzeit", "ja", [&] { return !s.CBoxArbzeit; }},
        {"lin_arbzeit", "an", [&] { return s.CBoxArbzeit; }},
        {"raster5", "An", [&] { return !s.CBox5Raster; }},
        {"alampe", "an", [&] { return !s.CBoxALampe; }},  // no employee at this computer
        {"anord_min", "2", [&] { return !Steuer().minuteClockFace; }},
        {"anord_min", "1", [&] { return Steuer().minuteClockFace; }},
        {"anord_min", "x", [&] { return Steuer().minuteClockFace; }},
        {"sicher_abfrage", "aus", [&] { return s.SicherAbfrageCBox; }},
        {"sicher_abfrage", "an", [&] { return !s.SicherAbfrageCBox; }},
        {"uzeittaste", "an", [&] { return Main().timeButtonsEnabled == 1; }},
        {"uzeitvorbel", "an", [&] { return Steuer().presetTimeFromWorkingHours; }},
        {"woctrennfarbe", "clRed", [&] { return s.FarbeWTrennColour == Colour::Red; }},
        {"woctrennfarbe", "12345", [&] { return s.FarbeWTrennColour == 12345; }},
        {"alarmbox", "1010", [&] { return s.ReminderTypeFlags == "1010"; }},
        {"te_min", "3", [&] { return s.WarnzeitCBox == 3; }},
        {"app_in_systray", "an", [&] { return s.SysTrayCBox; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        Registry::SetConfigFolder(configFolder + QString::number(++n));  // a fresh user each time
        ResetMainState();
        ResetWorkstationState();
        Store({{c.name, c.value}});
        ReadWorkstationSettings();
        EXPECT_TRUE(c.holds()) << c.name << "=" << c.value;
    }
}

TEST_F(WorkstationTest, RefreshIntervalByItem) {
    const std::pair<const char*, int> cases[] = {{"0", 1},  {"1", 2},   {"2", 4}, {"3", 10},
                                                 {"4", 20}, {"5", 120}, {"6", 2}, {"-1", 2}};
    for (const auto& [item, ticks] : cases) {
        Store({{"autoaktu", item}});
        ReadWorkstationSettings();
        EXPECT_EQ(Main().autoRefreshTickInterval, ticks) << item;
    }
}

TEST_F(WorkstationTest, EmployeeAtThisComputerWithReminderAndPresence) {
    WriteDataFile("dvlbez.vld", {"ANNA=Anna Alt", "ANNA_lbez=1"});
    Store({{"te_name", "anna"}, {"te_memo", "an"}, {"te_min", "2"}, {"alampe", "an"}});
    ReadWorkstationSettings();
    const SteuerState& s = Steuer();
    EXPECT_EQ(s.MaNameSText, "anna");
    EXPECT_EQ(s.ViewMaNameSText, "Anna Alt");
    EXPECT_EQ(Main().LongNames.Count(), 2);
    EXPECT_TRUE(s.CBoxWecker);
    EXPECT_TRUE(Main().AlarmImageVisible);
    EXPECT_EQ(Main().AlarmImageHint, " Terminerinnerung aktiviert für Anna Alt  30 Min. vorher");
    EXPECT_TRUE(s.CBoxALampe);

    Store({{"te_name", "BERT"}});
    ReadWorkstationSettings();
    EXPECT_EQ(s.ViewMaNameSText, "BERT");  // no long name: the key
}

TEST_F(WorkstationTest, RestoredSelectionAndPdfAction) {
    Store({{"tfilter", "an"},
           {"tfilter_abtnr", "3"},
           {"tfilter_filternr", "2"},
           {"pdf_email", "an"},
           {"pdf_upload2", "an"}});
    ReadWorkstationSettings();
    EXPECT_EQ(Poll().restoreDepartmentIndex, 3);  // the department wins
    EXPECT_EQ(Poll().restoreFilterIndex, -5);
    EXPECT_EQ(Steuer().PdfActionChoice, PdfAction::Upload2);  // the last one chosen

    ResetMainState();
    Registry(Registry::Key::Velorin).DeleteValue("tfilter_abtnr");
    Store({{"pdf_uplnachricht2", "an"}});
    ReadWorkstationSettings();
    EXPECT_EQ(Poll().restoreDepartmentIndex, -5);
    EXPECT_EQ(Poll().restoreFilterIndex, 2);
    EXPECT_EQ(Steuer().PdfActionChoice, PdfAction::UplNachricht2);

    ResetMainState();
    Store({{"tfilter", "aus"}});
    ReadWorkstationSettings();
    EXPECT_EQ(Poll().restoreFilterIndex, -5);
}

TEST_F(WorkstationTest, AutostartEntryBesideTheSettings) {
    EXPECT_TRUE(AutostartEntryPath().startsWith(configFolder + "/autostart/"));
    EXPECT_TRUE(AutostartEntryPath().endsWith(".desktop"));
    QDir().mkpath(configFolder + "/autostart");
    QFile f(AutostartEntryPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ReadWorkstationSettings();
    EXPECT_TRUE(Steuer().AutostartInRegCBox);
}

TEST_F(WorkstationTest, UnreadableSettingsAreReported) {
    Store({{"te_name", "ANNA"}});
    const QString file = Registry(Registry::Key::Velorin).FilePath();
    QFile::remove(file);
    QDir().mkpath(file);  // a folder in the file's place
    Steuer().MaNameSText = "vorher";
    EXPECT_EQ(ReadWorkstationSettings(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"Registrierung kann nicht gelesen werden [3455]"});
    EXPECT_EQ(Steuer().MaNameSText, "vorher");
}

TEST_F(WorkstationTest, ExtraWidthChoiceFollowsTheScreen) {
    WindowLayout().deltaPixel = 2;
    FillExtraWidthChoice(1000);
    EXPECT_EQ(Steuer().BreiteMainItems, QStringList{"0 Pixel"});
    EXPECT_FALSE(Steuer().BreiteMainEnabled);

    ResetWorkstationState();
    FillExtraWidthChoice(1280);
    EXPECT_EQ(Steuer().BreiteMainItems, (QStringList{"0 Pixel", "100 Pixel", "200 Pixel", "300 Pixel"}));
    EXPECT_TRUE(Steuer().BreiteMainEnabled);
    EXPECT_EQ(Steuer().BreiteMainCBox, 2);
    EXPECT_EQ(WindowLayout().maxDeltaPixel, 4);
}
