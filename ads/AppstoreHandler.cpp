/*
 * Writes log lines in place of a store hand-off; openAppInStore ignores its argument and logs in
 * the editor only.
 */
#include "ads/AppstoreHandler.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"

namespace TovikAds
{
void AppstoreHandler::openAppInStore(const std::string&)
{
    if (platform::Application::IsEditor()) platform::Log::Info("AppstoreHandler:: Cannot open Appstore in Editor.");
}

void AppstoreHandler::appstoreClosed() { platform::Log::Info("AppstoreHandler:: Appstore closed."); }
} // namespace TovikAds
