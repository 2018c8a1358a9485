// Hovering, the prompt, the interact button and carrying, with the input manager pressing
// "Interact" as the player does.
#include "support/World.h"

#include "core/TransformVar.h"
#include "player/ControllerInputManager.h"
#include "player/InteractItem.h"
#include "player/PickableItem.h"
#include "player/PickableVar.h"
#include "player/PlayerInteractSystem.h"

#include "platform/input/Input.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/text/Typewriter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
// Layer numbers, not masks. Items are searched for on the first; a picked item moves to the
// second, which takes it out of the search.
constexpr int kInteractable = 10;
constexpr int kCarried = 11;

// A hero at the origin with the interact system, the input manager, a carry point and a small HUD.
// The system gets its HUD parts through shared variables, which are filled before the system is
// added. Tests move the hero or press the button through the helpers and then read the references
// kept here.
struct Stage
{
    test::World w;
    Ref<Transform> hero;
    Ref<Transform> carryPoint;
    Ref<game::PlayerInteractSystem> system;
    Ref<Text> prompt;
    Ref<Typewriter> message;
    Ref<GameObject> button;
    std::shared_ptr<game::TransformVar> promptVar = std::make_shared<game::TransformVar>();
    std::shared_ptr<game::TransformVar> messageVar = std::make_shared<game::TransformVar>();
    std::shared_ptr<game::TransformVar> buttonVar = std::make_shared<game::TransformVar>();
    std::shared_ptr<game::TransformVar> carryVar = std::make_shared<game::TransformVar>();

    /// `items` builds the items of the test, after the hero and the HUD.
    explicit Stage(const std::function<void()>& items)
    {
        w.LoadScene("Interaction",
                    [&]
                    {
                        Canvas& canvas = DefaultControls::CreateCanvas("HUD");
                        Text& promptText = DefaultControls::CreateText("Prompt", canvas.transform(), "");
                        promptText.gameObject().AddComponent<Typewriter>();
                        prompt = promptText;
                        promptVar->SetValue(promptText.transform());
                        Text& messageText = DefaultControls::CreateText("Message", canvas.transform(), "");
                        message = messageText.gameObject().AddComponent<Typewriter>();
                        messageVar->SetValue(messageText.transform());
                        GameObject& b = DefaultControls::CreateRect("Button", canvas.transform()).gameObject();
                        button = b;
                        buttonVar->SetValue(b.transform());

                        GameObject& h = GameObject::Create("Hero");
                        hero = h.transform();
                        auto& s = h.AddComponent<game::PlayerInteractSystem>();
                        // The shift turns layer 10 into the mask 1024, which leaves out layer 11,
                        // where carried items go.
                        s.interactionMask = 1 << kInteractable;
                        s.interactText = promptVar;
                        s.msgText = messageVar;
                        s.actionButton = buttonVar;
                        system = s;
                        h.AddComponent<game::ControllerInputManager>();
                        // A child of the hero, so whatever hangs on it follows him, 1.5 above his
                        // position.
                        GameObject& carry = GameObject::Create("CarryPoint", h.transform());
                        carry.transform().SetLocalPosition({0, 1.5f, 0});
                        carryPoint = carry.transform();
                        carryVar->SetValue(carry.transform());
                        items();
                    });
        w.RunFrames(2);
    }

    // Places the hero at once instead of walking him, then runs two frames so the search can pick
    // up the new distances.
    void MoveHero(Vector3 to)
    {
        hero->SetPosition(to);
        w.RunFrames(2);
    }
    void PressInteract()
    {
        Input::Script().Press("Interact");
        w.RunFrames(2);
    }
    const std::string& PromptText() const { return prompt->text; }
};

// Builds an item whose label serves as both object name and prompt text. Call it while the scene
// is being built. It does not set the layer; the first test checks that the item ends up on
// kInteractable.
template <class T = game::InteractItem>
T& Item(const char* label, Vector3 at, bool canInteract = true)
{
    GameObject& o = GameObject::Create(label);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetIsTrigger(true);
    T& item = o.AddComponent<T>();
    item.interactionLabel = label;
    item.canInteract = canInteract;
    return item;
}
} // namespace

TEST(Interaction, ThePromptKeepsTheFirstLabelUntilItHasVanished)
{
    Ref<game::InteractItem> door, crate;
    Stage s([&] {
        door = Item("Door", {1, 0, 0});
        crate = Item("Crate", {-3, 0, 0});
    });
    EXPECT_EQ(door->gameObject().Layer(), kInteractable);
    // A second gives the typewriter time to finish the label, as the text is compared whole.
    s.w.RunFor(1);
    EXPECT_EQ(s.PromptText(), "Door");
    EXPECT_EQ(s.system->CurrentInteractable(), door.Get());

    // The crate is nearer now; the prompt still names the door.
    s.MoveHero({-2.5f, 0, 0});
    s.w.RunFor(1);
    // The hovered item and the prompt are checked separately because they differ here: the hover
    // switches at once, the text does not.
    EXPECT_EQ(s.system->CurrentInteractable(), crate.Get());
    EXPECT_EQ(s.PromptText(), "Door");

    // Out of reach: the prompt vanishes and is cleared; the next hover types its own label.
    s.MoveHero({50, 0, 0});
    EXPECT_EQ(s.system->CurrentInteractable(), nullptr);
    s.w.RunFor(1);
    EXPECT_EQ(s.PromptText(), "");
    s.MoveHero({-2.5f, 0, 0});
    s.w.RunFor(1);
    EXPECT_EQ(s.PromptText(), "Crate");
}

TEST(Interaction, TheNearestItemDecidesTheHoverAndTheButton)
{
    struct Case
    {
        bool canInteract, canHover;
    };
    // The case where both are false is not run. Each case gets its own Stage, so no hover or use
    // carries over.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}})
    {
        Ref<game::InteractItem> near, far;
        Stage s([&] {
            near = Item("Near", {1, 0, 0}, c.canInteract);
            far = Item("Far", {0, 0, 2}, true);
        });
        // Set once the items are live, so the two frames below are needed for the hover to be
        // worked out again.
        near->SetCanHover(c.canHover);
        int uses = 0;
        near->onInteract.AddListener([&uses] { ++uses; });
        s.w.RunFrames(2);
        // Names the case in failure messages: "10" means it can be interacted with but not
        // hovered.
        const std::string what = std::to_string(c.canInteract) + std::to_string(c.canHover);
        // A nearest item that cannot be hovered ends the hover, even with another one in reach.
        EXPECT_EQ(s.system->CurrentInteractable(), c.canHover ? near.Get() : nullptr) << what;
        // The button needs both flags. Of the three cases, the first shows it and the other two
        // hide it.
        EXPECT_EQ(s.button->ActiveSelf(), c.canHover && c.canInteract) << what;
        // The button only hides the on-screen control: the key still uses a hovered item.
        s.PressInteract();
        // Expected uses for the three cases are 1, 1 and 0: the second is used although its button
        // is hidden.
        EXPECT_EQ(uses, c.canHover ? 1 : 0) << what;
    }
}

TEST(Interaction, ASecondPickIsRefusedWithTheRedMessage)
{
    Ref<game::PickableItem> first, second;
    auto published = std::make_shared<game::PickableVar>();
    Stage s([&] {
        first = Item<game::PickableItem>("Bag", {1, 0, 0});
        second = Item<game::PickableItem>("Box", {-1.5f, 0, 0});
        // The bag alone gets the variable, so the value, the events and the discard below concern
        // the bag and not the box.
        first->pickableitem = published;
    });
    for (game::PickableItem* item : {first.Get(), second.Get()})
    {
        // carryVar belongs to the stage, so the items receive it after the stage has been built.
        item->pickedItemParent = s.carryVar;
        item->pickedLocalPosition = {0, 0.2f, -0.1f};
        item->pickedLocalRotation = {0, 90, 0};
    }
    EXPECT_EQ(published->Value(), first.Get());
    int picks = 0, drops = 0;
    published->OnPicked.Add<Object>(nullptr, [&picks] { ++picks; }, &picks);
    published->OnDrop.Add<Object>(nullptr, [&drops] { ++drops; }, &drops);

    s.PressInteract();
    // The bag is 1 away and the box 1.5, so the press takes the bag. The rest of the test needs it
    // in hand, hence the assertion.
    ASSERT_TRUE(first->IsPicked());
    EXPECT_EQ(s.system->currentPickedItem.Get(), first.Get());
    EXPECT_EQ(first->transform().Parent(), s.carryPoint.Get());
    EXPECT_EQ(first->gameObject().Layer(), kCarried);
    EXPECT_FALSE(first->Collider->Enabled());
    EXPECT_EQ(picks, 1);
    // Held in its pose under the carry point, frame after frame.
    s.MoveHero({0, 0, 8});
    EXPECT_LT(math::Distance(first->transform().LocalPosition(), {0, 0.2f, -0.1f}), 1e-4f);
    // Hero (0, 0, 8) plus carry point (0, 1.5, 0) plus the item's offset (0, 0.2, -0.1) gives (0,
    // 1.7, 7.9).
    EXPECT_LT(math::Distance(first->transform().Position(), Vector3(0, 1.7f, 7.9f)), 1e-3f);

    // The carried bag is out of the search: the box is hovered, and picking it is refused.
    s.MoveHero({-1.5f, 0, 0.5f});
    s.PressInteract();
    // A refusal must leave the box as it was, with its parent, layer and collider unchanged, and
    // the bag still in hand.
    EXPECT_FALSE(second->IsPicked());
    EXPECT_EQ(second->transform().Parent(), nullptr);
    EXPECT_EQ(second->gameObject().Layer(), kInteractable);
    EXPECT_TRUE(second->Collider->Enabled());
    EXPECT_EQ(s.system->currentPickedItem.Get(), first.Get());
    EXPECT_EQ(first->transform().Parent(), s.carryPoint.Get());
    EXPECT_EQ(s.message->ShownText(), game::PlayerInteractSystem::kTwoAtOnce);
    // The message must stay whole for at least 4.7 seconds and be gone 2 seconds later, so the
    // time it stays up is tested from both sides.
    s.w.RunFor(4.7);
    EXPECT_FALSE(s.message->IsDisappearing());
    EXPECT_EQ(s.message->ShownText(), game::PlayerInteractSystem::kTwoAtOnce);
    s.w.RunFor(2);
    EXPECT_EQ(s.message->ShownText(), "");

    // Discarding the published bag hides it and lets it go.
    published->DiscardItem();
    EXPECT_FALSE(first->gameObject().ActiveSelf());
    EXPECT_FALSE(first->IsPicked());
    EXPECT_EQ(first->transform().Parent(), nullptr);
    EXPECT_EQ(s.system->currentPickedItem.Get(), nullptr);
    // Counted since before the first pick, so neither that pick nor the refused one may have
    // raised a drop.
    EXPECT_EQ(drops, 1);
}
