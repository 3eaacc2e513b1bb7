/*
 * Loads small YAML scenes, runs the stage forward and reads back what widgets, condition checks
 * and raisers did. The fixture first writes one asset file of shared variables, which scenes name
 * as $v/Name and so use to pass values between components. Those assets outlast a loaded scene, so
 * a value set by one scene is still there for the next in the same test.
 */
#include <gmock/gmock.h>

#include "engine/canvas/controls.h"
#include "engine/canvas/label.h"
#include "engine/render/texture.h"
#include "framework/bindings/conditions.h"
#include "framework/bindings/raisers.h"
#include "framework/bindings/text_field.h"
#include "framework/bindings/trigger_zone.h"
#include "framework/bindings/widget_bindings.h"
#include "support/stage.h"

namespace {

class Bindings : public testing::Test {
protected:
    Bindings() {
        // The assets form a chain. Entering Start copies Three (3) into Tier, the rule Tier == 3
        // leads to High, and leaving Start sets Modes to On. That change makes Announce pass Three
        // on to Copy, so High finds 2 < 3 and writes its answer.
        stage.Write("assets/v.yaml", R"(
Three: {IntVariable: {Value: 3}}
Share: {FloatVariable: {Value: -0.3}}
Span: {LongVariable: {Value: 936000000000}}
Answer: {StringVariable: {}}
Copy: {IntVariable: {}}
On: {StateVariable: {}}
Mode: {StateReference: {}}
Modes: {StateManager: {State: $v/Mode, OnStateChanged: {target: $v/Announce, call: RaiseEvent}}}
Announce:
  RaiseIntEventForReference:
    IntEventReferencePairs: [{Reference: $v/Three, Event: {target: $v/Copy, call: Set}}]
Tier: {AnimatorIntegerParameter: {Reference: $v/Three}}
SetTier: {SetAnimatorIntegerParameter: {AnimatorIntParameter: $v/Tier}}
Machine:
  StateMachine:
    states:
      Start:
        behaviours:
          - RaiseAnimatorEventOnStateEvaluation: {OnStateEnterEvent: {target: $v/SetTier, call: SetIntegerParameter}}
          - RaiseStateInfoEventOnStateEvaluation: {OnStateExitEvent: {target: $v/Modes, call: SetState, with: $v/On}}
        on: [{to: High, when: Tier == 3}]
      High:
        behaviours:
          - CheckBoolConditionOnStateEnter: {BoolReference: true, OnConditionFailed: {target: $v/Share, call: Set, with: 2}}
          - CheckIntConditionOnStateEnter:
              {Condition: Less, IntReference: 2, OtherIntReference: $v/Copy, OnConditionMet: {target: $v/Answer, call: Set, with: high}}
)");
        stage.Frames();
    }

    std::string& Answer() { return stage.Asset<StringVariable>("v/Answer").Value; }
    // The leading comma lets the text follow another component inside the object's braces. Without
    // a call the object gets no raiser at all.
    static std::string OnStart(const std::string& call) {
        return call.empty() ? "" : ", RaiseEventOnStart: {OnStart: [" + call + "]}";
    }

    test::Stage stage;
};

// A replace binding keeps the label's first text as its template: 5 and then 3 into <X X> ends as
// <3 3>, because the second call still finds X. An empty pattern changes nothing.
TEST_F(Bindings, WriteLabels) {
    struct Case {
        std::string type, fields, calls, shown;
    };
    const std::string clock = R"(FormatPattern: 'hh\:mm\:ss')";
    // Time spans count ticks of 100 ns, so -900000000 is -90 s. Span is 26 hours, and the pattern
    // drops its day to leave 02:00:00. ReplaceTextWithFormatPattern instead shows the day once
    // there is one: 864000000000 gives 1.00:00:00, while a minute less still follows the pattern.
    const Case cases[] = {
        {"ReplaceVeskTextInt", "ReplacePattern: X", "{call: ReplaceText, with: 5}, {call: ReplaceText, with: $v/Three}",
         "<3 3>"},
        {"ReplaceVeskTextInt", "", "{call: ReplaceText, with: 5}", "<X X>"},
        {"ReplaceVeskTextBool", "ReplacePattern: X X", "{call: ReplaceText, with: false}", "<OFF>"},
        {"ReplaceVeskTextString", "ReplacePattern: X", "{call: ReplaceText, with: ''}", "< >"},
        {"ReplaceVeskTextFloat", "ReplacePattern: X X", "{call: ReplaceText, with: 2.5}", "<2.5>"},
        {"ReplaceVeskTextTimeSpan", "ReplacePattern: X X", "{call: ReplaceText, with: -900000000}", "<-00:01:30>"},
        {"ReplaceVeskTextTimeSpan", "ReplacePattern: X X, " + clock,
         "{call: ReplaceTextWithFormatPattern, with: 864000000000}", "<1.00:00:00>"},
        {"ReplaceVeskTextTimeSpan", "ReplacePattern: X X, " + clock,
         "{call: ReplaceTextWithFormatPattern, with: 863400000000}", "<23:59:00>"},
        {"UpdateVeskTextFloat", "ReplacePattern: X X, FormatPattern: F2, FloatReference: $v/Share", "", "<-0.30>"},
        {"UpdateVeskTextTimeSpan", "TimeSpan: $v/Span, " + clock, "", "02:00:00"},
        {"SetVeskText", "Text: .", "{target: '.:SetVeskText', call: SetText, with: plain}", "plain"},
        {"SetVeskTextInt", "FormatPattern: \"'$'0\"", "{call: SetTextWithFormatPattern, with: 12}", "$12"},
        {"SetVeskTextTimeSpan", clock, "{target: '.:SetVeskTextTimeSpan', call: SetText, with: 10000000}", "10000000"},
    };
    for (const auto& [type, fields, calls, shown] : cases) {
        const auto scene = stage.Load(
            fmt::format("- {{name: It, RichLabel: {{text: <X X>}}, {}: {{{}}}{}}}", type, fields, OnStart(calls)));
        stage.Frames();
        EXPECT_EQ(scene->Roots()[0]->GetComponent<engine::RichLabel>()->Text(), shown) << type;
    }
}

TEST_F(Bindings, AMissingLabelIsAnError) {
    stage.Load("- {name: Bare, SetVeskTextInt: {}" + OnStart("{call: SetTextWithFormatPattern, with: 1}") + "}");
    stage.Frames();
    EXPECT_TRUE(stage.log.TakeError("has no label to write"));
}

TEST_F(Bindings, ChecksGiveOneAnswer) {
    // A wired argument replaces the first operand, so 2 < 3 answers yes. A bool operand left out
    // is false and a condition left out means equality, hence no for a lone true. UseConstant
    // makes the reference ignore Three, and two unset states count as equal.
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        {"CheckIntCondition", "Condition: Greater, CheckAtStart: true, IntReference: 3, OtherIntReference: $v/Three",
         "", "no"},
        {"CheckIntCondition", "Condition: Less, OtherIntReference: 3", "{call: CheckCondition, with: 2}", "yes"},
        {"CheckIntCondition", "IntReference: {UseConstant: true, Variable: $v/Three}", "{call: CheckCondition}", "yes"},
        {"CheckBoolCondition", "Condition: NotEqual, BoolReference: true", "{call: CheckCondition}", "yes"},
        {"CheckBoolCondition", "", "{call: CheckCondition, with: true}", "no"},
        {"CheckBoolCondition", "", "", ""},
        {"CheckState", "CheckOnEnable: true, StateReference: $v/Mode", "", "yes"},
        {"CheckState", "StateReference: $v/Mode, StateVariable: $v/On", "{call: CheckStatesAreEqual}", "no"},
    };
    for (const auto& [type, fields, calls, answer] : cases) {
        // The asset outlives the scenes, and the case that makes no check must find it empty.
        Answer().clear();
        stage.Load(
            fmt::format("- {{name: It, {}: {{OnConditionMet: {{target: $v/Answer, call: Set, with: 'yes'}}, "
                        "OnConditionFailed: {{target: $v/Answer, call: Set, with: 'no'}}, {}}}{}}}",
                        type, fields, OnStart(calls)));
        stage.Frames();
        EXPECT_EQ(Answer(), answer) << type << " " << fields;
    }
}

// The answer depends on Start's exit event running before High's enter checks: with Copy not yet
// filled, 2 < 0 would fail and nothing would be written.
TEST_F(Bindings, StateBehavioursCarryVariablesIntoTheMachineAndOutAgain) {
    stage.Load("- {name: It, Animator: {machine: $v/Machine}}");
    stage.Frames(2);
    EXPECT_EQ(Answer(), "high");
    EXPECT_EQ(stage.Asset<StateManager>("v/Modes").GetState()->Name(), "On");
    EXPECT_EQ(stage.Asset<FloatVariable>("v/Share").Value, 2);
}

TEST_F(Bindings, EachDelayRaisesOnce) {
    stage.Load("- {name: It, RaiseEventAfterDelay: {RaiseEventOnStart: true, Delay: 1}}");
    auto& raiser = stage.Get<RaiseEventAfterDelay>("It");
    int raised = 0;
    raiser.RaiseEvent.AddListener([&] { ++raised; });
    stage.Seconds(0.5);
    // This wait runs beside the first instead of restarting it. They end at 1.0 and 1.5 s, so one
    // raise has come by 1.2 s and two by 4.2 s. A restart would show none at 1.2 s.
    raiser.StartWaiting();
    stage.Seconds(0.7);
    EXPECT_EQ(raised, 1);
    stage.Seconds(3);
    EXPECT_EQ(raised, 2);
}

TEST_F(Bindings, FillsAndSlidersFollowTheirValues) {
    stage.Load(R"(
      - name: Bar
        Image: {fillAmount: 0}
        SetImageFill: {Image: ., TweenSettings: {_duration: 1, _relative: true, _ease: Linear}}
      - {name: Gauge, Image: {}, UpdateImageFill: {Image: ., FillValue: 0.25}}
      - {name: Live, Slider: {}, UpdateSliderValue: {Slider: ., FloatReference: $v/Share, Offset: 0.1}}
      - name: Told
        Slider: {}
        BaseSliderData: {Slider: .}
        RaiseEventOnStart:
          OnStart: [{call: SetSliderMax, with: 6}, {call: SetSliderMin, with: 2}, {call: SetSliderValue, with: 3}]
      - name: Asked
        Slider: {}
        SetSliderMaxFloatReference: {Slider: ., FloatReference: 8}
        SetSliderValueFloatReference: {Slider: ., FloatReference: 6}
    )");
    auto& binding = stage.Get<SetImageFill>("Bar");
    int fromEmpty = 0;
    binding.FillFrom0.AddListener([&] { ++fromEmpty; });
    binding.FillTween(0.5f);
    stage.Seconds(1);
    // The target is an absolute fill even with _relative set: halfway from 0.5 to 0.7 is 0.6,
    // whereas adding 0.7 would give 0.85.
    binding.FillTween(0.7f);
    stage.Seconds(0.5);
    EXPECT_NEAR(binding.Image->FillAmount(), 0.6f, 1e-3f);
    binding.FillTween(1);
    EXPECT_EQ(binding.Image->FillAmount(), 1);
    EXPECT_EQ(fromEmpty, 1);

    stage.Get<SetSliderMaxFloatReference>("Asked").SetSliderMax();
    stage.Get<SetSliderValueFloatReference>("Asked").SetSliderValue();
    EXPECT_EQ(stage.Get<engine::Slider>("Asked").NormalizedValue(), 0.75f);
    // The range becomes 2 to 6 before the value arrives, so 3 sits at (3 - 2) / (6 - 2).
    EXPECT_EQ(stage.Get<engine::Slider>("Told").NormalizedValue(), 0.25f);
    // Share plus Offset is -0.3 + 0.1 = -0.2, and the slider holds its magnitude.
    EXPECT_FLOAT_EQ(stage.Get<engine::Slider>("Live").Value(), 0.2f);
    EXPECT_EQ(stage.Get<engine::Image>("Gauge").FillAmount(), 0.25f);
}

TEST_F(Bindings, AnImageTakesAnothersPicture) {
    stage.Load("[{name: From, Image: {}}, {name: To, Image: {}, SetImage: {ImageToSet: .}}]");
    const auto picture = engine::Assets().Create<engine::Sprite>();
    stage.Get<engine::Image>("From").SetSprite(picture);
    stage.Object("To").Send("Set", stage.Get<engine::Image>("From"));
    EXPECT_EQ(stage.Get<engine::Image>("To").GetSprite(), picture);
}

TEST_F(Bindings, ATextFieldWrapsEitherLabelOrNone) {
    stage.Load("[{name: Plain, Label: {}}, {name: Rich, RichLabel: {}}, {name: Bare}]");
    // The first entry spells out std::pair so that the list's type can be deduced for the bare
    // braces after it. A plain label cuts 17.9 to 17 instead of rounding to 18, and a field
    // without a label reads back 0.
    for (const auto& [name, size] : {std::pair("Plain", 17.0f), {"Rich", 17.9f}, {"Bare", 0}}) {
        const TextField field = TextField::GetTextFieldComponent(stage.Object(name));
        field.SetFontSize(17.9f);
        field.SetText("hi");
        EXPECT_EQ(field.FontSize(), size);
        EXPECT_EQ(field.Text(), field == nullptr ? "" : "hi");
        // Two wrappers made from one object are equal, even when neither found a label.
        EXPECT_TRUE(field == TextField::GetTextFieldComponent(stage.Object(name)));
    }
    TextField().SetColor(engine::kWhite);
    EXPECT_TRUE(stage.log.TakeError("no label"));
}

TEST_F(Bindings, ATriggerZoneReportsOverlapsWhileItIsOn) {
    stage.Load(R"(
      - {name: Zone, BoxCollider: {isTrigger: true}, TriggerZone: {_collider: .}}
      - {name: Ball, SphereCollider: {}, Body: {useGravity: false}}
    )");
    auto& zone = stage.Get<TriggerZone>("Zone");
    std::string notes;
    zone.OnTriggerEntered().AddListener([&](auto, auto) { notes += "in "; });
    zone.OnTriggerExited().AddListener([&](auto, auto) { notes += "out "; });
    zone.OnTriggerColliderStateChanged().AddListener([&](auto, bool on) { notes += on ? "on " : "off "; });

    // Calls that change nothing stay silent: the collider is already on here, and the second
    // DisableCollider finds it off. Ball overlaps the zone from the start, but no entry is
    // reported until the collider is back on. Moving Ball 9 units away then ends the overlap.
    zone.ResetCollider();
    zone.DisableCollider();
    zone.DisableCollider();
    stage.Frames(2);
    zone.ResetCollider();
    stage.Frames(2);
    stage.Object("Ball").SetPosition({9, 0, 0});
    stage.Frames(2);
    EXPECT_EQ(notes, "off on in out ");
}

}  // namespace
