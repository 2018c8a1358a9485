/*
 * Creates a helper object whose coroutine instantiates the "TovikAds" template and then destroys
 * the helper; if the template cannot be loaded, an error is logged and the helper stays.
 */
#include "ads/AdsLoader.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"

namespace TovikAds
{
void AdsLoader::OnRuntimeInitialized()
{
    auto& go = platform::GameObject::Create("AdsLoader");
    // Kept in a static so that Load can find the object to destroy.
    loaderObject = go;
    go.AddComponent<AdsLoader>();
}

void AdsLoader::Start()
{
    StartCoroutine(Load());
}

platform::Routine AdsLoader::Load()
{
    co_await platform::NextFrame();
    if (auto ads = platform::Resources::Load("TovikAds"))
    {
        platform::Instantiate(*ads, platform::Vector3(0), platform::math::Identity());
        if (auto* go = loaderObject.Get()) platform::Destroy(go);
    }
    else
        platform::Log::Error("Failed to load prefab from Resources folder!");
}
} // namespace TovikAds
