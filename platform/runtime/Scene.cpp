/*
 * Answers questions about scenes and passes load requests to the current runtime's scene loader. A
 * Scene holds only a number that is looked up again on each query, so a handle kept after its
 * scene is gone gives empty results instead of a dangling pointer. Loads first find the
 * registration by name, then go to the loader either queued or at once.
 */
#include "platform/runtime/Scene.h"

#include "platform/runtime/detail/Runtime.h"

namespace platform
{
namespace
{
detail::SceneLoader& Loader() { return detail::Runtime::Current().scenes; }
} // namespace

std::string Scene::Name() const
{
    const SceneData* s = Loader().Find(m_handle);
    return s && s->loaded ? s->name : std::string();
}

int Scene::BuildIndex() const
{
    const SceneData* s = Loader().Find(m_handle);
    // -1 stands for a scene that is unknown or not loaded, since 0 is a real build index.
    return s && s->loaded ? s->buildIndex : -1;
}

bool Scene::IsLoaded() const
{
    const SceneData* s = Loader().Find(m_handle);
    return s && s->loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    // Unlike Name, this does not ask for loaded. The pointers do not own the objects, and the list
    // is a snapshot that later changes do not update.
    if (const SceneData* s = Loader().Find(m_handle))
        for (const auto& r : s->roots) out.push_back(r.get());
    return out;
}

namespace SceneManager
{
void Register(std::string name, int buildIndex, SceneBuilder builder)
{
    Loader().Register(std::move(name), buildIndex, std::move(builder));
}

bool IsRegistered(std::string_view name) { return Loader().FindRegistration(name) != nullptr; }

std::string NameOfBuildIndex(int buildIndex) { return Loader().NameOfBuildIndex(buildIndex); }

int SceneCountInBuildSettings() { return Loader().RegistrationCount(); }

std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    const auto* reg = Loader().FindRegistration(name);
    if (!reg) return nullptr;
    return Loader().QueueLoad(*reg, mode);
}

Scene LoadScene(std::string_view name, LoadSceneMode mode)
{
    const auto* reg = Loader().FindRegistration(name);
    if (!reg) return {};
    // A copy: the builder may register scenes.
    const detail::SceneLoader::Registration copy = *reg;
    return Loader().LoadNow(copy, mode);
}

Scene GetActiveScene()
{
    const SceneData* s = Loader().Active();
    // Handle 0 makes a Scene whose IsValid is false.
    return Scene(s ? s->handle : 0);
}

bool SetActiveScene(Scene scene)
{
    SceneData* s = Loader().Find(scene.Handle());
    if (!s || !s->loaded) return false;
    // The active scene counts as success without a second SetActive call.
    if (s == Loader().Active()) return true;
    Loader().SetActive(s);
    return true;
}

Scene GetSceneByName(std::string_view name)
{
    // Several copies of a scene may share a name; the first in search order wins.
    for (SceneData* s : Loader().SearchOrder())
        if (s->name == name) return Scene(s->handle);
    return {};
}

std::vector<Scene> LoadedScenes()
{
    std::vector<Scene> out;
    for (SceneData* s : Loader().SearchOrder()) out.emplace_back(s->handle);
    return out;
}

int SceneCount()
{
    int n = 0;
    // The keep-alive scene is left out, so with it and two others loaded this gives 2 while
    // LoadedScenes returns 3.
    for (SceneData* s : Loader().SearchOrder()) n += s != Loader().KeepAlive() ? 1 : 0;
    return n;
}

Event<Scene, Scene>& ActiveSceneChanged() { return Loader().activeSceneChanged; }
Event<Scene, LoadSceneMode>& SceneLoaded() { return Loader().sceneLoaded; }
} // namespace SceneManager
} // namespace platform
