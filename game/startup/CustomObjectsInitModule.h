#pragma once
// The init module that instantiates designer object templates as children of the initialiser
// (services that must live for the whole run). An empty slot is logged and skipped.
#include "game/startup/InitModule.h"

#include <string>
#include <vector>

namespace Kelvarin {

class CustomObjectsInitModule final : public InitModule {
public:
    explicit CustomObjectsInitModule(std::vector<std::string> templateNames)
        : InitModule("Custom Objects"), templates(std::move(templateNames)) {}

    void CreateComponent(Initialiser& initialiser) override;
    [[nodiscard]] const std::vector<std::string>& Templates() const { return templates; }

private:
    std::vector<std::string> templates;
};

}  // namespace Kelvarin
