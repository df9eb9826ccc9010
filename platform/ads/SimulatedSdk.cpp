#include "platform/ads/SimulatedSdk.h"

#include <random>

#include "platform/engine/Engine.h"

namespace platform::ads {

namespace {

// Hands the app clock to the SDK's thread every frame; when the scene goes, the SDK's thread stops, so
// that no event is raised towards an engine that no longer exists.
class SdkClock : public Component {
public:
    std::weak_ptr<AdWorker> worker;
    void Update() override {
        if (auto w = worker.lock()) w->SetNow(AppTime());
    }
    void OnDestroy() override {
        if (auto w = worker.lock()) w->Stop();
    }
};

uint64_t Seed(uint64_t seed) {
    return seed ? seed : std::random_device{}();
}

template <class T>
std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& w : list)
        if (auto p = w.lock()) out.push_back(std::move(p));
    return out;
}

}  // namespace

SimulatedSdk::SimulatedSdk(SimulatedSdkOptions options)
    : m_options(options), m_worker(std::make_shared<AdWorker>(Seed(options.seed))) {}

SimulatedSdk::~SimulatedSdk() {
    m_worker->Stop();
    if (m_clock) m_clock->Destroy();
}

void SimulatedSdk::Attach() {
    if (m_attached) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    m_attached = true;
    m_worker->SetEngine(engine);
    m_worker->SetNow(AppTime());
    auto node = Node::Create("AdsSdk");
    node->AddComponent<SdkClock>()->worker = m_worker;
    m_clock = node.get();
    engine->GetScene().Root().AddChild(std::move(node));
}

void SimulatedSdk::Initialize(std::function<void(const InitResult&)> onComplete) {
    Attach();
    if (onComplete) m_worker->RunSoon([onComplete] { onComplete(InitResult{true}); });
}

std::shared_ptr<BannerView> SimulatedSdk::CreateBannerView(const std::string& unitId, AdSize size,
                                                           AdPosition position) {
    Attach();
    auto banner = SimulatedBannerView::Create(m_worker, m_options, unitId, size, position);
    m_banners.push_back(banner);
    return banner;
}

std::shared_ptr<RewardedAd> SimulatedSdk::CreateRewardedAd(const std::string& unitId) {
    Attach();
    auto ad = std::make_shared<SimulatedRewardedAd>(m_worker, m_options, unitId);
    m_rewarded.push_back(ad);
    return ad;
}

std::vector<std::shared_ptr<SimulatedBannerView>> SimulatedSdk::Banners() const {
    return Live(m_banners);
}

std::vector<std::shared_ptr<SimulatedRewardedAd>> SimulatedSdk::RewardedAds() const {
    return Live(m_rewarded);
}

bool SimulatedSdk::BannerShown() const {
    for (auto& b : Banners())
        if (!b->Destroyed() && b->Shown()) return true;
    return false;
}

void SimulatedSdk::Settle() {
    m_worker->WaitIdle(std::chrono::seconds(1));
}

}  // namespace platform::ads
