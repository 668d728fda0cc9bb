#pragma once
// A late connection between two modules: a callback that the start-up wiring sets once both
// sides exist. Every link carries its module and name and is known to a registry while it lives,
// so the start-up check can list every link still empty after the game is wired
// (GameBootstrap reports them as errors and a test of the shipped start-up fails on any).
//
// Calling an empty link is a wiring defect, never a feature that is skipped: it logs an error
// naming the link (once per link) and answers a value-initialised result.
//
// Use a link only where construction order forbids handing over a reference or an interface;
// where the callee exists when the caller is built, pass it in instead.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvarin {

class LinkBase {
public:
    LinkBase(const char* module, const char* name);
    LinkBase(const LinkBase& other);
    // Assignment moves the connection only: a link keeps its own place and name.
    LinkBase& operator=(const LinkBase&) { return *this; }
    virtual ~LinkBase();

    [[nodiscard]] const char* Module() const { return moduleName; }
    [[nodiscard]] const char* Name() const { return linkName; }
    // "Module.Name".
    [[nodiscard]] std::string FullName() const;
    [[nodiscard]] virtual bool IsSet() const = 0;

    // The full names of every living link that is not set, sorted, each once.
    [[nodiscard]] static std::vector<std::string> EmptyLinks();

protected:
    void ReportEmptyCall() const;

private:
    const char* moduleName;
    const char* linkName;
    mutable bool emptyCallReported = false;
};

template <typename Signature>
class Link;

template <typename R, typename... Args>
class Link<R(Args...)> final : public LinkBase {
public:
    using Function = std::function<R(Args...)>;

    Link(const char* module, const char* name) : LinkBase(module, name) {}
    Link(const Link&) = default;
    Link& operator=(const Link& other) {
        function = other.function;
        return *this;
    }
    Link& operator=(Link&& other) noexcept {
        function = std::move(other.function);
        return *this;
    }
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Link> && std::is_constructible_v<Function, F>)
    Link& operator=(F&& callable) {
        function = Function(std::forward<F>(callable));
        return *this;
    }
    ~Link() override = default;

    [[nodiscard]] bool IsSet() const override { return static_cast<bool>(function); }
    explicit operator bool() const { return IsSet(); }
    // The connection itself, e.g. to hand it on to another module's callback.
    [[nodiscard]] const Function& Get() const { return function; }

    R operator()(Args... args) const {
        if (!function) {
            ReportEmptyCall();
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return function(std::forward<Args>(args)...);
    }

private:
    Function function;
};

}  // namespace Kelvarin
