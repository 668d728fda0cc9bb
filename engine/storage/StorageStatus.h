#pragma once
// Success, or a failure with a message that says what was being done to which path and why it
// failed ("cannot rename '/x/save.tmp' over '/x/save': Permission denied").
#include <string>
#include <utility>

namespace Engine {

struct StorageStatus {
    bool Ok = true;
    std::string Message;

    [[nodiscard]] static StorageStatus Success() { return {}; }
    [[nodiscard]] static StorageStatus Failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return Ok; }
};

}  // namespace Engine
