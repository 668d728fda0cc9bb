/*
 * Holds the layer names, the interaction matrix and the tags, and builds them either from code or
 * from JSON. LoadFile reads the text and hands it to FromJson, which fills a fresh table and
 * returns it only if every entry passes, so bad data never yields a half-filled one. Loading does
 * not change the active table; that takes a separate SetActive. The matrix is one 32-bit row per
 * layer and is kept symmetric by SetInteracts.
 */
#include "engine/physics/LayerTable.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

LayerTable MakeBuiltIn() {
    // Keep in step with data/Physics/Layers.json (a test compares the two).
    LayerTable t;
    const char* names[] = {"Default", "TransparentFX", "Ignore Raycast", "Obstacle", "Water", "UI",
                           "Player",  "Ground",        "Enemy",          "Interactable", "SpawnObject"};
    // The position in the list is the layer index, so Player is 6 and Enemy is 8. Inserting a name
    // in the middle would shift the mask bits of all the later ones.
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) t.SetName(i, names[i]);
    // Enemies never touch each other (their crowd keeps them apart; blasts query by mask).
    t.SetInteracts(t.IndexOf("Enemy"), t.IndexOf("Enemy"), false);
    for (const char* tag : {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController",
                            "Enemy", "Item", "Chest"}) {
        t.AddTag(tag);
    }
    return t;
}

LayerTable& ActiveStorage() {
    // Copied from the built-in table on first use, so it is ready even for a caller that runs
    // during static initialisation.
    static LayerTable active = LayerTable::BuiltIn();
    return active;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerTable::LayerCount; }

}  // namespace

// All bits set: every layer interacts with every layer, itself included, until a pair is cleared.
LayerTable::LayerTable() { interactions.fill(0xFFFFFFFFu); }

const LayerTable& LayerTable::BuiltIn() {
    static const LayerTable table = MakeBuiltIn();
    return table;
}

const LayerTable& LayerTable::Active() { return ActiveStorage(); }
// Copies into the same storage, so a reference from Active() stays valid and shows the new
// contents. A view from NameOf must not be kept across this call, as the strings it points into
// are replaced.
void LayerTable::SetActive(const LayerTable& table) { ActiveStorage() = table; }

std::optional<LayerTable> LayerTable::FromJson(std::string_view text, std::string_view sourceName) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::ErrorF("[Physics]: layer table '{}' is not a JSON object", sourceName);
        return std::nullopt;
    }
    LayerTable table;
    const auto layers = root.find("layers");
    if (layers == root.end() || !layers->is_array()) {
        Log::ErrorF("[Physics]: layer table '{}' has no \"layers\" array", sourceName);
        return std::nullopt;
    }
    for (const auto& entry : *layers) {
        const auto index = entry.find("index");
        const auto name = entry.find("name");
        // The order of these tests matters: an iterator is dereferenced only after it is known not
        // to be the end.
        if (!entry.is_object() || index == entry.end() || !index->is_number_integer() || name == entry.end() ||
            !name->is_string()) {
            Log::ErrorF("[Physics]: layer table '{}': a layer needs an integer \"index\" and a string \"name\"", sourceName);
            return std::nullopt;
        }
        const int i = index->get<int>();
        const std::string n = name->get<std::string>();
        if (!ValidLayer(i) || n.empty()) {
            Log::ErrorF("[Physics]: layer table '{}': layer {} '{}' is outside 0..31 or unnamed", sourceName, i, n);
            return std::nullopt;
        }
        // Rejects both a reused index and a reused name. IndexOf returns the first match, so a
        // second slot with the same name could not be found by name.
        if (!table.names[static_cast<size_t>(i)].empty() || table.IndexOf(n) >= 0) {
            Log::ErrorF("[Physics]: layer table '{}': layer {} '{}' is given twice", sourceName, i, n);
            return std::nullopt;
        }
        table.names[static_cast<size_t>(i)] = n;
    }
    // The section may be left out. It has to be read after the layers, because its names are
    // resolved against the slots filled above.
    if (const auto ignored = root.find("ignoredPairs"); ignored != root.end()) {
        if (!ignored->is_array()) {
            Log::ErrorF("[Physics]: layer table '{}': \"ignoredPairs\" must be an array", sourceName);
            return std::nullopt;
        }
        for (const auto& pair : *ignored) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                Log::ErrorF("[Physics]: layer table '{}': an ignored pair is two layer names", sourceName);
                return std::nullopt;
            }
            const int a = table.IndexOf(pair[0].get<std::string>());
            const int b = table.IndexOf(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                Log::ErrorF("[Physics]: layer table '{}': ignored pair names an unknown layer", sourceName);
                return std::nullopt;
            }
            table.SetInteracts(a, b, false);
        }
    }
    if (const auto tags = root.find("tags"); tags != root.end()) {
        if (!tags->is_array()) {
            Log::ErrorF("[Physics]: layer table '{}': \"tags\" must be an array", sourceName);
            return std::nullopt;
        }
        for (const auto& tag : *tags) {
            if (!tag.is_string()) {
                Log::ErrorF("[Physics]: layer table '{}': tags are strings", sourceName);
                return std::nullopt;
            }
            // A repeated tag is quietly dropped by AddTag, whereas a repeated layer fails the
            // load.
            table.AddTag(tag.get<std::string>());
        }
    }
    return table;
}

std::optional<LayerTable> LayerTable::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::ErrorF("[Physics]: cannot open layer table '{}'", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path);
}

int LayerTable::IndexOf(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerTable::NameOf(int layer) const {
    // The view points into this table and lasts only as long as the name stays unchanged.
    return ValidLayer(layer) ? std::string_view(names[static_cast<size_t>(layer)]) : std::string_view();
}

void LayerTable::SetName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::ErrorF("[Physics]: layer {} is outside 0..31", layer);
        return;
    }
    names[static_cast<size_t>(layer)] = std::move(name);
}

bool LayerTable::Interacts(int a, int b) const {
    // Also keeps the shift below within the 32 bits of a row.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (interactions[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void LayerTable::SetInteracts(int a, int b, bool interacts) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::ErrorF("[Physics]: layer pair {}/{} is outside 0..31", a, b);
        return;
    }
    // Changes one bit in one row; calling it both ways round keeps Interacts(a, b) equal to
    // Interacts(b, a). For Enemy with itself both calls clear bit 8 of row 8, turning 0xFFFFFFFF
    // into 0xFFFFFEFF.
    auto set = [&](int x, int y) {
        auto& bits = interactions[static_cast<size_t>(x)];
        bits = interacts ? (bits | 1u << y) : (bits & ~(1u << y));
    };
    set(a, b);
    set(b, a);
}

std::uint32_t LayerTable::InteractionMask(int layer) const {
    return ValidLayer(layer) ? interactions[static_cast<size_t>(layer)] : 0u;
}

bool LayerTable::HasTag(std::string_view tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

void LayerTable::AddTag(std::string tag) {
    if (!HasTag(tag)) tags.push_back(std::move(tag));
}

}  // namespace Engine
