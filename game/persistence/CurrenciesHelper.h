#pragma once
// Short texts for amounts shown anywhere in the interface: 999, 1K, 1.5K, 12.5K, 999K, 2.15B.
#include <string>

namespace Kelvarin {

class CurrenciesHelper final {
public:
    CurrenciesHelper() = delete;

    // Below 1000 (negative values too) the plain integer. Otherwise the value as a 32-bit float
    // divided by 1000 until below 1000, written with 0, 1 or 2 decimals for >= 100, >= 10 and
    // < 10, trailing zeros dropped, plus "K", "M", "B", "T" or "Qa".
    [[nodiscard]] static std::string Format(int value);
};

}  // namespace Kelvarin
