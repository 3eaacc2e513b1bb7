#pragma once

#include <optional>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

/// Turns a widget's signal, which can only send a message, into wired calls with arguments of their own.
class SignalRelay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SignalRelay>& type);

    void Relay();

    engine::Event<> calls;
    bool clicks = true;
};

/// Keeps the text field on its object at one of the classic profile's balances.
class BalanceLabel : public engine::Component {
public:
    enum class Balance { Coins, Diamonds, Fuel };

    static void Describe(engine::TypeBuilder<BalanceLabel>& type);

    void OnAfterFrame() override;

    Balance balance = Balance::Coins;

private:
    int Amount() const;

    std::optional<int> shown;
};

/// Reads more general settings over the configuration's. It goes after the data loader, and before the profile loads.
class ConfigurationPatch : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ConfigurationPatch>& type);

    void OnCreate() override;

    engine::Ref<engine::TextAsset> text;
};

/// Keeps the view of the scroller on its object as wide as the screen, but for a margin on each side.
class ScrollerSpan : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScrollerSpan>& type);

    void OnFrame() override;

    float margin = 0.6f;  ///< Units.
};
