#pragma once
// What the buff choice asks of the endless mode's waves: its wave timer held while the choice is
// open, and the next round started once the choice is made or closed. The endless mode implements
// it and hands it to BufferChoiceController when it is built.
namespace Kelvarin::Buffer {

class IWuJinRounds {
public:
    virtual ~IWuJinRounds() = default;
    // The wave timer exists while an endless run is going.
    [[nodiscard]] virtual bool HasWaveTimer() const = 0;
    virtual void PauseWaveTimer() = 0;
    virtual void ResumeWaveTimer() = 0;
    // The wave timer starts over from a full wave.
    virtual void StartTimer() = 0;
    // `batches` batches of random enemies join the room.
    virtual void AddRandomEnemy(int batches) = 0;
};

}  // namespace Kelvarin::Buffer
