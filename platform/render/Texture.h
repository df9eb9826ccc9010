#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/render/Color.h"

namespace platform {

// Allocates pixel buffers. A buffer of a few megabytes starts on a 2 MiB boundary and asks for huge pages
// where the system offers them, so filling a fresh canvas-sized texture takes a handful of page faults
// instead of hundreds (the lobby makes 160 of them on its first opening).
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(size_t n);
    void deallocate(T* p, size_t n) noexcept;
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
    // A pixel made without a value is left unset (default-initialised), so that a buffer about to be
    // written whole is not cleared first; a pixel made from a value takes it.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class V>
    void construct(U* p, V&& value) {
        ::new (static_cast<void*>(p)) U(std::forward<V>(value));
    }
};

// An RGBA8 image kept in CPU memory, rows stored bottom-up: pixel (x, y), with (0, 0) at the bottom-left,
// starts at byte (x + y * width) * 4. The renderer keeps its own copy and refreshes it after Apply(). An
// image that is only ever shown can let its CPU pixels go once the renderer holds that copy.
class Texture {
public:
    enum class Filter { Bilinear, Point };

    // What a render backend attaches to a texture; it re-uploads when its version is behind Version().
    struct GpuCopy {
        virtual ~GpuCopy() = default;
        uint64_t version = 0;
    };

    // Starts transparent black.
    Texture(int width, int height);
    // Starts with unset pixels, for a caller that writes every one of them at once.
    static constexpr struct Unset {
    } kUnset{};
    Texture(int width, int height, Unset);
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::span<uint8_t> Bytes() { return m_bytes; }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

    // Coordinates outside the texture read the nearest edge pixel.
    Color GetPixel(int x, int y) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, Color color);
    std::vector<Color> GetPixels() const;
    bool SetPixels(std::span<const Color> pixels);
    void Fill(Color color);

    void Resize(int width, int height);
    void CopyFrom(const Texture& other);
    // Exchanges size and pixels only; sampling state and GPU copies stay with their textures.
    void SwapPixels(Texture& other) noexcept;

    Filter GetFilter() const { return m_filter; }
    void SetFilter(Filter filter) { m_filter = filter; }
    bool Mipmaps() const { return m_mipmaps; }
    void SetMipmaps(bool mipmaps) { m_mipmaps = mipmaps; }

    // Whether the CPU pixels go once a renderer has its copy (an image nothing reads back). Such a texture
    // keeps its size; reads then give transparent black and writes are ignored. Asking for false once is
    // for good: a texture that one user reads keeps its pixels whatever others say.
    void SetShownOnly(bool shownOnly) {
        m_shownOnly = shownOnly && !m_readBack;
        m_readBack = m_readBack || !shownOnly;
    }
    bool ShownOnly() const { return m_shownOnly; }
    // Called by a renderer that now holds its own copy of the current pixels.
    void Uploaded() const;
    // False once a shown-only texture has let its pixels go.
    bool HasPixels() const { return m_bytes.size() == static_cast<size_t>(m_width) * m_height * 4; }

    void Apply() { ++m_version; }
    uint64_t Version() const { return m_version; }
    // Never the same for two textures of one run, even when one is freed and another takes its address,
    // so Id() with Version() names what a texture holds.
    uint64_t Id() const { return m_id; }
    GpuCopy* Gpu() const { return m_gpu.get(); }
    void SetGpu(std::unique_ptr<GpuCopy> gpu) const { m_gpu = std::move(gpu); }

    static uint8_t ToByte(float value);
    static float ToFloat(uint8_t value) { return value / 255.0f; }

private:
    size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * m_width + x) * 4; }

    int m_width = 0;
    int m_height = 0;
    // Mutable only so that a renderer can free the pixels of a shown-only texture once it has its copy.
    mutable std::vector<uint8_t, PixelAllocator<uint8_t>> m_bytes;
    Filter m_filter = Filter::Bilinear;
    bool m_mipmaps = false;
    bool m_shownOnly = false;
    bool m_readBack = false;
    uint64_t m_version = 1;
    uint64_t m_id;
    mutable std::unique_ptr<GpuCopy> m_gpu;
};

}  // namespace platform
