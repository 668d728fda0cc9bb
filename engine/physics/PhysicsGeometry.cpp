/*
 * Shape maths without stored state: it turns a collider's local shape and Transform into a
 * world-space shape, then answers overlap, distance and ray questions about such shapes. Build
 * fills the fields that the tests read. Spheres and capsules share one form, a segment with a
 * radius, where a sphere's segment has zero length. Points, segments and rays are tested against a
 * box in the box's own space, where its faces line up with the axes. In Overlap, shapes that
 * exactly touch count as overlapping.
 */
#include "engine/physics/PhysicsGeometry.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::PhysicsGeometry {
namespace {

// Applied after scaling, so even an object scaled to zero keeps a shape with some extent.
constexpr float MinimumSize = 1e-3f;

Vector3 AxisVector(int axis) {
    Vector3 v{0.0f};
    v[axis] = 1.0f;
    return v;
}

// Squared distance from a point (in box space) to the box [-h, h].
float PointBoxSqrLocal(Vector3 p, Vector3 h) {
    // On each axis this is the excess beyond the face, or 0 between the faces. For p = (3, 0, 1)
    // and h = (1, 1, 1), d is (2, 0, 0) and the result 4; a point inside gives 0.
    const Vector3 d = glm::max(glm::abs(p) - h, Vector3(0.0f));
    return glm::dot(d, d);
}

float SegmentBoxSqr(const WorldShape& box, Vector3 a, Vector3 b) {
    // For a unit quaternion the conjugate is the inverse, so this turns world directions into box
    // space.
    const Quaternion inv = glm::conjugate(box.rotation);
    const Vector3 la = inv * (a - box.center);
    const Vector3 lb = inv * (b - box.center);
    // The distance along the segment is convex: narrow the minimum down by golden-section search.
    float lo = 0.0f;
    float hi = 1.0f;
    constexpr float g = 0.6180339887f;
    // The probes sit at about 0.382 and 0.618 of the interval. With this ratio one of them lands
    // on a probe position of the narrowed interval, so each round needs only one new distance.
    float x1 = hi - g * (hi - lo);
    float x2 = lo + g * (hi - lo);
    float f1 = PointBoxSqrLocal(la + (lb - la) * x1, box.halfExtents);
    float f2 = PointBoxSqrLocal(la + (lb - la) * x2, box.halfExtents);
    // A probe at 0 already touches the box and nothing can be smaller, so the search ends there.
    // Otherwise 28 rounds shrink the interval to about 0.0000014 of the segment.
    for (int i = 0; i < 28 && f1 > 0.0f && f2 > 0.0f; ++i) {
        if (f1 < f2) {
            // The left probe is nearer, so by convexity the minimum cannot lie beyond x2.
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = PointBoxSqrLocal(la + (lb - la) * x1, box.halfExtents);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = PointBoxSqrLocal(la + (lb - la) * x2, box.halfExtents);
        }
    }
    // The probes only approach the ends of the segment, so both ends are measured too. For a
    // sphere all four values are the same.
    return std::min({f1, f2, PointBoxSqrLocal(la, box.halfExtents), PointBoxSqrLocal(lb, box.halfExtents)});
}

// Projects both boxes on each candidate axis and looks for a gap. One gap proves them apart; if no
// axis shows one, they overlap.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    // Separating axes: 3 + 3 face normals and 9 edge cross products.
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    const Vector3 t = b.center - a.center;
    Vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = ra[i];
    for (int i = 0; i < 3; ++i) axes[n++] = rb[i];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vector3 c = glm::cross(ra[i], rb[j]);
            // Parallel edges give a cross product near zero, whose direction is mostly rounding
            // noise, so it is left out.
            if (glm::dot(c, c) > 1e-8f) axes[n++] = c;
        }
    }
    for (int k = 0; k < n; ++k) {
        const Vector3 l = axes[k];
        float pa = 0.0f;
        float pb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // The axes need not be unit length: both reaches and the centre distance scale alike
            // with l.
            pa += a.halfExtents[i] * std::fabs(glm::dot(ra[i], l));
            pb += b.halfExtents[i] * std::fabs(glm::dot(rb[i], l));
        }
        // Strict, so touching boxes overlap: for aligned unit cubes with centres 1 apart, 1 > 0.5
        // + 0.5 is false.
        if (std::fabs(glm::dot(t, l)) > pa + pb) return false;
    }
    return true;
}

// Needs a unit `dir`, as the quadratic has no leading factor. It gives the nearer root, which is
// negative when the origin is inside. From 5 away, straight at a sphere of radius 1: b = -5, c =
// 24, disc = 1 and t = 4.
bool RaySphere(Vector3 origin, Vector3 dir, Vector3 centre, float r, float& t) {
    const Vector3 m = origin - centre;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away from it.
    if (c > 0.0f && b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

}  // namespace

namespace {
// Takes a ray already in box space and tests it against the box's 12 edges, each as a capsule of
// the given radius. The capsules' end spheres also round off the corners.
bool RayRoundedEdges(const WorldShape& box, Vector3 localOrigin, Vector3 localDirection, float maxDistance, float radius,
                     RayHit& hit) {
    const Vector3 h = box.halfExtents;
    bool found = false;
    RayHit best;
    best.distance = std::numeric_limits<float>::infinity();
    // For each axis, the signs su and sv pick the four edges that run parallel to it.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2) {
            for (int sv = -1; sv <= 1; sv += 2) {
                WorldShape edge;
                edge.type = ColliderShape::Capsule;
                edge.radius = radius;
                Vector3 a{0.0f};
                a[u] = h[u] * static_cast<float>(su);
                a[v] = h[v] * static_cast<float>(sv);
                Vector3 b = a;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                edge.segmentA = a;
                edge.segmentB = b;
                RayHit candidate;
                // No further inflation, since the edge already has the full radius. Starts within
                // that radius were dealt with by the caller, so inside hits are off.
                if (RayCast(edge, localOrigin, localDirection, maxDistance, 0.0f, false, candidate) &&
                    candidate.distance < best.distance) {
                    best = candidate;
                    found = true;
                }
            }
        }
    }
    if (!found) return false;
    hit.distance = best.distance;
    // Distances are the same in both spaces; only the normal has to be turned back to the world.
    hit.normal = box.rotation * best.normal;
    return true;
}
}  // namespace

// Computes the world shape and its bounds in one go. On failure it returns false and leaves `out`
// untouched.
bool Build(ColliderShape type, const Collider::LocalShape& local, Vector3 localCenter, const Transform& transform,
           WorldShape& out) {
    const Matrix4& m = transform.LocalToWorldMatrix();
    const Vector3 centre = Vector3(m * Vector4(localCenter, 1.0f));
    const Quaternion rotation = transform.Rotation();
    // Mirroring with a negative scale does not change the size.
    const Vector3 scale = glm::abs(transform.LossyScale());
    if (!Math::IsFinite(centre) || !Math::IsFinite(scale) || !std::isfinite(rotation.w) || !std::isfinite(rotation.x) ||
        !std::isfinite(rotation.y) || !std::isfinite(rotation.z)) {
        return false;
    }
    WorldShape s;
    s.type = type;
    s.center = centre;
    s.rotation = rotation;
    switch (type) {
    case ColliderShape::Box: {
        s.halfExtents = glm::max(local.size * scale * 0.5f, Vector3(MinimumSize * 0.5f));
        const glm::mat3 r = glm::mat3_cast(rotation);
        Vector3 e{0.0f};
        // Each turned box axis adds its absolute reach to the world box. With half extents of 1
        // and a 45 degree turn about z, the x extent is 0.707 + 0.707, about 1.414.
        for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * s.halfExtents[i];
        s.bounds = {centre, e};
        break;
    }
    case ColliderShape::Sphere:
        // A sphere stays round under uneven scale by taking the largest factor.
        s.radius = std::max(local.radius * std::max({scale.x, scale.y, scale.z}), MinimumSize);
        s.segmentA = s.segmentB = centre;
        s.bounds = {centre, Vector3(s.radius)};
        break;
    case ColliderShape::Capsule: {
        const int axis = std::clamp(local.direction, 0, 2);
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        s.radius = std::max(local.radius * across, MinimumSize);
        // Half the full length, caps included. Radius 0.5 and height 2 at scale 1 give 1, so the
        // segment ends lie 0.5 from the centre. With height 0.5 it is raised to 0.5 and both ends
        // meet at the centre.
        const float half = std::max(local.height * scale[axis] * 0.5f, s.radius);
        const Vector3 dir = rotation * AxisVector(axis);
        s.segmentA = centre - dir * (half - s.radius);
        s.segmentB = centre + dir * (half - s.radius);
        s.bounds = Bounds::FromMinMax(glm::min(s.segmentA, s.segmentB) - Vector3(s.radius),
                                      glm::max(s.segmentA, s.segmentB) + Vector3(s.radius));
        break;
    }
    }
    out = s;
    return true;
}

// Radius about the shape's centre that holds it in every orientation: for a box, the distance to a
// corner.
float BoundingRadius(const WorldShape& shape) {
    switch (shape.type) {
    case ColliderShape::Box: return Math::Magnitude(shape.halfExtents);
    case ColliderShape::Sphere: return shape.radius;
    case ColliderShape::Capsule: return Math::Distance(shape.segmentA, shape.segmentB) * 0.5f + shape.radius;
    }
    return 0.0f;
}

float PointSegmentSqr(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length, as a sphere has, would divide by zero; t = 0 then measures to its
    // one point.
    const float t = len2 > 0.0f ? Math::Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
    const Vector3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Finds the nearest points p1 + d1 * s and p2 + d2 * t with s and t held to 0..1. Segments shorter
// than the tolerance are treated as points, which covers spheres.
float SegmentSegmentSqr(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = Math::Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = Math::Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom is near zero and s is not unique, so it starts from 0
            // and t follows from it.
            s = denom > eps ? Math::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t falls off its segment it is set to the nearer end, and s must then be worked
            // out again for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = Math::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Math::Clamp01((b - c) / a);
            }
        }
    }
    const Vector3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

float DistanceToPoint(const WorldShape& shape, Vector3 point) {
    switch (shape.type) {
    case ColliderShape::Box: {
        const Vector3 local = glm::conjugate(shape.rotation) * (point - shape.center);
        return std::sqrt(PointBoxSqrLocal(local, shape.halfExtents));
    }
    case ColliderShape::Sphere: return std::max(0.0f, Math::Distance(point, shape.center) - shape.radius);
    case ColliderShape::Capsule:
        return std::max(0.0f, std::sqrt(PointSegmentSqr(point, shape.segmentA, shape.segmentB)) - shape.radius);
    }
    return std::numeric_limits<float>::infinity();
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    // Cheap rejection by world bounds before the exact test, so the bounds must never be smaller
    // than the shape.
    if (!a.bounds.Intersects(b.bounds)) return false;
    const bool aRound = a.type != ColliderShape::Box;
    const bool bRound = b.type != ColliderShape::Box;
    if (aRound && bRound) {
        const float r = a.radius + b.radius;
        return SegmentSegmentSqr(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= r * r;
    }
    if (!aRound && !bRound) return BoxBox(a, b);
    const WorldShape& box = aRound ? b : a;
    const WorldShape& round = aRound ? a : b;
    return SegmentBoxSqr(box, round.segmentA, round.segmentB) <= round.radius * round.radius;
}

// Expects a unit `direction`, so that distances come out in world units. A positive `inflate`
// grows the shape by that radius, which makes the ray the path of a sphere's centre.
bool RayCast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float inflate,
             bool hitFromInside, RayHit& hit) {
    switch (shape.type) {
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
        const float r = shape.radius + inflate;
        const Vector3 a = shape.segmentA;
        const Vector3 b = shape.segmentB;
        if (PointSegmentSqr(origin, a, b) <= r * r) {
            if (!hitFromInside) return false;
            hit = {0.0f, -direction};
            return true;
        }
        float best = std::numeric_limits<float>::infinity();
        float t = 0.0f;
        // The capsule is its cylinder body plus two end spheres: the first entry into any of them.
        if (RaySphere(origin, direction, a, r, t) && t >= 0.0f) best = std::min(best, t);
        if (RaySphere(origin, direction, b, r, t) && t >= 0.0f) best = std::min(best, t);
        const Vector3 ba = b - a;
        const float baba = glm::dot(ba, ba);
        // A sphere has no cylinder part; the end-sphere tests above are enough.
        if (baba > 1e-12f) {
            const Vector3 oa = origin - a;
            const float bard = glm::dot(ba, direction);
            const float baoa = glm::dot(ba, oa);
            const float k2 = baba - bard * bard;
            // Near zero when the ray runs along the axis; it can then enter only through an end
            // sphere.
            if (k2 > 1e-12f) {
                const float k1 = baba * glm::dot(oa, direction) - baoa * bard;
                const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
                const float h = k1 * k1 - k2 * k0;
                if (h >= 0.0f) {
                    t = (-k1 - std::sqrt(h)) / k2;
                    // Position along the axis scaled by its length, so 0..baba is the stretch
                    // between the ends. Entries beyond it belong to the end spheres.
                    const float y = baoa + t * bard;
                    if (t >= 0.0f && y > 0.0f && y < baba) best = std::min(best, t);
                }
            }
        }
        if (!(best <= maxDistance)) return false;
        const Vector3 p = origin + direction * best;
        const float len2 = baba;
        const float s = len2 > 1e-12f ? Math::Clamp01(glm::dot(p - a, ba) / len2) : 0.0f;
        hit.distance = best;
        hit.normal = Math::Normalized(p - (a + ba * s));
        if (glm::dot(hit.normal, hit.normal) < 0.5f) hit.normal = -direction;
        return true;
    }
    case ColliderShape::Box: {
        const Quaternion inv = glm::conjugate(shape.rotation);
        const Vector3 o = inv * (origin - shape.center);
        const Vector3 d = inv * direction;
        const Vector3 h = shape.halfExtents + Vector3(inflate);
        const bool inside = inflate > 0.0f ? PointBoxSqrLocal(o, shape.halfExtents) <= inflate * inflate
                                           : (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z);
        if (inside) {
            if (!hitFromInside) return false;
            hit = {0.0f, -direction};
            return true;
        }
        float tmin = -std::numeric_limits<float>::infinity();
        // Starting from maxDistance makes the range limit part of the same interval test.
        float tmax = maxDistance;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces hits only if it already runs between them;
            // skipping it also avoids dividing by almost zero.
            if (std::fabs(d[i]) < 1e-9f) {
                if (std::fabs(o[i]) > h[i]) return false;
                continue;
            }
            const float invD = 1.0f / d[i];
            float t1 = (-h[i] - o[i]) * invD;
            float t2 = (h[i] - o[i]) * invD;
            if (t1 > t2) std::swap(t1, t2);
            // The face entered last is where the ray meets the box, and its axis gives the normal.
            // From (-3, 0, 0) along +x to a box with half extents 1, tmin is 2 and the normal -x.
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
            }
            tmax = std::min(tmax, t2);
        }
        // The origin is outside, so a real entry has tmin >= 0.
        if (axis < 0 || tmin > tmax || tmin < 0.0f) return false;
        const Vector3 p = o + d * tmin;
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        // An entry point over the original face is a true hit on the flat part, merely moved
        // outwards by `inflate`.
        if (inflate <= 0.0f || (std::fabs(p[u]) <= shape.halfExtents[u] && std::fabs(p[v]) <= shape.halfExtents[v])) {
            Vector3 n{0.0f};
            n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
            hit.distance = tmin;
            hit.normal = shape.rotation * n;
            return true;
        }
        // Beyond a face the grown box is rounded: its edges are capsules of the grow radius.
        return RayRoundedEdges(shape, o, d, maxDistance, inflate, hit);
    }
    }
    return false;
}

}  // namespace Engine::PhysicsGeometry
