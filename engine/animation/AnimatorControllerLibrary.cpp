/*
 * Turns JSON text, files or folders into animation clips and animator controllers and keeps them
 * by name for playback. The entry points wrap their input as documents and hand them to LoadBatch,
 * which reads all documents first, then registers clips, links states to clips and finally adds
 * the finished controllers. The Read functions report problems to the document's error list and
 * carry on, so one load returns many errors at once. A controller with an error is left out, while
 * a named clip with wrong fields is still kept. One library at a time can be made current for
 * global lookup.
 */
#include "engine/animation/AnimatorControllerLibrary.h"

#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Assert.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

namespace Engine {

// These texts are the spelling used in the JSON files, so changing one makes existing files
// unreadable. The array size has to grow with the list: too large a size would compile and leave
// blank entries at the end.
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<EnumEntry<AnimatorParameterType>, 4> Entries{{{"Float", AnimatorParameterType::Float},
                                                                              {"Int", AnimatorParameterType::Int},
                                                                              {"Bool", AnimatorParameterType::Bool},
                                                                              {"Trigger", AnimatorParameterType::Trigger}}};
};
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<EnumEntry<AnimatorConditionMode>, 6> Entries{{{"If", AnimatorConditionMode::If},
                                                                              {"IfNot", AnimatorConditionMode::IfNot},
                                                                              {"Greater", AnimatorConditionMode::Greater},
                                                                              {"Less", AnimatorConditionMode::Less},
                                                                              {"Equals", AnimatorConditionMode::Equals},
                                                                              {"NotEqual", AnimatorConditionMode::NotEqual}}};
};
template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::array<EnumEntry<AnimatedProperty>, 3> Entries{{{"localPosition", AnimatedProperty::LocalPosition},
                                                                         {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
                                                                         {"localScale", AnimatedProperty::LocalScale}}};
};

namespace {

// Not owned: MakeCurrent stores the address and the destructor clears it, so the library has to
// stay in place while it is current.
AnimatorControllerLibrary* currentLibrary = nullptr;

// Reserved as a transition's "from". ReadTransitions compares with it before it searches the
// layer's states, so this text selects the layer-wide list even if a state has the same name.
constexpr std::string_view AnyStateName = "Any State";

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// "Idle, Open" for messages; "none" for an empty list.
template <typename T, typename NameOf>
std::string NameList(const std::vector<T>& items, NameOf nameOf) {
    std::string out;
    for (const T& item : items) out += (out.empty() ? "" : ", ") + std::string(nameOf(item));
    return out.empty() ? "none" : out;
}

std::string ParameterList(const AnimatorController& c) {
    return NameList(c.Parameters, [](const AnimatorParameter& p) { return std::string_view(p.Name); });
}

std::string StateList(const AnimatorLayer& layer) {
    return NameList(layer.States, [](const AnimatorState& s) { return std::string_view(s.Name); });
}

// Works on the layer itself instead of a layer index, because ReadLayer adds the layer to the
// controller only once it is completely read. The first match wins; -1 means that there is none.
int FindStateByName(const AnimatorLayer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.States.size(); ++i) {
        if (layer.States[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int FindParameterByName(const AnimatorController& c, std::string_view name) {
    for (size_t i = 0; i < c.Parameters.size(); ++i) {
        if (c.Parameters[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

// The extra message is for a name that is there but empty; a missing one is already reported by
// Required. The caller gets the empty text in both cases and has to cope with it, which is why the
// duplicate checks skip empty names.
std::string RequiredName(const JsonReader& r, std::string_view what) {
    auto name = r.Required<std::string>("name");
    if (r.Has("name") && name.empty()) r.FailAt("name", "a non-empty " + std::string(what) + " name");
    return name;
}

// ---------------------------------------------------------------- clips

void ReadEvents(const JsonReader& r, AnimationClip& clip) {
    for (const JsonReader& e : r.OptionalArray("events")) {
        AnimationClipEvent ev;
        // Both ends are allowed, so in a clip of 2 s an event may sit at exactly 0 or 2. This
        // relies on the clip's length having been set before.
        ev.Time = e.Required<float>("time", {0.0f, clip.Length});
        ev.FunctionName = e.Required<std::string>("function");
        if (e.Has("function") && ev.FunctionName.empty()) e.FailAt("function", "a non-empty function name");
        ev.IntParameter = e.Optional<int>("intParameter", 0);
        ev.FloatParameter = e.Optional<float>("floatParameter", 0.0f);
        ev.StringParameter = e.Optional<std::string>("stringParameter", "");
        e.ReportUnknownKeys();
        clip.Events.push_back(std::move(ev));
    }
    // Files may list events in any order, but the Animator delivers them in clip time order. The
    // stable sort keeps file order for equal times: events at 0.5, 0.2 and 0.5 become 0.2, then
    // the first 0.5, then the second.
    std::stable_sort(clip.Events.begin(), clip.Events.end(),
                     [](const AnimationClipEvent& a, const AnimationClipEvent& b) { return a.Time < b.Time; });
}

void ReadCurves(const JsonReader& r, AnimationClip& clip) {
    for (const JsonReader& c : r.OptionalArray("curves")) {
        AnimationCurve curve;
        curve.Path = c.Optional<std::string>("path", "");
        curve.Property = c.Required<AnimatedProperty>("property");
        const std::vector<JsonReader> keys = c.Array("keys");
        // The checks limit this message to a list that is there and empty, as opposed to one that
        // is missing or of another type.
        if (c.Has("keys") && c.Child("keys").IsArray() && keys.empty()) c.FailAt("keys", "at least one key [time, x, y, z]");
        for (const JsonReader& k : keys) {
            std::vector<float> numbers;
            if (!k.Read(numbers)) continue;
            if (numbers.size() != 4) {
                k.Fail("key [time, x, y, z]");
                continue;
            }
            // Compares with the last accepted key, not the last one in the file. With a length of
            // 2 and times 0.5, 2.5, 0.4 and 0.5, the key at 2.5 is past the end and is dropped,
            // 0.4 is refused because it is before 0.5, and the second 0.5 is accepted, as equal
            // times are allowed.
            const float previous = curve.Keys.empty() ? 0.0f : curve.Keys.back().Time;
            if (numbers[0] < previous || numbers[0] > clip.Length) {
                k.Fail(fmt::format("key time in {}..{} (the clip's length; keys in time order)", previous, clip.Length),
                       fmt::format("time {}", numbers[0]));
                continue;
            }
            curve.Keys.push_back({numbers[0], Vector3{numbers[1], numbers[2], numbers[3]}});
        }
        c.ReportUnknownKeys();
        clip.Curves.push_back(std::move(curve));
    }
}

std::shared_ptr<AnimationClip> ReadClip(const JsonReader& r) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Name = RequiredName(r, "clip");
    // A missing length is reported and reads as 0; the clip stays usable (see LoadBatch), so it
    // keeps the default length rather than play infinitely fast.
    const float length = r.Required<float>("length", {0.001f, 3600.0f});
    if (length > 0.0f) clip->Length = length;
    clip->Loop = r.Optional<bool>("loop", false);
    // Events and curves come after the length because their time ranges are checked against
    // clip.Length.
    ReadEvents(r, *clip);
    ReadCurves(r, *clip);
    r.ReportUnknownKeys();
    return clip;
}

// ---------------------------------------------------------------- controllers

// A state's clip, checked once every clip of the batch is known.
struct ClipReference {
    int Layer;
    int State;
    std::string ClipName;
    std::string Path;  // JSON pointer of the "clip" value
};

// A controller between reading and linking. LoadBatch fills in the clips listed here and may still
// set Failed when one is unknown; NamePath lets it point at the name if that turns out to be
// taken.
struct ReadController {
    std::shared_ptr<AnimatorController> Controller;
    std::vector<ClipReference> Clips;
    std::string NamePath;
    bool Failed = false;
};

void ReadParameters(const JsonReader& r, AnimatorController& c) {
    for (const JsonReader& p : r.OptionalArray("parameters")) {
        AnimatorParameter param;
        param.Name = RequiredName(p, "parameter");
        param.Hash = AnimatorHash(param.Name);
        param.Type = p.Required<AnimatorParameterType>("type");
        // The check runs before the parameter is added, so it can't match itself. A duplicate is
        // still added, but the reported error keeps the whole controller out of the library.
        if (!param.Name.empty() && FindParameterByName(c, param.Name) >= 0) {
            p.FailAt("name", "a parameter name not used before in controller " + Quoted(c.Name));
        }
        // The JSON value is read into the field that belongs to the type, so "type" has to be read
        // first. Without a "default" the zero or false from AnimatorParameter stays. A trigger
        // shares the bool field and may therefore start out set.
        if (const JsonReader d = p.Child("default"); d.IsPresent()) {
            switch (param.Type) {
                case AnimatorParameterType::Float: d.Read(param.DefaultFloat); break;
                case AnimatorParameterType::Int: d.Read(param.DefaultInt); break;
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger: d.Read(param.DefaultBool); break;
            }
        }
        p.ReportUnknownKeys();
        c.Parameters.push_back(std::move(param));
    }
}

// Truth modes go with Bool and Trigger, number modes with Float and Int, so a pair fits when both
// answers agree. Trigger with If gives true == true and fits; Float with If gives false == true
// and doesn't.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    const bool boolean = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool truthMode = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    return boolean == truthMode;
}

void ReadConditions(const JsonReader& t, const AnimatorController& c, AnimatorTransition& tr) {
    for (const JsonReader& cond : t.OptionalArray("conditions")) {
        AnimatorCondition condition;
        const auto name = cond.Required<std::string>("parameter");
        condition.Mode = cond.Required<AnimatorConditionMode>("mode");
        condition.Threshold = cond.Optional<float>("threshold", 0.0f);
        cond.ReportUnknownKeys();
        // Required has already reported the missing name; going on would add a second message
        // about an unknown parameter. Skipped conditions can't loosen a transition in play, since
        // each skip comes with an error that fails the controller.
        if (!cond.Has("parameter")) continue;
        condition.Parameter = FindParameterByName(c, name);
        if (condition.Parameter < 0) {
            cond.FailAt("parameter", "name of a parameter of controller " + Quoted(c.Name) + " (" + ParameterList(c) + ")");
            continue;
        }
        const AnimatorParameter& param = c.Parameters[static_cast<size_t>(condition.Parameter)];
        if (cond.Has("mode") && !ModeFits(condition.Mode, param.Type)) {
            const bool boolean = param.Type == AnimatorParameterType::Bool || param.Type == AnimatorParameterType::Trigger;
            cond.FailAt("mode", fmt::format("{} for {} parameter {}", boolean ? "If or IfNot" : "Greater, Less, Equals or NotEqual",
                                            ToString(param.Type), Quoted(param.Name)));
            continue;
        }
        tr.Conditions.push_back(condition);
    }
}

// Needs the layer's states to be complete, since both ends are turned into indices here and a
// state may be named before or after the one that leads to it. Appending keeps file order, which
// decides which transition is taken first.
void ReadTransitions(const JsonReader& l, const AnimatorController& c, AnimatorLayer& layer) {
    for (const JsonReader& t : l.OptionalArray("transitions")) {
        AnimatorTransition tr;
        const auto from = t.Required<std::string>("from");
        const auto to = t.Required<std::string>("to");
        ReadConditions(t, c, tr);
        if (t.Has("exitTime")) {
            tr.HasExitTime = true;
            tr.ExitTime = t.Required<float>("exitTime", {0.0f, 1000.0f});
        }
        tr.DurationSeconds = t.Optional<float>("duration", 0.0f, {0.0f, 60.0f});
        tr.CanTransitionToSelf = t.Optional<bool>("canTransitionToSelf", true);
        t.ReportUnknownKeys();
        const JsonReader conditions = t.Child("conditions");
        // Looks at the JSON list and not at tr.Conditions. A transition whose only condition was
        // refused has an empty tr.Conditions, but its author did write one, so the message about
        // having neither would mislead.
        if (!(conditions.IsArray() && !conditions.Json().empty()) && !tr.HasExitTime) {
            t.Fail("conditions or an exitTime (a transition with neither would be taken every frame)", "neither");
        }
        const bool fromAny = from == AnyStateName;
        const int fromIndex = fromAny ? -1 : FindStateByName(layer, from);
        if (t.Has("from") && !fromAny && fromIndex < 0) {
            t.FailAt("from", fmt::format("{} or a state of layer {} ({})", Quoted(AnyStateName), Quoted(layer.Name), StateList(layer)));
        }
        tr.To = FindStateByName(layer, to);
        if (t.Has("to") && tr.To < 0) t.FailAt("to", fmt::format("a state of layer {} ({})", Quoted(layer.Name), StateList(layer)));
        // An unresolved end is -1, which would index far outside States after the cast to size_t,
        // so the transition is dropped once its errors are reported.
        if (tr.To < 0 || (!fromAny && fromIndex < 0)) continue;
        if (fromAny) {
            layer.AnyStateTransitions.push_back(std::move(tr));
        } else {
            layer.States[static_cast<size_t>(fromIndex)].Transitions.push_back(std::move(tr));
        }
    }
}

void ReadState(const JsonReader& s, AnimatorController& c, int layerIndex, AnimatorLayer& layer, std::vector<ClipReference>& clips) {
    AnimatorState state;
    state.Name = RequiredName(s, "state");
    state.Hash = AnimatorHash(state.Name);
    state.FullPathHash = AnimatorHash(layer.Name + "." + state.Name);
    if (!state.Name.empty() && FindStateByName(layer, state.Name) >= 0) {
        s.FailAt("name", "a state name not used before in layer " + Quoted(layer.Name));
    }
    const auto clipName = s.Optional<std::string>("clip", "");
    if (!clipName.empty()) {
        // The state is added at the end of this function, so the current size is the index it will
        // get: with two states read so far, this one is 2. The clip itself can't be looked up yet,
        // as it may come from a document that is read later.
        clips.push_back({layerIndex, static_cast<int>(layer.States.size()), clipName, s.PathOf("clip")});
    }
    state.Speed = s.Optional<float>("speed", 1.0f, {0.0f, 100.0f});
    const auto speedParameter = s.Optional<std::string>("speedParameter", "");
    if (!speedParameter.empty()) {
        state.SpeedParameter = FindParameterByName(c, speedParameter);
        // Falls back to -1 (no parameter) both for an unknown name and for a parameter of another
        // type. The order of the tests matters: the type is looked up only with a valid index.
        if (state.SpeedParameter < 0 ||
            c.Parameters[static_cast<size_t>(state.SpeedParameter)].Type != AnimatorParameterType::Float) {
            state.SpeedParameter = -1;
            s.FailAt("speedParameter", "name of a Float parameter of controller " + Quoted(c.Name));
        }
    }
    s.ReportUnknownKeys();
    layer.States.push_back(std::move(state));
}

// Builds the layer apart and adds it last, so the name check sees only earlier layers and
// layerIndex equals the position it ends up in. States are read before the default state and the
// transitions, which refer to them by name.
void ReadLayer(const JsonReader& l, AnimatorController& c, std::vector<ClipReference>& clips) {
    AnimatorLayer layer;
    layer.Name = RequiredName(l, "layer");
    if (!layer.Name.empty() && c.FindLayer(layer.Name) >= 0) {
        l.FailAt("name", "a layer name not used before in controller " + Quoted(c.Name));
    }
    layer.DefaultWeight = l.Optional<float>("weight", 1.0f, {0.0f, 1.0f});
    const int layerIndex = static_cast<int>(c.Layers.size());
    const std::vector<JsonReader> states = l.Array("states");
    if (l.Child("states").IsArray() && states.empty()) l.FailAt("states", "at least one state");
    for (const JsonReader& s : states) ReadState(s, c, layerIndex, layer, clips);
    const auto defaultState = l.Required<std::string>("defaultState");
    layer.DefaultState = FindStateByName(layer, defaultState);
    if (l.Has("defaultState") && layer.DefaultState < 0) {
        l.FailAt("defaultState", fmt::format("a state of layer {} ({})", Quoted(layer.Name), StateList(layer)));
    }
    // Replaces the -1 of a failed search with the first state's index. The error reported for the
    // default state still fails the controller.
    if (layer.DefaultState < 0) layer.DefaultState = 0;
    ReadTransitions(l, c, layer);
    l.ReportUnknownKeys();
    c.Layers.push_back(std::move(layer));
}

// Parameters are read before layers, because conditions and speed parameters are resolved to
// indices into c.Parameters while the layers are read.
ReadController ReadControllerAt(const JsonReader& r, const std::string& file) {
    ReadController out;
    out.Controller = std::make_shared<AnimatorController>();
    AnimatorController& c = *out.Controller;
    // The error list is shared by the whole document and may already hold errors of clips or
    // earlier controllers, so only the growth counts. With 3 errors before and 5 after, this
    // controller failed; with 3 and 3 it did not.
    const size_t errorsBefore = r.Errors().Count();
    c.Name = RequiredName(r, "controller");
    c.SourceFile = file;
    out.NamePath = r.PathOf("name");
    ReadParameters(r, c);
    const std::vector<JsonReader> layers = r.Array("layers");
    if (r.Child("layers").IsArray() && layers.empty()) r.FailAt("layers", "at least one layer");
    for (const JsonReader& l : layers) ReadLayer(l, c, out.Clips);
    r.ReportUnknownKeys();
    out.Failed = r.Errors().Count() != errorsBefore;
    return out;
}

struct ReadClipEntry {
    std::shared_ptr<AnimationClip> Clip;
    std::string NamePath;
};

}  // namespace

// ---------------------------------------------------------------- loading

struct AnimatorControllerLibrary::Document {
    std::string FileName;
    ContentResult<nlohmann::json> Json;
};

AnimatorControllerLibrary::~AnimatorControllerLibrary() {
    // Destroying a library that isn't the current one must leave the current one in place, hence
    // the comparison.
    if (currentLibrary == this) currentLibrary = nullptr;
}

std::vector<ContentError> AnimatorControllerLibrary::LoadJson(std::string_view jsonText, std::string_view fileName) {
    std::vector<Document> documents;
    documents.push_back({std::string(fileName), JsonFile::Parse(jsonText, fileName)});
    return LoadBatch(documents);
}

std::vector<ContentError> AnimatorControllerLibrary::LoadFile(const std::filesystem::path& path, std::string_view displayName) {
    std::vector<Document> documents;
    documents.push_back({std::string(displayName), JsonFile::Load(path, displayName)});
    return LoadBatch(documents);
}

// Loads the folder as one batch, so a controller in a.json can use a clip from z.json. Subfolders
// are not searched. A missing folder gives a single error and changes nothing.
std::vector<ContentError> AnimatorControllerLibrary::LoadDirectory(const std::filesystem::path& folder, std::string_view displayPrefix) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return {ContentError{std::string(displayPrefix), "", "a folder of animator JSON files", "missing folder", 0, 0}};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting makes the order of errors repeatable, and also which
    // of two files with the same clip name keeps it: the first in path order.
    std::sort(files.begin(), files.end());
    std::vector<Document> documents;
    for (const auto& file : files) {
        std::string display = std::string(displayPrefix) + "/" + file.filename().string();
        ContentResult<nlohmann::json> json = JsonFile::Load(file, display);
        documents.push_back({std::move(display), std::move(json)});
    }
    return LoadBatch(documents);
}

// Adds what is usable and returns all errors, so a non-empty result doesn't mean that nothing was
// loaded. Entries already in the library are not replaced. Clips of the whole batch are gathered
// before any controller is linked, which makes the order of files irrelevant for references.
std::vector<ContentError> AnimatorControllerLibrary::LoadBatch(std::vector<Document>& documents) {
    std::vector<ContentError> parseErrors;
    std::vector<std::unique_ptr<ContentErrorList>> lists;
    std::vector<std::vector<ReadClipEntry>> fileClips(documents.size());
    std::vector<std::vector<ReadController>> fileControllers(documents.size());

    for (size_t d = 0; d < documents.size(); ++d) {
        // Added before either continue below, so that lists[d], fileClips[d] and
        // fileControllers[d] belong to the same document even when it couldn't be parsed.
        lists.push_back(std::make_unique<ContentErrorList>(documents[d].FileName));
        if (!documents[d].Json) {
            for (const ContentError& e : documents[d].Json.Errors()) parseErrors.push_back(e);
            continue;
        }
        const JsonReader root(documents[d].Json.Value(), *lists[d]);
        if (!root.IsObject()) {
            root.Fail("object with \"clips\" and/or \"controllers\"");
            continue;
        }
        for (const JsonReader& c : root.OptionalArray("clips")) fileClips[d].push_back({ReadClip(c), c.PathOf("name")});
        for (const JsonReader& c : root.OptionalArray("controllers")) fileControllers[d].push_back(ReadControllerAt(c, documents[d].FileName));
        root.ReportUnknownKeys();
    }

    // Clip names are unique across the library; a clip reads as usable even when some of its own
    // fields were wrong, so those errors are not repeated by every state that uses it.
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> batchClips;
    for (size_t d = 0; d < documents.size(); ++d) {
        for (const ReadClipEntry& entry : fileClips[d]) {
            const std::string& name = entry.Clip->Name;
            if (name.empty()) continue;
            // The name stays with the clip that had it first, be it from an earlier load or
            // earlier in this batch. States that name it get that clip.
            if (clips.contains(name) || batchClips.contains(name)) {
                lists[d]->Add(entry.NamePath, "a clip name not used by another clip", Quoted(name));
                continue;
            }
            batchClips.emplace(name, entry.Clip);
        }
    }

    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> batchControllers;
    for (size_t d = 0; d < documents.size(); ++d) {
        for (ReadController& rc : fileControllers[d]) {
            AnimatorController& c = *rc.Controller;
            for (const ClipReference& ref : rc.Clips) {
                // Searches the library first, then this batch. The order can't change the result,
                // as a name already in the library was kept out of batchClips above.
                std::shared_ptr<const AnimationClip> clip = FindClip(ref.ClipName);
                if (const auto it = batchClips.find(ref.ClipName); !clip && it != batchClips.end()) clip = it->second;
                if (!clip) {
                    lists[d]->Add(ref.Path, "name of a loaded clip", Quoted(ref.ClipName));
                    rc.Failed = true;
                    continue;
                }
                // The indices are valid because ReadState and ReadLayer add the state and the
                // layer even when they report errors. A state without a clip name has no reference
                // here and keeps its null clip, the empty state.
                c.Layers[static_cast<size_t>(ref.Layer)].States[static_cast<size_t>(ref.State)].Clip = std::move(clip);
            }
            if (c.Name.empty()) continue;
            // Also checked for a controller that has failed, so its author sees the name clash in
            // the same run as the other errors.
            if (controllers.contains(c.Name) || batchControllers.contains(c.Name)) {
                lists[d]->Add(rc.NamePath, "a controller name not used by another controller", Quoted(c.Name));
                continue;
            }
            // A failed controller is not entered and so doesn't occupy its name for the rest of
            // the batch.
            if (!rc.Failed) batchControllers.emplace(c.Name, rc.Controller);
        }
    }

    // The library changes only here, after all checks. The names were tested against the existing
    // entries above, so emplace finds no key already taken.
    for (auto& [name, clip] : batchClips) clips.emplace(name, std::move(clip));
    for (auto& [name, controller] : batchControllers) controllers.emplace(name, std::move(controller));

    // Parse errors of all documents come first, then the content errors document by document.
    std::vector<ContentError> errors = std::move(parseErrors);
    for (auto& list : lists) {
        for (ContentError& e : list->Take()) errors.push_back(std::move(e));
    }
    return errors;
}

// Null when the name is unknown. The shared pointer keeps the controller alive for its holder even
// after the library is destroyed.
std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(std::string_view controllerName) const {
    const auto it = controllers.find(std::string(controllerName));
    return it == controllers.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimationClip> AnimatorControllerLibrary::FindClip(std::string_view clipName) const {
    const auto it = clips.find(std::string(clipName));
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> AnimatorControllerLibrary::ControllerNames() const {
    std::vector<std::string> names;
    names.reserve(controllers.size());
    for (const auto& [name, controller] : controllers) names.push_back(name);
    // Sorted so that the result doesn't depend on the order in which the map holds its entries.
    std::sort(names.begin(), names.end());
    return names;
}

void AnimatorControllerLibrary::MakeCurrent() { currentLibrary = this; }
void AnimatorControllerLibrary::ClearCurrent() { currentLibrary = nullptr; }
AnimatorControllerLibrary* AnimatorControllerLibrary::TryCurrent() { return currentLibrary; }

// For callers that can't work without a library; where having none is a normal case, TryCurrent
// returns null instead.
AnimatorControllerLibrary& AnimatorControllerLibrary::Current() {
    ENGINE_ASSERT(currentLibrary != nullptr, "no AnimatorControllerLibrary is current");
    return *currentLibrary;
}

}  // namespace Engine
