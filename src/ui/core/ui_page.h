#pragma once

#include "core/collections/intrusive_list.h"
#include "core/objects/signal.h"

/// A full screen, shown by activating its object. Place it active, after the screen's own script: it hides itself when
/// it is created.
class UIPage : public IntrusiveListNode<UIPage> {
public:
    static void Describe(engine::TypeBuilder<UIPage>& type);

    void OnCreate() override;
    void OnEnable() override;

    Qel::Core::Signal onEnter;
    /// Hiding a page does not always mean leaving it, so this is for whoever does leave it to invoke.
    Qel::Core::Signal onExit;
};
