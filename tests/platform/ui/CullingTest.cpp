#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/scene/TestNodes.h"

namespace platform {
namespace {

// Images that cannot show are not drawn, so the renderer never uploads them: those outside the design
// space, and those outside a clipping rectangle above them.
class CullingTest : public testing::Test {
protected:
    Node& Image(Node& parent, const std::string& name, float x, float y) {
        Node& node = AddBox<ImageView>(parent, name, x, y);
        node.GetComponent<ImageView>()->SetTexture(std::make_shared<Texture>(4, 4));
        return node;
    }
    // The textures drawn, by the names of the nodes showing them.
    std::vector<std::string> Drawn() {
        DrawList list;
        DrawTree(scene.Root(), list);
        std::vector<std::string> names;
        for (const auto& c : list.Commands())
            if (c.kind == DrawList::Command::Kind::Texture)
                for (const auto& [name, node] : nodes)
                    if (node->GetComponent<ImageView>()->GetTexture().get() == c.texture)
                        names.push_back(name);
        return names;
    }

    Clock clock;
    Scene scene{clock};
    std::vector<std::pair<std::string, Node*>> nodes;
};

TEST_F(CullingTest, OnlyImagesThatCanShowAreDrawn) {
    Node& list = AddBox<ImageView>(scene.Root(), "List", 0, 0, {200, 200});
    list.GetComponent<ImageView>()->color = Color::Clear();
    list.clipChildren = true;
    nodes = {{"in view", &Image(list, "InView", 0, 0)},
             {"across the clip's edge", &Image(list, "Edge", 140, 0)},
             {"below the clip", &Image(list, "Below", 0, -300)},
             {"outside the design space", &Image(scene.Root(), "Far", 1000, 0)},
             {"at the screen's edge", &Image(scene.Root(), "ScreenEdge", -400, 600)}};
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"in view", "across the clip's edge", "at the screen's edge"}));

    // Scrolled into the clip, the image below is drawn.
    list.Children()[2]->localPosition.y = -50;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"in view", "across the clip's edge", "below the clip",
                                                 "at the screen's edge"}));
}

}  // namespace
}  // namespace platform
