#pragma once

#include "core/objects/manager.h"

/// Draws the prizes of a spin game into the profile's balances and fuel, whose owners save them.
class QuorvelSpinGameManager : public Manager<QuorvelSpinGameManager> {
public:
    enum class SpinPrizes { Little, Medium, Precious };

    static void Describe(engine::TypeBuilder<QuorvelSpinGameManager>& type);

    /// One of the tier's four rows, all equally likely. Two of the precious rows are blanks.
    void SpinGameReward(SpinPrizes priceType);
};
