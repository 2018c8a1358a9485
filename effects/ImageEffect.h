#pragma once
// Base of the camera's full-screen effects: keeps the effect's material in the renderer's pass chain
// while the component is enabled and feeds it, every frame or when the image is handed over.
#include "core/Singleton.h"

#include "platform/render/FullScreenPass.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace game
{
/// What the effects on one camera know of each other: effects may share one material (a single pass
/// doing both jobs), which then stays in the chain until the last of them lets go of it.
class IImageEffect
{
public:
    virtual ~IImageEffect() = default;
    /// The material this effect has in the chain; none while it is disabled.
    virtual const std::shared_ptr<platform::FullScreenPass>& ChainedMaterial() const = 0;
};

template <class T>
class ImageEffect : public Singleton<T>, public IImageEffect
{
public:
    // --- Editor values ---
    /// The pipeline copies the image and the component feeds the material every frame. Off: the
    /// material is fed when the finished image is handed to it, right before the copy (drawn frames
    /// only, so never headless).
    bool URP = true;

    const std::shared_ptr<platform::FullScreenPass>& ChainedMaterial() const override { return m_chained; }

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
    void FeedOnHandOver() { Feed(); }

    void Chain()
    {
        Unchain();
        m_chained = Material();
        if (!m_chained) return;
        if (!URP) m_chained->beforeDraw.AddListener(this, &ImageEffect::FeedOnHandOver);
        platform::Renderer::Get().AddPass(m_chained);
    }

    void Unchain()
    {
        if (!m_chained) return;
        m_chained->beforeDraw.RemoveListener(this, &ImageEffect::FeedOnHandOver);
        bool shared = false;
        for (const IImageEffect* other : this->gameObject().template GetComponents<IImageEffect>())
            shared |= other != this && other->ChainedMaterial() == m_chained;
        if (!shared) platform::Renderer::Get().RemovePass(m_chained);
        m_chained.reset();
    }

    std::shared_ptr<platform::FullScreenPass> m_chained;
};
} // namespace game
