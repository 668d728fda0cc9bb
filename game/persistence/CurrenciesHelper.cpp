#include "game/persistence/CurrenciesHelper.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

namespace Kelvarin {
namespace {

constexpr std::array<std::string_view, 6> Suffixes{"", "K", "M", "B", "T", "Qa"};

// `decimals` fixed decimals, rounded half away from zero on the float's exact value. The float
// times a power of ten is exact in a double (24 + 7 bits), so the rounding sees the true digits;
// printf-style rounding of the float would round binary halves to even instead.
std::string Fixed(float value, int decimals) {
    const std::int64_t scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    const auto scaled = static_cast<std::int64_t>(std::round(static_cast<double>(value) * static_cast<double>(scale)));
    if (decimals == 0) return std::to_string(scaled);
    return fmt::format("{}.{:0{}}", scaled / scale, scaled % scale, decimals);
}

}  // namespace

std::string CurrenciesHelper::Format(int value) {
    if (value < 1000) return std::to_string(value);
    auto f = static_cast<float>(value);
    size_t k = 0;
    while (f >= 1000.0f) {
        f /= 1000.0f;
        ++k;
    }
    const std::string_view suffix = k < Suffixes.size() ? Suffixes[k] : std::string_view{};
    std::string text;
    if (f >= 100.0f) {
        text = Fixed(std::floor(f), 0);
    } else if (f >= 10.0f) {
        text = Fixed(f, 1);
        if (text.ends_with('0')) text.resize(text.size() - 2);
    } else {
        text = Fixed(f, 2);
        if (text.ends_with('0')) {
            text.pop_back();
            if (text.ends_with('0')) text.resize(text.size() - 2);
        }
    }
    text += suffix;
    return text;
}

}  // namespace Kelvarin
