#pragma once
// Something that must not move before the room's navigation mesh exists: the player character,
// enemies, and the one-shot NavMeshCallback of a room change. NavMeshController tells it when the
// mesh of the current room is ready.
namespace Kelvarin::LevelSystem {

class INavMeshAgent {
public:
    virtual ~INavMeshAgent() = default;
    virtual void OnNavMeshUpdated() = 0;
};

}  // namespace Kelvarin::LevelSystem
