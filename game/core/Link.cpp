#include "game/core/Link.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelvarin {
namespace {

// Built on first use, so links in class-wide state may register during static initialisation;
// it is destroyed after every such link (it finished constructing before them).
std::vector<const LinkBase*>& Registry() {
    static std::vector<const LinkBase*> links;
    return links;
}

}  // namespace

LinkBase::LinkBase(const char* module, const char* name) : moduleName(module), linkName(name) {
    Registry().push_back(this);
}

LinkBase::LinkBase(const LinkBase& other) : moduleName(other.moduleName), linkName(other.linkName) { Registry().push_back(this); }

LinkBase::~LinkBase() {
    auto& links = Registry();
    // Links die mostly in reverse order of their birth: search from the back.
    const auto found = std::find(links.rbegin(), links.rend(), this);
    if (found != links.rend()) links.erase(std::next(found).base());
}

std::string LinkBase::FullName() const { return fmt::format("{}.{}", moduleName, linkName); }

std::vector<std::string> LinkBase::EmptyLinks() {
    std::vector<std::string> empty;
    for (const LinkBase* link : Registry()) {
        if (!link->IsSet()) empty.push_back(link->FullName());
    }
    std::sort(empty.begin(), empty.end());
    empty.erase(std::unique(empty.begin(), empty.end()), empty.end());
    return empty;
}

void LinkBase::ReportEmptyCall() const {
    if (emptyCallReported) return;
    emptyCallReported = true;
    Engine::Log::ErrorF("[Wiring]: {} was called but is not connected", FullName());
}

}  // namespace Kelvarin
