#pragma once
// AnimatorControllerLibrary: the animation clips and animator controllers of one run, read from
// JSON files (format: data/Animators/README.md). Every problem names the file, the JSON path and
// what was expected there, as the rest of the content does; nothing here throws.
//
// Each Load call is one batch: its files are read, then every reference in them (a state's clip,
// a transition's states, a condition's parameter and its type) is checked against the clips of
// the library and of the batch, so a controller may use clips of another file of the same folder.
// A controller with any error is left out; the others of the batch are added. Clip and controller
// names are unique across the library.
//
// Process-wide current library: animators resolve their designer "controller" name through it,
// the way templates are instantiated through the current ContentLibrary. It stops being current
// when destroyed or at ClearCurrent(); tests get a clean state by destroying theirs.
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class AnimatorControllerLibrary final {
public:
    AnimatorControllerLibrary() = default;
    ~AnimatorControllerLibrary();
    AnimatorControllerLibrary(const AnimatorControllerLibrary&) = delete;
    AnimatorControllerLibrary& operator=(const AnimatorControllerLibrary&) = delete;

    // Every *.json file of `folder` (sorted by name), as one batch. Messages call the files
    // "<displayPrefix>/<file name>". A missing folder is an error.
    std::vector<ContentError> LoadDirectory(const std::filesystem::path& folder, std::string_view displayPrefix = "Animators");
    // One file; `displayName` is what messages call it.
    std::vector<ContentError> LoadFile(const std::filesystem::path& path, std::string_view displayName);
    // JSON text (tests, tools); `fileName` is what messages call it.
    std::vector<ContentError> LoadJson(std::string_view jsonText, std::string_view fileName);

    // Null when unknown. The shared pointers keep a controller or clip alive for as long as an
    // animator plays it, even past the library.
    [[nodiscard]] std::shared_ptr<const AnimatorController> Find(std::string_view controllerName) const;
    [[nodiscard]] std::shared_ptr<const AnimationClip> FindClip(std::string_view clipName) const;
    [[nodiscard]] int ControllerCount() const { return static_cast<int>(controllers.size()); }
    [[nodiscard]] int ClipCount() const { return static_cast<int>(clips.size()); }
    // Names, sorted.
    [[nodiscard]] std::vector<std::string> ControllerNames() const;

    // --- the process-wide current library (see above)
    void MakeCurrent();
    static void ClearCurrent();
    [[nodiscard]] static AnimatorControllerLibrary* TryCurrent();
    // Asserts when there is none.
    [[nodiscard]] static AnimatorControllerLibrary& Current();

private:
    struct Document;
    std::vector<ContentError> LoadBatch(std::vector<Document>& documents);

    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;
};

}  // namespace Engine
