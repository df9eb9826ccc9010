#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollList.h"

namespace platform {

// A list of 600 units with 3000 units of content, its top at the top of the viewport, and one tile of 100
// units at the top of the content; the viewport catches pointer events over its whole rectangle.
struct TestList {
    ScrollList* list = nullptr;
    Node* content = nullptr;

    static TestList AddTo(Node& parent) {
        auto viewport = Node::Create("List");
        viewport->size = {400, 600};
        auto content = Node::Create("Content");
        content->size = {400, 3000};
        content->pivot = {0.5f, 1};
        content->localPosition.y = 300;
        auto tile = Node::Create("Tile");
        tile->size = {400, 100};
        tile->localPosition.y = -50;
        tile->AddComponent<ImageView>();
        content->AddChild(tile);
        viewport->AddChild(content);
        viewport->AddComponent<ImageView>()->color = {1, 1, 1, 0};
        TestList made{viewport->AddComponent<ScrollList>(), content.get()};
        made.list->content = content;
        parent.AddChild(viewport);
        return made;
    }
};

}  // namespace platform
