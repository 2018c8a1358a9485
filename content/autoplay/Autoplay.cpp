#include "content/autoplay/Autoplay.h"

#include "content/quests/Hud.h"
#include "flow/DataManager.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMesh.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Toggle.h"

#include <cstdio>
#include <string>
#include <vector>

namespace content
{
using namespace platform;

namespace
{
// --- Where a person looks and taps ---
constexpr const char* kNotice = "StartCanvas/DeveloperPanel";
constexpr const char* kAcceptButton = "StartCanvas/DeveloperPanel/Window/Accept";
constexpr const char* kNewGameButton = "StartCanvas/Menu/NewGame";
constexpr const char* kMenu = "StartCanvas/Menu";
constexpr const char* kTaskLines = "QuestCanvas/TaskList/Tasks";
constexpr const char* kCompletePanel = "PanelsCanvas/QuestCompletePanel";

// --- Pace ---
/// A tap that did nothing (the flash still covers the screen) is tried again after this. [Units: s]
constexpr double kRetryTap = 1.5;
constexpr double kReplanEvery = 2.0;
constexpr double kStuckCheckEvery = 2.0;
/// Less progress than this between checks counts as stuck. [Units: m]
constexpr float kStuckDistance = 0.6f;
/// A path corner closer than this is passed. [Units: m]
constexpr float kCornerReached = 1.2f;

Vector3 Flat(Vector3 v)
{
    v.y = 0;
    return v;
}

class AutoplayBot : public Component
{
public:
    int target = 5;
    double deadline = 0;

    void Update() override
    {
        if (m_done) return;
        const double now = Time::RealtimeSinceStartup();
        if (now > deadline)
        {
            Log::Error("autoplay: out of time after " + std::to_string(m_completed) + " quests");
            Finish();
            return;
        }
        if (GameObject::Find(kMenu))
        {
            StopSteering();
            Menu(now);
            return;
        }
        if (GameObject::Find(kCompletePanel))
        {
            StopSteering();
            QuestComplete(now);
            return;
        }
        m_panelCounted = false;
        Play(now);
    }

private:
    void Menu(double now)
    {
        if (now < m_nextTap) return;
        m_nextTap = now + kRetryTap;
        Input::Script().Click(GameObject::Find(kNotice) ? kAcceptButton : kNewGameButton);
    }

    void QuestComplete(double now)
    {
        if (!m_panelCounted)
        {
            m_panelCounted = true;
            ++m_completed;
            Log::Info("autoplay: quest complete (" + std::to_string(m_completed) + ")");
        }
        if (now < m_nextTap) return;
        m_nextTap = now + kRetryTap;
        Input::Script().Click(hud::kNextQuestButton);
    }

    void Play(double now)
    {
        GameObject* hero = GameObject::FindWithTag("Player");
        if (!hero) return;
        if (m_hero.Get() != &hero->transform())
        {
            // A new gameplay load: a new hero, walking until Run is toggled on.
            m_hero = hero->transform();
            m_questSeen = false;
            Input::Script().Press("Run");
        }
        const bool taskShown = OpenTaskLine();
        if (taskShown && !m_questSeen)
        {
            m_questSeen = true;
            m_indices.push_back(game::DataManager::CurrentQuestIndex());
            Log::Info("autoplay: playing quest " + std::to_string(m_indices.back()));
            if (m_completed >= target)
            {
                Finish();
                return;
            }
        }
        HUDNavigationElement* marker = FindObjectOfType<HUDNavigationElement>();
        if (!marker)
        {
            StopSteering();
            // The task's line is up: ask where to go.
            if (taskShown && now >= m_nextTap)
            {
                m_nextTap = now + kRetryTap;
                Input::Script().Click(hud::kHintButton);
            }
            return;
        }
        Steer(hero->transform(), marker->transform().Position(), now);
    }

    // A task line that is not ticked yet.
    static bool OpenTaskLine()
    {
        GameObject* lines = GameObject::Find(kTaskLines);
        if (!lines) return false;
        for (Toggle* tick : lines->GetComponentsInChildren<Toggle>())
            if (!tick->IsOn()) return true;
        return false;
    }

    void Steer(const Transform& hero, const Vector3& goal, double now)
    {
        const Vector3 position = hero.Position();
        if (now >= m_nextPlan || glm::length(Flat(goal - m_planGoal)) > 1.0f)
        {
            m_nextPlan = now + kReplanEvery;
            m_planGoal = goal;
            m_path = {};
            NavMesh::CalculatePath(position, goal, NavMesh::AllAreas, m_path);
            m_corner = 1;
        }
        // Walk the streets corner by corner; straight at the goal without a path.
        Vector3 aim = goal;
        while (m_corner < m_path.corners.size())
        {
            aim = m_path.corners[m_corner];
            if (glm::length(Flat(aim - position)) > kCornerReached || m_corner + 1 == m_path.corners.size())
                break;
            ++m_corner;
        }
        CheckStuck(position, now);

        Vector3 direction = Flat(aim - position);
        const Camera* camera = Camera::Main();
        if (glm::length(direction) < 1e-3f || !camera)
        {
            StopSteering();
            return;
        }
        direction = glm::normalize(direction);
        // The stick is read relative to the camera.
        const Vector3 forward = Flat(camera->transform().Forward());
        const Vector3 right = Flat(camera->transform().Right());
        if (glm::length(forward) < 1e-3f || glm::length(right) < 1e-3f) return;
        Input::Script().SetAxis("Vertical", glm::dot(direction, glm::normalize(forward)));
        Input::Script().SetAxis("Horizontal", glm::dot(direction, glm::normalize(right)));
        m_steering = true;
    }

    // Jumps over kerbs and props the hero has run into, and plans again.
    void CheckStuck(const Vector3& position, double now)
    {
        if (now < m_nextStuckCheck) return;
        const bool stuck = m_steering && glm::length(Flat(position - m_lastPosition)) < kStuckDistance;
        m_nextStuckCheck = now + kStuckCheckEvery;
        m_lastPosition = position;
        if (!stuck) return;
        Input::Script().Press("Jump");
        m_nextPlan = now;
    }

    void StopSteering()
    {
        if (!m_steering) return;
        m_steering = false;
        Input::Script().Release("Horizontal");
        Input::Script().Release("Vertical");
    }

    void Finish()
    {
        m_done = true;
        StopSteering();
        std::string indices;
        for (int i : m_indices)
        {
            if (!indices.empty()) indices += ' ';
            indices += std::to_string(i);
        }
        // Results go to stdout: the release log is off, and the end-to-end test reads them.
        std::printf("RESULT saved_quest_index %s\n", indices.c_str());
        std::printf("RESULT quests_completed %d quests\n", m_completed);
        std::fflush(stdout);
        Application::Quit();
    }

    int m_completed = 0;
    std::vector<int> m_indices;
    bool m_done = false;
    bool m_panelCounted = false;
    bool m_questSeen = false;
    Ref<Transform> m_hero;
    double m_nextTap = 0;
    // Steering.
    bool m_steering = false;
    NavMeshPath m_path;
    size_t m_corner = 1;
    Vector3 m_planGoal{0};
    double m_nextPlan = 0;
    Vector3 m_lastPosition{0};
    double m_nextStuckCheck = 0;
};
} // namespace

void StartAutoplay(Engine& engine, int quests, double timeLimit)
{
    engine.AddStartupHook(
        [quests, timeLimit]
        {
            GameObject& bot = GameObject::Create("Autoplay");
            AutoplayBot& b = bot.AddComponent<AutoplayBot>();
            b.target = quests;
            b.deadline = Time::RealtimeSinceStartup() + timeLimit;
            DontDestroyOnLoad(bot);
        });
}
} // namespace content
