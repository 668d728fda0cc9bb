#pragma once
// A supporting module the initialiser creates once per launch, under its own object.
#include <memory>
#include <string>
#include <vector>

namespace Kelvarin {

class Initialiser;

class InitModule {
public:
    explicit InitModule(std::string name) : moduleName(std::move(name)) {}
    virtual ~InitModule() = default;
    InitModule(const InitModule&) = delete;
    InitModule& operator=(const InitModule&) = delete;

    [[nodiscard]] const std::string& ModuleName() const { return moduleName; }
    // Creates the module's component(s) under the initialiser's object.
    virtual void CreateComponent(Initialiser& initialiser) = 0;

private:
    std::string moduleName;
};

// The two module lists, created in order: core modules first, then init modules.
struct ProjectInitSettings {
    std::vector<std::unique_ptr<InitModule>> CoreModules;
    std::vector<std::unique_ptr<InitModule>> InitModules;
};

}  // namespace Kelvarin
