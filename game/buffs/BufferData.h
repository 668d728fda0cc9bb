#pragma once
// The designer's buff offers (data/Settings/Buffers.json): one entry per offerable buff with the
// values a draw can offer, ordered from weakest to strongest. Invincibility values are seconds,
// every other value a multiplier (1.5 = +50 %).
//
//   {"buffers": [{"bufferType": "WuDi", "bufferGrowths": [5, 10, 30]},
//                {"bufferType": "GongSu", "bufferGrowths": [1.05, 1.1, 1.2, 1.5, 1.6]}, ...]}
//
// The draw needs at least three entries, at least two growths for invincibility and three for the
// other types; the loader enforces that, and also one entry per type and ascending growths.
#include "engine/content/JsonReader.h"
#include "game/buffs/BufferType.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
class Random;
}  // namespace Engine

namespace Kelvarin::Buffer {

struct BufferData {
    // Growths a draw takes its strong offer from: the last one for invincibility, the last two
    // for the other types.
    static constexpr int StrongWuDiGrowths = 1;
    static constexpr int StrongGrowths = 2;
    // Weak invincibility offers come from the first two growths.
    static constexpr int WeakWuDiGrowths = 2;
    static constexpr int MinWuDiGrowths = 2;
    static constexpr int MinGrowths = 3;

    BufferType bufferType = BufferType::WuDi;
    std::vector<float> bufferGrowths;

    // The value offered at draw position `index`: 0 the strong tier, 1 and 2 the weak tier, any
    // other position a growth from the whole list. The list must hold the minimum count.
    [[nodiscard]] float GetRandomGrowth(int index, Engine::Random& random) const;
};

void ReadJson(const Engine::JsonReader& reader, BufferData& out);

class BufferDatabase final {
public:
    static constexpr std::string_view File = "Settings/Buffers.json";
    // Offers per draw; the draw needs this many entries.
    static constexpr int OffersPerDraw = 3;

    std::vector<BufferData> buffers;

    // Reads the file (replacing an earlier load), appends one line per problem to `errors` and
    // the file to `checked`.
    static void Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                     std::vector<std::string>& checked);
    // Null before a load or when the file failed.
    [[nodiscard]] static const BufferDatabase* Loaded() { return loaded.get(); }
    static void Clear() { loaded.reset(); }

private:
    static inline std::unique_ptr<BufferDatabase> loaded;
};

void ReadJson(const Engine::JsonReader& reader, BufferDatabase& out);

}  // namespace Kelvarin::Buffer

namespace Engine {

template <>
struct EnumNames<Kelvarin::Buffer::BufferType> {
    using E = Kelvarin::Buffer::BufferType;
    static constexpr std::array<EnumEntry<E>, 5> Entries{{{"WuDi", E::WuDi},
                                                          {"ShangHaiTiShen", E::ShangHaiTiShen},
                                                          {"HpTiShen", E::HpTiShen},
                                                          {"YiSuTiShen", E::YiSuTiShen},
                                                          {"GongSu", E::GongSu}}};
};

}  // namespace Engine
