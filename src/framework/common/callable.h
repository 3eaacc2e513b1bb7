#pragma once

#include "engine/assets/asset.h"

/// An asset that does one thing when asked, such as giving a reward.
class ICallable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<ICallable>& type);

    virtual void Invoke() = 0;
};
