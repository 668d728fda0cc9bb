#pragma once
// Progress of one asynchronous navigation mesh build, as NavMeshSurface::BuildNavMeshAsync hands
// it out. Main thread only: `isDone` turns true, and `completed` is raised once, during the
// frame (its start) in which the finished mesh was installed, or in which the build failed.
// Until then the previous mesh keeps serving agents and queries.
#include "engine/core/Event.h"

namespace Engine {

struct NavMeshBuildOperation {
    bool isDone = false;
    bool succeeded = false;  // a mesh from this build (or a later one covering it) is installed
    Event<> completed;
};

}  // namespace Engine
