#include "platform/runtime/Scene.h"

#include "platform/runtime/Engine.h"

namespace platform
{
std::string Scene::Name() const
{
    const SceneData* s = Engine::Get().FindScene(m_handle);
    return s && s->loaded ? s->name : std::string();
}

int Scene::BuildIndex() const
{
    const SceneData* s = Engine::Get().FindScene(m_handle);
    return s && s->loaded ? s->buildIndex : -1;
}

bool Scene::IsLoaded() const
{
    const SceneData* s = Engine::Get().FindScene(m_handle);
    return s && s->loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    if (const SceneData* s = Engine::Get().FindScene(m_handle))
        for (const auto& r : s->roots) out.push_back(r.get());
    return out;
}

namespace SceneManager
{
namespace
{
const Engine::SceneRegistration* FindRegistration(std::string_view name)
{
    for (const auto& r : Engine::Get().Registrations())
        if (r.name == name) return &r;
    return nullptr;
}
} // namespace

void Register(std::string name, int buildIndex, SceneBuilder builder)
{
    auto& regs = Engine::Get().Registrations();
    for (auto& r : regs)
    {
        if (r.name == name)
        {
            r = {std::move(name), buildIndex, std::move(builder)};
            return;
        }
    }
    regs.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool IsRegistered(std::string_view name) { return FindRegistration(name) != nullptr; }

std::string NameOfBuildIndex(int buildIndex)
{
    for (const auto& r : Engine::Get().Registrations())
        if (r.buildIndex == buildIndex) return r.name;
    return {};
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    const auto* reg = FindRegistration(name);
    if (!reg) return nullptr;
    return Engine::Get().QueueLoad(*reg, mode);
}

Scene LoadScene(std::string_view name, LoadSceneMode mode)
{
    const auto* reg = FindRegistration(name);
    if (!reg) return {};
    const Engine::SceneRegistration copy = *reg;
    return Engine::Get().LoadNow(copy, mode);
}

Scene GetActiveScene()
{
    const SceneData* s = Engine::Get().ActiveScene();
    return Scene(s ? s->handle : 0);
}

bool SetActiveScene(Scene scene)
{
    SceneData* s = Engine::Get().FindScene(scene.Handle());
    if (!s || !s->loaded) return false;
    if (s == Engine::Get().ActiveScene()) return true;
    Engine::Get().SetActive(s);
    return true;
}

Scene GetSceneByName(std::string_view name)
{
    for (SceneData* s : Engine::Get().SearchOrder())
        if (s->name == name) return Scene(s->handle);
    return {};
}

std::vector<Scene> LoadedScenes()
{
    std::vector<Scene> out;
    for (SceneData* s : Engine::Get().SearchOrder()) out.emplace_back(s->handle);
    return out;
}

int SceneCount()
{
    int n = 0;
    for (SceneData* s : Engine::Get().SearchOrder()) n += s != Engine::Get().KeepAliveScene() ? 1 : 0;
    return n;
}

Event<Scene, Scene>& ActiveSceneChanged() { return Engine::Get().activeSceneChanged; }
Event<Scene, LoadSceneMode>& SceneLoaded() { return Engine::Get().sceneLoaded; }
} // namespace SceneManager
} // namespace platform
