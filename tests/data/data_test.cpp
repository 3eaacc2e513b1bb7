/*
 * Checks the data layer from configuration to saved progress: loading and judging the
 * configuration texts, replacing them by a downloaded archive, translations, the enciphered
 * preferences, the player's profile, sessions with their timers, and dates taken from a time
 * service. A test usually prepares files, settings or a scripted service first, since these are
 * read while booting, and then starts the game data on a stage. Persistence is shown by ending the
 * application, with a restart or an abrupt cut, and booting again on the same stage. Pointers to
 * instances must be fetched anew after that.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "data/time/date_time_manager.h"
#include "data/time/quorvel_play_time_counter.h"
#include "data/time/quorvel_sessions_manager.h"
#include "engine/platform/cipher.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/platform/zip.h"
#include "framework/startup/task_hosts.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_environment.h"
#include "support/game_data.h"
#include "support/loopback_server.h"
#include "support/scripted_platform.h"
#include "support/shipped_game.h"
#include "support/test_paths.h"

namespace {

namespace Prefs = EncryptedPlayerPrefs;
using config::CarId;
using config::CurrencyType;
using engine::Preferences;
using engine::TimeSpan;
using testing::HasSubstr;

// Wraps the sections in a root element and loads a loader on them. It doesn't check that loading
// succeeded, since some callers expect it to fail. A test that needs its own translations must
// write them before the call.
QuorvelDataLoader& LoadConfiguration(test::Stage& stage, const std::string& sections) {
    stage.Write("config/config.xml", "<config version=\"2\">" + sections + "</config>");
    stage.Load("[{QuorvelDataLoader: {configuration: $config/config.xml, localization: $config/translations.xml}}]");
    return *QuorvelDataLoader::Instance();
}

/// One that has not yet written its own archive over the test's.
QuorvelDataLoader& SleepingLoader(test::Stage& stage) {
    // Being inactive, the loader reads nothing by itself. The test decides when the archive is
    // looked at.
    stage.Load(
        "[{name: Loader, active: false, QuorvelDataLoader: {configuration: $config/config.xml, localization: "
        "$config/translations.xml}}]");
    return stage.Get<QuorvelDataLoader>("Loader");
}

TEST(Configuration, TheShippedOneLoadsWholeWithoutAWarning) {
    test::Stage stage;
    test::BootData(stage);
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    ASSERT_TRUE(data.DataIsLoaded());
    EXPECT_THAT(stage.log.Warnings(), testing::IsEmpty());
    EXPECT_FALSE(data.GetPlayerData(CarId::Car_1_europe).locked);
    EXPECT_TRUE(data.GetPlayerData(CarId::Car_5_muscle).locked);
    EXPECT_GE(data.GetPlayerPhysicData("player").limitMaxSpeed, data.GetPlayerPhysicData("player").maxSpeed.at(1));
    // For this distance the limit lies below the starting value, although its name says max.
    EXPECT_GT(data.GetTrafficData("init", "end_min_spawn_distance"),
              data.GetTrafficData("limit", "max_end_min_spawn_distance"));
    EXPECT_EQ(data.GetSpecialCarsPriceData().size(), 5u);
    EXPECT_TRUE(data.GetBonusDataById(4).misteryRewards);
    using Level = config::WheelItem::Level;
    EXPECT_EQ(data.GetWheelDataQuantities(Level::cheap) + data.GetWheelDataQuantities(Level::medium) +
                  data.GetWheelDataQuantities(Level::rich),
              8);

    // An outside tool has to open the archive that booting wrote, with the password from the
    // settings. The exit status is that of grep, so 0 means that the entry was unpacked and holds
    // the expected section.
    const std::string unzip = fmt::format("unzip -p -P '{}' '{}/config_v4.zip' config.xml | grep -q car_physics",
                                          engine::Setting("keys.archivePassword"), stage.data.Path().string());
    EXPECT_EQ(std::system(unzip.c_str()), 0);
}

TEST(Configuration, AMalformedTextIsOneErrorThatSaysWhere) {
    // Each pair holds the sections and a part of the error they must cause. The two daily bonuses
    // are "listed twice" because neither has an id and both count as 0. Lists that belong
    // together, such as the two of the slipstream, must both be given. Line numbers count from the
    // top of the file, whose first line also holds the root element.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<cars><car id="Car_9_europe" buyCost="0"/></cars>)", "config.xml: in <cars>:"},
        {R"(<wheel><cheap><s type="Coins" quantity="1"/></cheap></wheel>)", "in <wheel>: 'Coins' is not a name"},
        {R"(<daily_bonus><d type="Coin"/><d type="Fuel"/></daily_bonus>)", "in <daily_bonus>: '0' is listed twice"},
        {R"(<general><slipstream acceleration_list="1"/></general>)", "<slipstream> lacks 'deltaSpeed_list'"},
        {R"(<general><checkpoints distance="1"/></general>)", "<checkpoints> lacks 'time_list'"},
        {"<save_me>\n<Cost diamonds=\"1,two\"/></save_me>",
         "config.xml: in <save_me>: line 2: 'two' in 'diamonds' of <Cost> is no number"},
        {"<general>\n\n<turbo_duration seconds=\"4.5s\"/></general>",
         "config.xml: in <general>: line 3: <turbo_duration seconds>: \"4.5s\" is not a number"},
    };
    for (const auto& [sections, message] : cases) {
        // A stage for each case keeps one case's error out of the next one's log.
        test::Stage stage;
        EXPECT_FALSE(LoadConfiguration(stage, sections).DataIsLoaded());
        EXPECT_TRUE(stage.log.TakeError(message)) << message;
    }
}

TEST(Configuration, ReadStrictlyAnAttributeNeededAndAbsentIsAFaultToo) {
    test::Stage stage;
    // The flag says whether the text is a patch. The faults are compared as a complete list in
    // order, so one too many fails just as one too few does.
    struct Case {
        const char* text;
        bool patch;
        std::vector<std::string> faults;
    };
    // A misspelt attribute gives two faults when it was a needed one: the wrong name is unknown,
    // and the right one is lacking. Faults of names and absences carry the file and line in front,
    // while a value that can't be read keeps the wording of the ordinary load error.
    const Case cases[] = {
        // A setting with a default of its own may be left out, and what the game doesn't read is not judged: nor
        // is what it reads without a service to hand it to.
        {"<c><general><turbo_duration/>\n<tiers_count/><unread a=\"1\"/></general><interstitials max=\"5\"/>"
         "<video_ads max_videos_per_day=\"2\"/></c>",
         false,
         {"f.xml:1: <turbo_duration> lacks 'seconds'"}},
        {"<c><general>\n<turbo_duration secs=\"4\"/></general></c>",
         false,
         {"f.xml:2: <turbo_duration> has no attribute 'secs' (it could be: seconds)",
          "f.xml:2: <turbo_duration> lacks 'seconds'"}},
        // Refused even where there is no service to configure.
        {R"(<c><video_ads max_video_per_day="2"/></c>)",
         false,
         {"f.xml:1: <video_ads> has no attribute 'max_video_per_day' (it could be: coins_reward_for_video, "
          "max_booster_videos_per_day, max_freefuel_videos_per_day, max_freesaveme_videos_per_day, "
          "max_videos_per_day, video_ads_are_enabled)"}},
        {R"(<c><wheel><cheap><s type="Coins" quantity="1"/></cheap></wheel></c>)",
         false,
         {"f.xml: in <wheel>: 'Coins' is not a name that can stand here"}},
        {"<c><general>\n<turbo_duration seconds=\"4.5s\"/></general></c>",
         false,
         {"f.xml: in <general>: line 2: <turbo_duration seconds>: \"4.5s\" is not a number"}},
        // A patch's sections stand at its top.
        {"<general>\n<tiers_count valu=\"4\"/></general>",
         true,
         {"f.xml:2: <tiers_count> has no attribute 'valu' (it could be: value)"}},
        {"<general>\n<tiers_price value=\"1\" currencies=\"Coin\"/></general>",
         true,
         {"f.xml: in <general>: line 2: <tiers_price> lacks 'currency' (it has: currencies, value)"}},
    };
    for (const auto& [text, patch, faults] : cases) {
        EXPECT_THAT(QuorvelDataLoader::ConfigurationFaults(text, "f.xml", patch), testing::ElementsAreArray(faults))
            << text;
    }
}

TEST(Configuration, AbsentElementsAndAbsentAttributesHaveTheirOwnDefaults) {
    test::Stage stage;
    QuorvelDataLoader& data = LoadConfiguration(stage, R"(<unknown/>
        <general><tiers_count/><mission_reward base_value="3"/><inapp_remove_ads_advisefreq value="2"/></general>
        <shop><fuel show_perc="0"/><coins><p quantity="5" price="1"/></coins></shop>
        <traffic><g range="5"><increments delta_end_min_spawn_distance="5"/></g><g><increments delta_end_min_spawn_distance="9"/></g></traffic>)");
    // The element is present but has no value, and the count falls back to 4. What stands in for
    // an absent value differs by getter: the next lines show -1, not-a-number and an exception.
    EXPECT_EQ(data.GetTiersCount(), 4);
    EXPECT_EQ(data.GetMaxPlayerLevel(), -1);
    EXPECT_TRUE(std::isnan(data.GetMissionsRewardData("diamonds", 5)));
    EXPECT_THROW(data.GetSkipPopupData("first_time", 5), engine::Error);
    EXPECT_TRUE(data.GetShowShopPerc(config::ShopPopupTypes::Fuel));
    EXPECT_FALSE(data.GetShowShopPerc(config::ShopPopupTypes::Money));

    // Two groups set the same increment. With the flag off the second answers, 9, and with it on
    // the one with range 5 does, 5. The flag is consulted at each call, so no reload is needed.
    EXPECT_EQ(data.GetTrafficData("increment", "delta_end_min_spawn_distance"), 9);
    QuorvelDataLoader::ABTesting_Flag() = true;
    EXPECT_EQ(data.GetTrafficData("increment", "delta_end_min_spawn_distance"), 5);

    EXPECT_FALSE(data.ShowInappRemoveAdsFeedbackPopup());
    // Naming the shared offer creates it. Without one the popup is never advised. With one, the
    // frequency of 2 makes it appear at every second question, starting with the first.
    engine::Shared<config::RemoveAdsOffer>();
    for (const bool shown : {true, false, true, false}) EXPECT_EQ(data.ShowInappRemoveAdsFeedbackPopup(), shown);
}

TEST(Configuration, ANewerArchiveMadeByAnotherToolWinsTextByText) {
    test::Stage stage;
    stage.data.Write("config.xml", R"(<c version="99"><general><visible_fuel value="42"/></general></c>)");
    // Version 0 is older than the built-in translations and version 99 above is newer than the
    // configuration, so the single archive has one text that wins and one that loses.
    stage.data.Write("translations.xml",
                     R"(<t version="0"><l id="en"><game_title><![CDATA[Old]]></game_title></l></t>)");
    const std::string zip = fmt::format("cd '{}' && zip -q -P '{}' config_v4.zip config.xml translations.xml",
                                        stage.data.Path().string(), engine::Setting("keys.archivePassword"));
    ASSERT_EQ(std::system(zip.c_str()), 0);
    QuorvelDataLoader& data = SleepingLoader(stage);
    // Versions are compared text by text: the fuel value comes from the archive while the title
    // stays the built-in one, and the log says that the translations were passed over.
    data.TryLoadingXMLsFromZip();
    EXPECT_EQ(data.GetFuelVisibleInBar(), 42);
    EXPECT_EQ(data.GetLocaleString("game_title"), "Quorvel");
    EXPECT_EQ(stage.log.Count("Localization out of date!"), 1);
}

TEST(Configuration, AnArchiveThatIsMissingOrLacksAnEntryLeavesTheBuiltInTexts) {
    for (const bool missing : {true, false}) {
        test::Stage stage;
        // This archive holds no translations, which makes it invalid as a whole. An absent archive
        // is logged differently, and in both cases the built-in texts must answer.
        if (!missing) stage.data.Write("config_v4.zip", engine::WriteZip({{"config.xml", "<c version=\"99\"/>"}}));
        QuorvelDataLoader& data = SleepingLoader(stage);
        data.TryLoadingXMLsFromZip();
        EXPECT_EQ(stage.log.Count(missing ? "Configuration not found!" : "Downloaded configuration INVALID!"), 1);
        EXPECT_EQ(data.GetTiersCount(), 4);
        EXPECT_EQ(data.GetLocaleString("game_title"), "Quorvel");
    }
}

TEST(Configuration, OnlyASoundDownloadReplacesTheArchive) {
    test::LoopbackServer server;
    test::Stage stage;
    // The address has to be set before booting.
    engine::Shared<engine::Settings>().Set("web.configurationServer", server.Address("/"));
    test::BootData(stage);
    QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    // Runs one download to its end. The handle is kept so that the wait can tell when the task is
    // over, whether it succeeded or not.
    const auto download = [&](engine::Task task) {
        const engine::TaskHandle handle = data.StartTask(std::move(task));
        test::AwaitNetwork(stage, [&] { return !handle.IsRunning(); });
    };

    // The archive that booting wrote, kept byte for byte to show that a refused download leaves it
    // alone.
    const std::string own = stage.data.Read("config_v4.zip");
    for (const int status : {200, 500}) {
        for (const char* path : {"/config_v4.zip", "/versions.txt"}) server.Serve(path, "junk", status);
        download(data.DownloadZip());
        EXPECT_EQ(stage.data.Read("config_v4.zip"), own);
        download(data.DownloadVersionFile());
        // The version file is taken as it comes when the status is 200, junk included. With a 500
        // its body is ignored and the version reads 1.
        EXPECT_EQ(data.VersionString(), status == 200 ? "junk" : "1");
    }
    // An archive written with the right password is accepted, even though it holds only a
    // configuration.
    const std::string newer = engine::WriteZip({{"config.xml", "<c/>"}}, engine::Setting("keys.archivePassword"));
    server.Serve("/config_v4.zip", newer);
    download(data.DownloadZip());
    EXPECT_EQ(stage.data.Read("config_v4.zip"), newer);
}

TEST(Configuration, ADownloadedConfigurationForALaterBuildLoadsPastWhatThisOneDoesntRead) {
    test::LoopbackServer server;
    test::Stage stage;
    engine::Shared<engine::Settings>().Set("web.configurationServer", server.Address("/"));
    // Served before the loader exists. The unknown parts are spread out on purpose: attributes on
    // the roots and on a known element, an unknown element within a section, and a whole unknown
    // section.
    server.Serve("/config_v4.zip",
                 engine::WriteZip({{"config.xml",
                                    "<c version=\"99\" build=\"9\">\n<general>\n"
                                    "<visible_fuel value=\"42\" glow=\"soft\"/><headlights on=\"1\"/>"
                                    "\n<tiers_count value=\"6\"/></general><later/></c>"},
                                   {"translations.xml", R"(<t version="99"><l id="en" script="latin">)"
                                                        "<game_title><![CDATA[Quorvel Next]]></game_title></l></t>"}},
                                  engine::Setting("keys.archivePassword")));
    // A loader that hasn't started has empty tables when the archive comes, so the download is what loads them; its
    // object is asleep, so another runs the download.
    QuorvelDataLoader& data = SleepingLoader(stage);
    const engine::TaskHandle download = CoroutineHelper::Instance()->StartTask(data.DownloadZip());
    test::AwaitNetwork(stage, [&] { return !download.IsRunning(); });

    EXPECT_EQ(stage.log.Count("Download configuration OK, configurations will be loaded from new zip!"), 1);
    ASSERT_TRUE(data.DataIsLoaded());
    EXPECT_EQ(data.GetFuelVisibleInBar(), 42);
    // This value stands after the unknown element, so reading it proves that the loader went on
    // and didn't stop there.
    EXPECT_EQ(data.GetTiersCount(), 6);
    EXPECT_EQ(data.GetLocaleString("game_title"), "Quorvel Next");
    // What was passed over is noted with its line, but not as a warning, as the last check shows.
    EXPECT_EQ(stage.log.Count("config.xml: passed over what this build doesn't read: 'glow' of <visible_fuel> at "
                              "line 3"),
              1);
    EXPECT_THAT(stage.log.Warnings(), testing::IsEmpty());
}

TEST(Configuration, ADownloadThatNeverAnswersHoldsNothingUpAndHarmsNothing) {
    // Declared before the stage, so it is destroyed after it and the port stays bound for as long
    // as the download may run.
    httplib::Server deaf;  // Bound, so that it takes connections, but never listening to them.
    test::Stage stage;
    engine::Shared<engine::Settings>().Set("web.configurationServer",
                                           fmt::format("http://127.0.0.1:{}/", deaf.bind_to_any_port("127.0.0.1")));
    // Shortens the timeouts, so that the test needn't wait for them in full.
    engine::Shared<engine::Settings>().Set("web.timeoutScale", "0.05");
    test::BootData(stage);
    const std::string own = stage.data.Read("config_v4.zip");
    QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    const engine::TaskHandle download = data.StartTask(data.DownloadZip());
    stage.Frames(5);
    // The session begins within a few frames, while the download is still hanging. Starting the
    // game must not depend on its answer.
    EXPECT_EQ(stage.log.Count("*** SESSION BEGIN ***"), 1);

    test::AwaitNetwork(stage, [&] { return !download.IsRunning(); });
    // In the end the silence counts as a failed download, and the archive is as it was.
    EXPECT_EQ(stage.log.Count("Download configuration error"), 1);
    EXPECT_EQ(stage.data.Read("config_v4.zip"), own);
}

TEST(Translations, FallBackByLocaleAndNeverByKey) {
    test::Stage stage;
    // Must be set before the load, which picks the language. The region is dropped: it-IT finds
    // the list "it".
    engine::Shared<engine::Settings>().Set("device.locale", "it-IT");
    stage.Write("config/translations.xml",
                R"(<t><l id="en"><a><![CDATA[A <b>]]></a><b><![CDATA[B]]></b></l><l id="it"><a/></l></t>)");
    const QuorvelDataLoader& data = LoadConfiguration(stage, "");
    // Three cases. An entry that is present but empty is honoured as empty. A key the chosen list
    // lacks gives the key itself, not the English text. A language with no list at all, here "ja",
    // falls back to English as a whole.
    EXPECT_EQ(data.GetLocaleString("a"), "");
    EXPECT_EQ(data.GetLocaleString("b"), "b");
    EXPECT_EQ(data.GetLocaleStringWithLocale("ja", "a"), "A <b>");
}

TEST(EncipheredStore, KeepsItsFormatAndTakesOverPlainEntries) {
    test::Stage stage;
    // Two ciphers are involved: one, with a fixed key, wraps the data key that lies in the
    // preferences, and the other uses that data key for the entries. Writing the wrapped key
    // beforehand makes the stored bytes predictable.
    const engine::Blowfish wrapping(Prefs::HexToBytes("C1E9A4F07D3B6E2A")), cipher("datakey!");
    Preferences().SetString(Prefs::keyString, Prefs::BytesToHex(wrapping.Encipher("datakey!")));
    Preferences().SetInt("coins", 258);
    // A plain entry isn't reported by HasKey, yet GetInt finds it, stores it enciphered and
    // deletes the plain one. HasKey has to be checked first, since the read changes the store.
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(Prefs::GetInt("coins"), 258);
    EXPECT_FALSE(Preferences().HasKey("coins"));
    // Names and values are both enciphered and written as hex. The integer goes in lowest byte
    // first, without its leading zero bytes: 258 = 1 x 256 + 2 becomes the two bytes 2 and 1.
    EXPECT_EQ(Preferences().GetString(Prefs::BytesToHex(cipher.Encipher("coins"))),
              Prefs::BytesToHex(cipher.Encipher("\x02\x01")));

    Prefs::SetString("name", "Zoë drives");
    Prefs::SetLong("debt", -5);
    Prefs::SetFloat("share", 0.25f);
    stage.Restart();
    // Text is kept as ASCII: the accented letter comes back as a single question mark.
    EXPECT_EQ(Prefs::GetString("name"), "Zo? drives");
    // A negative long doesn't come back; the reader gets the default it passed.
    EXPECT_EQ(Prefs::GetLong("debt", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("share"), 0.25f);
    Prefs::DeleteAll();
    EXPECT_EQ(Prefs::GetInt("coins", 1), 1);
}

TEST(EncipheredStore, ADamagedEntryGivesItsDefaultAndHarmsNoOther) {
    test::Stage stage;
    Prefs::SetInt("sound", 3);
    // An empty value, an odd number of hex digits, and nine bytes, which don't fill whole Blowfish
    // blocks of eight.
    for (const char* damage : {"", "abc", "0123456789abcdef00"}) {
        // GetEncodedKey gives the name the entry really has in the preferences, so the damage hits
        // the place where GetInt will look.
        Preferences().SetString(Prefs::GetEncodedKey("broken"), damage);
        EXPECT_EQ(Prefs::GetInt("broken", 9), 9);
    }
    // The first number exceeds 64 bits. The second fits in them but is refused all the same, and
    // the third has a letter behind its digits. Each gives the zero date.
    for (const char* digits : {"99999999999999999999999", "9000000000000000000", "12x"}) {
        Prefs::SetString("date", digits);
        EXPECT_EQ(Prefs::GetUtcDate("date").ticks, 0);
    }
    EXPECT_EQ(Prefs::GetInt("sound"), 3);
}

TEST(EncipheredStore, ADamagedKeyIsSetAsideAndANewOneLasts) {
    // An odd number of digits, seven bytes, and nine bytes: none of them makes whole cipher
    // blocks, so no key can be unwrapped.
    for (const char* damage : {"abc", "0123456789abcd", "0123456789abcdef00"}) {
        test::Stage stage;
        Preferences().SetString(Prefs::keyString, damage);
        EXPECT_EQ(Prefs::GetInt("coins", 9), 9);
        EXPECT_TRUE(stage.log.TakeError("damaged")) << damage;
        // The damaged key is kept under a name of its own instead of being overwritten and lost.
        EXPECT_EQ(Preferences().GetString(std::string(Prefs::keyString) + ".damaged"), damage);
        Prefs::SetInt("coins", 4);
        // The restart proves that the new key was stored too. Had it lived only in memory, the 4
        // would be unreadable now.
        stage.Restart();
        EXPECT_EQ(Prefs::GetInt("coins", 9), 4) << damage;
    }
}

/// Ends the application with no pause and no quit, once the frame's save has begun.
void CutPower(test::Stage& stage) {
    stage.Frames();
    // Copied first, because the application that holds them is destroyed on the next line.
    const engine::ApplicationSettings settings = stage.app->Settings();
    // Resetting before the assignment keeps the two applications from existing together:
    // make_unique would otherwise build the new one while the old still lived. The clock is passed
    // on, so time continues across the cut.
    stage.app.reset();
    stage.app = std::make_unique<engine::Application>(settings, stage.clock);
}

TEST(Profile, APurchaseSurvivesAPowerCutAndAnEarlySaveWritesNothing) {
    test::Stage stage;
    test::BootData(stage);
    PlayerPersistentData* profile = PlayerPersistentData::Instance();
    profile->Load();
    const float coins = profile->Coins();
    const int diamonds = profile->Diamonds();
    EXPECT_TRUE(profile->GetPlayerData(CarId::Car_1_europe).owned);
    EXPECT_FALSE(profile->CanAfford(CurrencyType::SecondCurrency, static_cast<float>(diamonds + 1)));
    // Diamonds are whole, and the fraction is cut: 2.9 adds 2. Coins keep theirs, as the 100.5
    // below shows.
    profile->IncrementCurrency(CurrencyType::SecondCurrency, 2.9f);
    profile->BuyItem(CurrencyType::FirstCurrency, 100.5f);
    profile->GetPlayerData(CarId::Car_2_europe).BuyCar();
    profile->UpdateExperiencePoints(5001);
    // The first level takes 5000 points, so 5001 leads to level 2 with 1 point left over.
    EXPECT_EQ(std::tuple(profile->Level(), profile->Experience(), profile->NextExperienceLevelThreshold()),
              std::tuple(2, 1, 10000));
    // A selection of two cars is refused. The tier test below saves one of five.
    EXPECT_THROW(profile->SaveGarageSelection(1, std::array{1, 2}), engine::Error);

    // No save was asked for by name. The purchases above must have been written by the time the
    // one frame in CutPower is over.
    CutPower(stage);
    test::BootData(stage);
    profile = PlayerPersistentData::Instance();
    // This save comes before Load, when the profile doesn't yet hold the stored values. If it
    // wrote anything, it would replace the purchases with starting values.
    profile->SaveWithCars();
    profile->Load();
    EXPECT_EQ(profile->Coins(), coins - 100.5f);
    EXPECT_EQ(profile->Diamonds(), diamonds + 2);
    EXPECT_TRUE(profile->GetPlayerData(CarId::Car_2_europe).owned);
}

TEST(Profile, BalancesAtTheTopOfTheirRangeStopThereAndLoadAsTheyWere) {
    test::Stage stage;
    test::BootData(stage);
    PlayerPersistentData* profile = PlayerPersistentData::Instance();
    profile->Load();
    constexpr float kMostCoins = std::numeric_limits<float>::max();
    profile->SetCoins(kMostCoins);
    profile->SetDiamonds(std::numeric_limits<int>::max());
    // Unchecked, the sum of coins would become infinite and the sum of diamonds would overflow.
    // Both must stay at the top of their range.
    profile->IncrementCurrency(CurrencyType::FirstCurrency, kMostCoins);
    profile->IncrementCurrency(CurrencyType::SecondCurrency, 1);

    stage.Restart();
    test::BootData(stage);
    profile = PlayerPersistentData::Instance();
    profile->Load();
    EXPECT_EQ(profile->Coins(), kMostCoins) << "not taken for damage, and not reset";
    EXPECT_EQ(profile->Diamonds(), std::numeric_limits<int>::max());
}

TEST(Profile, FuelAndItsFreezeAreSavedWithTheirPriceAndRunOnFromThatMoment) {
    test::Stage stage;
    // Each launch loads just the data objects and the fuel manager. It returns the new instance,
    // since the previous one ended with its application.
    const auto launch = [&] {
        stage.Load("[{from: core/data, QuorvelFuelManager: {}}]");
        PlayerPersistentData::Instance()->Load();
        stage.Frames();
        return QuorvelFuelManager::Instance();
    };
    launch();
    stage.Restart();
    // Thirty days pass before the freeze is started, so that its saved time must be reckoned from
    // the moment of saving and not from the earlier launch.
    stage.clock.Advance(30 * 86400);
    auto tank = launch();
    tank->SetFuel(20);
    tank->StartFuelFreeze();
    const double frozenSeconds = tank->FuelFreezeTimer().TotalSeconds();
    PlayerPersistentData::Instance()->Save();

    CutPower(stage);
    stage.clock.Advance(60);
    tank = launch();
    // The level is the same after the cut, and the freeze is shorter by the 60 seconds that passed
    // while the game was closed.
    EXPECT_EQ(tank->Fuel(), 20);
    EXPECT_NEAR(tank->FuelFreezeTimer().TotalSeconds(), frozenSeconds - 60, 1);
}

TEST(Profile, TiersAndCarsAreLockedByPriceOrLevelUntilBought) {
    test::Stage stage;
    std::string text = engine::ReadFile(test::SourceDir() / "content/config/config.xml");
    // Put at the end of the shipped general section: tier 1 waits for level 5, and tier 2 costs
    // 70.9 coins. Tiers 0 and 3 ask for neither, hence the locked list of 1 and 2.
    text.insert(text.find("</general>"), R"(<tiers_xp_threshold value="0,5,0,0" buy_for="0,0,0,0"/>
                                            <tiers_price value="0,0,70.9,0" currency="Coin,Coin,Coin,Coin"/>)");
    stage.Write("config/config.xml", text);
    const auto launch = [&] {
        test::BootData(stage);
        PlayerPersistentData::Instance()->Load();
        return PlayerPersistentData::Instance();
    };
    PlayerPersistentData* profile = launch();
    EXPECT_THAT(profile->GetParkingLotLocked(), testing::ElementsAre(1, 2));
    // The price is cut to whole coins, from 70.9 to 70.
    EXPECT_EQ(profile->GetParkingLotCost(2), 70);
    // The argument is a level and the result is the tier that waits for it, or -1 if none does.
    EXPECT_EQ(std::pair(profile->IsParkingLotLockedByLevel(5), profile->IsParkingLotLockedByLevel(6)),
              std::pair(1, -1));
    // There are four tiers, 0 to 3, so 4 is an error and not merely "not locked".
    EXPECT_THROW(profile->IsParkingLotLocked(4), engine::Error);
    profile->UnlockParkingLot(1);
    // Tiers and environments are numbered apart.
    EXPECT_FALSE(profile->IsParkingLotLockedEnv(QuorvelEnvironment::Environments::Asia));
    EXPECT_TRUE(profile->IsParkingLotLockedEnv(QuorvelEnvironment::Environments::NY));

    const int level = profile->GetPlayerData(CarId::Car_3_europe).unlockAtLevel;
    EXPECT_EQ(profile->GetCarLockedId(level), CarId::Car_3_europe);
    // The answer has three values: 1 for a car still locked at that level, 0 for one that has been
    // unlocked, as seen after the relaunch, and -1 where no car belongs to the level.
    EXPECT_EQ(std::pair(profile->IsCarLocked(level), profile->IsCarLocked(999)), std::pair(1, -1));
    profile->SaveGarageSelection(3, std::array{1, 2, 3, 4, 0});
    profile->SaveSpecialCarSelection(2);
    // Unlocking is not owning: it lifts the lock of the level and doesn't pass through BuyCar.
    profile->GetPlayerData(CarId::Car_3_europe).UnlockCar();

    CutPower(stage);
    profile = launch();
    // The garage and special car selections are read by calls of their own, apart from Load.
    profile->LoadGarageSelection();
    profile->LoadSpecialCarSelection();
    EXPECT_THAT(profile->GetParkingLotLocked(), testing::ElementsAre(2));
    EXPECT_EQ(profile->IsCarLocked(level), 0);
    EXPECT_EQ(
        std::tuple(profile->SelectedGarageCategory(), profile->SelectedGarageCars()[3], profile->SelectedSpecialCar()),
        std::tuple(3, 4, 2));
}

using ProfileInTheGame = test::ShippedGame;

TEST_F(ProfileInTheGame, KeepsTheBestRunOfEachPlaceAndTheOneBefore) {
    PlayerPersistentData* profile = PlayerPersistentData::Instance();
    // 800 is beaten by 1200, which makes it the previous best. 1000 beats nothing and leaves both
    // as they are.
    for (const int meters : {800, 1200, 1000}) profile->SetBestMeters(meters);
    for (const int score : {50, 40}) profile->SetBestScore(score);
    Relaunch();
    // Fetched again, because the relaunch replaced the instance.
    profile = PlayerPersistentData::Instance();
    EXPECT_EQ(std::tuple(profile->GetPrevBestMeters(), profile->GetBestMeters(), profile->GetBestScore()),
              std::tuple(800, 1200, 50));
    // Bests are kept per place, and one without a run has 0. None isn't a place, and asking for it
    // is an error.
    EXPECT_EQ(profile->GetBestMeters(QuorvelEnvironment::Environments::Asia), 0);
    EXPECT_THROW(profile->GetBestMeters(QuorvelEnvironment::Environments::None), engine::Error);
    // The threshold itself is enough: 4999 points don't raise the level and 5000 do.
    EXPECT_FALSE(profile->WillRankUpAfterUpdate(4999));
    EXPECT_TRUE(profile->WillRankUpAfterUpdate(5000));
}

TEST_F(ProfileInTheGame, AnUnlockedTierAsksForAMissionInItsOwnPlace) {
    PlayerPersistentData::Instance()->UnlockParkingLot(1);
    QuorvelSingleRunMissions::Instance()->UpdateActiveMissions(false);  // No slot is free, so the wish is only saved.
    // The default of -1 tells a missing entry from a stored one. The wish lies in the plain
    // preferences, not in the enciphered store.
    EXPECT_EQ(Preferences().GetInt("fstc_id_0", -1), static_cast<int>(QuorvelEnvironment::Environments::Asia));
}

// Collects the ids of expired timers in the order of their arrival. The timer "again" is set anew
// from within its own message, which shows that the manager tolerates a change while it reports.
// Nine hours are longer than the test lets pass, so it is reported only once.
class TimerListener : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TimerListener>& type) {
        type.Method("OnTimer", [](TimerListener& self, const QuorvelSessionsManager::Timer& timer) {
            self.expired += timer.id;
            if (timer.id == "again")
                QuorvelSessionsManager::Instance()->SetTimer(timer.id, TimeSpan::FromHours(9), true);
        });
    }

    std::string expired;
};
ENGINE_TYPE(TimerListener);

// The listener must be hooked up after booting but before the first frame: that frame begins the
// session and reports the timers that ran out while the game was closed.
TimerListener& BootAndListen(test::Stage& stage) {
    test::BootData(stage);
    TimerListener& listener = stage.Add<TimerListener>();
    QuorvelSessionsManager::Instance()->onTimerExpired.AddTarget(listener.Owner(), "OnTimer");
    stage.Frames();
    return listener;
}

TEST(Sessions, BeginOnTheFirstFrameOfflineAndTimersRunWhileTheGameIsClosed) {
    test::Stage stage;
    TimerListener* listener = &BootAndListen(stage);
    auto sessions = QuorvelSessionsManager::Instance();
    EXPECT_EQ(stage.log.Count("*** SESSION BEGIN ***"), 1);
    EXPECT_TRUE(sessions->IsFirstSession());
    sessions->SetTimer("again", TimeSpan::FromSeconds(1), true);
    sessions->SetTimer("away", TimeSpan::FromMinutes(90), true);
    sessions->SetTimer("long", TimeSpan::FromHours(1), true);
    stage.Seconds(2);
    // With false as the last argument the timer keeps the time it has already run and only its
    // length changes: three hours, of which two seconds are gone.
    sessions->SetTimer("long", TimeSpan::FromHours(3), false);
    EXPECT_EQ(listener->expired, "again");

    stage.Restart();
    // Two hours with the game closed. "away" has 90 minutes and runs out, while "again" now has
    // nine hours and doesn't.
    stage.clock.Advance(7200);
    listener = &BootAndListen(stage);
    sessions = QuorvelSessionsManager::Instance();
    QuorvelSessionsManager::Timer timer;
    EXPECT_EQ(listener->expired, "away");
    ASSERT_TRUE(sessions->TryGetTimer("long", timer));
    // 10800 seconds less the 2 played and the 7200 away leave 3598.
    EXPECT_NEAR(timer.remainingTime.TotalSeconds(), 3598, 0.1);
    EXPECT_EQ(std::tuple(sessions->IsFirstSession(), sessions->GetSessionCounter()), std::tuple(false, 1));
    // Play time counts the two seconds played and not the two hours in between.
    EXPECT_NEAR(QuorvelPlayTimeCounter::Instance()->GetPlayTime(), 2, 0.1);
}

TEST(Sessions, AClockSetBackAndOnAgainRunsNoTimerOutEarly) {
    test::Stage stage;
    BootAndListen(stage);
    // Restarts with the device's date moved by so many minutes, back if negative. The date is set,
    // not advanced, so it changes without time having passed.
    const auto launchAfterWinding = [&](double minutes) -> TimerListener& {
        stage.Restart();
        stage.clock.SetUtcNow(stage.clock.UtcNow() + TimeSpan::FromMinutes(minutes));
        return BootAndListen(stage);
    };
    launchAfterWinding(-25);
    QuorvelSessionsManager::Instance()->SetTimer("refill", TimeSpan::FromMinutes(7), true);
    TimerListener* listener = &launchAfterWinding(25);
    QuorvelSessionsManager::Timer timer;
    // The date moves on by 25 minutes, far more than the timer's 7. Trusting it would end the
    // timer at once.
    ASSERT_TRUE(QuorvelSessionsManager::Instance()->TryGetTimer("refill", timer)) << "no time passed for it";
    EXPECT_NEAR(timer.remainingTime.TotalMinutes(), 7, 0.01);
    // The expiry date must be moved along with the date, so that it lies 7 minutes after the
    // beginning of the new session.
    EXPECT_NEAR((timer.expireDate - QuorvelSessionsManager::Instance()->GetCurrentSessionBegin()).TotalMinutes(), 7,
                0.01);
    // The timer still works after all this: one second past its seven minutes it is reported, and
    // once only.
    stage.Seconds(7 * 60 + 1);
    EXPECT_EQ(listener->expired, "refill");
}

TEST(Sessions, APauseWhileTheDateIsAwaitedEndsNothingAndBeginsOnce) {
    test::Stage stage;
    const auto web = std::make_shared<test::ScriptedWeb>();
    // The request is held open, so the session can't yet begin when the pause comes.
    web->stalled = true;
    engine::Provide<engine::WebClient>(web);
    engine::Provide<engine::Device>(std::make_shared<test::ScriptedDevice>());
    engine::Shared<engine::Settings>().Set("web.timeService", "http://time.test/v1/timestamp");
    BootAndListen(stage);
    stage.app->SetPaused(true);
    stage.app->SetPaused(false);
    // A pause normally ends the session and stores its data. With none begun, neither entry may be
    // written.
    EXPECT_FALSE(Prefs::HasKey("fl") || Prefs::HasKey("lsed"));
    web->stalled = false;
    stage.Frames(3);
    // Neither the interrupted wait nor the return may start a session of its own, so the late
    // answer leads to a single beginning.
    EXPECT_EQ(stage.log.Count("*** SESSION BEGIN ***"), 1);
    EXPECT_EQ(QuorvelSessionsManager::Instance()->GetSessionCounter(), 0);
}

TEST(Sessions, AResumeBeginsAtOnceAndALateAnswerConfirmsOnlyAnHonestDate) {
    // Two devices, one whose date agrees with the service and one an hour ahead. They must behave
    // alike until the service answers.
    for (const double deviceAheadSeconds : {0, 3600}) {
        test::Stage stage;
        const auto web = std::make_shared<test::ScriptedWeb>();
        engine::Provide<engine::WebClient>(web);
        engine::Provide<engine::Device>(std::make_shared<test::ScriptedDevice>());
        engine::Shared<engine::Settings>().Set("web.timeService", "http://time.test/");
        BootAndListen(stage);
        stage.Seconds(2);
        stage.app->SetPaused(true);
        stage.clock.Advance(600);
        stage.app->SetPaused(false);
        const QuorvelSessionsManager& sessions = *QuorvelSessionsManager::Instance();
        // The session begins on return, without waiting for the service: the ten minutes away are
        // known at once from the device's clock.
        EXPECT_EQ(sessions.GetSecondsPassedSinceLastSessionEnd(), 600);
        stage.Seconds(3);
        // Nothing has been served so far, so the beginning is still unconfirmed.
        EXPECT_FALSE(sessions.IsCurrentSessionBeginValid());
        EXPECT_LT(web->requested.size(), 9u) << "attempts are spaced out";
        // Session time starts anew with the return and gives 3 seconds, while play time adds the 2
        // from before the pause. The 600 seconds away are in neither.
        EXPECT_NEAR(QuorvelPlayTimeCounter::Instance()->GetSessionTime(), 3, 0.1);
        EXPECT_NEAR(QuorvelPlayTimeCounter::Instance()->GetPlayTime(), 5, 0.1);

        web->Serve("http://time.test/", fmt::format(R"({{"error": "ok", "data": {:.0f}}})",
                                                    stage.clock.UtcNow().UnixSeconds() - deviceAheadSeconds));
        stage.Seconds(2);
        // The answer comes after the session began and is compared with the device's date. Only a
        // match confirms the beginning, and the verdict is also stored.
        EXPECT_EQ(sessions.IsCurrentSessionBeginValid(), deviceAheadSeconds == 0);
        EXPECT_EQ(Prefs::GetInt("lsbdv"), deviceAheadSeconds == 0);
    }
}

TEST(TrustedTime, OnlyASoundReplyIsBelievedAndThenOutranksTheDevice) {
    test::LoopbackServer server;
    // Each case is a reply, its status and whether it is believed. The same text fails with a 500,
    // and so do a number too large for a date, a number in quotes, a reply without data and one
    // that isn't JSON.
    const std::tuple<const char*, int, bool> cases[] = {
        {R"({"error": "ok", "data": 1800000000})", 200, true},
        {R"({"error": "ok", "data": 1800000000})", 500, false},
        {R"({"error": "ok", "data": 9000000000000000000})", 200, false},
        {R"({"error": "ok", "data": "1800000000"})", 200, false},
        {R"({"error": "bad_bacon"})", 200, false},
        {"<html>", 200, false},
    };
    for (const auto& [reply, status, believed] : cases) {
        server.Serve("/", reply, status);
        test::Stage stage;
        engine::Provide<engine::Device>(std::make_shared<test::ScriptedDevice>());
        engine::Shared<engine::Settings>().Set("web.timeService", server.Address("/"));
        test::BootData(stage);
        test::AwaitNetwork(stage, [&] { return stage.log.Count("*** SESSION BEGIN ***") == 1; });
        EXPECT_EQ(QuorvelSessionsManager::Instance()->IsCurrentSessionBeginValid(), believed) << reply;

        const engine::DateTime now = DateTimeManager::Instance()->Now();
        // A believed reply decides the date to the second. Otherwise the device's date answers,
        // which is a different one.
        EXPECT_EQ(now.UnixSeconds() == 1'800'000'000, believed);
        // The device's date may drift a little: a step of 2 minutes is followed. One of 10 minutes
        // is set aside, and since no time has passed, Now gives the earlier value. This holds
        // whether or not the reply was believed.
        stage.clock.SetUtcNow(now + TimeSpan::FromMinutes(2));
        EXPECT_EQ(DateTimeManager::Instance()->Now(), now + TimeSpan::FromMinutes(2));
        stage.clock.SetUtcNow(now + TimeSpan::FromMinutes(10));
        EXPECT_EQ(DateTimeManager::Instance()->Now(), now);
    }
}

TEST(TrustedTime, TheSecondsSinceADateAreWholeOnTheTimelineThatIsBelieved) {
    struct Case {
        double deviceAheadSeconds, dateAfterAnswer;
        std::int64_t seconds;
    };
    // Three seconds pass after the answer. A believed device counts its own span; one that is not counts to the
    // answer, cut toward zero, and then the whole seconds since.
    const Case cases[] = {{0, 0.5, 2}, {3600, 0.5, 3}, {3600, 1.5, 2}, {3600, -0.5, 3}, {-3600, -60.5, 63}};
    // Worked through: at 0 ahead, 3 - 0.5 = 2.5 is cut to 2. At an hour ahead, a date 1.5 after
    // the answer gives -1.5, cut to -1, and 3 more make 2. At an hour behind, a date 60.5 before
    // the answer gives 60, and 3 more make 63.
    for (const auto& [deviceAhead, dateAfterAnswer, seconds] : cases) {
        test::Stage stage;
        const auto web = std::make_shared<test::ScriptedWeb>();
        engine::Provide<engine::WebClient>(web);
        engine::Provide<engine::Device>(std::make_shared<test::ScriptedDevice>());
        // The service replies in whole seconds. Without the floor, the answer used in the sums
        // could differ from the one sent.
        const auto answer = engine::DateTime::FromUnixSeconds(std::floor(stage.clock.UtcNow().UnixSeconds()));
        web->Serve("http://time.test/", fmt::format(R"({{"error": "ok", "data": {:.0f}}})", answer.UnixSeconds()));
        // The device's clock is set relative to the answer, so the lead is exact.
        stage.clock.SetUtcNow(answer + TimeSpan::FromSeconds(deviceAhead));
        stage.Load("[{DateTimeManager: {requestURL: http://time.test/}}]");
        const DateTimeManager& dates = *DateTimeManager::Instance();
        // The answer comes some frames later. The seconds must not be advanced before it has,
        // since they are counted from its arrival.
        ASSERT_TRUE(stage.Until([&] {
            engine::DateTime now;
            bool answered = false;
            dates.GetDate(now, answered);
            return answered;
        }));

        stage.clock.Advance(3);
        engine::DateTime date = answer + TimeSpan::FromSeconds(dateAfterAnswer);
        bool dateWasValid = false;
        std::int64_t delta = 0;
        // The date goes in as the moment to count from and comes back as the present one, so it
        // has to be built anew for each call.
        EXPECT_TRUE(dates.GetDeltaSeconds(date, dateWasValid, delta));
        EXPECT_EQ(delta, seconds) << deviceAhead << " s ahead, from " << dateAfterAnswer << " s after the answer";
        // A device that isn't believed has no say in the present date: it is the answer plus the 3
        // seconds that passed since.
        EXPECT_EQ(date, deviceAhead == 0 ? stage.clock.UtcNow() : answer + TimeSpan::FromSeconds(3));
        EXPECT_TRUE(dateWasValid);
    }
}

TEST(TrustedTime, AReplyThatNeverComesOnlyDelaysTheFirstSession) {
    // Declared before the stage, so the port outlives the requests made to it.
    httplib::Server deaf;  // Bound, so that it takes connections, but never listening to them.
    test::Stage stage;
    engine::Provide<engine::Device>(std::make_shared<test::ScriptedDevice>());
    engine::Shared<engine::Settings>().Set("web.timeService",
                                           fmt::format("http://127.0.0.1:{}/", deaf.bind_to_any_port("127.0.0.1")));
    engine::Shared<engine::Settings>().Set("web.timeoutScale", "0.05");
    test::BootData(stage);
    // The session does begin once the request has timed out, but its date stays unconfirmed.
    test::AwaitNetwork(stage, [&] { return stage.log.Count("*** SESSION BEGIN ***") == 1; });
    EXPECT_FALSE(QuorvelSessionsManager::Instance()->IsCurrentSessionBeginValid());
}

}  // namespace
