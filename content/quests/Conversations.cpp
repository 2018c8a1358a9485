#include "content/quests/Conversations.h"

#include "content/characters/CharacterLook.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroTemplates.h"
#include "content/quests/DialogueCast.h"
#include "content/quests/Shots.h"
#include "core/TransformVar.h"
#include "flow/DataManager.h"
#include "flow/GameManager.h"
#include "quests/DialogueTrigger.h"
#include "quests/QuestTask.h"
#include "quests/TriggerZone.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
/// The hero stands this far in front of the speaker while they talk. [Units: m]
constexpr float kTalkDistance = 2.2f;
/// Eye height of the shots' aim. [Units: m]
constexpr float kEyes = 1.55f;
// Over-the-shoulder shots: behind one, a little to the side and above, framed on the other.
constexpr float kShoulderBack = 1.3f;
constexpr float kShoulderSide = 0.7f;
constexpr float kShoulderUp = 1.8f;
// The two-shot from the side. [Units: m]
constexpr float kTwoShotSide = 4.5f;
constexpr float kTwoShotUp = 1.7f;
/// Cuts between lines are quick; into and out of the conversation they ease. [Units: s]
constexpr float kLineBlend = 0.6f;
constexpr float kOutBlend = 1.2f;

enum class Who
{
    Speaker,
    Hero
};

struct Line
{
    Who who;
    /// With the typewriter's cue markers: gestures and faces of the speaker.
    const char* text;
};

struct Conversation
{
    const char* key;
    const char* speakerName;
    characters::CharacterLook look;
    std::vector<Line> lines;
};

characters::CharacterLook Officer()
{
    characters::CharacterLook l = characters::CivilianLook(1);
    l.name = "OfficerReyes";
    l.top = l.sleeves = {0.16f, 0.22f, 0.42f};
    l.forearms = l.skin;
    l.bottom = l.legs = {0.1f, 0.12f, 0.2f};
    l.accent = {0.9f, 0.8f, 0.3f};
    l.tie = false;
    l.belt = true;
    l.hairStyle = characters::HairStyle::Beanie;
    return l;
}

characters::CharacterLook Baker()
{
    characters::CharacterLook l = characters::CivilianLook(0);
    l.name = "MrsOkafor";
    l.skin = {0.45f, 0.3f, 0.2f};
    l.top = {0.95f, 0.95f, 0.92f};
    l.sleeves = l.top;
    l.bottom = {0.7f, 0.2f, 0.25f};
    return l;
}

characters::CharacterLook Chief()
{
    characters::CharacterLook l = characters::CivilianLook(2);
    l.name = "ChiefMoreno";
    l.top = l.sleeves = l.forearms = {0.7f, 0.15f, 0.1f};
    l.bottom = l.legs = {0.2f, 0.2f, 0.22f};
    l.accent = {0.95f, 0.85f, 0.2f};
    l.belt = true;
    l.boots = true;
    return l;
}

const std::vector<Conversation>& Conversations()
{
    static const std::vector<Conversation> all{
        {"Informant",
         "Officer Reyes",
         Officer(),
         {{Who::Speaker, "<?Wave>There you are! <?Worry><?Sad>Something's wrong in this neighbourhood."},
          {Who::Hero, "Tell me what you've seen."},
          {Who::Speaker, "<?Point>A van keeps circling the blocks. <?Shrug>Nobody knows whose it is."},
          {Who::Hero, "I'll follow it. Stay close to your radio."},
          {Who::Speaker, "<?Nod><?Smile>Thank you. The street feels safer already."}}},
        {"Crowd",
         "Mrs. Okafor",
         Baker(),
         {{Who::Speaker, "<?Cheer><?Surprised>It's really you! The whole street came out to see you."},
          {Who::Hero, "I only did what anyone would."},
          {Who::Speaker, "<?Shrug><?Smile>Anyone who can fly, maybe. <?Point>Fresh bread is on me."},
          {Who::Hero, "Save me a loaf. The city isn't done with me today."},
          {Who::Speaker, "<?Wave>Go on then, hero!"}}},
        {"FireChief",
         "Chief Moreno",
         Chief(),
         {{Who::Speaker, "<?Worry><?Sad>Thank goodness you're here. Fires are breaking out all over."},
          {Who::Hero, "Where do you need me?"},
          {Who::Speaker, "<?Point>Down the block. <?Shrug>Our hoses can't reach the upper floors."},
          {Who::Hero, "Leave it to me."},
          {Who::Speaker, "<?Nod><?Smile>Blast them out, and we'll handle the rest."}}},
    };
    return all;
}

const Conversation& Find(std::string_view key)
{
    for (const Conversation& c : Conversations())
        if (key == c.key) return c;
    throw std::invalid_argument("StageConversation: no conversation " + std::string(key));
}

std::string HeroName()
{
    const auto& heroes = hero::HeroDefinitions();
    const int index = game::DataManager::CurrentSelectedCharacterIndex();
    return heroes[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(heroes.size()) - 1))].look.name;
}

game::FocusCameraSettings Settings(VirtualCamera& camera, float blendIn, float blendOut)
{
    game::FocusCameraSettings s;
    s.Focus = camera;
    s.BlendModeStart.time = blendIn;
    s.BlendModeEnd.time = blendOut;
    return s;
}

// A point `side` to the right of `at` and `up` above it, in the frame of `forward`.
Vector3 Offset(Vector3 at, Vector3 forward, float back, float side, float up)
{
    const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), forward));
    return at - forward * back + right * side + Vector3(0, up, 0);
}
} // namespace

void StageConversation(game::QuestTask& task, game::TriggerZone& zone, std::string_view conversation, Vector3 from)
{
    const Conversation& c = Find(conversation);
    Transform& site = task.transform();
    const Vector3 at = site.Position();
    Vector3 facing = from - at;
    facing.y = 0;
    facing = glm::length(facing) > 1e-3f ? glm::normalize(facing) : Vector3(0, 0, 1);

    auto speakerVar = std::make_shared<game::TransformVar>();
    Transform& speaker = BuildDialogueCharacter(c.look, site, at, facing, speakerVar);

    // Where the hero is put to talk: in front of the speaker, facing them.
    GameObject& spot = GameObject::Create("TalkSpot", site);
    const Vector3 heroAt = at + facing * kTalkDistance;
    spot.transform().SetPosition(heroAt);
    spot.transform().SetRotation(math::LookRotation(-facing));

    const Vector3 speakerEyes = speaker.Position() + Vector3(0, kEyes, 0);
    const Vector3 heroEyes = heroAt + Vector3(0, kEyes, 0);
    VirtualCamera& onSpeaker = BuildShotCamera(site, "SpeakerCamera", Offset(heroAt, -facing, kShoulderBack, kShoulderSide, kShoulderUp), speakerEyes);
    VirtualCamera& onHero = BuildShotCamera(site, "HeroCamera", Offset(at, facing, kShoulderBack, kShoulderSide, kShoulderUp), heroEyes);
    const Vector3 middle = (at + heroAt) * 0.5f;
    VirtualCamera& twoShot = BuildShotCamera(site, "TwoShotCamera", Offset(middle, facing, 0, kTwoShotSide, kTwoShotUp),
                                             middle + Vector3(0, kEyes - 0.2f, 0));

    game::DialogueTrigger& trigger = zone.gameObject().AddComponent<game::DialogueTrigger>();
    game::Dialogues& d = *trigger.dialogues;
    d.DefaultCameraSettings = Settings(twoShot, kLineBlend, kOutBlend);
    const std::string heroName = HeroName();
    for (size_t i = 0; i < c.lines.size(); ++i)
    {
        const Line& line = c.lines[i];
        game::Dialogue& entry = d.dialogue.emplace_back();
        const bool fromSpeaker = line.who == Who::Speaker;
        entry.characterName = fromSpeaker ? c.speakerName : heroName;
        entry.character = fromSpeaker ? speakerVar : hero::PlayerVariable();
        entry.sentences = line.text;
        // The opening line is the two-shot; then each line looks at whoever speaks.
        if (i > 0) entry.focusCameraSettings = Settings(fromSpeaker ? onSpeaker : onHero, kLineBlend, kOutBlend);
    }
    d.dialogueEndEvent.AddListener(&task, &game::QuestTask::CompleteTask);
    // The zone's beacon led the hero here; it would stand between the cameras and the speaker.
    const Ref<Transform> zoneRef(zone.transform());
    d.dialogue.front().triggerEvents.AddListener(&zone, [zoneRef] {
        for (size_t i = 0; zoneRef && i < zoneRef->ChildCount(); ++i) zoneRef->GetChild(i).gameObject().SetActive(false);
    });

    // Entering puts the hero in front of the speaker first, then the trigger starts the talk.
    const Ref<Transform> spotRef(spot.transform());
    zone.OnTriggerEnterEvent.AddListener(&zone, [spotRef] {
        if (game::GameManager* game = game::GameManager::Instance(); game && spotRef) game->SetPlayerPosition(*spotRef);
    });
}
} // namespace content
