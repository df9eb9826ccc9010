#include "platform/render/Texture.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/os/Log.h"

namespace platform {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

template <class T>
T* PixelAllocator<T>::allocate(size_t n) {
    size_t bytes = n * sizeof(T);
    if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
    size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    // Only the whole huge pages inside the buffer; the tail stays in ordinary pages.
    madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
    return static_cast<T*>(p);
}

template <class T>
void PixelAllocator<T>::deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) < kHugePage)
        ::operator delete(p);
    else
        std::free(p);
}

template struct PixelAllocator<uint8_t>;

namespace {

uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

int CheckedSide(int side, const char* what) {
    if (side >= 0) return side;
    LogError(std::string("Texture: negative ") + what + ", using 0");
    return 0;
}

}  // namespace

Texture::Texture(int width, int height) : m_id(NextId()) {
    Resize(width, height);
}

Texture::Texture(int width, int height, Unset) : m_id(NextId()) {
    m_width = CheckedSide(width, "width");
    m_height = CheckedSide(height, "height");
    m_bytes.resize(static_cast<size_t>(m_width) * m_height * 4);
}

Texture::Texture(Texture&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_bytes(std::move(other.m_bytes)),
      m_filter(other.m_filter),
      m_mipmaps(other.m_mipmaps),
      m_shownOnly(other.m_shownOnly),
      m_readBack(other.m_readBack),
      m_version(other.m_version),
      m_id(NextId()),
      m_gpu(std::move(other.m_gpu)) {
    other.m_bytes.clear();
}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this == &other) return *this;
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_bytes = std::move(other.m_bytes);
    other.m_bytes.clear();
    m_filter = other.m_filter;
    m_mipmaps = other.m_mipmaps;
    m_shownOnly = other.m_shownOnly;
    m_readBack = other.m_readBack;
    // The content changed, so whatever copy the GPU holds of this texture is stale.
    m_version = std::max(m_version, other.m_version) + 1;
    m_gpu = std::move(other.m_gpu);
    return *this;
}

uint8_t Texture::ToByte(float value) {
    // Written so that NaN fails both tests and becomes 0.
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

Color Texture::GetPixel(int x, int y) const {
    if (m_bytes.empty() || !HasPixels()) return Color::Clear();
    const size_t at = Offset(std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1));
    return {ToFloat(m_bytes[at]), ToFloat(m_bytes[at + 1]), ToFloat(m_bytes[at + 2]),
            ToFloat(m_bytes[at + 3])};
}

void Texture::Uploaded() const {
    if (!m_shownOnly) return;
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !HasPixels()) return;
    const size_t at = Offset(x, y);
    m_bytes[at] = ToByte(color.r);
    m_bytes[at + 1] = ToByte(color.g);
    m_bytes[at + 2] = ToByte(color.b);
    m_bytes[at + 3] = ToByte(color.a);
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> pixels(m_bytes.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &m_bytes[i * 4];
        pixels[i] = {ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3])};
    }
    return pixels;
}

bool Texture::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() * 4 != m_bytes.size()) {
        LogError("Texture::SetPixels: " + std::to_string(pixels.size()) + " colours for " +
                 std::to_string(m_width) + "x" + std::to_string(m_height) + " pixels");
        return false;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint8_t* p = &m_bytes[i * 4];
        p[0] = ToByte(pixels[i].r);
        p[1] = ToByte(pixels[i].g);
        p[2] = ToByte(pixels[i].b);
        p[3] = ToByte(pixels[i].a);
    }
    return true;
}

void Texture::Fill(Color color) {
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t at = 0; at < m_bytes.size(); at += 4) std::copy(rgba, rgba + 4, &m_bytes[at]);
}

void Texture::Resize(int width, int height) {
    m_width = CheckedSide(width, "width");
    m_height = CheckedSide(height, "height");
    m_bytes.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
}

void Texture::CopyFrom(const Texture& other) {
    if (this == &other) return;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bytes = other.m_bytes;
}

void Texture::SwapPixels(Texture& other) noexcept {
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    m_bytes.swap(other.m_bytes);
}

}  // namespace platform
