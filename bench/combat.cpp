// Close combat at scale: 50 fighters in 25 duels, headless, each a training-dummy template with
// its real hit box, animator, kinematic body, combat component and health, swinging at its
// opponent of the other side. Health is high enough that nobody dies while measured. The hit
// boxes' steps and the fighters' attack steps (with the health work their hits cause) are
// driven and timed here; animation and physics run in the engine as usual.
#include "support/World.h"

#include "combat/CharacterHealth.h"
#include "combat/CombatMechanics.h"
#include "combat/HitBox.h"
#include "content/combat/FighterRig.h"
#include "content/combat/TrainingDummies.h"

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace platform;

namespace
{
constexpr int kDuels = 25;
constexpr float kSpacing = 8;
/// Close enough for both to land their swings. [Units: m]
constexpr float kApart = 1.0f;
constexpr float kHealth = 1e6f;
constexpr int kWarmupFrames = 60;
constexpr int kRounds = 7;
constexpr int kFramesPerRound = 250;

using Clock = std::chrono::steady_clock;

struct Fighter
{
    Ref<game::CharacterHealth> health;
    Ref<game::HitBox> hitBox;
    Ref<content::combat::TrainingDummyDriver> driver;
};

/// Runs every fighter's combat step and hit box in the physics step, timing them.
class CombatLoop final : public Component
{
public:
    std::vector<Fighter> fighters;
    double nanoseconds = 0;

    void FixedUpdate() override
    {
        const Clock::time_point t0 = Clock::now();
        for (const Fighter& f : fighters)
        {
            if (auto* d = f.driver.Get()) d->FixedUpdate();
            if (auto* h = f.hitBox.Get()) h->FixedUpdate();
        }
        nanoseconds += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
};

Fighter Spawn(const Vector3& at, bool facingBack)
{
    game::CharacterHealth& h = Instantiate(*content::combat::StrikingDummyTemplate(), at,
                                           math::Euler(0, facingBack ? 180.0f : 0.0f, 0));
    h.MaxHealth = kHealth;
    Fighter f;
    f.health = h;
    f.hitBox = h.GetComponentInChildren<game::HitBox>();
    f.driver = h.GetComponent<content::combat::TrainingDummyDriver>();
    return f;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main()
{
    platform::test::World world;
    Ref<CombatLoop> loop;
    world.LoadScene("duels", [&] {
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        loop = GameObject::Create("CombatLoop").AddComponent<CombatLoop>();
        for (int i = 0; i < kDuels; ++i)
        {
            const Vector3 at{static_cast<float>(i % 5) * kSpacing, 0, static_cast<float>(i / 5) * kSpacing};
            loop->fighters.push_back(Spawn(at, false));
            loop->fighters.push_back(Spawn(at + Vector3(0, 0, kApart), true));
        }
    });
    world.RunFrames(1);
    // Every second fighter changes sides, so each duel is fought across the two sides.
    for (size_t i = 1; i < loop->fighters.size(); i += 2)
    {
        game::CharacterHealth& h = *loop->fighters[i].health;
        auto& combat = *h.GetComponent<game::CombatMechanics>();
        combat.m_CharacterType = game::CharacterType::Player;
        combat.layerMask = 1 << content::combat::EnemyBodyLayer();
        h.gameObject().SetLayer(content::combat::PlayerBodyLayer());
    }
    for (const Fighter& f : loop->fighters)
    {
        f.driver->SetEnabled(false);
        f.hitBox->SetEnabled(false);
    }
    world.RunFrames(kWarmupFrames);

    std::vector<double> perFighter;
    for (int r = 0; r < kRounds; ++r)
    {
        loop->nanoseconds = 0;
        world.RunFrames(kFramesPerRound);
        perFighter.push_back(loop->nanoseconds / 1000.0 / kFramesPerRound / static_cast<double>(loop->fighters.size()));
    }

    float lost = 0;
    bool anyDead = false;
    for (const Fighter& f : loop->fighters)
    {
        lost += kHealth - f.health->CurrentHealth;
        anyDead = anyDead || f.health->IsDead();
    }
    const double seconds = world.FrameTime() * (kWarmupFrames + kRounds * kFramesPerRound);
    std::printf("RESULT combat_damage_per_fighter_second %.1f hp\n", lost / loop->fighters.size() / seconds);
    std::printf("RESULT combat_us_per_fighter %.2f us\n", Median(perFighter));
    // A duel that lands nothing measures nothing.
    return lost > 0 && !anyDead ? 0 : 1;
}
