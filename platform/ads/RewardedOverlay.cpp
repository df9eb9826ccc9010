#include "platform/ads/RewardedOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/os/NumberText.h"

namespace platform::ads {

namespace {
Ref<RewardedOverlay> g_showing;
constexpr float kProgressWidth = 600;

Node& AddBox(Node& parent, const char* name, Vec2 size, Vec3 position, Color color, bool catches = false) {
    auto node = Node::Create(name);
    node->size = size;
    node->localPosition = position;
    auto* image = node->AddComponent<ImageView>();
    image->color = color;
    image->raycastTarget = catches;
    Node& raw = *node;
    parent.AddChild(std::move(node));
    return raw;
}

TextLabel* AddText(Node& parent, const char* text, Vec2 size, Vec3 position, int fontSize, Color color) {
    auto node = Node::Create("Text");
    node->size = size;
    node->localPosition = position;
    auto* label = node->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    parent.AddChild(std::move(node));
    return label;
}

// A white disc with a dark cross, drawn in code: the SDK brings no art of its own.
std::shared_ptr<Texture> CloseIcon() {
    constexpr int kSize = 96;
    auto texture = std::make_shared<Texture>(kSize, kSize);
    float c = (kSize - 1) / 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = x - c, dy = y - c;
            float r = std::sqrt(dx * dx + dy * dy);
            Color pixel = Color::Clear();
            if (r <= c) pixel = Color(1, 1, 1, 0.95f);
            bool cross = std::abs(std::abs(dx) - std::abs(dy)) < 6 && std::abs(dx) < 24;
            if (r <= c && cross) pixel = Color(0.15f, 0.15f, 0.2f, 1);
            texture->SetPixel(x, y, pixel);
        }
    texture->Apply();
    return texture;
}
}  // namespace

RewardedOverlay* RewardedOverlay::Open(Node& root, double seconds, std::function<void()> onReward,
                                       std::function<void()> onClose) {
    auto node = Node::Create("AdsRewardedOverlay");
    node->size = {720, 1280};
    auto* overlay = node->AddComponent<RewardedOverlay>();
    overlay->m_seconds = seconds;
    overlay->m_end = AppTime() + seconds;
    overlay->m_onReward = std::move(onReward);
    overlay->m_onClose = std::move(onClose);
    root.AddChild(std::move(node));
    overlay->Build();
    g_showing = overlay;
    return overlay;
}

Ref<RewardedOverlay> RewardedOverlay::Showing() {
    return g_showing;
}

void RewardedOverlay::Build() {
    Node& root = GetNode();
    // The backdrop catches every press, so nothing below the advert reacts while it plays.
    AddBox(root, "Backdrop", {4000, 4000}, {0, 0, 0}, Color(0.05f, 0.05f, 0.1f, 1), true);
    Node& screen = AddBox(root, "Screen", {680, 760}, {0, 60, 0}, Color(0.42f, 0.75f, 0.95f, 1));
    AddBox(screen, "Ground", {680, 180}, {0, -290, 0}, Color(0.45f, 0.8f, 0.4f, 1));
    m_mascot = &AddBox(screen, "Mascot", {150, 150}, {0, -120, 0}, Color(1, 0.8f, 0.25f, 1));
    AddText(screen, "광고", {400, 110}, {0, 250, 0}, 88, Color::White());
    AddText(screen, "테스트 광고 영상", {600, 60}, {0, 150, 0}, 40, Color::White());
    AddBox(root, "ProgressTrack", {kProgressWidth, 24}, {0, -380, 0}, Color(1, 1, 1, 0.25f));
    Node& fill = AddBox(root, "Progress", {0, 24}, {-kProgressWidth / 2, -380, 0}, Color(1, 0.8f, 0.25f, 1));
    fill.pivot = {0, 0.5f};
    m_progress = &fill;
    m_countdown = AddText(root, "", {640, 70}, {0, -460, 0}, 40, Color::White());

    Node& close = AddBox(root, "Close", {96, 96}, {290, 570, 0}, Color::White(), true);
    close.GetComponent<ImageView>()->SetTexture(CloseIcon());
    Ref<RewardedOverlay> self = this;
    close.bindings[static_cast<size_t>(PointerEventType::Click)] = [self] {
        if (self) self->Close();
    };
    m_close = &close;
    Update();
}

double RewardedOverlay::SecondsLeft() const {
    return std::max(0.0, m_end - AppTime());
}

void RewardedOverlay::Update() {
    double left = SecondsLeft();
    if (m_progress)
        m_progress->size.x = kProgressWidth * (m_seconds > 0 ? float(1 - left / m_seconds) : 1.0f);
    if (m_mascot) m_mascot->localPosition.y = -120 + 60 * float(std::abs(std::sin(AppTime() * 4)));
    if (left <= 0 && !m_rewarded) {
        m_rewarded = true;
        if (m_onReward) m_onReward();
    }
    if (m_countdown)
        m_countdown->SetText(m_rewarded ? "보상을 받았어요"
                                        : FormatInt(int64_t(std::ceil(left))) + "초 후 보상");
}

void RewardedOverlay::Close() {
    if (m_closed) return;
    m_closed = true;
    GetNode().Destroy();
    if (m_onClose) m_onClose();
}

}  // namespace platform::ads
