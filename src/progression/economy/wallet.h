#pragma once

#include <string>

#include "engine/scene/event.h"
#include "framework/variables/variables.h"

template <class T>
class IWallet {
public:
    virtual ~IWallet() = default;

    virtual T Get() = 0;
    virtual void Set(T value) = 0;
    virtual void Add(T value) = 0;
    virtual void Remove(T value) = 0;
};

template <class T>
class BaseWalletData : public engine::Asset {
public:
    T Amount{};
};

/// One currency. The balance lives in the variable of `Amount`, where labels can follow it; it is read from the
/// preferences at first use and saved at every change. Nothing stops it from going below zero.
class Wallet : public BaseWalletData<IntReference>, public IWallet<int> {
public:
    using AmountChanged = engine::Event<int>;

    static void Describe(engine::TypeBuilder<Wallet>& type);

    /// Only whoever reads the variable directly needs this first.
    void Load();

    int Get() override;
    /// The same balance again saves nothing and raises nothing.
    void Set(int value) override;
    void Add(int value) override;
    void Remove(int value) override;
    void Add(const IntVariable& value) { Add(value.Value); }
    void Remove(const IntVariable& value) { Remove(value.Value); }

    bool IsPersistent = true;  ///< A note for designers: every wallet is saved.
    bool IsEncrypted = false;  ///< Uses the secondary store.
    IntReference DefaultValue;
    std::string Key;
    AmountChanged AmountChangedEvent;  ///< With the new balance.

private:
    bool _loaded = false;
};
