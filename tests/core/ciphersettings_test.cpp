#include <gtest/gtest.h>

#include "core/filestore.h"
#include "platform/registry.h"
#include "core/foldersettings.h"
#include "support/testenv.h"

namespace {

class CipherSettingsTest : public VelorinTest {};

TEST_F(CipherSettingsTest, NothingStoredKeepsTheDefaults) {
    ReadCipherSettings();
    EXPECT_EQ(Cipher().alphabet, DefaultCipherAlphabet());
    EXPECT_EQ(Cipher().codeNumber, kDefaultCipherCodeNumber);
    EXPECT_EQ(Cipher().olderCodeNumber, kDefaultOlderCipherCodeNumber);
}

TEST_F(CipherSettingsTest, StoredValuesAreTakenAndAContainerReadsBackUnderThem) {
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:-!");
    Registry reg(Registry::Key::Velorin);
    reg.WriteString(QStringLiteral("crypt_alphabet"), alphabet);
    reg.WriteString(QStringLiteral("crypt_code"), QStringLiteral("12"));
    reg.WriteString(QStringLiteral("crypt_code_old"), QStringLiteral(" 7"));
    ReadCipherSettings();
    EXPECT_EQ(Cipher().alphabet, alphabet);
    EXPECT_EQ(Cipher().codeNumber, 12);
    EXPECT_EQ(Cipher().olderCodeNumber, 7);

    FolderSettingsState().encipherAppointmentFiles = true;
    StringList day{QStringLiteral("20240312Anna=E08001200Besprechung#")};
    const StringList plain = day;
    ASSERT_EQ(SaveDataFile(DataPath(QStringLiteral("dv202403.vld")), day), 1);
    EXPECT_TRUE(day.Text().endsWith(QStringLiteral("-CR12P-\r\n")));
    StringList back;
    ASSERT_EQ(LoadDataFile(DataPath(QStringLiteral("dv202403.vld")), back), 1);
    EXPECT_EQ(back, plain);
}

}  // namespace
