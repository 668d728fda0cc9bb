#pragma once
// A save record: a small plain object that its owner asks the save controller for once, keeps
// and changes in place. The controller decodes it from its stored JSON text on first request and
// encodes it again at every save of a run in which it was requested.
//
// A record type is default constructible (the defaults are a fresh record) and writes its public
// fields in declaration order, keyed by field name, enumerations as integers.
#include <nlohmann/json.hpp>

namespace Kelvarin {

class ISaveObject {
public:
    virtual ~ISaveObject() = default;

    // The owner changed a field: the save controller writes the file at the end of this frame
    // (MarkAsSaveIsRequired). Every change of what the player owns calls it.
    void MarkChanged();

    // Called on the main thread just before the record is encoded for a write.
    virtual void Flush() {}
    [[nodiscard]] virtual nlohmann::ordered_json ToJson() const = 0;
    // Reads the fields from `json`. Throws nlohmann::json::exception for a text of the wrong shape;
    // the controller then keeps the text aside and gives the record its defaults.
    virtual void FromJson(const nlohmann::ordered_json& json) = 0;
};

}  // namespace Kelvarin
