#pragma once
// Designer screen options applied by the initialiser at start-up.
#include <cmath>

namespace Kelvarin {

enum class AllowedFrameRates { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

struct ScreenSettings {
    bool SetFrameRateAutomatically = true;
    AllowedFrameRates DefaultFrameRate = AllowedFrameRates::Rate60;
    AllowedFrameRates BatterySaveFrameRate = AllowedFrameRates::Rate30;  // kept in data, not applied
    // The platform's screen sleep setting in seconds; negative: never sleep while playing.
    int SleepTimeout = -1;

    // The display's rate (numerator / denominator) to the nearest whole number, halves to even,
    // when set automatically and the rate is known (> 0); otherwise the default rate.
    [[nodiscard]] int TargetFrameRate(double refreshNumerator, double refreshDenominator = 1.0) const {
        if (SetFrameRateAutomatically && refreshNumerator > 0.0 && refreshDenominator > 0.0) {
            return static_cast<int>(std::nearbyint(refreshNumerator / refreshDenominator));
        }
        return static_cast<int>(DefaultFrameRate);
    }
};

}  // namespace Kelvarin
