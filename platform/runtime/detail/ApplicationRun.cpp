/*
 * Sets up the process-wide state that one engine run depends on and releases it when the run ends.
 * The constructor seeds the random state and settles the data folder before it opens the prefs
 * store there. From then on the Persistence phase ticks the store with real time, until the
 * destructor closes it.
 */
#include "platform/runtime/detail/ApplicationRun.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

#include <stdexcept>

namespace platform::detail
{
void ClearTemplates();

ApplicationRun::ApplicationRun(const EngineConfig& config)
{
    Random::InitState(config.seed);
    if (config.dev) Log::SetDebugBuild(true);
    Diagnostics::ResetOnce();
    if (!config.dataDir.empty()) Application::SetPersistentDataPath(config.dataDir);
    Prefs::SetJournal(config.saveJournal);
    if (Prefs::Open(Application::PersistentDataPath()) == Prefs::OpenResult::FolderInUse)
        throw std::runtime_error("another Aegis City is running on the data folder " +
                                 Application::PersistentDataPath() + "; only one may use it at a time");
}

ApplicationRun::~ApplicationRun()
{
    // Templates belong to a run: the next engine registers its own.
    ClearTemplates();
    Prefs::Close();
}

std::span<const Phase> ApplicationRun::Phases() const
{
    // Static, so the returned span stays valid after the call.
    static constexpr Phase kPhases[] = {Phase::Persistence};
    return kPhases;
}

void ApplicationRun::Run(Phase)
{
    Prefs::Tick(Time::RealtimeSinceStartup());
}
} // namespace platform::detail
