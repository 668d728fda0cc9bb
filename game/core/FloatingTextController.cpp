/*
 * Plays short texts that rise in the world, each on an object borrowed from a pool. Initialise
 * builds the pool and claims the shared instance; until then ShowText logs an error and drops the
 * text. ShowText resolves the style, fills the object's single label and adds an entry to the
 * active list. Update then advances each entry and lets Apply work out position, size and alpha
 * from its elapsed time. An entry leaves the list once its time is up or its object is gone or
 * inactive.
 */
#include "game/core/FloatingTextController.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/WorldSpaceUi.h"
#include "engine/time/Ease.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kelvarin {
namespace {

// Rough glyph width as a share of the font size: the text box only needs to hold the text, the
// renderer centres it; wrapping is off.
constexpr float GlyphWidthShare = 0.6f;
constexpr float LineHeightShare = 1.25f;

}  // namespace

FloatingTextController::FloatingTextController() = default;

FloatingTextController::~FloatingTextController() {
    // Clears the pointer only if it is still this object, so a controller that took over through a
    // later Initialise stays reachable.
    if (instance == this) instance = nullptr;
}

const FloatingTextStyle& FloatingTextController::DefaultStyle() {
    // Built on first use and kept for the whole run, because active entries hold a pointer to it.
    // Fields not set here keep the struct defaults, so with a duration of 0.8 s the fade runs from
    // 0.4 s to 0.8 s.
    static const FloatingTextStyle look = [] {
        FloatingTextStyle s;
        s.name = "Default";
        s.fades = true;
        s.fadeStart = 0.5f;
        return s;
    }();
    return look;
}

// Can run again: settings and pool are filled only while null, so a repeat call keeps the existing
// texts and just claims the instance.
void FloatingTextController::Initialise() {
    if (settings == nullptr) settings = FloatingTextSettings::Loaded();
    if (!pool) {
        Engine::Runtime& runtime = GetRuntime();
        pool = std::make_unique<Engine::ObjectPool>(
            "FloatingTexts",
            [&runtime]() -> Engine::GameObject& {
                Engine::GameObject& object = runtime.CreateObject("FloatingText");
                Engine::WorldSpaceUi& ui = object.AddComponent<Engine::WorldSpaceUi>();
                ui.WorldOffset = Engine::Vector3{0.0f};
                // Exactly one label per object; ShowText asserts this and Apply writes to the
                // first item.
                ui.Items.Add(Engine::UiText{});
                return object;
            },
            std::max(initialPoolSize, 0), true,
            // Under the controller: the texts live and go with it. Positions are set in world space.
            &GetTransform());
        // Room for twice the initial pool, 32 entries for 16, so the list seldom has to grow
        // during play. A zero or negative size still reserves 2.
        active.reserve(static_cast<size_t>(std::max(initialPoolSize, 1)) * 2);
    }
    instance = this;
}

Engine::GameObject* FloatingTextController::ActiveObject(int index) const {
    if (index < 0 || index >= ActiveCount()) return nullptr;
    return active[static_cast<size_t>(index)].object.Get();
}

void FloatingTextController::Show(std::string_view style, std::string_view text, Engine::Vector3 position, float scale) {
    if (instance != nullptr) instance->ShowText(style, text, position, scale);
}

// The result is kept by pointer in the active entry, so it must outlive the text: it points into
// the settings or at the static default.
const FloatingTextStyle& FloatingTextController::StyleFor(std::string_view name) {
    if (settings != nullptr) {
        if (const FloatingTextStyle* found = settings->Find(name)) return *found;
    }
    // Each unknown name is logged once, however often it is asked for; only that first time stores
    // a string.
    const bool reported = std::find(reportedUnknown.begin(), reportedUnknown.end(), name) != reportedUnknown.end();
    if (!reported) {
        reportedUnknown.emplace_back(name);
        Engine::Log::ErrorF("[FloatingText]: unknown style '{}' (not in {}); using the default look", name,
                            FloatingTextSettings::File);
    }
    return DefaultStyle();
}

// Copies the text into the label, so the caller's view need only last for the call. The style is
// kept by pointer instead.
void FloatingTextController::ShowText(std::string_view style, std::string_view text, Engine::Vector3 position, float scale) {
    if (!pool) {
        Engine::Log::Error("[FloatingText]: ShowText before Initialise; text dropped");
        return;
    }
    const FloatingTextStyle& look = StyleFor(style);
    Engine::GameObject* object = pool->GetPooledObject();
    if (object == nullptr) return;  // the pool logged why
    Engine::WorldSpaceUi* ui = object->GetComponent<Engine::WorldSpaceUi>();
    ENGINE_ASSERT(ui != nullptr && ui->Items.texts.size() == 1, "floating text made without its label");

    Engine::UiText& label = ui->Items.texts.front();
    label.text.assign(text.data(), text.size());
    // A reused object still carries its last text's values, including the alpha Apply faded, so
    // the look is written afresh.
    label.color = look.color;
    label.align = Engine::UiTextAlign::MiddleCenter;
    label.wrap = false;
    label.bold = true;

    object->GetTransform().SetPosition(position);
    object->SetActive(true);
    ActiveText& entry = active.emplace_back();
    entry.object = Engine::Ref<Engine::GameObject>(object);
    entry.ui = ui;
    entry.style = &look;
    entry.start = position;
    entry.elapsed = 0.0f;
    entry.scale = scale;
    // Run once at elapsed 0 so that size, alpha and box are right before the first Update.
    Apply(entry);
}

// Computes everything from elapsed time and the start position, not from the previous frame, so no
// error builds up. The caller must know the object is alive, as it is dereferenced unchecked.
bool FloatingTextController::Apply(ActiveText& text) {
    const FloatingTextStyle& look = *text.style;
    // Needs a duration above zero; the JSON reader enforces at least 0.01. Clamping makes a late
    // last frame land exactly on the end: 0.9 s of 0.8 s gives 1.
    const float progress = Engine::Math::Clamp01(text.elapsed / look.duration);
    const float rise = look.riseHeight * Engine::Ease::Evaluate(look.ease, progress);

    float size = look.fontSize * text.scale;
    if (look.popDuration > 0.0f && text.elapsed < look.popDuration) {
        // Out to the peak and back within the punch: a half sine.
        const float punch = std::sin(std::numbers::pi_v<float> * text.elapsed / look.popDuration);
        // With popScale 1.35 and popDuration 0.12, the factor is 1 at 0 s, 1.35 at 0.06 s and 1
        // again at 0.12 s. A popScale below 1 makes the text dip instead.
        size *= 1.0f + (look.popScale - 1.0f) * punch;
    }
    float alpha = look.color.a;
    if (look.fades && progress > look.fadeStart) {
        const float span = 1.0f - look.fadeStart;
        // With fadeStart 0.5 and progress 0.75, half of the style's own alpha is left; at progress
        // 1 it is zero.
        alpha *= span > 0.0f ? 1.0f - (progress - look.fadeStart) / span : 0.0f;
    }

    Engine::GameObject& object = *text.object.Get();
    object.GetTransform().SetPosition(text.start + Engine::Vector3{0.0f, rise, 0.0f});
    Engine::UiText& label = text.ui->Items.texts.front();
    label.fontSize = size;
    label.color.a = alpha;
    // Half the box, which is centred on the origin. Two characters at size 20 give (2 * 0.6 + 1) *
    // 20 * 0.5 = 22 by 12.5, so the box is 44 by 25 and grows with the punch.
    const Engine::Vector2 half{(static_cast<float>(label.text.size()) * GlyphWidthShare + 1.0f) * size * 0.5f,
                               size * LineHeightShare * 0.5f};
    label.min = -half;
    label.max = half;
    return text.elapsed < look.duration;
}

void FloatingTextController::Update() {
    const float dt = Engine::Time::DeltaTime();
    for (size_t i = 0; i < active.size();) {
        ActiveText& text = active[i];
        Engine::GameObject* object = text.object.Get();
        // Destroyed with its scene, or taken back by the pool: nothing left to animate.
        const bool alive = object != nullptr && object->ActiveSelf();
        bool running = false;
        if (alive) {
            text.elapsed += dt;
            running = Apply(text);
            if (!running) object->SetActive(false);  // back to the pool
        }
        if (running) {
            ++i;
        } else {
            // The last entry fills the gap and i stays put, so the moved entry is handled next in
            // this same pass. Order is not kept, so an index given to ActiveObject may mean
            // another text after an Update.
            active[i] = active.back();
            active.pop_back();
        }
    }
}

void FloatingTextController::OnDestroy() {
    // Entries go before the pool whose objects they refer to. With the pool null, a later ShowText
    // logs and drops its text.
    active.clear();
    // The texts are ordinary scene objects: they go with the scene; the pool forgets them.
    pool.reset();
    if (instance == this) instance = nullptr;
}

}  // namespace Kelvarin
