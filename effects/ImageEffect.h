#pragma once
// Base of the camera's full-screen effects: keeps the effect's material in the renderer's pass chain
// while the component is enabled and feeds it, every frame or when the image is handed over.
#include "core/Singleton.h"

#include "platform/render/FullScreenPass.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace game
{
template <class T>
class ImageEffect : public Singleton<T>
{
public:
    // --- Editor values ---
    /// The pipeline copies the image and the component feeds the material every frame. Off: the
    /// material is fed when the finished image is handed to it, right before the copy (drawn frames
    /// only, so never headless).
    bool URP = true;

    void OnEnable() override { Chain(); }
    void OnDisable() override { Unchain(); }
    void Update() override
    {
        // The material may be set or swapped after the component woke.
        if (Material() != m_chained) Chain();
        if (URP) Feed();
    }

protected:
    /// The material that does the copy; none: nothing is copied.
    virtual std::shared_ptr<platform::FullScreenPass> Material() const = 0;
    /// Writes this frame's values into the material.
    virtual void Feed() = 0;

private:
    void Chain()
    {
        Unchain();
        m_chained = Material();
        if (!m_chained) return;
        if (!URP)
            m_chained->beforeDraw = [self = platform::Ref<T>(static_cast<T&>(*this))] {
                if (T* t = self.Get()) static_cast<ImageEffect&>(*t).Feed();
            };
        platform::Renderer::Get().AddPass(m_chained);
    }
    void Unchain()
    {
        if (!m_chained) return;
        m_chained->beforeDraw = nullptr;
        platform::Renderer::Get().RemovePass(m_chained);
        m_chained.reset();
    }

    std::shared_ptr<platform::FullScreenPass> m_chained;
};
} // namespace game
