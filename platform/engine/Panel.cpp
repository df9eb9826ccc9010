#include "platform/engine/Panel.h"

#include "platform/engine/Engine.h"
#include "platform/os/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layers.h"

namespace platform {

void PanelIn(Node& root, NodeRef form) {
    if (form) {
        form->localScale = Vec3::Uniform(0.7f);
        tween::LocalScale(form, Vec3::One(), kPanelTweenSeconds);
    }
    OpacityGroup& group = OpacityOf(root);
    group.alpha = 0;
    tween::Opacity(&group, 1, kPanelTweenSeconds);
}

void PanelOut(Node& root, NodeRef form) {
    tween::LocalScale(form, Vec3::Uniform(0.7f), kPanelTweenSeconds);
    tween::Opacity(&OpacityOf(root), 0, kPanelTweenSeconds);
}

Node* InstantiatePanel(const std::shared_ptr<Template>& tpl) {
    Node* layer = Layers::Get(Layer::TopMost);
    if (!layer || !tpl) return nullptr;
    return tpl->Instantiate(*layer);
}

void DiscardPanel(Node& root, const Template& tpl) {
    LogError(tpl.Source() + ": the panel's root has no component to run it");
    root.Destroy();
}

}  // namespace platform
