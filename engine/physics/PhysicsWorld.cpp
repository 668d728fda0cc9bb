/*
 * Tracks which colliders touch, moves simulated bodies through Bullet and answers ray and sphere
 * queries. A registered collider gets a slot in one record table, and that slot is stored both in
 * the collider and in its Bullet object, so either leads back to the record. Transform changes
 * only queue slots; a step brings the queued ones up to date before it works, and so does a query
 * unless autoSyncTransforms is off. A step then pushes velocities and forces into Bullet, writes
 * the results back to Transforms, gathers the touching trigger pairs, compares them with the
 * previous step's and delivers the events last. Bullet's broadphase only proposes candidates by
 * box, and PhysicsGeometry makes the exact decision. The scratch lists are shared by all calls on
 * one world, so each call overwrites the results of the one before.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {
namespace {

using PhysicsGeometry::WorldShape;

// How a collider is represented. Static, Kinematic and Follower are Bullet collision objects we
// move ourselves; Body is a simulated Bullet rigid body; Swept has no Bullet object at all.
enum class Kind : std::uint8_t { Static, Kinematic, Follower, Body, Swept };

// Rays longer than this are cut (an infinite ray would make the broadphase maths non-finite).
constexpr float LongestRay = 1.0e5f;

// Engine and Bullet quaternions differ in constructor order: Bullet takes x, y, z, w, the engine's
// takes w first.
btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
// The Bullet origin is the collider's centre in the world, not the object's pivot; Step has to
// undo that offset when it writes a body back to its Transform.
btTransform ToBt(const WorldShape& s) { return btTransform(ToBt(s.rotation), ToBt(s.center)); }

// The size a Bullet shape was made for; a different one means the shape must be rebuilt.
Vector3 ShapeDims(const WorldShape& s) {
    // Unused components stay 0, so two results for the same shape type can be compared component
    // by component. A capsule's direction is not part of this; a change of direction has to come
    // through ColliderChanged, which rebuilds whatever the size.
    switch (s.type) {
    case ColliderShape::Box: return s.halfExtents;
    case ColliderShape::Sphere: return {s.radius, 0.0f, 0.0f};
    case ColliderShape::Capsule: return {s.radius, Math::Distance(s.segmentA, s.segmentB), 0.0f};
    }
    return {};
}

// Fills in what the broadphase's slab test reads. An axis with no movement gets a very large
// inverse in place of a division by zero. For direction (0, -1, 0) the inverse is (large, -1,
// large) and the signs are (0, 1, 0).
void InitRay(btBroadphaseRayCallback& cb, Vector3 direction, float length) {
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
    }
    cb.m_lambda_max = length;
}

}  // namespace

// Holds all state of one world. A slot indexes `records` and stays the same while its collider is
// registered, but a Record's address does not: AllocateSlot may grow the vector, so no Record
// reference may be kept across it.
struct PhysicsWorld::Impl final : TransformWatcher {
    struct Record {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        const Transform* transform = nullptr;
        Rigidbody* body = nullptr;  // the object's registered Rigidbody, if any
        std::uint64_t id = 0;
        // Transform version the shape was last built from, or last tried with; an equal version
        // means there is nothing to redo.
        std::uint64_t seenVersion = 0;
        WorldShape shape;
        // Centre at the end of the previous sweep, and so the start of the next one. Only used by
        // Kind::Swept.
        Vector3 sweepFrom{0.0f};
        Vector3 bulletDims{0.0f};
        int layer = 0;
        int listIndex = -1;  // in broadList or sweptList
        Kind kind = Kind::Static;
        bool inUse = false;
        bool trigger = false;
        bool valid = false;      // shape built from finite values
        bool nanLogged = false;
        bool sweepStarted = false;
        bool syncPending = false;  // in `toSync`
        int watch = -1;            // in `watches`
        // Declared before the object, so it is destroyed after it: the Bullet object keeps a plain
        // pointer to this shape.
        std::unique_ptr<btCollisionShape> bulletShape;
        std::unique_ptr<btCollisionObject> bulletObject;  // a btRigidBody for Kind::Body
    };

    struct Pair {
        std::uint64_t idA = 0;  // idA < idB
        std::uint64_t idB = 0;
        Collider* a = nullptr;  // valid while in `pairs`: leaving the world removes the pair
        Collider* b = nullptr;
        bool announced = false;  // Enter delivered
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        std::uint64_t idA;
        std::uint64_t idB;
        // Refs, because an earlier callback may destroy either collider before this event's turn
        // comes.
        Ref<Collider> a;
        Ref<Collider> b;
    };

    // Pairs only where something must be found: a trigger on either side, or a simulated body
    // against a static collider or another body. Kinematic colliders never meet bodies.
    struct Filter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // The user index is the record's slot. It must be set, and the record's object, layer,
            // kind and trigger flag filled in, before the object is added to the world, since
            // adding it can already lead here.
            return impl->WantPair(impl->records[static_cast<size_t>(o0->getUserIndex())],
                                  impl->records[static_cast<size_t>(o1->getUserIndex())]);
        }
    };
    // Contacts only between simulated bodies and solids; trigger pairs are tested by us.
    struct Dispatcher final : btCollisionDispatcher {
        explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
        Impl* impl = nullptr;
        bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
            const Record& a = impl->records[static_cast<size_t>(o0->getUserIndex())];
            const Record& b = impl->records[static_cast<size_t>(o1->getUserIndex())];
            if (a.trigger || b.trigger) return false;
            // At least one side must be awake, so a body asleep on a static floor costs no contact
            // work.
            return (a.kind == Kind::Body || b.kind == Kind::Body) && (o0->isActive() || o1->isActive());
        }
    };

    // The filter replaces Bullet's own group and mask test, which is why the groups passed when
    // objects are added do not decide what pairs up.
    explicit Impl(const LayerTable& table)
        : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), layers(table) {
        filter.impl = this;
        dispatcher.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bullet would otherwise recompute the box of every object in each step. With this off it
        // only updates active ones, and SyncRecord takes care of the objects we move.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(gravity));
    }

    // Runs before the members are destroyed, so the Bullet world and broadphase still exist while
    // each object is taken out of them.
    ~Impl() {
        for (Record& r : records) DestroyBullet(r);
    }

    // Colliders of one object never pair, and the layer table outranks everything else. After that
    // a trigger on either side is enough. Between solids one must be a Body and the other a Body
    // or Static, so a body against a Kinematic or Follower collider gives no pair.
    [[nodiscard]] bool WantPair(const Record& a, const Record& b) const {
        if (a.object == b.object || !layers.Interacts(a.layer, b.layer)) return false;
        if (a.trigger || b.trigger) return true;
        const auto solidForBody = [](const Record& body, const Record& other) {
            return body.kind == Kind::Body && (other.kind == Kind::Body || other.kind == Kind::Static);
        };
        return solidForBody(a, b) || solidForBody(b, a);
    }

    // ------------------------------------------------------------ records

    int AllocateSlot() {
        // Reuses the slot freed last before growing the table. A reused slot's record was reset by
        // Unregister.
        if (!freeSlots.empty()) {
            const int slot = freeSlots.back();
            freeSlots.pop_back();
            return slot;
        }
        records.emplace_back();
        return static_cast<int>(records.size()) - 1;
    }

    // Notes the position in the list, so that RemoveFrom need not search for it.
    static void AddTo(std::vector<int>& list, Record& r, int slot) {
        r.listIndex = static_cast<int>(list.size());
        list.push_back(slot);
    }
    // Swaps the last slot into the gap, in constant time but without keeping the order. Removing
    // slot 4 from [4, 7, 9] leaves [9, 7], and record 9 now has index 0. When the removed record
    // is itself the last one, `moved` is its own slot, so its index must be set to -1 at the very
    // end.
    void RemoveFrom(std::vector<int>& list, Record& r) {
        const int index = r.listIndex;
        ENGINE_ASSERT(index >= 0 && index < static_cast<int>(list.size()), "physics record list out of step");
        const int moved = list.back();
        list[static_cast<size_t>(index)] = moved;
        records[static_cast<size_t>(moved)].listIndex = index;
        list.pop_back();
        r.listIndex = -1;
    }
    // Depends on the current kind, so a record must leave its old list before `kind` changes and
    // join the new one after.
    std::vector<int>& ListOf(const Record& r) { return r.kind == Kind::Swept ? sweptList : broadList; }

    // On failure the last good shape and its `valid` flag are kept. A collider that never had a
    // finite transform stays invalid and is passed over by queries and pair tests. The error is
    // logged once per registration, not at every attempt.
    bool BuildShape(Record& r) {
        const Collider& c = *r.collider;
        if (PhysicsGeometry::Build(c.Shape(), c.Local(), c.Center(), *r.transform, r.shape)) {
            r.valid = true;
            return true;
        }
        if (!r.nanLogged) {
            Log::ErrorF("[Physics]: collider on '{}' has a non-finite transform; it stays where it was", r.object->Name());
            r.nanLogged = true;
        }
        return false;
    }

    // Takes the first registered Rigidbody in component order, and passes over ones that have not
    // been registered.
    static Rigidbody* RegisteredBody(const GameObject& go) {
        for (const auto& c : go.Components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb != nullptr && rb->registered) return rb;
        }
        return nullptr;
    }

    // The collider a dynamic body simulates: the first solid one in the world on its object.
    static const Collider* BodyCollider(const GameObject& go) {
        for (const auto& c : go.Components()) {
            if (auto* col = dynamic_cast<const Collider*>(c.get()); col != nullptr && col->IsInWorld() && !col->IsTrigger()) {
                return col;
            }
        }
        return nullptr;
    }

    // With no Rigidbody the collider is Static. A kinematic one makes it Swept if continuous and
    // Kinematic otherwise. On a dynamic object only `bodyCollider` becomes the Body: with a solid
    // capsule and a trigger sphere, the capsule is simulated and the sphere is a Follower.
    Kind DesiredKind(const Record& r, const Rigidbody* rb, const Collider* bodyCollider) const {
        if (rb == nullptr) return Kind::Static;
        if (rb->IsKinematic()) return rb->IsContinuous() ? Kind::Swept : Kind::Kinematic;
        return r.collider == bodyCollider ? Kind::Body : Kind::Follower;
    }

    std::unique_ptr<btCollisionShape> MakeShape(const Record& r) const {
        const WorldShape& s = r.shape;
        switch (s.type) {
        case ColliderShape::Box: return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Capsule: {
            // Bullet's capsule height leaves out the caps, just as the core segment does. Radius
            // 0.5 and a segment of length 1 make a capsule 2 long in all.
            const float length = Math::Distance(s.segmentA, s.segmentB);
            switch (r.collider->Local().direction) {
            case 0: return std::make_unique<btCapsuleShapeX>(s.radius, length);
            case 2: return std::make_unique<btCapsuleShapeZ>(s.radius, length);
            default: return std::make_unique<btCapsuleShape>(s.radius, length);
            }
        }
        }
        return nullptr;
    }

    // Makes the Bullet side of a record whose shape, kind, layer, trigger flag and body are
    // already set. Any earlier Bullet object must have been destroyed first.
    void CreateBullet(Record& r, int slot) {
        if (r.kind == Kind::Swept) {
            // The sweep starts where the collider entered the world, so the move made before its
            // first step (a pooled bullet placed at a muzzle, then moved by its FixedUpdate) is
            // swept too.
            r.sweepFrom = r.shape.center;
            r.sweepStarted = true;
            return;
        }
        r.bulletShape = MakeShape(r);
        r.bulletDims = ShapeDims(r.shape);
        if (r.kind == Kind::Body) {
            Rigidbody& rb = *r.body;
            btVector3 inertia(0, 0, 0);
            r.bulletShape->calculateLocalInertia(rb.mass, inertia);
            // No motion state is given, so Step reads the result straight from the body's world
            // transform.
            btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, r.bulletShape.get(), inertia);
            info.m_startWorldTransform = ToBt(r.shape);
            info.m_linearDamping = std::min(rb.drag, 1.0f);
            info.m_angularDamping = std::min(rb.angularDrag, 1.0f);
            auto body = std::make_unique<btRigidBody>(info);
            body->setUserIndex(slot);
            // Must come before addRigidBody, which would otherwise give the body the world's
            // gravity. Each body then carries its own, so useGravity can switch it off for one
            // body; the price is that SetGravity has to visit every body.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            world.addRigidBody(body.get());
            body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
            body->setLinearVelocity(ToBt(rb.velocity));
            body->setAngularVelocity(ToBt(rb.angularVelocity));
            // The velocities were handed over just above, so Step need not push them again.
            rb.velocityDirty = false;
            if (rb.continuous) {
                // Continuous detection starts once a body moves more than half its bounding radius
                // in a step. With a bounding radius of 0.5, a move over 0.25 is swept with a
                // sphere of radius 0.25.
                const float r0 = PhysicsGeometry::BoundingRadius(r.shape) * 0.5f;
                body->setCcdMotionThreshold(r0);
                body->setCcdSweptSphereRadius(r0);
            }
            body->activate(true);
            rb.simulated = true;
            r.bulletObject = std::move(body);
            bodyList.push_back(slot);
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(r.bulletShape.get());
        object->setWorldTransform(ToBt(r.shape));
        object->setUserIndex(slot);
        // Kinematic and Follower colliders are static to Bullet as well: it never moves them, and
        // SyncRecord sets their transform.
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        // Asleep, so Bullet's own per-step pass over all objects skips it; we update its box when
        // its Transform moves.
        object->setActivationState(ISLAND_SLEEPING);
        r.bulletObject = std::move(object);
    }

    // Does nothing when there is no Bullet object, so it may be called twice. `kind` and `body`
    // must still be those the object was created with, because they decide how it is removed and
    // who receives the last velocities.
    void DestroyBullet(Record& r) {
        if (!r.bulletObject) return;
        if (r.kind == Kind::Body) {
            auto* body = static_cast<btRigidBody*>(r.bulletObject.get());
            if (r.body != nullptr) {
                // Keep the motion for a body that is rebuilt (mass or gravity changed).
                r.body->velocity = FromBt(body->getLinearVelocity());
                r.body->angularVelocity = FromBt(body->getAngularVelocity());
                r.body->simulated = false;
            }
            world.removeRigidBody(body);
            // The slot is worked out from the address, so `r` must be an element of `records` and
            // not a copy.
            std::erase(bodyList, static_cast<int>(&r - records.data()));
        } else {
            world.removeCollisionObject(r.bulletObject.get());
        }
        // The object goes before the shape it points to.
        r.bulletObject.reset();
        r.bulletShape.reset();
    }

    // Recreates the Bullet side under `kind`, which may be the kind it already has. The lists only
    // change when the record turns into or out of Swept; the other kinds all share broadList.
    void Rebuild(Record& r, int slot, Kind kind) {
        DestroyBullet(r);
        if ((kind == Kind::Swept) != (r.kind == Kind::Swept)) {
            RemoveFrom(ListOf(r), r);
            r.kind = kind;
            AddTo(ListOf(r), r, slot);
            if (kind != Kind::Swept) QueueSync(r, slot);  // changes while it was swept were passed over
        }
        r.kind = kind;
        CreateBullet(r, slot);
    }

    // Works out again which collider of `go` is what, after a Rigidbody or collider change.
    void RefreshObject(const GameObject& go, bool rebuildAll) {
        Rigidbody* rb = RegisteredBody(go);
        const Collider* bodyCollider = rb != nullptr && !rb->IsKinematic() ? BodyCollider(go) : nullptr;
        // Set again by CreateBullet or at the end of the loop when some collider is the Body. A
        // dynamic Rigidbody whose object has only triggers is left unsimulated.
        if (rb != nullptr) rb->simulated = false;
        for (const auto& c : go.Components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (col == nullptr || !col->IsInWorld() || col->world != owner) continue;
            const int slot = col->worldSlot;
            Record& r = records[static_cast<size_t>(slot)];
            const Kind kind = DesiredKind(r, rb, bodyCollider);
            // Records that already fit are left alone, so a body keeps its contacts and its sleep
            // state when another collider of the object comes or goes.
            if (rebuildAll || kind != r.kind || r.body != rb) {
                // Destroyed while `r.body` still names the old Rigidbody, which gets the last
                // velocities back. Rebuild then finds nothing left to destroy.
                DestroyBullet(r);
                r.body = rb;
                Rebuild(r, slot, kind);
            }
            if (r.kind == Kind::Body) rb->simulated = true;
        }
    }

    // Brings one record in line with its Transform (and layer). Returns false if nothing moved.
    void SyncRecord(Record& r, int slot) {
        const std::uint64_t version = r.transform->ChangeVersion();
        const int layer = r.object->Layer();
        if (version == r.seenVersion && layer == r.layer) return;
        // Stored before the build, so a non-finite transform is not tried again until it changes
        // once more.
        r.seenVersion = version;
        if (!BuildShape(r)) return;
        if (layer != r.layer) {
            r.layer = layer;
            Rebuild(r, slot, r.kind);  // the broadphase filter depends on the layer
            return;
        }
        if (r.kind == Kind::Swept || !r.bulletObject) return;
        const Vector3 dims = ShapeDims(r.shape);
        // A Bullet shape is made for one size. The tolerance keeps rounding in a recomputed
        // capsule length from causing a rebuild on a plain move, while a sphere going from radius
        // 0.5 to 0.6 differs by 0.1 and is rebuilt.
        if (glm::any(glm::greaterThan(glm::abs(dims - r.bulletDims), Vector3(1e-5f)))) {
            Rebuild(r, slot, r.kind);  // scaled
            return;
        }
        btCollisionObject* object = r.bulletObject.get();
        object->setWorldTransform(ToBt(r.shape));
        if (r.kind == Kind::Body) {
            // Teleported by game code: keep the velocities.
            object->setInterpolationWorldTransform(object->getWorldTransform());
            object->activate(true);
        }
        // Moves the box in the broadphase at once, so a query right after the sync finds the
        // collider at its new place.
        world.updateSingleAabb(object);
    }

    // Every query and step syncs first, so checking every collider each time grew with colliders
    // times queries; only the ones whose transform or layer changed are visited, in list order
    // (what a sync rebuilds goes back into Bullet in the same order as a full pass would).
    void SyncBroad() {
        if (toSync.empty()) return;
        std::sort(toSync.begin(), toSync.end(), [this](int a, int b) {
            return records[static_cast<size_t>(a)].listIndex < records[static_cast<size_t>(b)].listIndex;
        });
        for (size_t i = 0; i < toSync.size(); ++i) {
            const int slot = toSync[i];
            Record& r = records[static_cast<size_t>(slot)];
            r.syncPending = false;
            // Swept colliders follow in the step's own pass; one that turns into a broadphase
            // collider is queued then (Rebuild).
            if (r.kind != Kind::Swept) SyncRecord(r, slot);
        }
        toSync.clear();
    }

    // Only queues the slots. However often a Transform moves between two syncs, its colliders are
    // brought in line once.
    void OnTransformChanged(int tag) override {
        if (tag < 0 || tag >= static_cast<int>(watches.size())) return;
        for (const int slot : watches[static_cast<size_t>(tag)].slots) {
            QueueSync(records[static_cast<size_t>(slot)], slot);
        }
    }

    // A Transform holds one watcher and one tag, so all colliders on it share one Watch entry. The
    // first collider creates or reuses the entry, later ones only add their slot.
    void StartWatching(Record& r, int slot) {
        Transform& t = r.collider->GetTransform();
        ENGINE_ASSERT(t.Watcher() == nullptr || t.Watcher() == this, "a transform watched by two systems");
        int w = t.Watcher() == this ? t.WatchTag() : -1;
        if (w < 0) {
            if (!freeWatches.empty()) {
                w = freeWatches.back();
                freeWatches.pop_back();
            } else {
                w = static_cast<int>(watches.size());
                watches.emplace_back();
            }
            watches[static_cast<size_t>(w)].transform = &t;
            watches[static_cast<size_t>(w)].slots.clear();
            t.SetWatcher(this, w);
        }
        watches[static_cast<size_t>(w)].slots.push_back(slot);
        r.watch = w;
    }

    void StopWatching(Record& r, int slot) {
        // The slot is about to be freed and may go to another collider, so it must not stay in the
        // queue.
        if (r.syncPending) {
            std::erase(toSync, slot);
            r.syncPending = false;
        }
        if (r.watch < 0) return;
        Watch& w = watches[static_cast<size_t>(r.watch)];
        std::erase(w.slots, slot);
        // The last collider has left: the Transform is released and the entry can serve another
        // one.
        if (w.slots.empty()) {
            w.transform->SetWatcher(nullptr);
            w.transform = nullptr;
            freeWatches.push_back(r.watch);
        }
        r.watch = -1;
    }

    void QueueSync(Record& r, int slot) {
        if (r.syncPending) return;
        r.syncPending = true;
        toSync.push_back(slot);
    }

    // ------------------------------------------------------------ pairs and events

    void AddPair(const Record& x, const Record& y) {
        Pair p;
        const bool xFirst = x.id < y.id;
        p.idA = xFirst ? x.id : y.id;
        p.idB = xFirst ? y.id : x.id;
        p.a = xFirst ? x.collider : y.collider;
        p.b = xFirst ? y.collider : x.collider;
        newPairs.push_back(p);
    }

    static bool PairLess(const Pair& l, const Pair& r) { return l.idA != r.idA ? l.idA < r.idA : l.idB < r.idB; }

    // A binary search, so `pairs` must stay sorted; Unregister erases from it without disturbing
    // the order. The pointer is good only until `pairs` changes, which any callback can cause.
    Pair* FindPair(std::uint64_t idA, std::uint64_t idB) {
        Pair key;
        key.idA = idA;
        key.idB = idB;
        const auto it = std::lower_bound(pairs.begin(), pairs.end(), key, PairLess);
        return it != pairs.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
    }

    // Broadphase candidates for a ray or a sweep; the exact test runs in the caller.
    struct CandidateCallback final : btBroadphaseRayCallback {
        std::vector<int>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
            return true;
        }
    };

    // Slots of broadphase colliders whose boxes the segment (grown by `grow`) touches.
    void Candidates(Vector3 from, Vector3 direction, float length, float grow) {
        // Shared scratch list: use it up before the next call. Its order is the broadphase tree's,
        // so callers that need a fixed order sort their results.
        candidates.clear();
        CandidateCallback cb;
        cb.out = &candidates;
        InitRay(cb, direction, length);
        broadphase.rayTest(ToBt(from), ToBt(from + direction * length), cb, btVector3(-grow, -grow, -grow),
                           btVector3(grow, grow, grow));
    }

    // Finds what a swept collider touched on the straight line from its last centre to the current
    // one. It is treated as a sphere of its bounding radius, whatever its shape. Candidates come
    // from the broadphase alone, so two swept colliders never meet each other.
    void Sweep(Record& r) {
        const Vector3 to = r.shape.center;
        const Vector3 from = r.sweepStarted ? r.sweepFrom : to;
        r.sweepFrom = to;
        r.sweepStarted = true;
        const Vector3 delta = to - from;
        const float length = Math::Magnitude(delta);
        // A collider that stood still has no direction, so any unit vector will do; with a length
        // of about 0 the test finds what it touches where it is.
        const Vector3 direction = length > 1e-6f ? delta / length : Math::Right;
        const float grow = PhysicsGeometry::BoundingRadius(r.shape);
        Candidates(from, direction, length, grow);
        const std::uint32_t interacts = layers.InteractionMask(r.layer);
        float solidAt = std::numeric_limits<float>::infinity();
        sweepHits.clear();
        for (int slot : candidates) {
            const Record& c = records[static_cast<size_t>(slot)];
            // The shift is done before the `&`: this reads bit `c.layer` of the mask.
            if (!c.valid || c.object == r.object || (interacts >> c.layer & 1u) == 0) continue;
            PhysicsGeometry::RayHit hit;
            // Starting inside counts as a hit at distance 0, so a pair lasts for as long as the
            // collider stays within the other shape.
            if (!PhysicsGeometry::RayCast(c.shape, from, direction, length, grow, true, hit)) continue;
            if (!c.trigger) solidAt = std::min(solidAt, hit.distance);
            sweepHits.push_back({slot, hit.distance});
        }
        // The path ends at the first solid collider: nothing behind a wall is touched.
        for (const SweepHit& h : sweepHits) {
            const Record& c = records[static_cast<size_t>(h.slot)];
            // With triggers at 0.2 and 0.5 and a wall at 0.4, the first trigger is kept and the
            // second dropped. The wall itself only makes a pair if the swept collider is a
            // trigger.
            if (h.distance <= solidAt && (r.trigger || c.trigger)) AddPair(r, c);
        }
    }

    // Builds the full list of trigger pairs touching now. The cache also holds body contacts, and
    // pairs whose boxes meet but whose shapes do not; both are dropped here.
    void CollectPairs() {
        newPairs.clear();
        btBroadphasePairArray& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            const btBroadphasePair& bp = array[i];
            const auto* o0 = static_cast<const btCollisionObject*>(bp.m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(bp.m_pProxy1->m_clientObject);
            const Record& a = records[static_cast<size_t>(o0->getUserIndex())];
            const Record& b = records[static_cast<size_t>(o1->getUserIndex())];
            if (!(a.trigger || b.trigger) || !a.valid || !b.valid) continue;
            if (PhysicsGeometry::Overlap(a.shape, b.shape)) AddPair(a, b);
        }
        for (size_t i = 0; i < sweptList.size(); ++i) {
            Record& r = records[static_cast<size_t>(sweptList[i])];
            if (r.valid) Sweep(r);
        }
        // Sorting brings equal pairs together for `unique` and gives MakeEvents and FindPair the
        // order they depend on.
        std::sort(newPairs.begin(), newPairs.end(), PairLess);
        newPairs.erase(std::unique(newPairs.begin(), newPairs.end(),
                                   [](const Pair& l, const Pair& r) { return l.idA == r.idA && l.idB == r.idB; }),
                       newPairs.end());
    }

    // Walks the old and new lists side by side, both sorted by ids. With old pairs 1-2 and 1-3 and
    // new pairs 1-3 and 2-4, 1-2 exits, 1-3 stays and 2-4 enters.
    void MakeEvents() {
        exits.clear();
        enters.clear();
        stays.clear();
        size_t i = 0;
        size_t j = 0;
        while (i < pairs.size() || j < newPairs.size()) {
            if (j == newPairs.size() || (i < pairs.size() && PairLess(pairs[i], newPairs[j]))) {
                // A pair whose Enter was never delivered ends silently, so no handler gets an Exit
                // without an Enter.
                if (pairs[i].announced) exits.push_back({EventKind::Exit, pairs[i].idA, pairs[i].idB, pairs[i].a, pairs[i].b});
                ++i;
            } else if (i == pairs.size() || PairLess(newPairs[j], pairs[i])) {
                enters.push_back({EventKind::Enter, newPairs[j].idA, newPairs[j].idB, newPairs[j].a, newPairs[j].b});
                ++j;
            } else {
                // Carries the flag over to the new list. A pair still waiting for its Enter gets
                // an Enter again, not a Stay.
                newPairs[j].announced = pairs[i].announced;
                const EventKind kind = pairs[i].announced ? EventKind::Stay : EventKind::Enter;
                (kind == EventKind::Stay ? stays : enters)
                    .push_back({kind, newPairs[j].idA, newPairs[j].idB, newPairs[j].a, newPairs[j].b});
                ++i;
                ++j;
            }
        }
        // `pairs` must be current before any callback runs, because Dispatch and Unregister look
        // there for what is still touching.
        pairs.swap(newPairs);
    }

    // Calls the hook on every live Behaviour of `self`'s object. False once either side is gone.
    static bool Notify(EventKind kind, const Ref<Collider>& self, const Ref<Collider>& other) {
        Collider* me = self.Get();
        if (me == nullptr || other.Get() == nullptr) return false;
        GameObject& go = me->GetGameObject();
        const auto& components = go.Components();
        // The size is read each time round, as a callback may add or remove components.
        for (size_t i = 0; i < components.size(); ++i) {
            // An object that was switched off hears no more, but the result is still true: the
            // other side may yet be told.
            if (!go.ActiveInHierarchy() || go.IsDestroyPending()) return true;
            Behaviour* b = components[i]->AsBehaviour();
            if (b == nullptr || !b->IsActiveAndEnabled() || b->IsDestroyPending()) continue;
            Collider& o = *other.Get();
            switch (kind) {
            case EventKind::Enter: BehaviourDispatch::TriggerEnter(*b, o); break;
            case EventKind::Stay: BehaviourDispatch::TriggerStay(*b, o); break;
            case EventKind::Exit: BehaviourDispatch::TriggerExit(*b, o); break;
            }
            // Checked before `go` is used again, since the object may have gone along with its
            // collider.
            if (!self || !other) return false;
        }
        return true;
    }

    // Tells the collider with the lower id first, then the other. An Exit is not looked up,
    // because its pair has already left `pairs`.
    void Dispatch(const Event& e) {
        if (!e.a || !e.b) return;
        if (e.kind != EventKind::Exit) {
            Pair* p = FindPair(e.idA, e.idB);
            if (p == nullptr) return;  // a callback took one of them out of the world already
            // Set before the handlers run: if one of them takes a collider out of the world,
            // Unregister sees the flag and sends the matching Exit.
            if (e.kind == EventKind::Enter) p->announced = true;
        }
        if (!Notify(e.kind, e.a, e.b)) return;
        // The first side's handlers may have ended the pair, and its Exit has then been sent
        // already; an Enter or Stay must not follow it.
        if (e.kind != EventKind::Exit && FindPair(e.idA, e.idB) == nullptr) return;
        Notify(e.kind, e.b, e.a);
    }

    void DispatchAll() {
        // Indexed: the lists are not touched by callbacks (leaving the world dispatches its own).
        for (size_t i = 0; i < exits.size(); ++i) Dispatch(exits[i]);
        for (size_t i = 0; i < enters.size(); ++i) Dispatch(enters[i]);
        for (size_t i = 0; i < stays.size(); ++i) Dispatch(stays[i]);
    }

    // ------------------------------------------------------------ queries

    [[nodiscard]] bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && owner->queriesHitTriggers);
    }

    // Exact hits of a ray (or a sphere of radius `inflate`) into `hits`, unsorted.
    void CastAll(Vector3 origin, Vector3 direction, float maxDistance, float inflate, LayerMask mask, bool triggers) {
        queryHits.clear();
        // An infinite maxDistance is allowed and is cut to LongestRay below; NaN and negative
        // values are refused.
        if (!Math::IsFinite(origin) || !Math::IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f ||
            !std::isfinite(inflate)) {
            Log::Error("[Physics]: a ray query got non-finite or negative values; nothing is hit");
            return;
        }
        const Vector3 dir = Math::Normalized(direction);
        // A normalised direction has a squared length of 1. One too short to normalise comes out
        // below this limit and hits nothing, without an error.
        if (glm::dot(dir, dir) < 0.5f) return;
        const float length = std::min(maxDistance, LongestRay);
        Candidates(origin, dir, length, inflate);
        for (int slot : candidates) {
            const Record& r = records[static_cast<size_t>(slot)];
            if (!r.valid || !mask.Contains(r.layer) || (r.trigger && !triggers)) continue;
            PhysicsGeometry::RayHit hit;
            if (!PhysicsGeometry::RayCast(r.shape, origin, dir, length, inflate, false, hit)) continue;
            RaycastHit out;
            out.collider = r.collider;
            out.distance = hit.distance;
            out.normal = hit.normal;
            // The sphere's centre at the hit, moved back along the normal to the surface. A sphere
            // of radius 0.5 going along +x from 0 towards a face at x = 3 stops at distance 2.5
            // with normal (-1, 0, 0), and the point is at x = 3.
            out.point = origin + dir * hit.distance - hit.normal * inflate;
            queryHits.push_back(out);
        }
    }

    // Ties in distance go to the lower collider id, so the result does not depend on the order of
    // the broadphase tree.
    static bool HitLess(const RaycastHit& l, const RaycastHit& r) {
        return l.distance != r.distance ? l.distance < r.distance : l.collider->Id() < r.collider->Id();
    }

    PhysicsWorld* owner = nullptr;
    // Members are constructed in this order: the dispatcher needs `config`, and the world needs
    // the dispatcher, broadphase and solver.
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;
    LayerTable layers;
    // The value CreateBullet gives to new bodies, as they do not take gravity from the Bullet
    // world.
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Record> records;
    std::vector<int> freeSlots;
    std::vector<int> broadList;  // slots with a Bullet object
    std::vector<int> sweptList;
    std::vector<int> bodyList;   // slots of simulated bodies (also in broadList)
    // Each watched transform with the slots of its colliders; a transform that changes puts its
    // broadphase slots on `toSync`, and only those are brought in line before a step or a query.
    struct Watch {
        Transform* transform = nullptr;
        std::vector<int> slots;
    };
    std::vector<Watch> watches;
    std::vector<int> freeWatches;
    std::vector<int> toSync;

    std::vector<Pair> pairs;     // overlapping now, sorted by ids
    std::vector<Pair> newPairs;
    std::vector<Event> exits;
    // Exits of Unregister, one list per nesting depth.
    std::vector<std::vector<Event>> endedByDepth;
    // How many Unregister calls are running inside each other; also the index of the next free
    // list in `endedByDepth`.
    size_t unregisterDepth = 0;
    std::vector<Event> enters;
    std::vector<Event> stays;
    std::vector<int> candidates;
    struct SweepHit {
        int slot;
        float distance;
    };
    std::vector<SweepHit> sweepHits;
    std::vector<RaycastHit> queryHits;
    std::vector<Collider*> checkScratch;
    std::uint64_t steps = 0;
    bool stepping = false;
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld& PhysicsWorld::For(Runtime& runtime) {
    // The first call creates the world and hands it to the runtime, which owns it from then on;
    // later calls find that same one.
    if (PhysicsWorld* world = runtime.GetSystem<PhysicsWorld>()) return *world;
    return static_cast<PhysicsWorld&>(runtime.AdoptSystem(std::make_unique<PhysicsWorld>(runtime), SystemOrder));
}

PhysicsWorld* PhysicsWorld::Find(const Runtime& runtime) { return runtime.GetSystem<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Runtime& owner) : impl(std::make_unique<Impl>(LayerTable::Active())), runtime(owner) {
    impl->owner = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally leave before the runtime drops its systems; any left lose their world.
    for (auto& r : impl->records) {
        if (r.inUse && r.collider != nullptr) {
            r.collider->worldSlot = -1;
            r.collider->world = nullptr;
            // The Transform still points at `impl` as its watcher, and `impl` is destroyed right
            // after this.
            r.collider->GetTransform().SetWatcher(nullptr);
        }
    }
}

void PhysicsWorld::Register(Collider& collider) {
    Impl& m = *impl;
    ENGINE_ASSERT(collider.worldSlot < 0, "collider registered twice");
    const int slot = m.AllocateSlot();
    // Taken only after AllocateSlot, which may have moved all records.
    Impl::Record& r = m.records[static_cast<size_t>(slot)];
    r = Impl::Record{};
    r.inUse = true;
    r.collider = &collider;
    r.object = &collider.GetGameObject();
    r.transform = &collider.GetTransform();
    r.id = collider.Id();
    r.layer = r.object->Layer();
    r.trigger = collider.IsTrigger();
    r.seenVersion = r.transform->ChangeVersion();
    m.StartWatching(r, slot);
    m.BuildShape(r);
    // Set before RefreshObject runs, as that passes over colliders that do not belong to this
    // world and reads the slot from here.
    collider.worldSlot = slot;
    collider.world = this;
    Rigidbody* rb = Impl::RegisteredBody(*r.object);
    const bool dynamic = rb != nullptr && !rb->IsKinematic();
    r.body = rb;
    r.kind = m.DesiredKind(r, rb, dynamic ? Impl::BodyCollider(*r.object) : nullptr);
    Impl::AddTo(m.ListOf(r), r, slot);
    m.CreateBullet(r, slot);
    // On a dynamic object the simulated collider may change (the first solid one wins).
    if (dynamic) m.RefreshObject(*r.object, false);
}

void PhysicsWorld::Unregister(Collider& collider) {
    Impl& m = *impl;
    const int slot = collider.worldSlot;
    // Not registered, or already gone: a second call does nothing.
    if (slot < 0) return;
    Impl::Record& r = m.records[static_cast<size_t>(slot)];
    GameObject& go = *r.object;
    const std::uint64_t id = r.id;
    // The order matters: removing the Bullet object, the list entry and the watch all read fields
    // that the reset below wipes. The id was copied for the same reason.
    m.DestroyBullet(r);
    m.RemoveFrom(m.ListOf(r), r);
    m.StopWatching(r, slot);
    r = Impl::Record{};
    m.freeSlots.push_back(slot);
    collider.worldSlot = -1;
    // Another collider of a dynamic object may now be the simulated one.
    m.RefreshObject(go, false);

    // End its pairs now: the collider may be about to be destroyed. The exits are collected in a
    // list per nesting depth (an exit handler may deactivate another collider) that keeps its
    // capacity, so a pooled bullet going out allocates nothing; reached by index, as a deeper
    // level may grow the outer list.
    const size_t level = m.unregisterDepth++;
    if (m.endedByDepth.size() <= level) m.endedByDepth.resize(level + 1);
    m.endedByDepth[level].clear();
    std::erase_if(m.pairs, [&](const Impl::Pair& p) {
        if (p.idA != id && p.idB != id) return false;
        if (p.announced) m.endedByDepth[level].push_back({Impl::EventKind::Exit, p.idA, p.idB, p.a, p.b});
        return true;
    });
    // The pairs are already out of `pairs`, so a handler that unregisters the other collider
    // cannot end one a second time. A call nested in a handler works on the next level's list.
    for (size_t i = 0; i < m.endedByDepth[level].size(); ++i) {
        const Impl::Event e = m.endedByDepth[level][i];
        m.Dispatch(e);
    }
    m.endedByDepth[level].clear();
    --m.unregisterDepth;
}

// Takes over a changed shape, centre or trigger flag. The flag can decide which collider is
// simulated: when the simulated one becomes a trigger, RefreshObject makes it a Follower and the
// next solid collider the Body.
void PhysicsWorld::ColliderChanged(Collider& collider) {
    Impl& m = *impl;
    const int slot = collider.worldSlot;
    if (slot < 0) return;
    Impl::Record& r = m.records[static_cast<size_t>(slot)];
    r.trigger = collider.IsTrigger();
    m.BuildShape(r);
    r.seenVersion = r.transform->ChangeVersion();
    m.RefreshObject(*r.object, false);
    Impl::Record& again = m.records[static_cast<size_t>(slot)];
    // Always rebuilt, since RefreshObject leaves a record alone when its kind and body are
    // unchanged, even if its size is not.
    m.Rebuild(again, slot, again.kind);
}

// Rebuilds every collider of the object, because mass, drag, gravity use and continuous mode are
// only read when the Bullet body is made.
void PhysicsWorld::RigidbodyChanged(Rigidbody& body) { impl->RefreshObject(body.GetGameObject(), true); }

void PhysicsWorld::SyncTransforms() { impl->SyncBroad(); }

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl;
    ENGINE_ASSERT(!m.stepping, "PhysicsWorld::Step called from a trigger callback");
    // Written as a negation so that NaN is refused too, along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    m.stepping = true;
    ++m.steps;
    m.SyncBroad();
    // Swept colliders only take up their Transforms here, so several moves between two steps
    // become one straight sweep from the last step's centre to the current one.
    for (size_t i = 0; i < m.sweptList.size(); ++i) {
        Impl::Record& r = m.records[static_cast<size_t>(m.sweptList[i])];
        const std::uint64_t version = r.transform->ChangeVersion();
        if (version != r.seenVersion || r.layer != r.object->Layer()) {
            r.seenVersion = version;
            r.layer = r.object->Layer();
            m.BuildShape(r);
        }
    }

    if (!m.bodyList.empty()) {
        for (int slot : m.bodyList) {
            Impl::Record& r = m.records[static_cast<size_t>(slot)];
            auto* body = static_cast<btRigidBody*>(r.bulletObject.get());
            Rigidbody& rb = *r.body;
            // Velocities set by game code go in before the forces and impulses, which then add to
            // them instead of being overwritten.
            if (rb.velocityDirty) {
                body->setLinearVelocity(ToBt(rb.velocity));
                body->setAngularVelocity(ToBt(rb.angularVelocity));
                body->activate(true);
                rb.velocityDirty = false;
            }
            const bool pushed = rb.pendingForce != Vector3(0.0f) || rb.pendingImpulse != Vector3(0.0f) ||
                                rb.pendingTorque != Vector3(0.0f) || rb.pendingAngularImpulse != Vector3(0.0f);
            if (pushed) {
                body->applyCentralForce(ToBt(rb.pendingForce));
                body->applyCentralImpulse(ToBt(rb.pendingImpulse));
                body->applyTorque(ToBt(rb.pendingTorque));
                body->applyTorqueImpulse(ToBt(rb.pendingAngularImpulse));
                body->activate(true);
                // Pending pushes count for one step only.
                rb.pendingForce = rb.pendingImpulse = rb.pendingTorque = rb.pendingAngularImpulse = Vector3(0.0f);
            }
        }
        // With 0 substeps Bullet advances once by exactly `dt`, with no splitting and no
        // interpolation.
        m.world.stepSimulation(dt, 0);
        for (int slot : m.bodyList) {
            Impl::Record& r = m.records[static_cast<size_t>(slot)];
            auto* body = static_cast<btRigidBody*>(r.bulletObject.get());
            Rigidbody& rb = *r.body;
            rb.velocity = FromBt(body->getLinearVelocity());
            rb.angularVelocity = FromBt(body->getAngularVelocity());
            // A sleeping body has not moved, so its Transform is left untouched; its velocities
            // were still copied above.
            if (!body->isActive()) continue;
            const btTransform& t = body->getWorldTransform();
            const Quaternion rotation = FromBt(t.getRotation());
            const Vector3 centre = FromBt(t.getOrigin());
            if (!Math::IsFinite(centre)) continue;
            Transform& transform = r.collider->GetTransform();
            // Goes from the collider's centre back to the object's pivot. With Center (0, 1, 0),
            // scale 1 and no rotation, a body at (3, 1.5, 0) puts the object at (3, 0.5, 0); at
            // scale 2 the offset would be 2.
            const Vector3 offset = rotation * (r.collider->Center() * transform.LossyScale());
            transform.SetPositionAndRotation(centre - offset, rotation);
            // Marks our own write as seen, so the sync below does not take it for a teleport and
            // push it back into Bullet.
            r.seenVersion = transform.ChangeVersion();
            m.BuildShape(r);
        }
        // Colliders that ride on the bodies (children, extra colliders) follow them now.
        m.SyncBroad();
    } else {
        // CollectPairs reads the broadphase's pair cache. stepSimulation refreshes it as part of
        // its work; with no bodies that step is skipped and only the refresh is done.
        m.broadphase.calculateOverlappingPairs(&m.dispatcher);
    }

    m.CollectPairs();
    m.MakeEvents();
    m.stepping = false;
    // Callbacks run last, when Transforms, shapes and pairs are settled, so handlers may move,
    // query or remove colliders without disturbing the loops above.
    m.DispatchAll();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
    Impl& m = *impl;
    if (autoSyncTransforms) m.SyncBroad();
    m.CastAll(origin, direction, maxDistance, 0.0f, mask, m.HitsTriggers(triggers));
    if (m.queryHits.empty()) return std::nullopt;
    // Only the nearest hit is wanted, so the list is searched and not sorted.
    return *std::min_element(m.queryHits.begin(), m.queryHits.end(), Impl::HitLess);
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& results, QueryTriggerInteraction triggers) {
    Impl& m = *impl;
    if (autoSyncTransforms) m.SyncBroad();
    m.CastAll(origin, direction, maxDistance, 0.0f, mask, m.HitsTriggers(triggers));
    std::sort(m.queryHits.begin(), m.queryHits.end(), Impl::HitLess);
    results.assign(m.queryHits.begin(), m.queryHits.end());
    return static_cast<int>(results.size());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   LayerMask mask, QueryTriggerInteraction triggers) {
    Impl& m = *impl;
    // CastAll only checks that the radius is finite, so a negative one has to be caught here.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::ErrorF("[Physics]: sphere cast got radius {}; nothing is hit", radius);
        return std::nullopt;
    }
    if (autoSyncTransforms) m.SyncBroad();
    m.CastAll(origin, direction, maxDistance, radius, mask, m.HitsTriggers(triggers));
    if (m.queryHits.empty()) return std::nullopt;
    return *std::min_element(m.queryHits.begin(), m.queryHits.end(), Impl::HitLess);
}

int PhysicsWorld::OverlapSphere(Vector3 centre, float radius, LayerMask mask, std::vector<Collider*>& results,
                                QueryTriggerInteraction triggers) {
    Impl& m = *impl;
    // Cleared before the checks, so bad input leaves an empty list and not the previous results.
    results.clear();
    if (!Math::IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        Log::ErrorF("[Physics]: overlap sphere got non-finite values or radius {}; nothing is found", radius);
        return 0;
    }
    if (autoSyncTransforms) m.SyncBroad();
    const bool hitTriggers = m.HitsTriggers(triggers);
    // A ray of no length grown by the radius: the broadphase's box test without its allocation.
    m.Candidates(centre, Math::Right, 0.0f, radius);
    for (int slot : m.candidates) {
        const Impl::Record& r = m.records[static_cast<size_t>(slot)];
        if (!r.valid || !mask.Contains(r.layer) || (r.trigger && !hitTriggers)) continue;
        // Touching counts. The distance is 0 inside a shape, so a radius of 0 finds the colliders
        // that contain the point.
        if (PhysicsGeometry::DistanceToPoint(r.shape, centre) <= radius) results.push_back(r.collider);
    }
    std::sort(results.begin(), results.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
    return static_cast<int>(results.size());
}

// Runs the full overlap into a list of its own that keeps its capacity, so a caller's results are
// not touched.
bool PhysicsWorld::CheckSphere(Vector3 centre, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    return OverlapSphere(centre, radius, mask, impl->checkScratch, triggers) > 0;
}

bool PhysicsWorld::LayersInteract(int a, int b) const { return impl->layers.Interacts(a, b); }

void PhysicsWorld::SetLayersInteract(int a, int b, bool interact) {
    // Applying a table puts every broadphase collider in again, so a call that changes nothing
    // stops here.
    if (impl->layers.Interacts(a, b) == interact) return;
    LayerTable table = impl->layers;
    table.SetInteracts(a, b, interact);
    SetLayerTable(table);
}

void PhysicsWorld::SetLayerTable(const LayerTable& table) {
    Impl& m = *impl;
    // Swept colliders need no rebuild, as Sweep reads the mask anew each step. Pairs that no
    // longer interact are missing from the next step's list and get their Exit there.
    m.layers = table;
    // Pairs are filtered when they form: put every collider in again.
    const std::vector<int> slots = m.broadList;
    for (int slot : slots) {
        Impl::Record& r = m.records[static_cast<size_t>(slot)];
        m.Rebuild(r, slot, r.kind);
    }
}

Vector3 PhysicsWorld::Gravity() const { return impl->gravity; }

void PhysicsWorld::SetGravity(Vector3 value) {
    if (!Math::IsFinite(value)) {
        Log::Error("[Physics]: gravity must be finite; ignored");
        return;
    }
    Impl& m = *impl;
    m.gravity = value;
    m.world.setGravity(ToBt(value));
    // Bodies are created with world gravity disabled, so each must be given the new value, and
    // woken, or a sleeping one would go on resting.
    for (int slot : m.bodyList) {
        Impl::Record& r = m.records[static_cast<size_t>(slot)];
        auto* body = static_cast<btRigidBody*>(r.bulletObject.get());
        body->setGravity(r.body->UseGravity() ? ToBt(value) : btVector3(0, 0, 0));
        body->activate(true);
    }
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    const Impl& m = *impl;
    Stats s;
    // Each registered collider is in exactly one of the two lists, so the sum counts none twice.
    s.colliders = static_cast<int>(m.broadList.size() + m.sweptList.size());
    s.sweptColliders = static_cast<int>(m.sweptList.size());
    s.dynamicBodies = static_cast<int>(m.bodyList.size());
    s.triggerPairs = static_cast<int>(m.pairs.size());
    // Counts box overlaps, including those of solid bodies, so it can differ from triggerPairs,
    // which counts exact touches. The cast is there because Bullet's getter is not const; nothing
    // is changed.
    s.broadphasePairs = const_cast<btDbvtBroadphase&>(m.broadphase).getOverlappingPairCache()->getNumOverlappingPairs();
    s.steps = m.steps;
    return s;
}

}  // namespace Engine
