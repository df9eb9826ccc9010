#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/AdWorker.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/SimulatedSdkOptions.h"
#include "platform/scene/Node.h"

namespace platform::ads {

// The simulated banner: a strip of its size along the bottom (or top) of the design space, drawn above
// every UI layer once a load has filled it. A filled load shows it, as real banners appear by themselves.
// A tap on it reports that the advert opens and, since the simulation has no page to show, that it closed.
class SimulatedBannerView : public BannerView, public std::enable_shared_from_this<SimulatedBannerView> {
public:
    // Makes the banner and its strip, hidden, as the last child of the current engine's scene.
    static std::shared_ptr<SimulatedBannerView> Create(std::shared_ptr<AdWorker> worker,
                                                       SimulatedSdkOptions options, std::string unitId,
                                                       AdSize size, AdPosition position);
    SimulatedBannerView(std::shared_ptr<AdWorker> worker, SimulatedSdkOptions options, std::string unitId,
                        AdSize size, AdPosition position);

    void Load(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    // Main loop: whether the banner is set to show (it draws once it has an advert).
    bool Shown() const { return m_shown; }
    bool Filled() const { return m_filled; }
    bool Destroyed() const { return m_destroyed; }
    const std::string& UnitId() const { return m_unitId; }
    AdSize Size() const { return m_size; }
    AdPosition Position() const { return m_position; }
    Node* Strip() const { return m_strip.Get(); }

private:
    void Build();
    void Refresh();
    // A tap on a filled strip opens the advert's page, and coming back from it closes it again.
    void Tapped();
    void LoadEnded(bool filled);

    std::shared_ptr<AdWorker> m_worker;
    SimulatedSdkOptions m_options;
    std::string m_unitId;
    AdSize m_size;
    AdPosition m_position;
    std::atomic<bool> m_destroyed{false};
    // Main loop only.
    NodeRef m_strip;
    bool m_shown = false;
    bool m_filled = false;
};

}  // namespace platform::ads
