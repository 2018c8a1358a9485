/*
 * Registers the hero content and builds the managers that a gameplay scene needs. Registration
 * makes the hero, camera rig and selection button templates available through Resources and ties
 * the gameplay UI scene to its builder. The services are a GameManager and a CharacterManager with
 * its pop-up, wired to the same shared variable and templates that the registration and the camera
 * rig use. The pop-up's row places whatever buttons its container holds, so they can be added
 * later without positions of their own.
 */
#include "content/hero/GameplayUI.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroContent.h"
#include "content/hero/HeroTemplates.h"
#include "flow/CharacterManager.h"
#include "flow/CharacterSelectionButton.h"
#include "flow/GameManager.h"
#include "player/CameraManager.h"
#include "player/CharacterController.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
constexpr int kGameplayUIBuildIndex = 5;
constexpr Vector2 kReference{1920, 1080};
constexpr int kPopUpSortingOrder = 50;
constexpr Vector2 kButtonSize{280, 340};
constexpr float kButtonSpacing = 40;
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1};
constexpr Color kBadgeRed{0.85f, 0.2f, 0.2f, 1};
constexpr Color kLockGrey{0.15f, 0.15f, 0.18f, 0.9f};

/// Lines its children up in a centred row, as a layout group would.
class RowLayout : public Component
{
public:
    float spacing = kButtonSpacing;
    // Two passes: the first adds up the widths, the second places the children from the left edge.
    // Running on each update, it picks up children that were added, removed or resized. Three
    // buttons 280 wide with gaps of 40 make 920, so x starts at -460 and the centres land at -320,
    // 0 and 320.
    void Update() override
    {
        const size_t n = transform().ChildCount();
        float width = 0;
        for (size_t i = 0; i < n; ++i)
            if (const RectTransform* r = transform().GetChild(i).GetComponent<RectTransform>()) width += r->sizeDelta.x;
        // The count is unsigned, so n - 1 would wrap round for an empty row; the test gives it no
        // gaps instead.
        width += spacing * static_cast<float>(n > 0 ? n - 1 : 0);
        float x = -width * 0.5f;
        for (size_t i = 0; i < n; ++i)
        {
            RectTransform* r = transform().GetChild(i).GetComponent<RectTransform>();
            if (!r) continue;
            // With anchors and pivot in the middle, anchoredPosition measures from the container's
            // centre to the child's centre, which is how x is counted.
            r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
            r->anchoredPosition = {x + r->sizeDelta.x * 0.5f, 0};
            x += r->sizeDelta.x + spacing;
        }
    }
};

// One point serves as both anchors and pivot, so the offset runs from that point of the parent to
// the same point of the rectangle. Anchor {1, 1} with offset {10, 10} makes a badge stick out 10
// units past the top right corner.
RectTransform& Pin(RectTransform& rt, Vector2 anchor, Vector2 offset)
{
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = offset;
    return rt;
}

// The label is a child of the panel, so moving or hiding the returned image takes the text with
// it.
Image& Badge(const std::string& name, Transform& parent, const std::string& label, Vector2 size, Color color,
             Vector2 anchor, Vector2 offset)
{
    Image& badge = DefaultControls::CreatePanel(name, parent, size, color);
    Pin(badge.rectTransform(), anchor, offset);
    Text& text = DefaultControls::CreateText("Text", badge.transform(), label, 24, size, TextAnchor::MiddleCenter);
    text.fontStyle = FontStyle::Bold;
    return badge;
}

game::CharacterSelectionButton& BuildSelectionButton()
{
    // The template's root is the button itself, so it is made by hand rather than under a parent.
    GameObject& root = GameObject::Create("CharacterSelectionButton");
    root.AddComponent<RectTransform>().sizeDelta = kButtonSize;
    auto& background = root.AddComponent<Image>();
    background.sprite = Sprites::UISprite();
    background.type = Image::Type::Sliced;
    background.color = DefaultControls::kButtonColor;
    auto& button = root.AddComponent<Button>();
    button.targetGraphic = background;
    Transform& b = root.transform();

    auto& selection = root.AddComponent<game::CharacterSelectionButton>();
    Image& portrait = DefaultControls::CreateImage("Portrait", b, {220, 220});
    Pin(portrait.rectTransform(), {0.5f, 1}, {0, -24});
    // Ignores raycasts so that a press on the picture goes to the button's background; the lock
    // banner does the same.
    portrait.raycastTarget = false;
    // A banner across the portrait, so the character still shows.
    Image& lock = Badge("Lock", b, "LOCKED", {220, 48}, kLockGrey, {0.5f, 1}, {0, -192});
    lock.raycastTarget = false;
    Image& cost = Badge("Cost", b, "", {160, 48}, kGold, {0.5f, 0}, {0, 24});
    // Relies on Badge naming its label "Text"; the two names must change together.
    Text* price = cost.transform().Find("Text")->gameObject().GetComponent<Text>();
    price->color = {0.1f, 0.1f, 0.1f, 1};
    Image& isNew = Badge("New", b, "NEW", {90, 40}, kBadgeRed, {1, 1}, {10, 10});
    Image& tryNow = Badge("TryNow", b, "TRY NOW", {150, 40}, kBadgeRed, {0, 1}, {-10, 10});

    selection.Cost = cost.transform();
    selection.m_CostText = *price;
    selection.Lock = lock.transform();
    selection.CharacterImage = portrait;
    selection.CharacterIsNew = isNew;
    selection.CharacterTryNow = tryNow;
    // The Ref is looked up at the click, so a click after the selection component is gone does
    // nothing.
    button.onClick.AddListener(&selection, [s = Ref<game::CharacterSelectionButton>(selection)] {
        if (game::CharacterSelectionButton* target = s.Get()) target->SetCharacter();
    });
    return selection;
}

std::shared_ptr<Template<game::CharacterSelectionButton>> SelectionButtonTemplate()
{
    // Registration and the CharacterManager both come here and get the same template.
    static const auto t =
        std::make_shared<Template<game::CharacterSelectionButton>>("CharacterSelectionButton", BuildSelectionButton);
    return t;
}
} // namespace

void RegisterHeroContent()
{
    for (size_t i = 0; i < hero::HeroDefinitions().size(); ++i) Resources::Register(hero::HeroTemplate(i));
    Resources::Register(hero::CameraRigTemplate());
    Resources::Register(SelectionButtonTemplate());
    // The scene name must match the one the gameplay scene's loader asks for, "GameplayUI".
    SceneManager::Register(hero::kGameplayUIScene, kGameplayUIBuildIndex, hero::BuildGameplayUI);
}

void AddGameplayServices()
{
    auto& manager = GameObject::Create("GameManager").AddComponent<game::GameManager>();
    // The camera rig's own manager is given this same variable, so both refer to one player.
    manager.player = hero::PlayerVariable();
    manager.m_CameraSystem = hero::CameraRigTemplate();

    // The try-a-character pop-up, hidden until something opens it.
    Canvas& canvas = DefaultControls::CreateCanvas("CharacterPopUp", kReference, 0.5f, kPopUpSortingOrder);
    Image& panel = DefaultControls::CreatePanel("PopPanel", canvas.transform(), {1200, 640});
    Text& title = DefaultControls::CreateText("Title", panel.transform(), "Try another hero!", 48, {1000, 70},
                                              TextAnchor::MiddleCenter);
    title.fontStyle = FontStyle::Bold;
    title.color = kGold;
    Pin(title.rectTransform(), {0.5f, 1}, {0, -24});
    // Three buttons take 920 of the 1100 units; a fourth would need 1240 and run past the edges.
    RectTransform& container = DefaultControls::CreateRect("ButtonContainer", panel.transform(), {1100, 360});
    Pin(container, {0.5f, 0.5f}, {0, 10});
    container.gameObject().AddComponent<RowLayout>();
    Button& noThanks = DefaultControls::CreateButton("NoThanks", panel.transform(), "No, thanks", {300, 80});
    Pin(noThanks.rectTransform(), {0.5f, 0}, {0, 30});

    auto& characters = GameObject::Create("CharacterManager").AddComponent<game::CharacterManager>();
    characters.m_Characters = hero::Characters();
    characters.PopPanel = panel.transform();
    characters.ButtonContainer = container.transform();
    characters.m_ButtonPrefab = SelectionButtonTemplate();
    noThanks.onClick.AddListener(&characters, [c = Ref<game::CharacterManager>(characters)] {
        if (game::CharacterManager* m = c.Get()) m->NoThanks();
    });
    // Just the panel is hidden, and only after everything is wired. The CharacterManager is an
    // object of its own and stays active, so it can still show the panel through PopPanel.
    panel.gameObject().SetActive(false);
}
} // namespace content
