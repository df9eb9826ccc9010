#pragma once

enum class ePlatform { Android = 0, iOS = 1, CNT = 2 };

// Facts of the app's build. Everything that differs between the platforms (the advert area of the main
// menu, the advert identifiers) follows `Platform`, which is decided here alone.
struct Build {
#if defined(__APPLE__)
    static constexpr ePlatform Platform = ePlatform::iOS;
#else
    static constexpr ePlatform Platform = ePlatform::Android;
#endif
};
