/*
 * Checks how events reach their listeners, and how variables and references hold and share values.
 * The fixture loads five listeners, four of them tied to one Bell event, whose responses append
 * their letter to a shared string. Ring raises the event and returns that string, so order,
 * omissions and repeats can be read as text. The other tests build a stage of their own.
 */
#include <gmock/gmock.h>

#include "framework/events/game_event.h"
#include "framework/variables/variables.h"
#include "support/stage.h"

namespace {

class GameEvents : public testing::Test {
protected:
    GameEvents() {
        stage.Write("assets/news.yaml", "Bell: {GameEvent: {ShowDebug: true}}");
        // A, B and C register when enabled, and C stays registered while disabled. D knows the
        // event but has to be registered by code, and E has to load without any event.
        stage.Load(R"(
          - {name: A, GameEventListener: {GameEvent: $news/Bell}}
          - {name: B, GameEventListener: {GameEvent: $news/Bell}}
          - {name: C, GameEventListener: {GameEvent: $news/Bell, Settings: {RemoveListenerOnDisable: false}}}
          - {name: D, GameEventListener: {GameEvent: $news/Bell, Settings: {AddListenerOnEnable: false}}}
          - {name: E, GameEventListener: {}}
        )");
        // The name is captured by value because the loop variable is gone by the time the event is
        // raised.
        for (const char* name : {"A", "B", "C", "D", "E"})
            Listener(name).Response.AddListener([=, this] { heard += name; });
    }

    GameEventListener& Listener(const char* name) { return stage.Get<GameEventListener>(name); }
    GameEvent& Bell() { return stage.Asset<GameEvent>("news/Bell"); }
    // Empties the record while returning it, so the next ring starts from nothing.
    std::string Ring() {
        Bell().RaiseEvent();
        return std::exchange(heard, {});
    }

    test::Stage stage;
    std::string heard;
};

TEST_F(GameEvents, TheNewestListenerHearsFirstAndCodeLast) {
    Bell().OnEventRaised.AddListener([&] { heard += "!"; });
    // Registering A again neither doubles it nor makes it the newest: it is still heard once,
    // after C and B.
    Bell().RegisterListener(Listener("A"));
    EXPECT_EQ(Ring(), "CBA!");
    EXPECT_EQ(stage.log.Count("#GameEvent# Event raised from: Bell"), 1);

    // Disabling takes A and B off the list but leaves C on it. Enabling A adds it back as the
    // newest, so it now comes before C, which hears while inactive.
    for (const char* name : {"A", "B", "C"}) stage.Object(name).SetActive(false);
    stage.Object("A").SetActive(true);
    EXPECT_EQ(Ring(), "AC!");
    // Destruction removes C although disabling did not.
    engine::DestroyNow(stage.Object("C"));
    EXPECT_EQ(Ring(), "A!");
}

TEST_F(GameEvents, ChangesDuringARaiseSkipAndRepeatNobodyElse) {
    // Runs in the middle of a raise, after C's own letter. B is still heard exactly once, A is
    // removed before its turn and stays silent, and D waits for the next raise, where it comes
    // first as the newest.
    Listener("C").Response.AddListener([&] {
        Bell().UnregisterListener(Listener("C"));
        Bell().UnregisterListener(Listener("A"));
        Bell().RegisterListener(Listener("D"));
    });
    EXPECT_EQ(Ring(), "CB");
    EXPECT_EQ(Ring(), "DB");
}

TEST(TypedGameEvents, CarryTheirPayloadFromAWiredCallToAListener) {
    const std::pair<std::string, std::string> cases[] = {{"Bool", "true"},
                                                         {"Int", "1"},
                                                         {"Long", "1"},
                                                         {"Float", "1.5"},
                                                         {"Double", "1.5"},
                                                         {"String", "word"},
                                                         {"Vector2", "[1, 2]"},
                                                         {"Vector3", "[1, 2, 3]"},
                                                         {"Quaternion", "[0, 90, 0]"},
                                                         {"GameObject", "."},
                                                         {"Transform", "."},
                                                         {"Component", "'.:RaiseEventOnStart'"},
                                                         {"StateVariable", "{StateVariable: {}}"},
                                                         {"CollisionCoinData", "{coinsAmount: 2}"},
                                                         {"PurchasableItemData", "{Title: Fuel}"},
                                                         {"WaitData", "{Timeout: 5}"},
                                                         {"SpecialVehicleStats", "{SpecialVehicleStats: {}}"},
                                                         {"XpInfo", "{CurrentXp: 5}"}};
    test::Stage stage;
    for (const auto& [payload, value] : cases) {
        stage.Write("assets/" + payload + ".yaml", "It: {GameEvent" + payload + ": {}}");
        // The response renames the object, and the payload in the new name keeps an object from an
        // earlier round from passing for this one.
        stage.Load(fmt::format(R"(
          - name: Unheard
            RaiseEventOnStart: {{OnStart: {{target: ${0}/It, call: RaiseEvent, with: {1}}}}}
            GameEventListener{0}: {{GameEvent: ${0}/It, Response: {{set: name, with: Heard{0}}}}}
        )",
                               payload, value));
        stage.Frames();
        EXPECT_TRUE(engine::FindObject("Heard" + payload)) << payload;
    }
}

TEST(Variables, AnObjectVariableLetsGoOfADestroyedObject) {
    test::Stage stage;
    stage.Write("assets/v.yaml", "Car: {GameObjectVariable: {}}");
    stage.Load("- {name: Car, RaiseEventOnStart: {OnStart: {target: $v/Car, call: Set, with: .}}}");
    stage.Frames();
    const auto& car = stage.Asset<GameObjectVariable>("v/Car");
    EXPECT_EQ(car.Value, &stage.Object("Car"));
    // The variable does not keep the object alive or point at a dead one: its value tests false
    // from here on.
    engine::DestroyNow(stage.Object("Car"));
    EXPECT_FALSE(car.Value);
}

TEST(References, ReadTheirConstantOrTheirVariableAndAlwaysWriteTheVariable) {
    test::Stage stage;
    IntVariable shared(3), other(3);
    IntReference constant(9), linked;
    constant.Variable = linked.Variable = &shared;
    linked.UseConstant = false;
    EXPECT_FALSE(shared == other);

    // A write goes to the variable even while the constant is in use, so linked sees 5 and
    // constant still reads 9.
    constant.Set(5);
    EXPECT_EQ(constant.Value(), 9);
    EXPECT_EQ(linked.Value(), 5);
    // Copies the 3 that other holds now, so its later change to 8 does not come through.
    linked.Set(other);
    other.Value = 8;
    EXPECT_EQ(linked.Value(), 3);

    IntReference copy = linked;
    EXPECT_TRUE(copy == linked && copy.GetHashCode() == linked.GetHashCode());
    copy.Variable = nullptr;
    EXPECT_FALSE(copy == linked);
    EXPECT_EQ(copy.Value(), 0);
    copy.Set(1);
    EXPECT_TRUE(stage.log.TakeError("has no IntVariable"));
}

}  // namespace
