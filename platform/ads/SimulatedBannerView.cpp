#include "platform/ads/SimulatedBannerView.h"

#include "platform/engine/Engine.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"

namespace platform::ads {

namespace {
constexpr float kDesignHalfHeight = 640;
}

SimulatedBannerView::SimulatedBannerView(std::shared_ptr<AdWorker> worker, SimulatedSdkOptions options,
                                         std::string unitId, AdSize size, AdPosition position)
    : m_worker(std::move(worker)),
      m_options(options),
      m_unitId(std::move(unitId)),
      m_size(size),
      m_position(position) {}

std::shared_ptr<SimulatedBannerView> SimulatedBannerView::Create(std::shared_ptr<AdWorker> worker,
                                                                 SimulatedSdkOptions options,
                                                                 std::string unitId, AdSize size,
                                                                 AdPosition position) {
    auto banner =
        std::make_shared<SimulatedBannerView>(std::move(worker), options, std::move(unitId), size, position);
    banner->Build();
    return banner;
}

void SimulatedBannerView::Build() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    auto strip = Node::Create("AdsBanner");
    strip->size = {float(m_size.width), float(m_size.height)};
    float y = kDesignHalfHeight - m_size.height / 2.0f;
    strip->localPosition = {0, m_position == AdPosition::Bottom ? -y : y, 0};
    strip->SetActive(false);
    auto* back = strip->AddComponent<ImageView>();
    back->color = Color(1, 0.97f, 0.85f, 1);
    auto label = Node::Create("Text");
    label->size = strip->size;
    auto* text = label->AddComponent<TextLabel>();
    text->text = "테스트 광고 배너";
    text->fontSize = 24;
    text->color = Color(0.35f, 0.3f, 0.25f, 1);
    strip->AddChild(std::move(label));
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    strip->bindings[static_cast<size_t>(PointerEventType::Click)] = [weak] {
        if (auto banner = weak.lock()) banner->Tapped();
    };
    m_strip = strip.get();
    engine->GetScene().Root().AddChild(std::move(strip));
}

void SimulatedBannerView::Load(const AdRequest&) {
    if (m_destroyed) return;
    double now = AppTime();
    m_worker->SetNow(now);
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    double fillRate = m_options.fillRate;
    m_worker->Schedule(now + m_options.latencySeconds, [this, weak, fillRate] {
        auto self = weak.lock();
        if (!self || m_destroyed) return;
        bool filled = m_worker->DrawFill(fillRate);
        // The strip changes on the main loop, before the wrapper hears of the load there.
        m_worker->ToMainLoop([weak, filled] {
            if (auto banner = weak.lock()) banner->LoadEnded(filled);
        });
        if (filled)
            Loaded.Raise(self, {});
        else
            FailedToLoad.Raise(self, {AdError{3, "No fill: no advert is available for this request"}});
    });
}

void SimulatedBannerView::LoadEnded(bool filled) {
    if (m_destroyed) return;
    m_filled = m_filled || filled;
    if (filled) m_shown = true;
    Refresh();
}

void SimulatedBannerView::Show() {
    if (m_destroyed) return;
    m_shown = true;
    Refresh();
}

void SimulatedBannerView::Hide() {
    if (m_destroyed) return;
    m_shown = false;
    Refresh();
}

void SimulatedBannerView::Destroy() {
    m_destroyed = true;
    m_shown = false;
    if (m_strip) m_strip->Destroy();
}

void SimulatedBannerView::Tapped() {
    if (m_destroyed || !m_filled) return;
    auto self = shared_from_this();
    m_worker->RunSoon([self] {
        self->Opening.Raise(self, {});
        self->Closed.Raise(self, {});
    });
}

void SimulatedBannerView::Refresh() {
    if (m_strip) m_strip->SetActive(m_shown && m_filled);
}

}  // namespace platform::ads
