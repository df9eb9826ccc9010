#pragma once

enum class ePlatform { Android = 0, iOS = 1, CNT = 2 };

// Facts of the app's build.
struct Build {
    static constexpr ePlatform Platform = ePlatform::Android;
};
