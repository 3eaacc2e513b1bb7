#include "app/classic/classic_widgets.h"

#include "core/xml/xml_reader.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_root.h"

ENGINE_TYPE(SignalRelay);
ENGINE_TYPE(BalanceLabel);
ENGINE_TYPE(ConfigurationPatch);
ENGINE_TYPE(ScrollerSpan);
ENGINE_ENUM(BalanceLabel::Balance, Coins, Diamonds, Fuel);

void SignalRelay::Describe(engine::TypeBuilder<SignalRelay>& type) {
    type.Field("calls", &SignalRelay::calls).Field("clicks", &SignalRelay::clicks).Method("Relay", &SignalRelay::Relay);
}

void SignalRelay::Relay() {
    if (clicks) hud::PlayClick();
    calls.Invoke();
}

void BalanceLabel::Describe(engine::TypeBuilder<BalanceLabel>& type) {
    type.Field("balance", &BalanceLabel::balance);
}

void BalanceLabel::OnAfterFrame() {
    const int amount = Amount();
    if (std::exchange(shown, amount) != amount) GetComponent<UITextField>()->SetText(UIRoot::FormatTextNumber(amount));
}

int BalanceLabel::Amount() const {
    const PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    if (balance == Balance::Fuel) return QuorvelFuelManager::Get()->Fuel();
    return balance == Balance::Coins ? engine::FloorToInt(profile.Coins()) : profile.Diamonds();
}

void ConfigurationPatch::Describe(engine::TypeBuilder<ConfigurationPatch>& type) {
    type.Field("text", &ConfigurationPatch::text);
}

void ConfigurationPatch::OnCreate() {
    QuorvelDataLoader::Instance()->ReadSections(Qel::XML::XMLReader::read(text->text));
}

void ScrollerSpan::Describe(engine::TypeBuilder<ScrollerSpan>& type) {
    type.Field("margin", &ScrollerSpan::margin);
}

void ScrollerSpan::OnFrame() {
    UIScroller& scroller = *GetComponent<UIScroller>();
    engine::Rect view = scroller.ScrollArea();
    const float width = 2 * (UIManager::Get()->HalfScreen().x - margin);
    if (std::exchange(view.width, width) != width) scroller.SetScrollArea(view);
}
