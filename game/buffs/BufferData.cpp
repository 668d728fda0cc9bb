/*
 * Reads and checks the buff table and picks how strong an offered buff is. The checks at load time
 * carry the draw: GetRandomGrowth takes strength from a growth's position in its list, which only
 * works because ReadJson insists on weakest to strongest.
 */
#include "game/buffs/BufferData.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "game/core/DatabaseFiles.h"

#include <fmt/format.h>

namespace Kelvarin::Buffer {
namespace {

// Designer sanity bounds: seconds of invincibility and boost multipliers a level can survive.
constexpr float MaxWuDiSeconds = 600.0f;
constexpr float MaxMultiplier = 10.0f;

}  // namespace

// The offer's index decides which part of the list is drawn from. Index 0 gets the strong end, 1
// and 2 the weaker part, and any other index the whole list. For WuDi, index 0 is no draw at all
// but one fixed position counted from the end. An empty list gives 0.
float BufferData::GetRandomGrowth(int index, Engine::Random& random) const {
    const int count = static_cast<int>(bufferGrowths.size());
    if (count == 0) return 0.0f;
    const bool wuDi = bufferType == BufferType::WuDi;
    int position = 0;
    if (index == 0) {
        position = wuDi ? count - StrongWuDiGrowths : random.Range(count - StrongGrowths, count);
    } else if (index == 1 || index == 2) {
        position = wuDi ? random.Range(0, WeakWuDiGrowths) : random.Range(0, count - StrongGrowths);
    } else {
        position = random.Range(0, count);
    }
    // A list shorter than the constants expect can give a position outside it: a single growth
    // with a strong part of two would start at -1, which becomes 0.
    if (position < 0) position = 0;
    if (position >= count) position = count - 1;
    return bufferGrowths[static_cast<size_t>(position)];
}

void ReadJson(const Engine::JsonReader& reader, BufferData& out) {
    // The type is read first because it decides both the minimum count and the range of the
    // values.
    out.bufferType = reader.Required<BufferType>("bufferType");
    out.bufferGrowths = reader.Required<std::vector<float>>("bufferGrowths");
    const bool wuDi = out.bufferType == BufferType::WuDi;
    const size_t minimum = static_cast<size_t>(wuDi ? BufferData::MinWuDiGrowths : BufferData::MinGrowths);
    if (out.bufferGrowths.size() < minimum) {
        reader.FailAt("bufferGrowths", fmt::format("at least {} growths for {}", minimum, BufferTypeName(out.bufferType)),
                      fmt::format("{}", out.bufferGrowths.size()));
    }
    for (size_t i = 0; i < out.bufferGrowths.size(); ++i) {
        const float value = out.bufferGrowths[i];
        // WuDi growths are seconds, the others multipliers. A multiplier of exactly 1 is refused
        // because it would change nothing, while 10 still passes; for WuDi, 0 is refused and 600
        // passes.
        const bool fits = wuDi ? value > 0.0f && value <= MaxWuDiSeconds : value > 1.0f && value <= MaxMultiplier;
        if (!fits) {
            reader.FailAt("bufferGrowths",
                          wuDi ? fmt::format("seconds above 0 and at most {}", MaxWuDiSeconds)
                               : fmt::format("multipliers above 1 and at most {}", MaxMultiplier),
                          fmt::format("{} at position {}", value, i));
        }
        // Equal neighbours are allowed: 1.2, 1.2, 1.5 passes, but 1.5 followed by 1.2 is reported.
        if (i > 0 && value < out.bufferGrowths[i - 1]) {
            reader.FailAt("bufferGrowths", "growths from weakest to strongest",
                          fmt::format("{} after {}", value, out.bufferGrowths[i - 1]));
        }
    }
}

void ReadJson(const Engine::JsonReader& reader, BufferDatabase& out) {
    out.buffers = reader.Required<std::vector<BufferData>>("buffers");
    if (out.buffers.size() < static_cast<size_t>(BufferDatabase::OffersPerDraw)) {
        reader.FailAt("buffers", fmt::format("at least {} buffs to offer", BufferDatabase::OffersPerDraw),
                      fmt::format("{}", out.buffers.size()));
    }
    for (size_t i = 0; i < out.buffers.size(); ++i) {
        // Comparing only with earlier entries checks each pair once and never an entry with
        // itself.
        for (size_t j = 0; j < i; ++j) {
            if (out.buffers[j].bufferType == out.buffers[i].bufferType) {
                reader.FailAt("buffers", "each buff type listed once",
                              fmt::format("{} twice", BufferTypeName(out.buffers[i].bufferType)));
            }
        }
    }
}

void BufferDatabase::Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                          std::vector<std::string>& checked) {
    // Clearing comes before the read, and `errors` and `checked` go straight to the loader, so
    // Load adds no messages of its own.
    Clear();
    loaded = DatabaseFiles::LoadFile<BufferDatabase>(content, File, errors, checked);
}

}  // namespace Kelvarin::Buffer
