/*
 * Ties the registry, templates and texts to one content root, and tracks the process-wide current
 * library through a raw pointer that owns nothing.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/core/Assert.h"

namespace Engine {
namespace {
ContentLibrary* currentLibrary = nullptr;
}  // namespace

// templates and texts are built from the members components and root, not from the moved-from
// parameter, so those two must stay declared before them.
ContentLibrary::ContentLibrary(std::filesystem::path contentRoot)
    : root(std::move(contentRoot)), templates(components), texts(root) {}

ContentLibrary::~ContentLibrary() {
    // Destroying a library that is not the current one leaves the current one in place.
    if (currentLibrary == this) currentLibrary = nullptr;
}

std::vector<ContentError> ContentLibrary::LoadTemplates(std::string_view folder) {
    std::vector<ContentError> errors = templates.LoadFolder(PathOf(folder), root);
    // Validation runs even after load errors, so one call reports both kinds, load errors first.
    for (ContentError& e : templates.Validate()) errors.push_back(std::move(e));
    return errors;
}

void ContentLibrary::MakeCurrent() { currentLibrary = this; }
void ContentLibrary::ClearCurrent() { currentLibrary = nullptr; }
ContentLibrary* ContentLibrary::TryCurrent() { return currentLibrary; }

ContentLibrary& ContentLibrary::Current() {
    ENGINE_ASSERT(currentLibrary != nullptr, "no ContentLibrary is current");
    return *currentLibrary;
}

}  // namespace Engine
