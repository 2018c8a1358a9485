#pragma once
// The ad package's self-creating single-instance base: a lock around check-and-create, and a
// quitting guard set once any instance is destroyed.
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

#include <mutex>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

namespace TovikAds
{
namespace detail
{
std::string QualifiedName(const std::type_info& type);
}

template <class T>
class Singleton : public platform::Component
{
public:
    static T* Instance()
    {
        if (applicationIsQuitting)
        {
            platform::Log::Warning("[Singleton] Instance '" + detail::QualifiedName(typeid(T)) +
                                   "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance)
        {
            _instance = platform::FindObjectOfType<T>();
            if (platform::FindObjectsOfType<T>().size() >= 2)
            {
                platform::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                                     "singleton! Reopenning the scene might fix it.");
                return _instance.Get();
            }
            if (!_instance)
            {
                const std::string typeName = detail::QualifiedName(typeid(T));
                auto& go = platform::GameObject::Create("~" + typeName);
                _instance = &go.AddComponent<T>();
                platform::DontDestroyOnLoad(go);
                platform::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                                    go.ToString() + "' was created with DontDestroyOnLoad.");
            }
            else
                platform::Log::Info("[Singleton] Using instance already created: " + _instance->gameObject().Name());
        }
        return _instance.Get();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

    /// Test hook: a new run starts with no instance and no quitting guard.
    static void ResetForNewRun()
    {
        _instance = nullptr;
        applicationIsQuitting = false;
    }

protected:
    static inline platform::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
} // namespace TovikAds
