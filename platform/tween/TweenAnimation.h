#pragma once
// A tween set up on an object in content, addressed by its id.
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/tween/Tween.h"

#include <string>
#include <string_view>

namespace platform
{
class GameObject;

/// Builds its tween on its first frame (playing when autoPlay is on) and keeps it after it
/// completes, so it can be restarted by id as often as needed. Playing is independent of the
/// object's active state, as with any tween; destroying the component kills its tween.
class TweenAnimation final : public Component
{
public:
    enum class AnimationType : uint8_t
    {
        Move,      ///< world position to endValueV3
        LocalMove, ///< local position to endValueV3
        Scale,     ///< local scale to endValueV3
        Fade,      ///< alpha to endValueFloat: the target's CanvasGroup, else its Graphic
        Color      ///< the target Graphic's colour to endValueColor
    };

    // --- Editor values ---
    std::string id;
    AnimationType animationType = AnimationType::Move;
    /// The object driven; empty drives this object.
    Ref<GameObject> target;
    /// [Units: s] [Limit: >= 0]
    float duration = 1;
    /// [Units: s] [Limit: >= 0]
    float delay = 0;
    Ease easeType = Ease::OutQuad;
    /// Used instead of easeType when set.
    EaseCurve easeCurve;
    /// -1 loops for ever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    /// Plays on real time, also at time scale 0.
    bool ignoreTimeScale = false;
    Vector3 endValueV3{0};
    float endValueFloat = 0;
    Color endValueColor = Color::White();
    Signal<> onComplete;

    void Start() override;
    void OnDestroy() override;

    // --- This component's tween ---
    void Play();
    void Pause();
    void Restart();
    void Rewind();
    void Complete();
    /// Empty until the tween exists (first frame or first control call).
    const Tween& GetTween() const { return m_tween; }

    // --- Tween components with `tweenId` on this object ---
    void PlayById(std::string_view tweenId);
    void RestartById(std::string_view tweenId);
    void RewindById(std::string_view tweenId);
    void CompleteById(std::string_view tweenId);

private:
    /// Builds the tween from the editor values once; false when there is nothing to drive.
    bool Ensure();
    template <class Fn>
    void ForId(std::string_view tweenId, Fn fn);

    Tween m_tween;
    bool m_built = false;
};
} // namespace platform
