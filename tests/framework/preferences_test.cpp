/*
 * Checks how preference values are laid out in the plain and the secondary store, and how the
 * assets that write and read them choose key, store and flush. The first test calls the static
 * helpers directly. The others declare assets in text, have a loaded scene call them on its start,
 * and then look at the stores or at the variable that a reader fills. Fresh stages keep the cases
 * of a table apart where leftovers could hide a failure.
 */
#include "engine/platform/preferences.h"

#include <gmock/gmock.h>

#include "framework/preferences/preference_assets.h"
#include "support/stage.h"

namespace {

using engine::Preferences;
using engine::SecondaryPreferences;
using Entries = engine::PreferenceStore::Entries;

// The plain store has no wide type, so 64 bits are split into two signed 32-bit halves. The value
// 4294967295 has all low bits set and no high ones, hence -1 and 0. The double 1.5 is
// 0x3FF8000000000000, whose high half is 1073217536 and whose low half is 0.
TEST(PlayerPrefs, ThePlainStoreKeepsWideValuesInHalves) {
    test::Stage stage;
    PlayerPrefsUtils::SetLong("minus", -1, false, false);
    PlayerPrefsUtils::SetLong("wide", 4294967295, false, false);
    PlayerPrefsUtils::SetDouble("real", 1.5, false, false);
    PlayerPrefsUtils::SetBool("flag", true, true, false);
    stage.Restart();
    EXPECT_EQ(Preferences().All(), (Entries{{"minus_low", -1},
                                            {"minus_high", -1},
                                            {"wide_low", -1},
                                            {"wide_high", 0},
                                            {"real_low", 0},
                                            {"real_high", 1073217536},
                                            {"flag", 1}}));
    EXPECT_EQ(PlayerPrefsUtils::GetLong("minus", false), -1);
    EXPECT_EQ(PlayerPrefsUtils::GetLong("wide", 7, false), 4294967295);
    EXPECT_EQ(PlayerPrefsUtils::GetDouble("real", false), 1.5);

    // With one half gone, the getter that was given a default returns it. The getter without one
    // takes the lost half as 0 and reads the low half as unsigned, which gives 4294967295 again
    // instead of -1.
    Preferences().DeleteKey("wide_high");
    Preferences().SetInt("flag", 2);
    EXPECT_EQ(PlayerPrefsUtils::GetLong("wide", 7, false), 7);
    EXPECT_EQ(PlayerPrefsUtils::GetLong("wide", false), 4294967295);
    // A stored 2 is not true, and as the key exists the default of true is not used either.
    EXPECT_FALSE(PlayerPrefsUtils::GetBool("flag", true, false));
    EXPECT_TRUE(PlayerPrefsUtils::GetBool("absent", true, false));
}

TEST(PlayerPrefs, EachWriterUsesItsKeyItsStoreAndItsFlush) {
    struct Case {
        std::string asset, call;
        Entries plain, secondary;
        unsigned flushes;
    };
    // A variable can name the key in two ways. SaveStringInPlayerPrefs uses the variable's value,
    // "valued", whereas SaveDoubleInEncryptedPlayerPrefs uses the asset's own name, "Named", and
    // prefers it to the constant. The two rows with 0 flushes write their value without flushing
    // the store.
    const Case cases[] = {
        {"PlayerPrefsInt: {Key: k, Encrypted: true}", "Save, with: 4", {}, {{"k", 4}}, 1},
        {"PlayerPrefsString: {Key: k}", "Save, with: $p/Word", {{"k", "word"}}, {}, 1},
        {"SaveStringInPlayerPrefs: {Key: $p/Named}", "SaveString, with: $p/Word", {{"valued", "word"}}, {}, 1},
        {"SaveLongInEncryptedPlayerPrefs: {Key: k}", "SaveLong, with: 4", {}, {{"k", std::int64_t{4}}}, 1},
        {"SaveDoubleInEncryptedPlayerPrefs: {Key: {ConstantValue: k, Variable: $p/Named}}",
         "SaveDouble, with: 0.5",
         {},
         {{"Named", 0.5}},
         1},
        {"SaveDoubleInEncryptedPlayerPrefs: {Key: k}", "SaveDouble, with: 0.5", {}, {{"k", 0.5}}, 1},
        {"SetFloatInPlayerPrefs: {Key: k}", "SetFLoat, with: 0.5", {{"k", 0.5f}}, {}, 0},
        {"SetBoolInPlayerPrefs: {Key: k}", "SetInt, with: $p/Flag", {{"k", 1}}, {}, 0},
        {"SaveValueInPlayerPrefs: {Key: k}", "SaveString, with: text", {{"k", "text"}}, {}, 1},
    };
    for (const auto& [asset, call, plain, secondary, flushes] : cases) {
        SCOPED_TRACE(asset);
        test::Stage stage;
        stage.Write("assets/p.yaml", "It: {" + asset + R"(}
Named: {PlayerPrefsKeyVariable: {Value: valued}}
Word: {StringVariable: {Value: word}}
Flag: {BoolVariable: {Value: true}})");
        // The call text may carry its argument along, as in "Save, with: 4", because it is pasted
        // into the middle of a YAML map.
        stage.Load("- {name: Caller, RaiseEventOnStart: {OnStart: {target: $p/It, call: " + call + "}}}");
        stage.Frames();
        EXPECT_EQ(Preferences().All(), plain);
        EXPECT_EQ(SecondaryPreferences().All(), secondary);
        // A store that was not written must not be flushed either, so its expected count is 0
        // whatever the row says.
        EXPECT_EQ(Preferences().FlushCount(), plain.empty() ? 0 : flushes);
        EXPECT_EQ(SecondaryPreferences().FlushCount(), secondary.empty() ? 0 : flushes);
    }
}

/// Sends `value` through each kind of writer of its type and back through the reader of the same store.
template <class T>
void ExpectRoundTrips(const std::string& type, T value) {
    // The float setter is spelled with a capital L, so its name can't be built from the type.
    const std::string set = type == "Float" ? "SetFLoat" : "Set{0}";
    // Each row names a writer, its method, a reader and its method, with {0} standing for the
    // type. For Int the first row becomes PlayerPrefsInt, Save, PlayerPrefsInt, Load.
    const std::array<std::string, 4> routes[] = {
        {"PlayerPrefs{0}", "Save", "PlayerPrefs{0}", "Load"},
        {"Save{0}InPlayerPrefs", "Save{0}", "Get{0}FromPlayerPrefs", "Load{0}"},
        {"Save{0}InEncryptedPlayerPrefs", "Save{0}", "Get{0}FromEncryptedPlayerPrefs", "Load{0}"},
        {"Set{0}InPlayerPrefs", set, "Get{0}FromPlayerPrefs", "Get{0}"},
    };
    const auto typed = [&](const std::string& name) { return fmt::format(fmt::runtime(name), type); };
    for (const auto& [writer, write, reader, read] : routes) {
        // A new stage for each route, so that a value left by the route before can't pass for this
        // one's.
        test::Stage stage;
        stage.Write("assets/p.yaml", fmt::format(R"(
Writer: {{{}: {{Key: k}}}}
Reader: {{{}: {{Key: k, OnValueLoaded: {{target: $p/Out, call: Set}}}}}}
Out: {{{}Variable: {{}}}})",
                                                 typed(writer), typed(reader), type));
        // The calls are listed writer first, as the reader has to find the value already stored.
        stage.Load(fmt::format(R"(
          - name: Caller
            RaiseEventOnStart:
              OnStart: [{{target: $p/Writer, call: {}, with: {}}}, {{target: $p/Reader, call: {}}}]
        )",
                               typed(write), value, typed(read)));
        stage.Frames();
        EXPECT_EQ(stage.Asset<BaseGenericVariable<T>>("p/Out").Value, value) << typed(writer);
    }
}

TEST(PlayerPrefs, EveryTypeComesBackWholeFromEitherStore) {
    ExpectRoundTrips("Bool", true);
    ExpectRoundTrips("Int", -7);
    // This is one beyond 2^53, which a double can't hold exactly, so a detour through a double
    // would change it. The fractions below likewise show any lost precision.
    ExpectRoundTrips("Long", std::int64_t{-9007199254740993});
    ExpectRoundTrips("Float", 0.1f);
    ExpectRoundTrips("Double", 1.0 / 3);
    ExpectRoundTrips("String", std::string("word"));
}

TEST(PlayerPrefs, EachReaderAnnouncesTheValueUnderItsKey) {
    test::Stage stage;
    stage.Write("assets/p.yaml", R"(
Named: {PlayerPrefsKeyVariable: {Value: valued}}
Out: {IntVariable: {}}
Plain: {GetIntFromPlayerPrefs: {Key: $p/Named, OnValueLoaded: {target: $p/Out, call: Set}}}
Secondary: {GetIntFromEncryptedPlayerPrefs: {Key: valued, OnValueLoaded: {target: $p/Out, call: Set}}}
Typed: {PlayerPrefsInt: {Key: absent, DefaultValue: 9, OnValueLoaded: {target: $p/Out, call: Set}}}
Any: {GetValueFromPlayerPrefs: {Key: $p/Named}}
)");
    // Three different numbers, so the one that comes back tells which store and which key were
    // read.
    Preferences().SetInt("valued", 1);
    Preferences().SetInt("Named", 2);
    SecondaryPreferences().SetInt("valued", 3);
    // LoadInt alone uses the key variable's value and finds 1; given the variable as an argument
    // it uses the asset's name and finds 2. Neighbouring rows expect different numbers because Out
    // is shared: a reader that announced nothing would leave the previous one standing.
    const std::pair<std::string, int> cases[] = {{"Plain, call: LoadInt", 1},
                                                 {"Plain, call: LoadInt, with: $p/Named", 2},
                                                 {"Plain, call: GetInt, with: absent", 0},
                                                 {"Secondary, call: LoadInt", 3},
                                                 {"Typed, call: Load", 9}};
    for (const auto& [call, value] : cases) {
        stage.Load("- {name: Caller, RaiseEventOnStart: {OnStart: {target: $p/" + call + "}}}");
        stage.Frames();
        EXPECT_EQ(stage.Asset<IntVariable>("p/Out").Value, value) << call;
    }
    // This reader goes by the name of the key asset and not by its value, hence 2.
    EXPECT_EQ(stage.Asset<GetValueFromPlayerPrefs>("p/Any").Get<int>(), 2);
}

}  // namespace
