// Layouts kept across frames: every kind of change after a frame shows in the next draw and raycast.
#include "tests/platform/ui/UiFixture.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;

namespace
{
/// What a frame shows: every vertex drawn, what the pointer hits at points across the screen, and
/// where game code reads the elements to be.
struct Seen
{
    std::vector<UIQuad> quads;
    std::vector<std::string> hits;
    std::vector<Vector2> anchoredPositions;

    // The cheap checks come first, and the quad counts must match before the loop, because it
    // indexes both lists with the same i. No tolerance is added here: a kept layout has to give
    // the same vertices as one computed anew, not merely close ones.
    bool operator==(const Seen& o) const
    {
        if (hits != o.hits || anchoredPositions != o.anchoredPositions || quads.size() != o.quads.size())
            return false;
        for (size_t i = 0; i < quads.size(); ++i)
        {
            if (quads[i].texture != o.quads[i].texture) return false;
            for (size_t k = 0; k < 4; ++k)
            {
                const Vertex2D &a = quads[i].v[k], &b = o.quads[i].v[k];
                if (a.position != b.position || a.uv != b.uv || a.color != b.color || a.depth != b.depth)
                    return false;
            }
        }
        return true;
    }
};

// Layout is brought up to date before the draw list is built from it, so a change made just before
// the call is already taken in. The canvases passed in only choose whose anchored positions are
// read; quads and hits come from the whole UI system.
Seen Look(std::initializer_list<Canvas*> canvases)
{
    UISystem& ui = UISystem::Get();
    ui.UpdateLayout();
    UIDrawList list;
    ui.BuildDrawList(list);
    Seen s{list.Quads(), {}, {}};
    // Read before the raycasts, which sync the rects they test.
    for (Canvas* c : canvases)
        for (RectTransform* rt : c->GetComponentsInChildren<RectTransform>(true))
            s.anchoredPositions.push_back(rt->anchoredPosition);
    // A fixed grid of 10 by 10 points, x from 50 to 950 and y from 25 to 475, which spreads over
    // the 1000x500 screen. It stays the same when a case resizes the screen, so two looks always
    // probe the same points.
    for (float x = 50; x < 1000; x += 100)
        for (float y = 25; y < 500; y += 50)
        {
            const auto hits = EventSystem::current().RaycastAll({x, y});
            // Only the front hit counts, by name. A miss is recorded too, so entry n stands for
            // the same grid point in both lists.
            s.hits.push_back(hits.empty() ? "-" : hits.front().gameObject->Name());
        }
    return s;
}

/// Lays every canvas out from nothing: a canvas registered anew keeps nothing.
Seen LookAfresh(std::initializer_list<Canvas*> canvases)
{
    // All the listed canvases are registered anew before anything is looked at, so no part of the
    // result can rest on a layout kept from earlier.
    for (Canvas* c : canvases)
    {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    return Look(canvases);
}

// Plain pointers into the scene that Build creates; nothing here owns its target. A case may
// destroy what inner or other points at, so after a change the test goes on using only canvas and
// world, which no case destroys.
struct Widgets
{
    Canvas* canvas = nullptr; // overlay, under "Holder"
    GameObject* holder = nullptr;
    RectTransform* panel = nullptr; // with a group, "Inner" and "Corner" inside
    Image* inner = nullptr;
    Image* corner = nullptr;
    Image* other = nullptr; // beside the panel
    // Carries no graphic, so it stays invisible until a case adds an image to it or below it.
    RectTransform* empty = nullptr;
    Slider* bar = nullptr;
    Text* label = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* world = nullptr; // world-space, 10 m before the camera
    Image* worldFill = nullptr;
};

// Meant to run inside LoadScene. The elements are set up so that each case has something to alter:
// a group that is already half faded, a child pinned to a corner, a rect without a graphic, and a
// second canvas in the world.
Widgets Build()
{
    Widgets s;
    s.holder = &GameObject::Create("Holder");
    Canvas& c = DefaultControls::CreateCanvas("Canvas");
    // Canvas units equal pixels here, so resizing the screen moves anchors without also changing
    // the scale; the scale has a case of its own.
    c.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    c.transform().SetParent(&s.holder->transform(), false);
    s.canvas = &c;
    s.panel = &DefaultControls::CreatePanel("Panel", c.transform(), {300, 200}).rectTransform();
    s.panel->anchoredPosition = {-150, 0};
    s.group = &s.panel->gameObject().AddComponent<CanvasGroup>();
    // Below 1, so that disabling the group shows as well as changing its alpha.
    s.group->alpha = 0.6f;
    s.inner = &DefaultControls::CreateImage("Inner", s.panel->transform(), {100, 50}, nullptr, {0, 1, 0, 1});
    s.corner = &DefaultControls::CreateImage("Corner", s.panel->transform(), {40, 40}, nullptr, {0, 0, 1, 1});
    // Pinned to the panel's top-right corner, so it follows the panel's size: growing from 300x200
    // to 360x240 about the centre moves that corner by 30 and 20 units.
    s.corner->rectTransform().anchorMin = s.corner->rectTransform().anchorMax = Vector2(1, 1);
    s.corner->rectTransform().pivot = Vector2(1, 1);
    s.other = &DefaultControls::CreateImage("Other", c.transform(), {200, 100}, nullptr, {1, 0, 0, 1});
    s.other->rectTransform().anchoredPosition = {250, 100};
    s.empty = &DefaultControls::CreateRect("Empty", c.transform(), {120, 60});
    // From the centre (500, 250) this puts the rect at x 690 to 810 and y 70 to 130, where the
    // grid points (750, 75) and (750, 125) fall inside it.
    s.empty->anchoredPosition = {250, -150};
    s.bar = &DefaultControls::CreateBar("Bar", c.transform(), {400, 30}, {1, 1, 0, 1});
    s.bar->rectTransform().anchorMin = s.bar->rectTransform().anchorMax = Vector2(0.5f, 0);
    s.bar->rectTransform().anchoredPosition = {0, 40};
    s.bar->SetValue(0.5f);
    s.label = &DefaultControls::CreateText("Label", c.transform(), "Kept", 28, {200, 40});
    s.label->rectTransform().anchoredPosition = {-300, -200};

    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    GameObject& w = GameObject::Create("WorldBar");
    w.AddComponent<RectTransform>().sizeDelta = {100, 10};
    s.world = &w.AddComponent<Canvas>();
    s.world->renderMode = RenderMode::WorldSpace;
    w.transform().SetPosition({0, 2, 10});
    // Turns units into metres: the 100x10 rect becomes a bar 1 m wide and 0.1 m high.
    w.transform().SetLocalScale(Vector3(0.01f));
    s.worldFill = &DefaultControls::CreateImage("WorldFill", w.transform(), {60, 10});
    // Replaces the size given at creation with the parent's size less 2 units on each side, 96x6
    // here, so a resize of the world canvas reaches the fill.
    s.worldFill->rectTransform().Stretch(2);
    return s;
}
} // namespace

TEST(KeptLayout, EveryKindOfChangeAfterAFrameShowsInTheNextDrawAndRaycast)
{
    struct Case
    {
        const char* name;
        // Applied between two looks with no frame run in between. It captures nothing and works
        // through the widgets of the current case.
        std::function<void(Widgets&)> change;
    } cases[] = {
        {"rect size", [](Widgets& s) { s.panel->sizeDelta = {360, 240}; }},
        {"rect anchors", [](Widgets& s) { s.inner->rectTransform().anchorMax = Vector2(1, 0.5f); }},
        {"rect pivot", [](Widgets& s) { s.corner->rectTransform().pivot = Vector2(0, 0); }},
        {"anchored position", [](Widgets& s) { s.other->rectTransform().anchoredPosition = {0, -100}; }},
        {"transform moved directly", [](Widgets& s) { s.label->transform().SetLocalPosition({-50, 20, 0}); }},
        {"transform scaled", [](Widgets& s) { s.panel->transform().SetLocalScale(Vector3(0.5f)); }},
        {"new parent", [](Widgets& s) { s.other->transform().SetParent(&s.panel->transform(), false); }},
        {"sibling order", [](Widgets& s) { s.other->transform().SetSiblingIndex(0); }},
        {"object hidden", [](Widgets& s) { s.panel->gameObject().SetActive(false); }},
        {"graphic disabled", [](Widgets& s) { s.inner->SetEnabled(false); }},
        {"graphic added", [](Widgets& s) { s.empty->gameObject().AddComponent<Image>(); }},
        {"graphic destroyed", [](Widgets& s) { DestroyImmediate(s.inner); }},
        {"object created", [](Widgets& s)
         { DefaultControls::CreateImage("New", s.empty->transform(), {50, 50}, nullptr, {1, 0, 1, 1}); }},
        {"object destroyed", [](Widgets& s) { DestroyImmediate(&s.other->gameObject()); }},
        {"group alpha", [](Widgets& s) { s.group->alpha = 0.25f; }},
        {"group stops raycasts", [](Widgets& s) { s.group->blocksRaycasts = false; }},
        {"group disabled", [](Widgets& s) { s.group->SetEnabled(false); }},
        {"group above the canvas", [](Widgets& s) { s.holder->AddComponent<CanvasGroup>().alpha = 0.5f; }},
        {"canvas under another", [](Widgets& s) { s.holder->AddComponent<Canvas>(); }},
        {"colour", [](Widgets& s) { s.other->color = {0, 1, 1, 1}; }},
        {"fill", [](Widgets& s)
         {
             s.inner->type = Image::Type::Filled;
             s.inner->fillAmount = 0.3f;
         }},
        {"text", [](Widgets& s) { s.label->text = "Changed"; }},
        {"slider value", [](Widgets& s) { s.bar->SetValue(0.9f); }},
        {"render mode", [](Widgets& s) { s.world->renderMode = RenderMode::ScreenSpaceOverlay; }},
        {"sorting order", [](Widgets& s)
         {
             // Leaves world space first, so that the order is compared with the other overlay
             // canvas; -1 then puts this one beneath it.
             s.world->renderMode = RenderMode::ScreenSpaceOverlay;
             s.world->sortingOrder = -1;
         }},
        {"canvas scale", [](Widgets& s) { s.canvas->GetComponent<CanvasScaler>()->scaleFactor = 1.5f; }},
        {"screen size", [](Widgets&) { Screen::SetSize(800, 450); }},
        {"world canvas size", [](Widgets& s) { s.world->GetComponent<RectTransform>()->sizeDelta = {200, 10}; }},
        {"world canvas moved", [](Widgets& s) { s.world->transform().SetPosition({1, 2, 8}); }},
        {"world canvas camera", [](Widgets& s)
         {
             GameObject& cam = GameObject::Create("Side Camera");
             // Stands 3 m to the right and has no MainCamera tag, so the main camera stays as it
             // was and only the assignment below changes the view of the bar.
             cam.transform().SetPosition({3, 0, 0});
             s.world->worldCamera = &cam.AddComponent<Camera>();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case, so destroyed objects or a changed screen size do not carry
        // over into the next one.
        UiWorld w(1000, 500);
        Widgets s;
        w.LoadScene("K", [&] { s = Build(); });
        w.RunFrames(2);
        const Seen before = Look({s.canvas, s.world});
        c.change(s);
        // At once (the draw after Update changed something) and in the next frame's pointer step.
        const Seen next = Look({s.canvas, s.world});
        // Guards the comparison below: a change without visible effect would match a fresh layout
        // even if changes were never noticed.
        EXPECT_FALSE(next == before) << "the case changes nothing that shows";
        EXPECT_TRUE(next == LookAfresh({s.canvas, s.world}));
        w.RunFrames(1);
        EXPECT_TRUE(Look({s.canvas, s.world}) == LookAfresh({s.canvas, s.world}));
    }
}
