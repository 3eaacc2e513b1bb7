#pragma once

#include "core/collections/intrusive_list.h"
#include "core/objects/signal.h"

/// A screen that `UIManager`'s stack shows and hides, known there by its object's name. Place it active, after the
/// screen's own script: it registers and hides itself when it is created.
class UIPopup : public IntrusiveListNode<UIPopup> {
public:
    static void Describe(engine::TypeBuilder<UIPopup>& type);

    /// Tells one stay on the stack from the next; being covered and shown again does not end one.
    int Stay() const { return stay; }
    /// For the manager.
    void LeaveStack();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Qel::Core::Signal onShow, onHide, onRemoveFromStack;
    bool showOnAwake = false;  ///< That first showing sends no `onShow`.
    bool pausesGame = true;    ///< Read when it goes on the stack, and again when it leaves.

private:
    bool awakeGuard = false;
    int stay = 0;
};
