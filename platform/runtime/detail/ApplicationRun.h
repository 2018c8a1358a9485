#pragma once
// The application's state for one engine run: the seed, the log's development switch, the prefs
// store (and its Persistence phase) and the template registry, set up when a run starts and
// reset when it ends, so runs in one process (tests) never see each other's.
#include "platform/runtime/Engine.h"

namespace platform::detail
{
class ApplicationRun final : public EngineSystem
{
public:
    /// Throws std::runtime_error when another process holds the data folder's store.
    explicit ApplicationRun(const EngineConfig& config);
    /// Forgets the run's templates and closes the store (after every object is gone).
    ~ApplicationRun() override;
    ApplicationRun(const ApplicationRun&) = delete;
    ApplicationRun& operator=(const ApplicationRun&) = delete;

    std::span<const Phase> Phases() const override;
    /// Persistence: pending values reach disk within a second of real time.
    void Run(Phase phase) override;
};
} // namespace platform::detail
