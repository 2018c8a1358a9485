#include "content/quests/Quests.h"

#include "content/city/EnvironmentScenes.h"
#include "quests/GizmoVisualizer.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"
#include "quests/QuestTask.h"
#include "quests/TriggerZone.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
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
/// The zone a task's goal is reached in: a box standing on the site. [Units: m]
constexpr Vector3 kZoneSize{7, 4, 7};
constexpr float kBeaconRadius = 3.2f;
constexpr float kBeaconHeight = 3.0f;
constexpr Color kBeaconColor{1.0f, 0.8f, 0.2f, 0.28f};
constexpr Vector3 kMarkerOffset{0, 3.2f, 0};

struct TaskText
{
    const char* object;
    /// "%s" becomes the place, "the park (Site 3)".
    const char* description;
};

struct QuestText
{
    const char* object;
    std::vector<TaskText> tasks;
};

const std::vector<QuestText>& QuestTexts()
{
    static const std::vector<QuestText> texts{
        {"MorningPatrol", {{"ReachFirstPost", "Patrol to %s"}, {"ReachSecondPost", "Check on %s"}}},
        {"NeighbourhoodWatch",
         {{"MeetInformant", "Meet the contact at %s"},
          {"FollowLead", "Follow the lead to %s"},
          {"StakeOut", "Stake out %s"}}},
        {"CityRounds", {{"SweepStreets", "Sweep around %s"}, {"ReportIn", "Report in at %s"}}},
        {"NightShift",
         {{"AnswerCall", "Answer the call at %s"}, {"SearchArea", "Search %s"}, {"SecureArea", "Secure %s"}}},
        {"HeroesWelcome", {{"GreetCrowd", "Greet the crowd at %s"}, {"FinalStop", "Wrap up the day at %s"}}},
    };
    return texts;
}

Vector3 Flat(Vector3 v)
{
    v.y = 0;
    return v;
}

// What a person would call the place: the park, the plaza or the parking deck, by what stands
// on its block.
std::string PlaceName(const CityLayout& layout, const Transform& site)
{
    const Vector3 at = site.Position();
    const std::string& name = site.gameObject().Name();
    float radius = 20;
    for (const CitySite& s : layout.sites)
        if (s.name == name) radius = s.radius;
    int trees = 0;
    int ramps = 0;
    for (const CityPiece& p : layout.pieces)
    {
        if (glm::length(Flat(p.center - at)) > radius * 1.5f) continue;
        trees += p.kind == CityPieceKind::Tree ? 1 : 0;
        ramps += p.kind == CityPieceKind::Ramp ? 1 : 0;
    }
    const char* kind = ramps > 0 ? "the parking deck" : trees > 0 ? "the park" : "the plaza";
    return std::string(kind) + " (" + name + ")";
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

void BuildTask(Transform& questRoot, const TaskText& text, const Transform& site, const std::string& place)
{
    GameObject& taskObject = GameObject::Create(text.object, questRoot);
    taskObject.transform().SetPosition(site.Position());
    game::QuestTask& task = taskObject.AddComponent<game::QuestTask>();
    task.taskDescription = Describe(text.description, place);

    GameObject& marker = GameObject::Create("Marker", taskObject.transform());
    marker.transform().SetLocalPosition({0, 0, 0});
    marker.AddComponent<HUDNavigationElement>().worldOffset = kMarkerOffset;

    // The zone only listens while its task runs, so passing a later goal early does not skip it.
    GameObject& zoneObject = GameObject::Create("Zone", taskObject.transform());
    zoneObject.transform().SetLocalPosition({0, 0, 0});
    BoxCollider& box = zoneObject.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(kZoneSize);
    box.SetCenter({0, kZoneSize.y * 0.5f, 0});
    game::TriggerZone& zone = zoneObject.AddComponent<game::TriggerZone>();
    zone.hasCollider = true;
    zone.Triggercollider = box;
    zone.OnTriggerEnterEvent.AddListener(&task, &game::QuestTask::CompleteTask);

    // A see-through column shows the player where to stand.
    GameObject& beacon = GameObject::Create("Beacon", zoneObject.transform());
    beacon.transform().SetLocalPosition({0, kBeaconHeight * 0.5f, 0});
    auto material = Material::Create(kBeaconColor, false);
    material->transparent = true;
    material->doubleSided = true;
    beacon.AddComponent<MeshRenderer>(Mesh::Cylinder(kBeaconRadius, kBeaconHeight, 24), material);
    zone.visualizer = zoneObject.AddComponent<game::GizmoVisualizer>();
    zone.hasGizmoVisualizer = true;

    zoneObject.SetActive(false);
    const Ref<GameObject> zoneRef(zoneObject);
    task.onTaskStart.AddListener(&zoneObject, [zoneRef] { zoneRef->SetActive(true); });
    task.onTaskComplete.AddListener(&zoneObject, [zoneRef] { zoneRef->SetActive(false); });
}
} // namespace

void BuildQuests(const BuiltCity& city, size_t environmentIndex)
{
    const std::vector<QuestText>& texts = QuestTexts();
    const CityLayout& layout = EnvironmentLayout(environmentIndex);
    const std::vector<Transform*>& sites = city.sites;
    size_t longest = 0;
    for (const QuestText& q : texts)
        longest = std::max(longest, q.tasks.size());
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
            const size_t next = NearestUnused(sites, used, at);
            used[next] = true;
            BuildTask(questObject.transform(), task, *sites[next], PlaceName(layout, *sites[next]));
            at = sites[next]->Position();
            if (&task == &texts[q].tasks.front()) firstGoal = at;
        }
        // The hero starts facing the first goal.
        Vector3 toFirst = firstGoal - start.Position();
        toFirst.y = 0;
        if (glm::length(toFirst) > 1e-3f)
            startPoint.transform().SetRotation(math::LookRotation(glm::normalize(toFirst)));
        quest.playerInitPosition = startPoint.transform();
        questObject.SetActive(false);
        manager.quests.emplace_back(quest);
    }
}
} // namespace content
