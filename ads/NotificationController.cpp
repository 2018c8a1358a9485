/*
 * On Start, creates the package's set-up object, if one is assigned, and only then initialises the
 * notification package.
 */
#include "ads/NotificationController.h"

#include "platform/runtime/Template.h"
#include "platform/vendor/LocalNotifications.h"

namespace TovikAds
{
void NotificationController::Start()
{
    Init();
}

void NotificationController::Init()
{
    if (NotificationsPrefab) platform::InstantiateRaw(*NotificationsPrefab, &transform());
    platform::vendor::LocalNotifications::Get().Initialize(true);
}
} // namespace TovikAds
