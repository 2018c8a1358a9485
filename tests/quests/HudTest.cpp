// The HUD: quest panels and their one scene change, the sensitivity slider, pause and focus fades,
// the control sets, floating damage numbers and the top strip's room for a top banner.
#include "tests/quests/QuestFixture.h"

#include "core/EventManager.h"
#include "player/CameraManager.h"
#include "quests/FloatingText.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendor/BannerOverlay.h"
#include "platform/vendor/SandboxAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quests_test
{
namespace
{
// The game manager's start-up flash covers the screen until about 7 s.
constexpr double kAfterStartFlash = 7.5;

// The quest-complete panel, once the flash over it has cleared and it takes taps.
void ShowCompletePanel(QuestWorld& w)
{
    w.RunFor(kAfterStartFlash);
    game::EventManager::OnQuestCompletedInvoke();
    w.RunFor(2.9);
    EXPECT_FALSE(w.Ui().questCompletePanel->ActiveSelf());
    w.RunFor(1.3);
    EXPECT_TRUE(w.Ui().questCompletePanel->ActiveSelf());
}

bool Interactive(const Ref<CanvasGroup>& g)
{
    return g->interactable;
}
} // namespace

TEST(Hud, PanelButtonsChangeTheSceneOnceAndOnlyNextQuestAdvances)
{
    struct Case
    {
        std::vector<const char*> clicks;
        int savedIndex;
        int gamePlayLoads;
        int startScreenLoads;
        int indexAfter;
    };
    const Case cases[] = {
        {{content::hud::kNextQuestButton, content::hud::kNextQuestButton}, 1, 1, 0, 2},
        {{content::hud::kNextQuestButton, content::hud::kCompleteRestartButton}, 2, 1, 0, 3},
        {{content::hud::kCompleteRestartButton, content::hud::kNextQuestButton}, 2, 1, 0, 2},
        {{content::hud::kCompleteHomeButton, content::hud::kNextQuestButton}, 0, 0, 1, 0},
        {{content::hud::kNextQuestButton}, 4, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        QuestWorld w;
        Prefs::SetInt("CurrentQuest", c.savedIndex);
        w.Load();
        ShowCompletePanel(w);
        for (const char* path : c.clicks)
            w.Click(path);
        w.RunFor(12);
        EXPECT_EQ(QuestWorld::Loads()["GamePlay"], c.gamePlayLoads) << c.clicks[0];
        EXPECT_EQ(QuestWorld::Loads()["StartScreen"], c.startScreenLoads) << c.clicks[0];
        EXPECT_EQ(Prefs::GetInt("CurrentQuest"), c.indexAfter) << c.clicks[0];
    }
}

TEST(Hud, QuestCompleteTakesFocusAndLeavesItTaken)
{
    QuestWorld w;
    w.Load();
    w.RunFor(0.5);
    EXPECT_FALSE(w.Ui()._isFocused);
    game::EventManager::OnQuestCompletedInvoke();
    w.RunFor(0.3);
    EXPECT_TRUE(w.Ui()._isFocused);
    EXPECT_TRUE(w.Ui()._questUiFocus);
    EXPECT_FLOAT_EQ(w.Ui().controlsCanvasGroup->alpha, 0);
    EXPECT_FLOAT_EQ(w.Ui().questCanvasGroup->alpha, 0);
    EXPECT_FALSE(Interactive(w.Ui().hudCanvasGroup));
    w.RunFor(5);
    EXPECT_TRUE(w.Ui()._isFocused);
    EXPECT_TRUE(w.Ui().questCompletePanel->ActiveSelf());
    EXPECT_FALSE(w.Ui().questFailedPanel->ActiveSelf());

    game::EventManager::OnQuestFailedInvoke();
    w.RunFor(3.1);
    EXPECT_TRUE(w.Ui().questFailedPanel->ActiveSelf());
}

TEST(Hud, CameraSensitivityIsClampedStoredAndSetOnTheRig)
{
    QuestWorld w;
    Prefs::SetFloat("CameraSensitivity", 8);
    Ref<game::CameraManager> rig;
    w.Load();
    rig = GameObject::Create("Rig").AddComponent<game::CameraManager>();
    // The game manager raises OnCameraSpawned about 3 s in: the stored value reaches the rig.
    ASSERT_TRUE(w.RunUntil([&] { return rig->m_TurnSpeed == 8; }, 5));
    Slider& slider = *w.Ui().cameraSensitivitySlider;
    EXPECT_FLOAT_EQ(slider.maxValue, 10);

    slider.minValue = 0; // let the slider report values outside the range
    const std::pair<float, float> reports[] = {
        {0.5f, 1.5f}, {7.25f, 7.25f}, {1.5f, 1.5f}, {10, 10}, {1.49f, 1.5f}};
    for (const auto& [report, expected] : reports)
    {
        slider.SetValue(report);
        EXPECT_FLOAT_EQ(rig->m_TurnSpeed, expected) << report;
        EXPECT_FLOAT_EQ(Prefs::GetFloat("CameraSensitivity"), expected) << report;
    }
}

TEST(Hud, CameraSensitivityDefaultsToSixAndAHalf)
{
    QuestWorld w;
    w.Load();
    Ref<game::CameraManager> rig = GameObject::Create("Rig").AddComponent<game::CameraManager>();
    ASSERT_TRUE(w.RunUntil([&] { return rig->m_TurnSpeed == 6.5f; }, 5));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CameraSensitivity"), 6.5f);
}

TEST(Hud, PauseStopsTimeKeepsAlphaAndHidesTheHud)
{
    QuestWorld w;
    w.Load();
    w.RunFor(kAfterStartFlash);
    game::UIManager& ui = w.Ui();
    w.Click(content::hud::kPauseButton);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(ui.pausePanel->ActiveSelf());
    EXPECT_FALSE(ui.hudCanvasGroup->gameObject().ActiveSelf());
    // No frame time: the groups keep their alpha (one step of fade at most, in the frame of the
    // click) and stay visible, but stop taking input at once.
    const float controlsAlpha = ui.controlsCanvasGroup->alpha;
    const float questAlpha = ui.questCanvasGroup->alpha;
    EXPECT_GE(controlsAlpha, 0.9f);
    w.RunFor(1);
    EXPECT_FLOAT_EQ(ui.controlsCanvasGroup->alpha, controlsAlpha);
    EXPECT_FLOAT_EQ(ui.questCanvasGroup->alpha, questAlpha);
    EXPECT_FALSE(Interactive(ui.controlsCanvasGroup));
    EXPECT_FALSE(Interactive(ui.questCanvasGroup));

    w.Click(content::hud::kResumeButton);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(ui.pausePanel->ActiveSelf());
    EXPECT_TRUE(ui.hudCanvasGroup->gameObject().ActiveSelf());
    EXPECT_TRUE(Interactive(ui.controlsCanvasGroup));

    // A focus fade takes 0.2 s.
    ui.Focus(true, false);
    w.RunFor(0.1);
    EXPECT_NEAR(ui.controlsCanvasGroup->alpha, 0.5f, 0.11f);
    EXPECT_FLOAT_EQ(ui.questCanvasGroup->alpha, 1);
    w.RunFor(0.12);
    EXPECT_FLOAT_EQ(ui.controlsCanvasGroup->alpha, 0);
    EXPECT_FLOAT_EQ(ui.hudCanvasGroup->alpha, 0);
}

TEST(Hud, ThePauseKeyPausesWhileTheHudIsLiveAndResumes)
{
    QuestWorld w;
    w.Load();
    w.RunFor(kAfterStartFlash);
    game::UIManager& ui = w.Ui();
    Input::Script().Press("Pause");
    w.RunFrames(2);
    EXPECT_TRUE(ui.pausePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    Input::Script().Press("Pause");
    w.RunFrames(2);
    EXPECT_FALSE(ui.pausePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    // Not while something else holds the focus (a quest panel on its way).
    ui.Focus(true, true);
    Input::Script().Press("Pause");
    w.RunFrames(2);
    EXPECT_FALSE(ui.pausePanel->ActiveSelf());
}

TEST(Hud, FlyModeSwapsTheControlSets)
{
    QuestWorld w;
    w.Load();
    w.RunFrames(2);
    game::UIManager& ui = w.Ui();
    ASSERT_FALSE(ui.groundControls.empty());
    ASSERT_FALSE(ui.flyControls.empty());
    EXPECT_TRUE(ui.groundControls[0]->ActiveSelf());
    EXPECT_FALSE(ui.flyControls[0]->ActiveSelf());
    game::EventManager::OnFlyModeInvoke(true);
    EXPECT_FALSE(ui.groundControls[0]->ActiveSelf());
    EXPECT_TRUE(ui.flyControls[0]->ActiveSelf());
    game::EventManager::OnFlyModeInvoke(false);
    EXPECT_TRUE(ui.groundControls[0]->ActiveSelf());
}

TEST(Hud, DamageNumbersFloatFromTheirScreenPointAndGo)
{
    QuestWorld w;
    w.Load();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 2, -10});
    GameObject& target = GameObject::Create("Thug");
    target.transform().SetPosition({1, 2, 0});
    w.RunFrames(1);

    w.Ui().POP_DamageText("25", target.transform(), {1, 0, 0, 1});
    auto numbers = w.Ui().controlsCanvasGroup->GetComponentsInChildren<game::FloatingText>();
    ASSERT_EQ(numbers.size(), 1u);
    const Ref<game::FloatingText> number(numbers[0]);
    const Vector3 screen = Camera::Main()->WorldToScreenPoint(target.transform().Position());
    EXPECT_NEAR(number->transform().Position().x, screen.x, 0.5f);
    EXPECT_NEAR(number->transform().Position().y, screen.y, 0.5f);
    EXPECT_EQ(number->FloatText->text, "25");
    EXPECT_EQ(number->FloatText->color.r, 1);
    w.RunFor(1.05);
    const Vector3 offset = number->FloatText->transform().LocalPosition();
    EXPECT_LE(std::abs(offset.x), 100);
    EXPECT_LE(std::abs(offset.y), 100);
    EXPECT_GT(std::abs(offset.x) + std::abs(offset.y), 0);
    w.RunFor(0.3);
    EXPECT_FALSE(number);
}
// A top banner pushes the pieces of the top strip beneath it down by its height while it shows and
// lets them back when it hides or goes; pieces beside it and bottom banners leave the strip alone.
TEST(Hud, TheTopStripMakesRoomForATopBannerWhileItShows)
{
    using vendor::AdFormat;
    using vendor::BannerOverlay;
    using vendor::BannerPosition;
    QuestWorld w;
    const int width = Screen::Width(), height = Screen::Height();
    // 16:9 at 1280 wide: a 320 dp banner spans 427 of its 1280 pixels, the countdown panel 667.
    Screen::SetSize(1280, 720);
    w.Load();
    w.RunFrames(2);
    const char* const strip[] = {"QuestCanvas/TaskList", "HUDCanvas/HealthBar", "PanelsCanvas/WatchAdController/TimerPanel",
                                 "HUDCanvas/Coins", content::hud::kHintButton, content::hud::kPauseButton};
    const auto tops = [&] {
        std::vector<float> y;
        for (const char* path : strip)
        {
            // The countdown panel is hidden until a forced ad nears, so it is looked up from its canvas.
            const std::string p(path);
            const size_t slash = p.find('/');
            GameObject* canvas = GameObject::Find(p.substr(0, slash));
            Transform* t = canvas ? canvas->transform().Find(p.substr(slash + 1)) : nullptr;
            EXPECT_NE(t, nullptr) << path;
            y.push_back(t ? t->gameObject().GetComponent<RectTransform>()->anchoredPosition.y : 0);
        }
        return y;
    };
    const std::vector<float> base = tops();
    // 50 dp is 100 units of a canvas scaled like the HUD's.
    constexpr float kDrop = 100;
    const auto expectDrops = [&](const std::vector<float>& drops, const char* when) {
        const std::vector<float> now = tops();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(now[i], base[i] - drops[i], 1e-3f) << strip[i] << " " << when;
    };
    struct Case
    {
        BannerPosition position;
        std::vector<float> drops;
    };
    const Case cases[] = {
        {BannerPosition::Top, {kDrop, kDrop, kDrop, 0, 0, 0}},
        {BannerPosition::TopLeft, {kDrop, 0, kDrop, 0, 0, 0}},
        {BannerPosition::TopRight, {0, 0, kDrop, kDrop, kDrop, kDrop}},
        {BannerPosition::Bottom, {0, 0, 0, 0, 0, 0}},
    };
    const std::vector<float> none(base.size(), 0);
    for (const Case& c : cases)
    {
        {
            BannerOverlay banner("Test", AdFormat::Banner, "unit", c.position, {320, 50});
            w.RunFrames(2);
            expectDrops(c.drops, "shown");
            banner.SetVisible(false);
            w.RunFrames(2);
            expectDrops(none, "hidden");
            banner.SetVisible(true);
            w.RunFrames(2);
            expectDrops(c.drops, "shown again");
        }
        w.RunFrames(2);
        expectDrops(none, "gone");
    }
    Screen::SetSize(width, height);
}
} // namespace quests_test
