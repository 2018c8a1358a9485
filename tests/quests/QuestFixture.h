#pragma once
// A headless gameplay slice for the quest and HUD tests: the persistent services, the real HUD,
// a game manager with a stand-in hero, stub scenes for the panel buttons, and the quests a test
// builds.
#include "support/World.h"

#include "content/quests/Hud.h"
#include "content/scenes/CoreContent.h"
#include "core/TransformVar.h"
#include "flow/GameManager.h"
#include "flow/GameplaySceneLoadManager.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"
#include "quests/QuestTask.h"
#include "quests/UIManager.h"

#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quests_test
{
using namespace platform;

inline constexpr const char* kEnvScene = "TestEnv";
inline constexpr const char* kUiScene = "TestUI";

class QuestWorld : public test::World
{
public:
    QuestWorld()
    {
        content::RegisterCore(engine());
        for (const char* name : {"GamePlay", "StartScreen", kEnvScene, kUiScene})
            SceneManager::Register(name, SceneManager::SceneCountInBuildSettings(), [] {});
        SceneManager::SceneLoaded().Add(&CountLoad);
        Loads().clear();
    }
    ~QuestWorld() { SceneManager::SceneLoaded().Remove(&CountLoad); }

    /// Scene loads by name since the world was made.
    static std::map<std::string, int>& Loads()
    {
        static std::map<std::string, int> loads;
        return loads;
    }

    /// Loads the gameplay slice; `quests` builds the quests (their manager is made here) and
    /// returns them in quest-index order.
    void Load(const std::function<std::vector<game::Quest*>()>& quests = {})
    {
        LoadScene("QuestSlice", Slice(quests));
    }

    /// The builder of the slice Load loads (register it as "GamePlay" to restart into it).
    std::function<void()> Slice(const std::function<std::vector<game::Quest*>()>& quests)
    {
        return [this, quests]
                  {
                      Instantiate(*Resources::Load("GameEssentials"), Vector3(0), Quaternion(1, 0, 0, 0));
                      content::BuildGameplayHud();

                      auto& loader =
                          GameObject::Create("Loader").AddComponent<game::GameplaySceneLoadManager>();
                      loader.m_UIScene.m_Scene.SceneName = kUiScene;
                      loader.m_EnvScenes = std::make_shared<game::SceneRefferenceList>();
                      loader.m_EnvScenes->Data.push_back(
                          std::make_shared<game::SceneDataList>("Level 1", kEnvScene));

                      GameObject& hero = GameObject::Create("Hero");
                      hero.SetTag("Player");
                      hero.AddComponent<Rigidbody>().SetIsKinematic(true);
                      hero.AddComponent<CapsuleCollider>();
                      m_hero = hero.transform();
                      player->SetValue(hero.transform());
                      auto& game = GameObject::Create("GameManager").AddComponent<game::GameManager>();
                      game.player = player;

                      if (!quests) return;
                      auto& manager = GameObject::Create("QuestManager").AddComponent<game::QuestManager>();
                      for (game::Quest* q : quests())
                          manager.quests.emplace_back(q);
                  };
    }

    Transform& Hero() const { return *m_hero; }
    game::UIManager& Ui() const { return *game::UIManager::Instance(); }
    double Now() const { return Time::RealtimeSinceStartup(); }

    /// Runs until `pred` holds; returns the time it took, or -1.
    double TimeUntil(const std::function<bool()>& pred, double timeout)
    {
        const double start = Now();
        return RunUntil(pred, timeout) ? Now() - start : -1;
    }

    /// A scripted click through the UI's real hit test, then a frame to deliver it.
    void Click(const char* path)
    {
        Input::Script().Click(path);
        RunFrames(2);
    }

    std::shared_ptr<game::TransformVar> player = std::make_shared<game::TransformVar>();

private:
    static void CountLoad(Scene s, LoadSceneMode) { Loads()[s.Name()]++; }
    Ref<Transform> m_hero;
};

/// A quest object with plain tasks named "Task0".. and descriptions "Do 0"..; the quest is built
/// switched off, as the quest manager expects.
inline game::Quest& MakeQuest(const std::string& name, int taskCount)
{
    GameObject& q = GameObject::Create(name);
    auto& quest = q.AddComponent<game::Quest>();
    GameObject& start = GameObject::Create("Start", q.transform());
    start.transform().SetPosition({10, 0, 5});
    quest.playerInitPosition = start.transform();
    for (int i = 0; i < taskCount; ++i)
    {
        GameObject& t = GameObject::Create("Task" + std::to_string(i), q.transform());
        t.AddComponent<game::QuestTask>().taskDescription = "Do " + std::to_string(i);
    }
    q.SetActive(false);
    return quest;
}

inline game::QuestTask& TaskOf(game::Quest& quest, int index)
{
    return *quest.transform()
                .GetChild(static_cast<size_t>(index) + 1)
                .gameObject()
                .GetComponent<game::QuestTask>();
}
} // namespace quests_test
