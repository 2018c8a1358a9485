/*
 * Builds a talking character: body, boxes for a mouth and brows, gesture and face animation, and a
 * head that follows the hero. One animator controller serves all speakers; entering a face state
 * finds the FaceRig on that animator's object and reshapes it. Each frame LookAtHero moves an aim
 * target and fades the rig's weight, which decides how far the aim overrides the posed head. The
 * head bone must be bound before the face and the aim can be attached to it.
 */
#include "content/quests/DialogueCast.h"

#include "content/characters/ActionClips.h"
#include "content/characters/CharacterBuilder.h"
#include "content/hero/HeroAssets.h"
#include "core/TransformVar.h"
#include "core/TransformVarSet.h"
#include "player/CharacterAction.h"
#include "player/IkRigData.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Rig.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

#include <algorithm>
#include <string>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
/// The head turns to a hero this close. [Units: m]
constexpr float kLookRange = 9;
/// Degrees the head may turn from the posed direction. [Units: degrees]
constexpr float kLookLimit = 70;
/// The rig's weight moves this much per second. [Units: 1/s]
constexpr float kLookBlend = 3;
/// The hero's eyes above his feet. [Units: m]
constexpr float kHeroEyes = 1.6f;
constexpr Color kMouthColor{0.45f, 0.12f, 0.12f};
constexpr Color kBrowColor{0.15f, 0.1f, 0.08f};

enum class Expression
{
    Neutral,
    Smile,
    Sad,
    Surprised
};

// The mouth and brows of a face, shaped per expression.
class FaceRig : public Component
{
public:
    Ref<Transform> mouth, leftBrow, rightBrow;
    // Head size factor; it scales the brow offsets to match meshes that were built at the same
    // scale.
    float size = 1;

    // Sets absolute scales, positions and angles rather than adding to the current ones, so
    // expressions can follow each other in any order without drift. Does nothing until all three
    // parts are set.
    void Show(Expression e)
    {
        Transform* m = mouth.Get();
        Transform* l = leftBrow.Get();
        Transform* r = rightBrow.Get();
        if (!m || !l || !r) return;
        // Mouth: width, height, and how its corners tilt; brows: lift and tilt.
        struct Shape
        {
            float width, height, lift, tilt;
        };
        // Width and height multiply the mouth's built size: at head size 1, Surprised turns 0.05
        // by 0.012 into 0.035 by about 0.026. Lift raises the brows and tilt is in degrees.
        const Shape s = e == Expression::Smile       ? Shape{1.35f, 0.7f, 0.004f, -12}
                        : e == Expression::Sad       ? Shape{0.8f, 0.6f, -0.004f, 16}
                        : e == Expression::Surprised ? Shape{0.7f, 2.2f, 0.012f, 0}
                                                     : Shape{1, 1, 0, 0};
        m->SetLocalScale(Vector3(s.width, s.height, 1));
        for (Transform* brow : {l, r})
        {
            // Mirrors the brows: a Smile tilt of -12 gives +12 on the left and -12 on the right.
            const float side = brow == l ? -1.0f : 1.0f;
            brow->SetLocalPosition(Vector3(side * 0.042f, 0.03f + s.lift, 0.1f) * size + Vector3(0, 0.11f, 0.01f));
            brow->SetLocalEulerAngles({0, 0, side * s.tilt});
        }
    }
};

// Shapes the face as its state starts, so the expression follows the face layer.
struct FaceState : StateMachineBehaviour
{
    Expression expression = Expression::Neutral;
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override
    {
        if (FaceRig* face = a.GetComponent<FaceRig>()) face->Show(expression);
    }
};

// Turns the head to the hero while he is near, and back to its pose when he leaves.
class LookAtHero : public Component
{
public:
    game::IkRigData look;

    void Start() override { look.CreateDefaultPositionTransform(); }

    // Runs after the frame's Update calls, so the target uses where they left the hero. When he
    // goes out of range the target returns to its resting place at once, and the falling weight
    // eases the head back.
    void LateUpdate() override
    {
        Rig* rig = look.rig.Get();
        Transform* target = look.TargetTransform.Get();
        if (!rig || !target) return;
        const std::shared_ptr<game::TransformVar>& player = hero::PlayerVariable();
        // The hero may not be published yet, or may be gone; both count as not near.
        Transform* hero = player->IsNull() ? nullptr : player->Value();
        const Vector3 eyes = hero ? hero->Position() + Vector3(0, kHeroEyes, 0) : Vector3(0);
        // Measured from his eyes to the character's origin, so height counts: on level ground the
        // 9 m range is about 8.86 m along the ground.
        const bool near = hero && math::Distance(eyes, transform().Position()) < kLookRange;
        if (near)
            target->SetPosition(eyes);
        else if (Transform* rest = look.defaultPositionTransform.Get())
            target->SetPosition(rest->Position());
        const float step = kLookBlend * Time::DeltaTime();
        // At 3 per second a full turn of the weight takes a third of a second, and the clamp stops
        // it at 0 and 1.
        rig->SetWeight(std::clamp(rig->Weight() + (near ? step : -step), 0.0f, 1.0f));
    }
};

// Body and face are separate layers, so a gesture and an expression can play together. State names
// come from the clip lists, which also name the character's actions.
std::shared_ptr<AnimatorController> BuildController()
{
    auto c = std::make_shared<AnimatorController>("DialogueCharacter");
    auto& body = c->AddLayer("Body");
    for (const characters::NamedClip& g : characters::DialogueGestures())
    {
        auto& state = body.AddState(g.name, g.clip);
        // Gestures play once and blend back to the default pose near their end; the default has no
        // exit, so it holds.
        if (g.name != "DefaultBody") state.AddTransition("DefaultBody").ExitTime(0.95f).FixedDuration(0.2f);
    }
    auto& face = c->AddLayer("Face");
    // Paired with DialogueFaces by index: that list must keep this order and hold no more than
    // four entries, or faces get the wrong shape or read past the array.
    const Expression expressions[] = {Expression::Neutral, Expression::Smile, Expression::Sad, Expression::Surprised};
    const auto& faces = characters::DialogueFaces();
    for (size_t i = 0; i < faces.size(); ++i)
        face.AddState(faces[i].name, faces[i].clip).AddBehaviour<FaceState>().expression = expressions[i];
    return c;
}

// Built on the first call and then shared by every speaker, so nothing belonging to one character
// may be stored in it.
std::shared_ptr<AnimatorController> Controller()
{
    static const auto controller = BuildController();
    return controller;
}

// The size goes into the mesh, leaving the local scale at 1, so FaceRig can use scale purely as an
// expression multiplier.
Transform& FacePart(Transform& head, const char* name, Vector3 size, Color color, Vector3 at)
{
    GameObject& part = GameObject::Create(name, head);
    part.transform().SetLocalPosition(at);
    part.AddComponent<MeshRenderer>(Mesh::Box(size), Material::Create(color));
    return part.transform();
}
} // namespace

Transform& BuildDialogueCharacter(const characters::CharacterLook& look, Transform& parent, Vector3 position,
                                  Vector3 facing, std::shared_ptr<game::TransformVar> speaker)
{
    Animator& animator = characters::BuildCharacter(look, Controller(), &parent);
    GameObject& character = animator.gameObject();
    character.transform().SetPosition(position);
    // Flattened so the character stays upright when the hero is higher or lower; a facing with no
    // horizontal part leaves the rotation as it was.
    facing.y = 0;
    if (glm::length(facing) > 1e-3f) character.transform().SetRotation(math::LookRotation(glm::normalize(facing)));

    // The animator binds its bones when it wakes, after the build: bind them now to dress the head.
    animator.Rebind();
    // Dereferenced without a check, so the built character must have a head bone.
    Transform& head = *animator.GetBoneTransform(HumanBodyBones::Head);
    const float s = look.headSize;
    const Vector3 centre{0, 0.11f * look.body.height, 0.01f};
    FaceRig& face = character.AddComponent<FaceRig>();
    face.size = s;
    face.mouth = FacePart(head, "Mouth", Vector3(0.05f, 0.012f, 0.01f) * s, kMouthColor, centre + Vector3(0, -0.055f, 0.1f) * s);
    // Both brows start at the same point; the Show call below moves them apart.
    face.leftBrow = FacePart(head, "LeftBrow", Vector3(0.035f, 0.008f, 0.01f) * s, kBrowColor, centre);
    face.rightBrow = FacePart(head, "RightBrow", Vector3(0.035f, 0.008f, 0.01f) * s, kBrowColor, centre);
    face.Show(Expression::Neutral);

    auto& actions = character.AddComponent<game::CharacterAction>();
    // Registers each gesture and face under its clip name, the same name its animator state has,
    // so a cue such as Wave or Smile in a line has an action to match.
    for (const auto* list : {&characters::DialogueGestures(), &characters::DialogueFaces()})
        for (const characters::NamedClip& clip : *list)
            actions.actions.push_back({clip.name, {}, {}});

    // The head aims at a target that follows the hero; the target's resting place is made at start.
    GameObject& rigObject = GameObject::Create("LookRig", character.transform());
    Rig& rig = rigObject.AddComponent<Rig>();
    // Starts with the aim off, so the head keeps its pose until LookAtHero raises the weight.
    rig.SetWeight(0);
    GameObject& target = GameObject::Create("LookTarget", character.transform());
    // Straight ahead at about head height, scaled with the body. As a child of the character it
    // turns with it, so the resting gaze stays forward.
    target.transform().SetLocalPosition({0, 1.6f * look.body.height, 2});
    auto& aim = rigObject.AddComponent<MultiAimConstraint>();
    aim.SetConstrainedObject(&head);
    aim.AddSource(target.transform());
    aim.SetLimit(kLookLimit);
    LookAtHero& looker = character.AddComponent<LookAtHero>();
    looker.look.rig = rig;
    looker.look.TargetTransform = target.transform();

    auto& publisher = character.AddComponent<game::TransformVarSet>();
    publisher.Reference = character.transform();
    publisher.Hook = std::move(speaker);
    return character.transform();
}
} // namespace content
