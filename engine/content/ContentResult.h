#pragma once
// The outcome of loading content: a value, or the errors that kept it from being made.
// Loading functions return one of these and never throw.
#include "engine/content/ContentError.h"

#include "engine/core/Assert.h"

#include <optional>
#include <utility>
#include <vector>

namespace Engine {

template <typename T>
class ContentResult final {
public:
    ContentResult(T value) : result(std::move(value)) {}
    ContentResult(std::vector<ContentError> failures) : errors(std::move(failures)) {
        ENGINE_ASSERT(!errors.empty(), "a failed content result needs at least one error");
    }
    ContentResult(ContentError failure) : errors{std::move(failure)} {}

    [[nodiscard]] bool Ok() const { return result.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    [[nodiscard]] T& Value() & {
        ENGINE_ASSERT(result.has_value(), "Value() of a failed content result");
        return *result;
    }
    [[nodiscard]] const T& Value() const& {
        ENGINE_ASSERT(result.has_value(), "Value() of a failed content result");
        return *result;
    }
    [[nodiscard]] T&& Value() && {
        ENGINE_ASSERT(result.has_value(), "Value() of a failed content result");
        return std::move(*result);
    }
    [[nodiscard]] T* operator->() { return &Value(); }
    [[nodiscard]] const T* operator->() const { return &Value(); }

    // Empty when Ok(); otherwise every problem found, the first one first.
    [[nodiscard]] const std::vector<ContentError>& Errors() const { return errors; }
    // Only when !Ok(): the one error to show when a single message is wanted.
    [[nodiscard]] const ContentError& FirstError() const {
        ENGINE_ASSERT(!errors.empty(), "FirstError() of a successful content result");
        return errors.front();
    }

private:
    std::optional<T> result;
    std::vector<ContentError> errors;
};

}  // namespace Engine
