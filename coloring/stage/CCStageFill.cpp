#include <memory>
#include <stdexcept>

#include "coloring/fill/Brush.h"
#include "coloring/fill/BucketFill.h"
#include "coloring/fill/FillLiteral.h"
#include "coloring/fill/OpenMask.h"
#include "coloring/stage/CCStage.h"

using namespace platform;

namespace {
// The open mask of the line image the last fill saw, rebuilt only when the line image changes. Line pages
// come and go with the pictures, so the page is known by a weak reference, never by its address: a new
// page may be allocated where a freed one was.
struct MaskCache {
    OpenMask mask;
    std::weak_ptr<const Texture> line;
    uint64_t version = 0;

    const OpenMask& For(const std::shared_ptr<Texture>& texture) {
        if (line.lock() != texture || version != texture->Version()) {
            mask.Build(*texture);
            line = texture;
            version = texture->Version();
        }
        return mask;
    }
};
MaskCache g_mask;
}  // namespace

BucketFill CCStage::m_Fill;

void CCStage::PaintBucket(int x, int y) {
    if (!m_texDraw || !m_texLine) return;
    if (x < 0 || x >= m_nTextureWidth || y < 0 || y >= m_nTextureHeight) return;
    FillRequest request;
    request.color = Brush::DrawColor();
    if (m_eToolType == eToolType::Pattern) {
        int k = nCurToolSubIdx + (nCurToolIdx == TOOL_PATTERN_1 ? PATTERN_OFFSET_1 : 0);
        if (k < 0 || k >= static_cast<int>(patterns.size()) || !patterns[k] || patterns[k]->Width() == 0)
            return;
        request.pattern = true;
        request.patternTexture = patterns[k].get();
    }
    FillResult result = m_Fill.Fill(*m_texDraw, g_mask.For(m_texLine), {x, y}, request);
    if (result.status == FillStatus::QueueGuard) throw std::runtime_error(result.Message());
    ApplyBackgroundRule();
}

bool CCStage::CheckValidity(Point p, const std::vector<Color>& colors) const {
    return ::CheckValidity({p.x, p.y}, colors, m_nTextureWidth, m_nTextureHeight);
}
