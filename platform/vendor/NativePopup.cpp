/*
 * Text calls are checked against a fixed table, then become either a browser link or a modal built
 * from overlay parts and kept in a list of open dialogs. A click posts the dialog's id and the
 * button's index to the main thread; the answering step looks the id up, removes the overlay and
 * posts a second task that finds the receiver and sends it the index as text. Because the id ties
 * a queued click to its dialog, a click handled after the dialog has gone does nothing.
 */
#include "platform/vendor/NativePopup.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vendor/OverlayUi.h"

#include <algorithm>

namespace platform::vendor
{
namespace
{
constexpr Vector2 kPanelSize{1120, 540};
constexpr Vector2 kButtonSize{420, 96};
constexpr Color kPaper{0.97f, 0.97f, 0.98f, 1};
constexpr Color kInk{0.1f, 0.12f, 0.18f, 1};
} // namespace

NativePopup& NativePopup::Get()
{
    return Engine::Get().System<NativePopup>();
}

bool NativePopup::CallStatic(std::string_view method, const std::vector<std::string>& args)
{
    struct Method
    {
        std::string_view name;
        size_t arity;
    };
    // The arity counts title, message and button labels together. Show reads its arguments by
    // position and relies on this check, so an arity here must be two more than the button count
    // passed for that method below.
    static constexpr Method kMethods[] = {{"ShowDialogPopup", 4}, {"ShowMessagePopup", 3}, {"ShowRatePopup", 4},
                                          {"OpenWebPage", 1},     {"OpenAppRatingPage", 1}};
    const auto* m = std::find_if(std::begin(kMethods), std::end(kMethods),
                                 [method](const Method& k) { return k.name == method; });
    if (m == std::end(kMethods) || m->arity != args.size())
    {
        Log::Error("Native pop-up: no method " + std::string(method) + " taking " + std::to_string(args.size()) +
                   " arguments");
        return false;
    }
    if (method == "ShowDialogPopup")
        Show("AndroidDialogPopup", "OnDialogPopUpCallBack", args, 2);
    else if (method == "ShowMessagePopup")
        Show("AndroidMessagePopup", "OnMessagePopUpCallBack", args, 1);
    else if (method == "ShowRatePopup")
        Show("AndroidRateUsPopUp", "OnRatePopUpCallBack", args, 2);
    else
        // A store page or a web page: both open in the browser here. An empty link opens nothing.
        Application::OpenURL(args[0]);
    return true;
}

void NativePopup::Show(std::string receiver, std::string callback, const std::vector<std::string>& args,
                       size_t buttons)
{
    Dialog d{m_nextId++, std::move(receiver), std::move(callback), args[0], args[1],
             std::vector<std::string>(args.begin() + 2, args.begin() + 2 + static_cast<long>(buttons))};

    using namespace overlayui;
    // Each open dialog raises the order by one: with two on screen the third is drawn at 32002,
    // above both.
    GameObject& root = Canvas("NativePopup", kSystemDialogOrder + static_cast<int>(m_shown.size()));
    Image& shade = Blocker(root.transform(), {0, 0, 0, 0.55f});
    Transform& p = Panel(shade.transform(), kPanelSize, {0.5f, 0.5f}, {0, 0}, kPaper).transform();
    Text& title = Label(p, d.title, 46, {1040, 70}, {0, 200}, kInk);
    title.fontStyle = FontStyle::Bold;
    Text& message = Label(p, d.message, 27, {1040, 260}, {0, 10}, {0.25f, 0.27f, 0.33f, 1});
    message.alignment = TextAnchor::UpperLeft;
    // Buttons left to right by index, as the phone lays out its dialog's negative and positive ends.
    const float spacing = kButtonSize.x + 60;
    // Centres the row on the panel. Buttons sit 420 + 60 = 480 apart, so two are placed at -240
    // and 240, and a single one at 0.
    const float first = -spacing * static_cast<float>(d.buttons.size() - 1) / 2;
    for (size_t i = 0; i < d.buttons.size(); ++i)
    {
        // Copied out because the click handler outlives this call and `d` is moved away below.
        const uint64_t id = d.id;
        const int index = static_cast<int>(i);
        Action(p, d.buttons[i], kButtonSize, {first + spacing * static_cast<float>(i), -190},
               // Answered after the click, so the dialog is not taken down inside its own button's handler.
               [this, id, index] { Engine::Get().PostToMainThread([this, id, index] { Answer(id, index); }); });
    }
    // The newest dialog goes to the back, which Press takes as the top one.
    m_shown.push_back({std::move(d), root});
}

std::vector<NativePopup::Dialog> NativePopup::Open() const
{
    std::vector<Dialog> open;
    for (const auto& s : m_shown) open.push_back(s.dialog);
    return open;
}

bool NativePopup::Press(int index)
{
    if (m_shown.empty()) return false;
    // Answers directly instead of posting first, so the dialog has left the list on return; the
    // receiver still hears of it later.
    Answer(m_shown.back().dialog.id, index);
    return true;
}

void NativePopup::Answer(uint64_t id, int index)
{
    auto it = std::find_if(m_shown.begin(), m_shown.end(), [id](const Shown& s) { return s.dialog.id == id; });
    // A second click queued before the first was handled ends here, so one dialog gives one
    // answer.
    if (it == m_shown.end()) return;
    overlayui::Remove(it->root);
    // The phone's plug-in answers from its own thread; the message reaches the game at the next delivery.
    Engine::Get().PostToMainThread([receiver = it->dialog.receiver, callback = it->dialog.callback, index] {
        Deliver(receiver, callback, index);
    });
    // Erased last: the task above needs its copies of the receiver and callback names, which go
    // with the entry.
    m_shown.erase(it);
}

void NativePopup::Deliver(const std::string& receiver, const std::string& callback, int index)
{
    // Looked up at delivery, not when the dialog opened, so the object has to exist at this
    // moment.
    GameObject* target = GameObject::Find(receiver);
    if (!target)
    {
        Log::Warning("Native pop-up: no scene object '" + receiver + "' to answer " + callback);
        return;
    }
    target->SendMessage(callback, std::to_string(index));
}

void NativePopup::OnShutdown()
{
    // Dialogs closed by shutdown post no answer.
    for (auto& s : m_shown) overlayui::Remove(s.root);
    m_shown.clear();
}
} // namespace platform::vendor
