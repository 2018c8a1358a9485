/*
 * Keeps two sets of city settings with their seeds, turns each into a layout on first request, and
 * registers one scene per entry whose builder assembles the city when it runs. Those builders
 * capture just an index and look the layout and mood up again, so registering generates no city.
 * One more scene, numbered right after the environments, shows entry 0 with a camera of its own
 * and no quests.
 */
#include "content/city/EnvironmentScenes.h"

#include "content/city/CityBuilder.h"
#include "content/effects/CityMoodSetter.h"
#include "content/effects/RadarDishes.h"
#include "content/quests/Quests.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

#include <map>

namespace content
{
using namespace platform;

const std::vector<EnvironmentDefinition>& Environments()
{
    static const std::vector<EnvironmentDefinition> list = [] {
        CitySettings harbour;
        CitySettings downtown;
        downtown.blocksPerSide = 7;
        downtown.minBuildingHeight = 12.0f;
        downtown.maxBuildingHeight = 90.0f;
        downtown.waterWidth = 40.0f;
        return std::vector<EnvironmentDefinition>{{"HarbourDistrict", 20261223, harbour, CityMood::HarbourDusk},
                                                  {"Downtown", 7041999, downtown, CityMood::DowntownSteel}};
    }();
    return list;
}

const CityLayout& EnvironmentLayout(size_t index)
{
    // A map's nodes stay put when another layout is added, so references handed out earlier remain
    // valid.
    static std::map<size_t, CityLayout> cache;
    auto it = cache.find(index);
    if (it == cache.end())
    {
        // An index outside the list throws here, before anything enters the cache.
        const EnvironmentDefinition& e = Environments().at(index);
        it = cache.emplace(index, GenerateCity(e.settings, e.seed)).first;
    }
    return it->second;
}

void RegisterEnvironmentScenes(int firstBuildIndex)
{
    // Build indices follow list order: with a first index of 3, the two cities get 3 and 4 and the
    // preview gets 5.
    const auto& envs = Environments();
    for (size_t i = 0; i < envs.size(); ++i)
        SceneManager::Register(envs[i].sceneName, firstBuildIndex + static_cast<int>(i),
                               [i] {
                                   const BuiltCity city = BuildCity(EnvironmentLayout(i));
                                   AddRadarDishes(EnvironmentLayout(i), *city.root);
                                   BuildQuests(city, i);
                                   GameObject::Create("CityMood").AddComponent<CityMoodSetter>().mood = Environments()[i].mood;
                               });

    SceneManager::Register("city-preview", firstBuildIndex + static_cast<int>(envs.size()), [] {
        const CityLayout& layout = EnvironmentLayout(0);
        BuiltCity city = BuildCity(layout);
        AddRadarDishes(layout, *city.root);
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        auto& camera = cam.AddComponent<Camera>();
        camera.SetClearColor(kHorizon);
        camera.SetFarClip(1000.0f);
        AddScreenEffects(cam);
        GameObject::Create("CityMood").AddComponent<CityMoodSetter>().mood = Environments()[0].mood;
        const Vector3 start = city.playerStart->Position();
        // The position is set first because LookAt derives the rotation from it.
        cam.transform().SetPosition(start + Vector3(-60, 45, -70));
        cam.transform().LookAt(start + Vector3(0, 5, 0));
    });
}
} // namespace content
