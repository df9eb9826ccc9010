#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/time/Task.h"
#include "platform/ui/Template.h"

namespace platform {

// A panel opens on the top-most UI layer: its form grows from 0.7 to full size while the whole panel fades
// in. Closing plays that backwards and destroys the panel a little after the exit has ended.
inline constexpr float kPanelTweenSeconds = 0.25f;
inline constexpr double kPanelCloseSeconds = 0.4;

void PanelIn(Node& root, NodeRef form);
void PanelOut(Node& root, NodeRef form);
// Instantiates `tpl` on the top-most layer; nullptr without the layer or the template.
Node* InstantiatePanel(const std::shared_ptr<Template>& tpl);
// Takes back a panel whose root lacks the component that runs it.
void DiscardPanel(Node& root, const Template& tpl);

// Opens a panel made from `tpl`, whose root carries the T that runs it and whose `form` grows in.
template <class T>
Ref<T> OpenPanel(const std::shared_ptr<Template>& tpl, NodeRef T::*form) {
    Node* root = InstantiatePanel(tpl);
    if (!root) return {};
    T* panel = root->GetComponent<T>();
    if (!panel) {
        DiscardPanel(*root, *tpl);
        return {};
    }
    PanelIn(*root, panel->*form);
    return panel;
}

// Closes the panel `current` names as the sequence starts, and only that one: `current` keeps naming it
// while it closes, and is reset only if it still names it at the end, so a panel opened meanwhile stays.
// `current` must outlive the sequence (it is a class's handle to its one panel).
template <class T>
Task ClosePanel(Ref<T>& current, NodeRef T::*form) {
    Ref<T> panel = current;
    if (panel) PanelOut(panel->GetNode(), (*panel).*form);
    co_await Wait(kPanelCloseSeconds);
    if (!panel) co_return;
    if (current == panel) current.Reset();
    panel->GetNode().Destroy();
}

}  // namespace platform
