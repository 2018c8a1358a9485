#include "content/autoplay/Autoplay.h"

#include "content/autoplay/DeviceInput.h"
#include "content/autoplay/NameInput.h"

#include "combat/CharacterHealth.h"
#include "combat/CombatMechanics.h"
#include "content/quests/DialogueBox.h"
#include "content/quests/Hud.h"
#include "flow/DataManager.h"
#include "player/CharacterController.h"
#include "player/ControllerInputManager.h"
#include "player/PlayerInteractSystem.h"
#include "quests/BeatThugs.h"
#include "quests/Civilian.h"
#include "quests/DialogueTrigger.h"
#include "quests/FireBlast.h"
#include "quests/FireBlastTask.h"
#include "quests/Quest.h"
#include "quests/QuestTask.h"
#include "quests/SaveCivilianTask.h"
#include "quests/TriggerZone.h"
#include "quests/UIManager.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Toggle.h"
#include "platform/vendor/NativePopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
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

// --- Flight ---
/// Goals farther than this are flown to. [Units: m]
constexpr float kFlyDistance = 90;
/// Cruising this high above the take-off clears the tallest towers. [Units: m]
constexpr float kCruiseHeight = 70;
/// Over the goal: come down until this close above it, then leave flight. [Units: m]
constexpr float kArrived = 12;
constexpr float kLandHeight = 3;
/// Coming down only once this close over the goal, so the landing is beside it and not on a roof
/// nearby. [Units: m]
constexpr float kOverGoal = 2.5f;
/// Standing this far above the goal is being up on a roof: flown down from. [Units: m]
constexpr float kStranded = 4;
/// Turning the camera at full look input past this heading error; boosting inside the other. [Units: degrees]
constexpr float kFullTurn = 25;
constexpr float kBoostCone = 12;
constexpr double kToggleWait = 0.3;

// --- Fighting ---
/// Opponents nearer than this are fought before going on. [Units: m]
constexpr float kEngageRadius = 9;
/// Close enough to land blows. [Units: m]
constexpr float kStrikeRange = 1.2f;
/// Opponents further above or below are out of reach on foot. [Units: m]
constexpr float kSameGround = 2;
/// This many fighters within the surround radius close the hero in: he steps out first. [Units: m]
constexpr int kSurrounded = 3;
constexpr float kSurroundRadius = 2.2f;
/// How far he steps out, away from the middle of those around him. [Units: m]
constexpr float kStepOut = 5;
/// Presses this often keep a combo chaining. [Units: s]
constexpr double kPressEvery = 0.2;
/// A reader's pace through a conversation: one tap finishes the typing, the next moves on. [Units: s]
constexpr double kTapEvery = 0.8;

// What kind of task a task is, for the per-kind counts.
const char* KindOf(const game::QuestTask& task)
{
    if (dynamic_cast<const game::SaveCivilianTask*>(&task)) return "civilian";
    if (dynamic_cast<const game::BeatThugs*>(&task)) return "thugs";
    if (dynamic_cast<const game::FireBlastTask*>(&task)) return "fire";
    if (task.GetComponentInChildren<game::DialogueTrigger>(true)) return "dialogue";
    return "zone";
}

// --- Rescuing ---
/// Close enough to a lying civilian to stop and pick him up. [Units: m]
constexpr float kPickUpRange = 1.4f;

// --- Fire fighting ---
/// Close enough to a burning fire to stop and put it out. [Units: m]
constexpr float kFireRange = 1.8f;
/// Burning fires nearer than this are walked up to; farther ones are reached by their markers. [Units: m]
constexpr float kFireApproach = 30;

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
    std::unique_ptr<BotInput> input;

    void Update() override
    {
        Decide();
        input->EndFrame();
    }

private:
    void Decide()
    {
        if (m_done) return;
        const double now = Time::RealtimeSinceStartup();
        if (now > deadline)
        {
            Log::Error("autoplay: out of time after " + std::to_string(m_completed) + " quests");
            Finish();
            return;
        }
        if (!vendor::NativePopup::Get().Open().empty())
        {
            StopSteering();
            DismissDialog(now);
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

    void Menu(double now)
    {
        if (now < m_nextTap) return;
        m_nextTap = now + kRetryTap;
        input->Click(GameObject::Find(kNotice) ? kAcceptButton : kNewGameButton);
    }

    // A system dialog over the game (the rating prompt on a later start): "Later", or its only button.
    void DismissDialog(double now)
    {
        if (now < m_nextTap) return;
        m_nextTap = now + kRetryTap;
        const auto open = vendor::NativePopup::Get().Open();
        input->AnswerDialog(static_cast<int>(open.back().buttons.size()) - 1);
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
        input->Click(hud::kNextQuestButton);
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
            input->Press("Run");
        }
        CountTasks();
        if (Talk(now)) return;
        if (Fight(*hero, now)) return;
        if (Rescue(*hero, now)) return;
        if (FightFire(*hero, now)) return;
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
                input->AskHint();
            }
            return;
        }
        Steer(hero->transform(), marker->transform().Position(), now);
    }

    // Counts the running quest's task by its kind once it is completed.
    void CountTasks()
    {
        const game::Quest* quest = FindObjectOfType<game::Quest>();
        game::QuestTask* task = quest ? quest->currentActiveTask.Get() : nullptr;
        if (task != m_task.Get())
        {
            m_task = task;
            m_taskCounted = false;
        }
        if (!task || m_taskCounted || !task->IsCompleted) return;
        m_taskCounted = true;
        ++m_tasks[KindOf(*task)];
    }

    // Reads a conversation through, tapping at a reader's pace. Returns whether one is running.
    bool Talk(double now)
    {
        if (!GameObject::Find(hud::kDialogueButton)) return false;
        StopSteering();
        if (now >= m_nextTalkTap)
        {
            m_nextTalkTap = now + kTapEvery;
            input->Click(hud::kDialogueButton);
        }
        return true;
    }

    // Walks up to the nearest opponent that can be beaten and attacks until it is down. A fighter
    // behind a guard is left alone: it never drops it for a bot.
    bool Fight(GameObject& hero, double now)
    {
        // Fights are on foot: flying over a dummy is not meeting it.
        if (const auto* controller = hero.GetComponent<game::CharacterController>(); controller && controller->Fly())
            return false;
        const Vector3 at = hero.transform().Position();
        game::CharacterHealth* target = nullptr;
        float nearest = kEngageRadius;
        int around = 0;
        Vector3 middle(0);
        for (game::CharacterHealth* h : FindObjectsOfType<game::CharacterHealth>())
        {
            const game::CombatMechanics* c = h->GetComponent<game::CombatMechanics>();
            if (h->IsDead() || !c || c->m_CharacterType != game::CharacterType::Enemy) continue;
            const Vector3 to = h->transform().Position() - at;
            const float d = glm::length(Flat(to));
            if (d < kSurroundRadius)
            {
                ++around;
                middle += Flat(to);
            }
            if (c->Guarding) continue;
            if (d < nearest && std::abs(to.y) < kSameGround)
            {
                nearest = d;
                target = h;
            }
        }
        if (m_foe.Get() != target)
        {
            if (const game::CharacterHealth* beaten = m_foe.Get(); beaten && beaten->IsDead())
                Log::Info("autoplay: " + beaten->gameObject().Name() + " is down");
            m_foe = target;
            if (target) Log::Info("autoplay: fighting " + target->gameObject().Name());
        }
        if (!target) return false;
        // Closed in: out of the ring first, away from its middle, then back to the nearest.
        if (around >= kSurrounded)
        {
            const Vector3 away = glm::length(middle) > 1e-3f ? -glm::normalize(middle) : hero.transform().Forward();
            Steer(hero.transform(), at + away * kStepOut, now);
            return true;
        }
        if (nearest > kStrikeRange)
        {
            Steer(hero.transform(), target->transform().Position(), now);
            return true;
        }
        StopSteering();
        if (now >= m_nextPress)
        {
            m_nextPress = now + kPressEvery;
            input->Press("Fire1");
        }
        return true;
    }

    // In a running rescue task: walks to the nearest civilian still lying, picks him up, and carries
    // him to his own safe zone. Returns whether a rescue has the hero.
    bool Rescue(GameObject& hero, double now)
    {
        game::SaveCivilianTask* task = nullptr;
        for (game::SaveCivilianTask* t : FindObjectsOfType<game::SaveCivilianTask>())
            if (t->Quest && !t->IsCompleted) task = t;
        if (!task) return false;
        auto* interaction = hero.GetComponent<game::PlayerInteractSystem>();
        if (!interaction) return false;
        const Vector3 at = hero.transform().Position();

        if (const game::PickableItem* carried = interaction->currentPickedItem.Get())
        {
            for (const game::CiviliansToSaveData& record : task->civilians)
                if (record.civilian.Get() == carried && record.saveZone)
                {
                    Steer(hero.transform(), record.saveZone->transform().Position(), now);
                    return true;
                }
            return false;
        }
        game::Civilian* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (const game::CiviliansToSaveData& record : task->civilians)
        {
            game::Civilian* c = record.civilian.Get();
            if (!c || !c->CanHover() || !c->gameObject().ActiveInHierarchy()) continue;
            const float d = glm::length(Flat(c->transform().Position() - at));
            if (d < best)
            {
                best = d;
                nearest = c;
            }
        }
        // Everyone is safe: the line is being ticked.
        if (!nearest)
        {
            StopSteering();
            return true;
        }
        // In reach on his own level only: hovering over him is not beside him.
        if (best > kPickUpRange || std::abs(nearest->transform().Position().y - at.y) > kSameGround)
        {
            Steer(hero.transform(), nearest->transform().Position(), now);
            return true;
        }
        StopSteering();
        if (interaction->CurrentInteractable() == nearest && now >= m_nextPress)
        {
            m_nextPress = now + kRetryTap;
            input->Press("Interact");
            Log::Info("autoplay: picking up " + nearest->gameObject().Name());
        }
        return true;
    }

    // In a running fire task: walks up to the nearest burning fire and puts it out, then waits
    // while its shot has the controls. Fires not broken out yet are found by their markers.
    bool FightFire(GameObject& hero, double now)
    {
        game::FireBlastTask* task = nullptr;
        for (game::FireBlastTask* t : FindObjectsOfType<game::FireBlastTask>())
            if (t->Quest && !t->IsCompleted) task = t;
        if (!task) return false;
        if (const game::UIManager* ui = game::UIManager::Instance(); ui && ui->_isFocused)
        {
            StopSteering();
            return true;
        }
        // Getting there is the way to any goal: by the fire's marker, flown when far.
        if (const auto* controller = hero.GetComponent<game::CharacterController>();
            !controller || controller->Fly() || !controller->m_IsGrounded)
            return false;
        const Vector3 at = hero.transform().Position();
        game::FireBlast* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (const Ref<game::FireBlast>& f : task->fire)
        {
            const bool burning = f && f->Collider && f->Collider->Enabled() && f->wildFire && f->wildFire->IsEmitting();
            if (!burning) continue;
            const float d = glm::length(Flat(f->transform().Position() - at));
            if (d < best)
            {
                best = d;
                nearest = f.Get();
            }
        }
        if (!nearest || best > kFireApproach) return false;
        // Beside it on its own level: standing on a roof over it is not fighting it.
        if (best > kFireRange || std::abs(nearest->transform().Position().y - at.y) > kSameGround)
        {
            Steer(hero.transform(), nearest->transform().Position(), now);
            return true;
        }
        StopSteering();
        const auto* interaction = hero.GetComponent<game::PlayerInteractSystem>();
        if (interaction && interaction->CurrentInteractable() == nearest && now >= m_nextPress)
        {
            m_nextPress = now + kRetryTap;
            input->Press("Interact");
            Log::Info("autoplay: putting out " + nearest->gameObject().Name());
        }
        return true;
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
        if (Fly(hero, goal, now)) return;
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
        input->Move(glm::dot(direction, glm::normalize(forward)), glm::dot(direction, glm::normalize(right)));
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
        input->Press("Jump");
        m_nextPlan = now;
    }

    void StopSteering()
    {
        if (m_inFlight) ReleaseFlight();
        if (!m_steering) return;
        m_steering = false;
        input->Move(0, 0);
    }

    // Far goals are flown to: up above the towers, the camera turned onto the goal, boost, then
    // down over it and out of flight. Returns whether flight has the hero this frame.
    bool Fly(const Transform& hero, const Vector3& goal, double now)
    {
        const auto* controller = hero.GetComponent<game::CharacterController>();
        const Camera* camera = Camera::Main();
        if (!controller || !camera) return false;
        const Vector3 position = hero.Position();
        const float distance = glm::length(Flat(goal - position));
        // A press of the fly button reaches the ability on the next frame.
        if (now < m_toggled) return true;
        if (!controller->Fly())
        {
            if (m_inFlight)
            {
                // Out of flight: back to running on the ground.
                ReleaseFlight();
                m_inFlight = false;
                const auto* controls = hero.GetComponent<game::ControllerInputManager>();
                if (controls && !controls->m_Run) input->Press("Run");
            }
            const bool stranded = position.y - goal.y > kStranded;
            if ((distance < kFlyDistance && !stranded) || !controller->m_IsGrounded) return false;
            input->Press("Fly");
            m_toggled = now + kToggleWait;
            m_inFlight = true;
            m_overGoal = false;
            m_cruise = position.y + kCruiseHeight;
            m_flightLength = distance;
            return true;
        }
        if (!m_inFlight) return false; // flying by water, not by plan
        m_steering = true;
        const Vector3 forward = Flat(camera->transform().Forward());
        const Vector3 right = Flat(camera->transform().Right());
        if (glm::length(forward) < 1e-3f || glm::length(right) < 1e-3f) return true;
        if (distance < kArrived)
        {
            input->Release("Run");
            input->Release("FlyUp");
            input->Turn(0);
            if (!m_overGoal && m_flightLength >= kFlyDistance)
            {
                ++m_flights;
                Log::Info("autoplay: flew to a goal " + std::to_string(static_cast<int>(m_flightLength)) + " m away");
            }
            m_overGoal = true;
            const Vector3 toGoal = distance > kOverGoal ? glm::normalize(Flat(goal - position)) : Vector3(0);
            input->Move(glm::dot(toGoal, glm::normalize(forward)), glm::dot(toGoal, glm::normalize(right)));
            if (distance > kOverGoal)
                input->Release("FlyDown");
            else if (position.y - goal.y > kLandHeight)
                input->Hold("FlyDown");
            else
            {
                input->Release("FlyDown");
                input->Press("Fly");
                m_toggled = now + kToggleWait;
            }
            return true;
        }
        if (position.y < m_cruise)
            input->Hold("FlyUp");
        else
            input->Release("FlyUp");
        const Vector3 direction = glm::normalize(Flat(goal - position));
        const float error = std::atan2(glm::dot(direction, glm::normalize(right)), glm::dot(direction, glm::normalize(forward))) *
                            57.29578f;
        input->Turn(std::clamp(error / kFullTurn, -1.0f, 1.0f));
        input->Move(glm::dot(direction, glm::normalize(forward)), glm::dot(direction, glm::normalize(right)));
        const bool boost = std::abs(error) < kBoostCone && position.y > m_cruise - kCruiseHeight * 0.3f;
        if (boost && !m_boosting) input->Hold("Run");
        if (!boost && m_boosting) input->Release("Run");
        m_boosting = boost;
        return true;
    }

    void ReleaseFlight()
    {
        for (const char* name : {"FlyUp", "FlyDown", "Run"}) input->Release(name);
        input->Turn(0);
        m_boosting = false;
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
        std::printf("RESULT far_flights %d flights\n", m_flights);
        for (const auto& [kind, count] : m_tasks)
            std::printf("RESULT tasks_completed_%s %d tasks\n", kind.c_str(), count);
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
    double m_nextPress = 0;
    Ref<game::CharacterHealth> m_foe;
    double m_nextTalkTap = 0;
    // Completed tasks by kind.
    Ref<game::QuestTask> m_task;
    bool m_taskCounted = false;
    std::map<std::string, int> m_tasks;
    // Steering.
    bool m_steering = false;
    NavMeshPath m_path;
    size_t m_corner = 1;
    Vector3 m_planGoal{0};
    double m_nextPlan = 0;
    Vector3 m_lastPosition{0};
    double m_nextStuckCheck = 0;
    // Flight.
    bool m_inFlight = false;
    /// This flight has come over its goal.
    bool m_overGoal = false;
    double m_toggled = 0;
    bool m_boosting = false;
    float m_cruise = 0;
    float m_flightLength = 0;
    int m_flights = 0;
};
} // namespace

void StartAutoplay(Engine& engine, bool devices, int quests, double timeLimit)
{
    engine.AddStartupHook(
        [devices, quests, timeLimit]
        {
            GameObject& bot = GameObject::Create("Autoplay");
            AutoplayBot& b = bot.AddComponent<AutoplayBot>();
            b.target = quests;
            b.deadline = Time::RealtimeSinceStartup() + timeLimit;
            if (devices)
                b.input = std::make_unique<DeviceInput>();
            else
                b.input = std::make_unique<NameInput>();
            DontDestroyOnLoad(bot);
        });
}
} // namespace content
