/*
 * Supplies the ad package's reminder notifications and a development hook for its update notice.
 * BuildNotifications puts the controller and the reminder texts on one child object of the package
 * root, while OfferUpdateNotice subscribes a handler to scene loads.
 */
#include "content/ads/NativeContent.h"

#include "ads/AppNotification.h"
#include "ads/NotificationController.h"
#include "ads/PopupView.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/vendor/NotificationChannel.h"

#include <memory>

namespace content
{
namespace
{
using namespace platform;

// --- Tunables ---
const char* const kReminders[] = {
    "Thugs are back on the streets. The city needs its hero!",
    "Your next quest is waiting. Fly back into Aegis City!",
    "Smoke over downtown: there are fires to put out.",
    "Injured citizens are waiting for a rescue. Come back and carry them home!",
};

// Called for every scene that loads, so it filters by name. Without a popup view at that moment
// the notice is skipped.
void ShowUpdateNotice(Scene scene, LoadSceneMode)
{
    if (scene.Name() != "StartScreen") return;
    if (auto* view = TovikAds::PopupView::Instance()) view->OnUpdatePopUp();
}
} // namespace

void OfferUpdateNotice()
{
    SceneManager::SceneLoaded().Add(&ShowUpdateNotice);
}

void BuildNotifications(Transform& parent)
{
    GameObject& holder = GameObject::Create("NotificationController", parent);
    auto& controller = holder.AddComponent<TovikAds::NotificationController>();
    // The template's builder creates its channel object without a parent, so it does not land
    // under the holder.
    controller.NotificationsPrefab = std::make_shared<Template<vendor::NotificationChannel>>(
        "NotificationsManager", []() -> vendor::NotificationChannel& {
            return GameObject::Create("NotificationsManager").AddComponent<vendor::NotificationChannel>();
        });
    auto& reminder = holder.AddComponent<TovikAds::AppNotification>();
    reminder.messeges = std::make_shared<TovikAds::AppNotifications>();
    // Copied as a whole range, so a new reminder needs just a new line in kReminders.
    reminder.messeges->Notifications.assign(std::begin(kReminders), std::end(kReminders));
}
} // namespace content
