/*
 * Tests a block cipher, locked zip archives and YAML settings. Known answers and command line
 * tools check the first two against the outside world, and broken archives or settings must raise
 * an error that names the file.
 */
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/cipher.h"
#include "engine/platform/settings.h"
#include "engine/platform/zip.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Blowfish, MatchesThePublishedVectorsAndPadsWithZeros) {
    const Blowfish cipher(*FromHex("0123456789abcdef"));
    EXPECT_EQ(ToHex(cipher.Encipher(*FromHex("1111111111111111"))), "61f9c3802281b096");
    EXPECT_EQ(ToHex(Blowfish(std::string(8, '\0')).Encipher(std::string(1, '\0'))), "4ef997456198dd78");
    // Nine bytes fill one block of eight and one byte of the next, so seven zeros come back with
    // the text.
    EXPECT_EQ(cipher.Decipher(cipher.Encipher("nine byte")), "nine byte" + std::string(7, '\0'));
    EXPECT_EQ(cipher.Encipher(""), "");
    EXPECT_THROW(Blowfish("short"), Error);
}

TEST(Zip, ExchangesLockedArchivesWithTheUsualTools) {
    const test::TempDir dir;
    const ZipEntries entries{{"config.xml", std::string(5000, 'c')}, {"empty", ""}, {"città.xml", "é"}};
    const std::string archive = WriteZip(entries, "secret");
    EXPECT_EQ(ReadZip(archive, "secret", "ours.zip"), entries);

    dir.Write("ours.zip", archive);
    // `&&` lets `zip` run only once `unzip` has opened our archive; it then packs the file that
    // `unzip` wrote, which ties both directions together.
    const std::string commands = "unzip -qP secret ours.zip config.xml && zip -qP other theirs.zip config.xml";
    ASSERT_EQ(std::system(fmt::format("cd '{}' && {}", dir.Path().string(), commands).c_str()), 0);
    EXPECT_EQ(ReadZip(dir.Read("theirs.zip"), "other", "theirs.zip").at("config.xml"), entries.at("config.xml"));
}

TEST(Zip, NamesAnArchiveThatItCannotRead) {
    const std::string good = WriteZip({{"a", "Twenty-odd bytes of text"}}, "secret");
    std::string flipped = good;
    // The name starts after the 30 bytes of the local header, so 20 further on lies beyond it, in
    // the locked data.
    flipped[good.find('a', 30) + 20] ^= 1;
    // The entry's record in the directory says that it is locked with a strong cipher, which none here can open.
    std::string strong = good;
    // Byte 8 of a directory record is the low byte of its flags, where bit 6 stands for strong
    // encryption.
    strong[good.find("PK\1\2") + 8] |= 0x40;
    const std::pair<std::string, std::string> cases[] = {
        {good, "wrong"}, {good, ""}, {flipped, "secret"}, {strong, "secret"}, {good.substr(0, 60), "secret"},
        {"", "secret"}};
    for (const auto& bad : cases) {
        EXPECT_THAT([&] { ReadZip(bad.first, bad.second, "x.zip"); }, ThrowsMessage<Error>(HasSubstr("x.zip")));
    }
}

TEST(Settings, TheUsersCopyOverridesWhatIsShippedAndNothingElse) {
    const test::TempDir dir;
    const auto shipped = dir.Write("shipped.yaml", "web:\n  time: a\n  news: b\n  shop: c\n");
    const auto withUsers = [&](std::string_view text) { return Settings(shipped, dir.Write("user.yaml", text)); };

    // `shop:` without a value counts as set, to an empty text, so the shipped c is not used.
    const Settings settings = withUsers("web:\n  time: mine\n  shop:\n");
    EXPECT_EQ(settings.Get("web.time"), "mine");
    EXPECT_EQ(settings.Get("web.news"), "b");
    EXPECT_EQ(settings.Get("web.shop"), "");
    EXPECT_THROW(settings.Get("web"), Error);
    for (const char* bad : {"web:\n  tiem: x\n", "web:\n  time: [x]\n", "web:\n  time: a: b\n"}) {
        EXPECT_THAT([&] { withUsers(bad); }, ThrowsMessage<Error>(HasSubstr("user.yaml:2:")));
    }
}

}  // namespace
}  // namespace engine
