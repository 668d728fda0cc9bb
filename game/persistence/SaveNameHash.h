#pragma once
// The 32-bit hash of a record's unique name. Stored files key their records by it, so it must
// stay bit-exact: two interleaved djb2-xor chains over the name's UTF-16 code units (even units
// feed one, odd units the other), stopping at the end or at the first unit 0, combined as
// a + b * 0x5D588B65, all modulo 2^32.
#include <cstdint>
#include <string_view>

namespace Kelvarin {

class SaveNameHash final {
public:
    // `name` is UTF-8; invalid bytes count as U+FFFD, as the text would have been decoded.
    [[nodiscard]] static std::int32_t Of(std::string_view name);
};

}  // namespace Kelvarin
