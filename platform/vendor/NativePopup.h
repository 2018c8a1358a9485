#pragma once
// The native pop-up plug-in: operating-system dialogs drawn as modals over the game. A dialog answers
// the way the phone plug-in does: the pressed button's index, as text, goes through the named-message
// dispatch to a fixed handler on the scene object its kind names ("AndroidDialogPopup",
// "AndroidMessagePopup", "AndroidRateUsPopUp"). An answer nobody is there to hear is dropped.
#include "platform/runtime/Engine.h"
#include "platform/runtime/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class GameObject;
}

namespace platform::vendor
{
class NativePopup final : public EngineSystem
{
public:
    struct Dialog
    {
        uint64_t id = 0;
        /// Scene object and handler that hear the answer.
        std::string receiver, callback;
        std::string title, message;
        std::vector<std::string> buttons;
    };

    /// The running engine's plug-in.
    static NativePopup& Get();

    /// Runs a static method of the plug-in's manager with its text arguments: "ShowDialogPopup"
    /// (title, message, yes, no), "ShowMessagePopup" (title, message, button), "ShowRatePopup"
    /// (title, message, rate, declined), "OpenWebPage" (link), "OpenAppRatingPage" (link). False, with
    /// a logged error, for an unknown method or a wrong number of arguments.
    bool CallStatic(std::string_view method, const std::vector<std::string>& args);

    /// Dialogs on screen, the top one last.
    std::vector<Dialog> Open() const;
    /// Presses button `index` of the top dialog, as a tap on it does. False when none is open.
    bool Press(int index);

    void OnShutdown() override;

private:
    struct Shown
    {
        Dialog dialog;
        Ref<GameObject> root;
    };
    void Show(std::string receiver, std::string callback, const std::vector<std::string>& args, size_t buttons);
    /// Takes the dialog off screen and posts its answer to the next message delivery.
    void Answer(uint64_t id, int index);
    static void Deliver(const std::string& receiver, const std::string& callback, int index);

    std::vector<Shown> m_shown;
    uint64_t m_nextId = 1;
};
} // namespace platform::vendor
