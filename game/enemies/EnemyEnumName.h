#pragma once
// The member name of an enum value read from designer data, or its number when the value has no
// name (an int cast from a save or a bad file), for log lines.
#include "engine/content/JsonReader.h"

#include <string>

namespace Kelvarin::Strandfire {

template <typename E>
[[nodiscard]] std::string EnumName(E value) {
    for (const auto& entry : Engine::EnumNames<E>::Entries) {
        if (entry.Value == value) return std::string(entry.Name);
    }
    return std::to_string(static_cast<long long>(value));
}

}  // namespace Kelvarin::Strandfire
