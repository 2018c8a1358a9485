/*
 * Plays the hero's abilities through scripted input and checks their uses, events, HUD buttons and
 * effect on the hero. Each fixture builds the buttons first, then the hero, then the abilities as
 * the hero's children, and runs one frame so the hero's input can collect them. An ability finds
 * its button through a shared transform variable, so the test reads the HUD from the same objects
 * the ability writes to. Most checks separate the Activated flag from the activation events,
 * because a refill sets the flag without raising them.
 */
#include "tests/player/HeroFixture.h"

#include "combat/HitBox.h"
#include "combat/PlayerCombatMechanics.h"
#include "core/EventManager.h"
#include "player/AbilityButton.h"
#include "player/AbilityHold.h"
#include "player/AbilityTimer.h"
#include "player/AbilityToggle.h"
#include "player/FlyAbility.h"

#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using namespace platform::test;
using namespace game;
using namespace game::test;

namespace
{
/// An ability's HUD button with its counter group, timer fill, texts and badge.
struct Button
{
    // The link between the two sides: Build stores the button's transform here, and AddAbility
    // hands the same variable to the ability.
    std::shared_ptr<TransformVar> published = std::make_shared<TransformVar>();
    Ref<AbilityButton> ui;
    // Tests the whole parent chain, so hiding the counter group also counts as hiding the text
    // inside it.
    bool Shown(const Ref<Image>& i) const { return i->gameObject().ActiveInHierarchy(); }
    bool Shown(const Ref<Text>& t) const { return t->gameObject().ActiveInHierarchy(); }
    bool Badge() const { return Shown(ui->AD); }
    bool Count() const { return Shown(ui->m_AbilityCountText); }
    std::string CountText() const { return ui->m_AbilityCountText->text; }

    // Must run inside a scene load, since it creates objects.
    void Build(const std::string& name)
    {
        auto& root = GameObject::Create(name);
        ui = root.AddComponent<AbilityButton>();
        auto& group = GameObject::Create("Counter", root.transform());
        // Only the count text sits in this group. Timer, fill and badge hang from the root, so
        // hiding the counter leaves them alone.
        ui->uiParent = group.transform();
        ui->m_AbilityCountText = GameObject::Create("Count", group.transform()).AddComponent<Text>();
        ui->m_AbilityTimerText = GameObject::Create("Timer", root.transform()).AddComponent<Text>();
        ui->m_AbilityTimerSlider = GameObject::Create("Fill", root.transform()).AddComponent<Image>();
        ui->AD = GameObject::Create("AD", root.transform()).AddComponent<Image>();
        // Published last, when the parts are in place.
        published->SetValue(root.transform());
    }
};

/// Counts an ability's events.
struct Events
{
    int activated = 0, deactivated = 0;
    // The listeners keep a pointer to this object, so it has to stay where it is for as long as
    // the ability can raise events.
    void Watch(Ability& a)
    {
        a.OnActivated.AddListener([this] { ++activated; });
        a.OnDeactivated.AddListener([this] { ++deactivated; });
    }
};

// Puts the ability on its own child object of the hero. Call it after hero.Build; the order of
// calls becomes the order in the hero's ability list.
template <class T>
T& AddAbility(HeroScene& hero, const char* name, const char* input, Button& button)
{
    auto& go = GameObject::Create(name, hero.controller->transform());
    T& a = go.AddComponent<T>();
    a.InputName = input;
    a.m_AbilityButton = button.published;
    return a;
}

struct Fixture
{
    World w;
    HeroScene hero;
    Button holdButton, timerButton, toggleButton;
    Ref<AbilityHold> hold;
    Ref<AbilityTimer> timer;
    Ref<AbilityToggle> toggle;
    Events holdEvents, timerEvents, toggleEvents;

    Fixture()
    {
        w.LoadScene("Abilities", [&] {
            // The HUD's buttons start before the hero's input collects the abilities.
            holdButton.Build("HoldButton");
            timerButton.Build("TimerButton");
            toggleButton.Build("ToggleButton");
            hero.Build({.driver = false});
            // Hold, timer, toggle: the tests rely on this order, both for list positions and for
            // which ability writes the animator last.
            hold = AddAbility<AbilityHold>(hero, "Shield", "Ability1", holdButton);
            timer = AddAbility<AbilityTimer>(hero, "Sprint", "Ability2", timerButton);
            // One second is short enough to run to its end, and makes the fill amount equal to the
            // seconds left.
            timer->m_AbilityTime = 1;
            toggle = AddAbility<AbilityToggle>(hero, "Glow", "Ability3", toggleButton);
            holdEvents.Watch(*hold);
            timerEvents.Watch(*timer);
            toggleEvents.Watch(*toggle);
        });
        // The first frame starts the components and lets the hero's input collect the abilities.
        w.RunFrames(1);
    }
    // One animator flag shared by the abilities, so it shows what the last writer in a frame left
    // there.
    bool AbilityBool() const { return hero.animator->GetBool(Param::Ability); }
};
} // namespace

TEST(Ability, InitCollectsTheAbilitiesInHierarchyOrderAndShowsTheirButtonsFull)
{
    Fixture f;
    const auto& list = f.hero.input->abilities;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Get(), f.hold.Get());
    EXPECT_EQ(list[2].Get(), f.toggle.Get());
    EXPECT_TRUE(f.hero.input->_abilityInitialized);
    for (Button* b : {&f.holdButton, &f.timerButton, &f.toggleButton})
    {
        EXPECT_TRUE(b->ui->gameObject().ActiveSelf());
        // Abilities start with three uses; the other tests count down from this number.
        EXPECT_EQ(b->CountText(), "3");
        EXPECT_FALSE(b->Badge());
        EXPECT_FALSE(b->Shown(b->ui->m_AbilityTimerText));
        EXPECT_TRUE(b->Shown(b->ui->m_AbilityTimerSlider));
    }
    // The escaped bytes are the UTF-8 form of a right arrow. A count of one shows that
    // initialisation ran once.
    EXPECT_EQ(f.w.Log().Count("Shield \xE2\x86\x92 Ability Init"), 1u);
}

TEST(Ability, TheFourthPressOfAHoldAbilityRefillsWithAnAdInsteadOfActivating)
{
    Fixture f;
    Button& b = f.holdButton;
    for (int use = 1; use <= 3; ++use)
    {
        SCOPED_TRACE(use);
        Input::Script().Hold("Ability1");
        f.w.RunFrames(2);
        EXPECT_TRUE(f.hold->Activated);
        Input::Script().Release("Ability1");
        f.w.RunFrames(2);
        EXPECT_FALSE(f.hold->Activated);
        // A use is taken on activation: 2 left after the first round, then 1, then 0.
        EXPECT_EQ(f.hold->Quantity(), 3 - use);
    }
    EXPECT_EQ(f.holdEvents.activated, 3);
    EXPECT_EQ(f.holdEvents.deactivated, 3);
    EXPECT_TRUE(b.Badge()) << "spent";
    // At zero the ad badge takes the place of the count.
    EXPECT_FALSE(b.Count());

    Input::Script().Press("Ability1");
    f.w.RunFrames(1);
    // The flag is already set while the refill runs, which is why the event counter below is
    // needed to tell a refill from a use.
    EXPECT_TRUE(f.hold->Activated) << "during the refill";
    // Long enough for the refill to finish and drop the flag again.
    f.w.RunFor(0.3);
    EXPECT_FALSE(f.hold->Activated);
    EXPECT_EQ(f.hold->Quantity(), 3);
    EXPECT_EQ(b.CountText(), "3");
    EXPECT_TRUE(b.Count());
    EXPECT_FALSE(b.Badge());
    EXPECT_EQ(f.holdEvents.activated, 3) << "the refill does not activate";

    Input::Script().Press("Ability1");
    f.w.RunFrames(1);
    EXPECT_TRUE(f.hold->Activated);
    // The press after the refill is an ordinary use and takes one of the new three.
    EXPECT_EQ(f.hold->Quantity(), 2);
}

TEST(Ability, ATimerCountsDownOnItsButtonAndReactivatesWhileHeld)
{
    Fixture f;
    Button& b = f.timerButton;
    Input::Script().Hold("Ability2");
    f.w.RunFrames(1);
    ASSERT_TRUE(f.timer->Activated);
    f.w.RunFor(0.5);
    EXPECT_TRUE(b.Shown(b.ui->m_AbilityTimerText));
    // The fill is time left over total time, and the total is 1 second here.
    EXPECT_NEAR(b.ui->m_AbilityTimerSlider->fillAmount, f.timer->timer / 1.0f, 1e-5f);
    EXPECT_NEAR(f.timer->timer, 0.5f, 0.03f);
    // About 0.5 seconds remain, and the fraction is dropped for display.
    EXPECT_EQ(b.ui->m_AbilityTimerText->text, "0") << "whole seconds";
    // Held through the end: the next frame takes another use.
    ASSERT_TRUE(f.w.RunUntil([&] { return f.timerEvents.deactivated == 1; }, 1));
    f.w.RunFrames(1);
    EXPECT_TRUE(f.timer->Activated);
    EXPECT_EQ(f.timerEvents.activated, 2);
    // The first activation and the one that followed while held took two of the three uses.
    EXPECT_EQ(f.timer->Quantity(), 1);
    Input::Script().Release("Ability2");
    // Releasing the key does not cut the timer short: it runs out its second, well inside the 1.5
    // allowed.
    ASSERT_TRUE(f.w.RunUntil([&] { return !f.timer->Activated; }, 1.5));
    EXPECT_FALSE(b.Shown(b.ui->m_AbilityTimerText));
}

TEST(Ability, ASpentToggleCannotBeSwitchedOffItsPressRefillsItInstead)
{
    Fixture f;
    f.toggle->MaxQuantity = 1;
    // Applies the new maximum to the uses left, which would otherwise still be those from the
    // start.
    f.toggle->ResetAbilityCount();
    Input::Script().Press("Ability3");
    f.w.RunFrames(2);
    ASSERT_TRUE(f.toggle->Activated);
    // The only use is spent on switching on, yet the ability stays active. The badge waits until
    // it ends.
    EXPECT_EQ(f.toggle->Quantity(), 0);
    EXPECT_FALSE(f.toggleButton.Badge()) << "the last use is still running";

    // With uses left this press would switch the ability off; with none left it starts a refill.
    Input::Script().Press("Ability3");
    f.w.RunFrames(2);
    // The last ability in the list writes "Ability" last each frame.
    EXPECT_TRUE(f.AbilityBool()) << "during the refill";
    f.w.RunFor(0.4);
    EXPECT_FALSE(f.AbilityBool());
    EXPECT_FALSE(f.toggle->Activated);
    EXPECT_EQ(f.toggle->Quantity(), 1);
    // The refill clears the flag without raising the deactivation event.
    EXPECT_EQ(f.toggleEvents.deactivated, 0);
}

TEST(Ability, CompletingAQuestEndsEveryActiveAbilityOnceAndStopsTheCountdown)
{
    Fixture f;
    Input::Script().Hold("Ability1");
    Input::Script().Hold("Ability2");
    f.w.RunFrames(2);
    // The timer needs no held key, so it stays active after this; the hold ability depends on its
    // key remaining down.
    Input::Script().Release("Ability2");
    f.w.RunFrames(1);
    ASSERT_TRUE(f.hold->Activated && f.timer->Activated);
    ASSERT_FALSE(f.toggle->Activated);

    EventManager::OnQuestCompletedInvoke();
    // The second call finds nothing active, so the event counts below must stay at one.
    EventManager::OnQuestCompletedInvoke();
    // Checked with no frame in between: the abilities end inside the event call itself.
    EXPECT_FALSE(f.hold->Activated);
    EXPECT_FALSE(f.timer->Activated);
    EXPECT_EQ(f.holdEvents.deactivated, 1);
    EXPECT_EQ(f.timerEvents.deactivated, 1);
    // An ability that was not active raises no deactivation event.
    EXPECT_EQ(f.toggleEvents.deactivated, 0);
    const float left = f.timer->timer;
    // Longer than the whole one-second timer, so a countdown still running would have changed the
    // value.
    f.w.RunFor(1.5);
    EXPECT_EQ(f.timer->timer, left) << "countdown stopped";
    EXPECT_EQ(f.timerEvents.deactivated, 1);
}

namespace
{
struct FlyFixture
{
    World w;
    HeroScene hero;
    Button button;
    Ref<FlyAbility> fly;
    Ref<HitBox> hitBox;
    Ref<PlayerCombatMechanics> combat;
    int flyModeOn = 0, flyModeOff = 0;

    // With overWater set, a stretch of water lies ahead of the hero; without it the scene is the
    // same but for the sea.
    explicit FlyFixture(bool overWater = false)
    {
        w.LoadScene("Fly", [&] {
            button.Build("FlyButton");
            if (overWater)
            {
                auto& sea = GameObject::Create("Sea");
                sea.SetLayer(LayerMask::NameToLayer("Water"));
                // A box 20 long centred at z 30 reaches from z 20 to 40, and its top face is at
                // height 0.
                sea.transform().SetPosition({0, -0.5f, 30});
                sea.AddComponent<BoxCollider>().SetSize({20, 1, 20});
            }
            hero.Build({.driver = false});
            // Water counts as ground, so the hero can be found standing on it. The hero's own
            // layer, set next, is outside this mask.
            hero.controller->GroundMask = LayerMask::GetMask({"Default", "Water"});
            hero.controller->gameObject().SetLayer(LayerMask::NameToLayer("Player"));
            combat = hero.controller->gameObject().AddComponent<PlayerCombatMechanics>();
            auto& box = GameObject::Create("HitBox", hero.controller->transform());
            hitBox = box.AddComponent<HitBox>();
            // Combat and flight share one hit box, which is the conflict the boost test looks at.
            combat->m_HitBox = hitBox;
            fly = AddAbility<FlyAbility>(hero, "Fly", "Fly", button);
            fly->unlimited = true;
            fly->hitBox = hitBox;
            // A recognisable value: finding 40 in the hit box shows that the boost record was
            // loaded.
            fly->boostHitData.Damage = 40;
        });
        w.RunFrames(1);
    }
    // The conditional yields the counter itself, so the increment changes the one that matches the
    // mode.
    void Count(bool on) { ++(on ? flyModeOn : flyModeOff); }
};
} // namespace

TEST(FlyAbility, TogglesFlightAndAnnouncesTheMode)
{
    FlyFixture f;
    // The event is bound to a component and one of its methods, so this small component passes the
    // calls on to the fixture.
    struct Listener : Component
    {
        FlyFixture* f = nullptr;
        void Mode(bool on) { f->Count(on); }
    };
    Listener& l = f.hero.controller->gameObject().AddComponent<Listener>();
    l.f = &f;
    EventManager::OnFlyMode.Add(&l, &Listener::Mode);
    EXPECT_FALSE(f.button.ui->uiParent->gameObject().ActiveSelf()) << "unlimited: no counter";

    Input::Script().Press("Fly");
    f.w.RunFrames(2);
    EXPECT_TRUE(f.hero.controller->Fly());
    EXPECT_EQ(f.flyModeOn, 1);
    Input::Script().Press("Fly");
    f.w.RunFrames(2);
    EXPECT_FALSE(f.hero.controller->Fly());
    EXPECT_EQ(f.flyModeOff, 1);
    // Leaving flight plays the jump state.
    EXPECT_TRUE(f.hero.animator->GetCurrentAnimatorStateInfo(0).IsName(State::Jump));
    // The event belongs to EventManager and not to this scene, so the listener is taken off before
    // the fixture goes.
    EventManager::OnFlyMode.Remove(&l, &Listener::Mode);
}

TEST(FlyAbility, VerticalInputEasesAtFivePerSecondAndFlyDownWins)
{
    FlyFixture f;
    struct Case
    {
        const char* name;
        bool up, down;
        float target;
    };
    // The cases run on one fixture and each starts from the last one's value: 0 to 1, 1 to -1,
    // then -1 to 0.
    for (const Case& k : {Case{"up", true, false, 1}, Case{"both", true, true, -1}, Case{"none", false, false, 0}})
    {
        SCOPED_TRACE(k.name);
        const float from = f.fly->_flyUp;
        if (k.up) Input::Script().Hold("FlyUp");
        if (k.down) Input::Script().Hold("FlyDown");
        f.w.RunFrames(1);
        // One frame moves the value by at most 5 times the frame time, without overshooting the
        // target.
        EXPECT_NEAR(f.fly->_flyUp, math::MoveTowards(from, k.target, 5 * f.w.FrameTime()), 1e-5f);
        // The longest way, from 1 to -1, is 2 units and takes 0.4 seconds at 5 per second.
        f.w.RunFor(0.4);
        EXPECT_NEAR(f.fly->_flyUp, k.target, 1e-5f);
        EXPECT_NEAR(f.hero.controller->m_FlyUp, k.target, 1e-5f);
        Input::Script().Release("FlyUp");
        Input::Script().Release("FlyDown");
    }
}

TEST(FlyAbility, BoostingOpensTheHitBoxWithTheRamRecordUnlessAnAttackOwnsIt)
{
    FlyFixture f;
    Input::Script().Press("Fly");
    f.w.RunFrames(2);
    // Holding run while in flight is what starts the boost.
    Input::Script().Hold("Run");
    f.w.RunFrames(2);
    ASSERT_TRUE(f.hero.controller->Boost());
    EXPECT_EQ(f.hitBox->_state, HitBox::ColliderState::Open);
    EXPECT_EQ(f.hitBox->hitData.Damage, 40);
    // Nothing to hit, yet it stays open frame after frame.
    f.hitBox->stopCheckingCollision();
    f.w.RunFrames(1);
    // The boost has reopened the box within one frame of its being closed.
    EXPECT_NE(f.hitBox->_state, HitBox::ColliderState::Closed);

    f.hero.animator->SetBool(Param::AttackMode, true);
    f.w.RunFrames(1);
    // The same close as before, but in attack mode the boost does not reopen it.
    f.hitBox->stopCheckingCollision();
    f.w.RunFrames(1);
    EXPECT_EQ(f.hitBox->_state, HitBox::ColliderState::Closed) << "left to the attack";

    f.hero.animator->SetBool(Param::AttackMode, false);
    Input::Script().Release("Run");
    f.w.RunFrames(2);
    // Attack mode is off again, but without a boost nothing opens the box.
    EXPECT_EQ(f.hitBox->_state, HitBox::ColliderState::Closed);
}

TEST(FlyAbility, ASuperHeroLandingEndsFlightPlaysTheJumpAndStopsTheHero)
{
    FlyFixture f;
    Input::Script().Press("Fly");
    f.w.RunFrames(2);
    ASSERT_TRUE(f.fly->Activated);
    f.hero.body->SetVelocity({0, -20, 5});
    EventManager::OnSuperHeroLandingInvoke();
    // Both the flag and the velocity change inside the event call; the controller and animator are
    // checked a frame later.
    EXPECT_FALSE(f.fly->Activated);
    EXPECT_EQ(f.hero.Velocity(), Vector3(0));
    f.w.RunFrames(1);
    EXPECT_FALSE(f.hero.controller->Fly());
    EXPECT_TRUE(f.hero.animator->GetCurrentAnimatorStateInfo(0).IsName(State::Jump));
}

TEST(FlyAbility, WaterUnderfootPutsTheHeroBackInTheAir)
{
    FlyFixture f(true);
    Input::Script().Hold("Vertical");
    Input::Script().Press("Run");
    ASSERT_TRUE(f.w.RunUntil([&] { return f.fly->Activated; }, 10)) << "walked onto the water";
    // The water starts at z 20, so a position past 19 shows that the hero walked there on foot
    // before flight began.
    EXPECT_GT(f.hero.controller->transform().Position().z, 19);
    f.w.RunFrames(1);
    EXPECT_TRUE(f.hero.controller->Fly());
}
