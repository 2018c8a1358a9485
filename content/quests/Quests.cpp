#include "content/quests/Quests.h"

#include "content/city/EnvironmentScenes.h"
#include "content/hero/HeroAssets.h"
#include "content/quests/Conversations.h"
#include "content/quests/Fires.h"
#include "content/quests/GoalZone.h"
#include "content/quests/Fights.h"
#include "content/quests/Rescue.h"
#include "content/quests/Shots.h"
#include "player/CameraFocus.h"
#include "quests/BeatThugs.h"
#include "quests/FireBlastTask.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"
#include "quests/QuestTask.h"
#include "quests/SaveCivilianTask.h"
#include "quests/TriggerZone.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
constexpr Vector3 kMarkerOffset{0, 3.2f, 0};
// The opening shot: low in front of the hero, a little to his side, looking up at him. It holds
// until the quest ends it, 4 s after it started. [Units: m, degrees, s]
constexpr float kIntroDistance = 4.2f;
constexpr float kIntroHeight = 0.9f;
constexpr float kIntroTurn = 28;
constexpr Vector3 kIntroAim{0, 1.35f, 0};
constexpr float kIntroHold = 2.9f;
constexpr float kIntroBlendIn = 1.2f;
// A task's opening shot of its goal, seen from above on the way there. [Units: m, degrees, s]
constexpr float kGoalShotDistance = 18;
constexpr float kGoalShotHeight = 10;
constexpr float kGoalShotTurn = 35;
constexpr Vector3 kGoalAim{0, 2, 0};
constexpr float kGoalShotHold = 3;

// One word per site, in the order the city lays its sites out; each city starts elsewhere in the
// list so their names differ.
constexpr const char* kPlaceWords[] = {"Elm",     "Market",  "Harbour", "Union",  "Foundry", "Chapel",
                                       "Orchard", "Station", "Mill",    "Grove",  "Bridge",  "Lantern",
                                       "Copper",  "Willow",  "Beacon",  "Juniper", "Granite", "Anchor",
                                       "Maple",   "Signal",  "Quarry",  "Ferry",   "Crown",   "Harvest"};
constexpr size_t kWordsPerCity = 7;

enum class TaskKind
{
    /// Reach the goal's zone.
    Zone,
    /// Walk up to someone and talk: the conversation `stage` names.
    Talk,
    /// Beat the `thugs` of a gang that holds the place.
    Thugs,
    /// Put out kFiresPerTask fires around the place.
    Fire
};
constexpr int kFiresPerTask = 3;

struct TaskText
{
    const char* object;
    /// "%s" becomes the place, "Elm Park".
    const char* description;
    /// Injured civilians to carry from the place to safe zones at the next one; 0 for a plain goal.
    int rescues = 0;
    TaskKind kind = TaskKind::Zone;
    const char* stage = nullptr;
    int thugs = 0;
};

/// Places a quest's tasks take up: a rescue takes a second one for its safe zones.
size_t SitesOf(const std::vector<TaskText>& tasks)
{
    size_t n = 0;
    for (const TaskText& t : tasks) n += t.rescues > 0 ? 2 : 1;
    return n;
}

struct QuestText
{
    const char* object;
    std::vector<TaskText> tasks;
};

const std::vector<QuestText>& QuestTexts()
{
    static const std::vector<QuestText> texts{
        {"MorningPatrol",
         {{"ReachFirstPost", "Patrol to %s"},
          {"MeetChief", "Talk to Chief Moreno at %s", 0, TaskKind::Talk, "FireChief"},
          {"PutOutFires", "Put out the fires at %s", 0, TaskKind::Fire}}},
        {"NeighbourhoodWatch",
         {{"MeetInformant", "Talk to Officer Reyes at %s", 0, TaskKind::Talk, "Informant"},
          {"HelpInjured", "Save the injured at %s", 2},
          {"StakeOut", "Stake out %s"}}},
        {"CityRounds",
         {{"SweepStreets", "Sweep around %s"},
          {"ClearGang", "Beat the gang at %s", 0, TaskKind::Thugs, nullptr, 3},
          {"ReportIn", "Report in at %s"}}},
        {"NightShift",
         {{"AnswerCall", "Answer the call at %s"},
          {"RescueVictims", "Rescue the hurt at %s", 3},
          {"SecureArea", "Drive the thugs out of %s", 0, TaskKind::Thugs, nullptr, 4}}},
        {"HeroesWelcome",
         {{"GreetCrowd", "Greet Mrs. Okafor at %s", 0, TaskKind::Talk, "Crowd"},
          {"DouseFlames", "Douse the flames at %s", 0, TaskKind::Fire},
          {"FinalStop", "Wrap up the day at %s"}}},
    };
    return texts;
}

Vector3 Flat(Vector3 v)
{
    v.y = 0;
    return v;
}

// What a person would call the place: a name of the city and what stands on its block, a park,
// a plaza or a parking deck.
std::string PlaceName(const CityLayout& layout, const Transform& site, size_t environmentIndex)
{
    const Vector3 at = site.Position();
    const std::string& name = site.gameObject().Name();
    float radius = 20;
    size_t index = 0;
    for (size_t i = 0; i < layout.sites.size(); ++i)
        if (layout.sites[i].name == name)
        {
            radius = layout.sites[i].radius;
            index = i;
        }
    int trees = 0;
    int ramps = 0;
    for (const CityPiece& p : layout.pieces)
    {
        if (glm::length(Flat(p.center - at)) > radius * 1.5f) continue;
        trees += p.kind == CityPieceKind::Tree ? 1 : 0;
        ramps += p.kind == CityPieceKind::Ramp ? 1 : 0;
    }
    const char* kind = ramps > 0 ? "Parking Deck" : trees > 0 ? "Park" : "Plaza";
    constexpr size_t words = std::size(kPlaceWords);
    return std::string(kPlaceWords[(index + environmentIndex * kWordsPerCity) % words]) + " " + kind;
}

std::string Describe(const char* format, const std::string& site)
{
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, site);
    return text;
}

// The site nearest to `from` that is not used yet.
size_t NearestUnused(const std::vector<Transform*>& sites, const std::vector<bool>& used, const Vector3& from)
{
    size_t best = sites.size();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < sites.size(); ++i)
    {
        if (used[i]) continue;
        const float d = math::Distance(sites[i]->Position(), from);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

game::QuestTask& BuildTask(Transform& questRoot, const TaskText& text, const Transform& site, const std::string& place,
                           const Vector3& from)
{
    GameObject& taskObject = GameObject::Create(text.object, questRoot);
    taskObject.transform().SetPosition(site.Position());
    game::QuestTask& task = taskObject.AddComponent<game::QuestTask>();
    task.taskDescription = Describe(text.description, place);

    GameObject& marker = GameObject::Create("Marker", taskObject.transform());
    marker.transform().SetLocalPosition({0, 0, 0});
    marker.AddComponent<HUDNavigationElement>().worldOffset = kMarkerOffset;

    // The zone only listens while its task runs, so passing a later goal early does not skip it.
    game::TriggerZone& zone = BuildGoalZone(taskObject.transform(), "Zone", kGoalLook);
    if (text.kind == TaskKind::Talk)
        StageConversation(task, zone, text.stage, from);
    else
        zone.OnTriggerEnterEvent.AddListener(&task, &game::QuestTask::CompleteTask);
    GameObject& zoneObject = zone.gameObject();

    zoneObject.SetActive(false);
    const Ref<GameObject> zoneRef(zoneObject);
    task.onTaskStart.AddListener(&zoneObject, [zoneRef] { zoneRef->SetActive(true); });
    task.onTaskComplete.AddListener(&zoneObject, [zoneRef] { zoneRef->SetActive(false); });
    return task;
}

// The quest's opening: the hero in his intro pose, seen from in front; the quest ends the shot.
void BuildIntroShot(game::Quest& quest, const Transform& start)
{
    const Vector3 at = start.Position();
    const Vector3 ahead = at + start.Forward() * 10.0f;
    const Vector3 aim = at + kIntroAim;
    game::CameraFocus& shot = BuildShot(quest.transform(), "IntroShot",
                                        ShotPosition(aim, ahead, kIntroDistance, kIntroHeight - kIntroAim.y, kIntroTurn), aim);
    shot.endManually = true;
    shot.focusTimer = kIntroHold;
    shot.blendModeStart.time = kIntroBlendIn;
    shot.offQuestUI = true;
    quest.introCameraFocus = shot;
}

// A look at the task's goal from above the way there, before its line shows.
void BuildGoalShot(game::QuestTask& task, const Vector3& from)
{
    const Vector3 goal = task.transform().Position();
    const Vector3 aim = goal + kGoalAim;
    game::CameraFocus& shot = BuildShot(task.transform(), "GoalShot",
                                        ShotPosition(aim, from, kGoalShotDistance, kGoalShotHeight - kGoalAim.y, kGoalShotTurn),
                                        aim);
    shot.focusTimer = kGoalShotHold;
    shot.playerMeshes = hero::PlayerMeshesVariable();
    task.focus = shot;
}
} // namespace

void BuildQuests(const BuiltCity& city, size_t environmentIndex)
{
    const std::vector<QuestText>& texts = QuestTexts();
    const CityLayout& layout = EnvironmentLayout(environmentIndex);
    const std::vector<Transform*>& sites = city.sites;
    size_t longest = 0;
    for (const QuestText& q : texts)
        longest = std::max(longest, SitesOf(q.tasks));
    if (!city.root || sites.size() < longest + 1)
        throw std::invalid_argument("BuildQuests: the city needs at least " + std::to_string(longest + 1) +
                                    " sites");

    GameObject& questsRoot = GameObject::Create("Quests", *city.root);
    GameObject& managerObject = GameObject::Create("QuestManager");
    game::QuestManager& manager = managerObject.AddComponent<game::QuestManager>();
    manager.ENV = city.root->gameObject();

    for (size_t q = 0; q < texts.size(); ++q)
    {
        // Each quest starts at its own site and walks to the nearest free sites in turn.
        std::vector<bool> used(sites.size(), false);
        const size_t startSite = (2 * q + environmentIndex) % sites.size();
        used[startSite] = true;
        const Transform& start = *sites[startSite];

        GameObject& questObject = GameObject::Create(texts[q].object, questsRoot.transform());
        game::Quest& quest = questObject.AddComponent<game::Quest>();
        GameObject& startPoint = GameObject::Create("PlayerInitPosition", questObject.transform());
        startPoint.transform().SetPosition(start.Position());

        Vector3 at = start.Position();
        Vector3 firstGoal = at;
        for (const TaskText& task : texts[q].tasks)
        {
            const Vector3 from = at;
            const size_t next = NearestUnused(sites, used, at);
            used[next] = true;
            const std::string place = PlaceName(layout, *sites[next], environmentIndex);
            game::QuestTask* built = nullptr;
            if (task.rescues > 0)
            {
                // The safe zones stand at the next place on, where the quest goes on from.
                const size_t safe = NearestUnused(sites, used, sites[next]->Position());
                used[safe] = true;
                built = &BuildRescueTask(questObject.transform(), task.object, Describe(task.description, place), layout,
                                         *sites[next], *sites[safe], task.rescues, static_cast<int>(q));
                at = sites[safe]->Position();
            }
            else if (task.kind == TaskKind::Thugs)
            {
                built = &BuildThugsTask(questObject.transform(), task.object, Describe(task.description, place), layout,
                                        *sites[next], task.thugs);
                at = sites[next]->Position();
            }
            else if (task.kind == TaskKind::Fire)
            {
                built = &BuildFireTask(questObject.transform(), task.object, Describe(task.description, place),
                                       *sites[next], from, kFiresPerTask);
                at = sites[next]->Position();
            }
            else
            {
                built = &BuildTask(questObject.transform(), task, *sites[next], place, from);
                at = sites[next]->Position();
            }
            // The second goal of each quest is shown before the way there starts.
            if (&task == &texts[q].tasks[1]) BuildGoalShot(*built, from);
            if (&task == &texts[q].tasks.front()) firstGoal = sites[next]->Position();
        }
        // The hero starts facing the first goal.
        Vector3 toFirst = firstGoal - start.Position();
        toFirst.y = 0;
        if (glm::length(toFirst) > 1e-3f)
            startPoint.transform().SetRotation(math::LookRotation(glm::normalize(toFirst)));
        quest.playerInitPosition = startPoint.transform();
        BuildIntroShot(quest, startPoint.transform());
        questObject.SetActive(false);
        manager.quests.emplace_back(quest);
    }
}
} // namespace content
