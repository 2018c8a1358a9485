#pragma once
// Hand-keyed clips for scripted moments: the hero's intro pose and fire blast, and the gestures
// and faces that dialogue characters play on their cues.
#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace content::characters
{
struct HeroActionClips
{
    /// Lands a look over the city, fists on the hips; back to idle by itself.
    std::shared_ptr<platform::AnimationClip> intro;
    /// Both palms towards the fire, gathering power (loops).
    std::shared_ptr<platform::AnimationClip> fireBlastLoop;
    /// The push that puts the fire out; raises "EventTrigger" with kFireBlastEvent at the push.
    std::shared_ptr<platform::AnimationClip> fireBlast;
};
/// The text of the fire blast's animation event, at the moment the push lands.
inline constexpr const char* kFireBlastEvent = "Extinguish";
const HeroActionClips& HeroActions();

/// A named clip that a dialogue cue plays: the name is the state's and the cue's.
struct NamedClip
{
    std::string name;
    std::shared_ptr<platform::AnimationClip> clip;
};
/// Body gestures: the rest stance "DefaultBody" first, then "Wave", "Point", "Shrug", "Nod",
/// "Cheer" and "Worry" (each returns to the stance by itself).
const std::vector<NamedClip>& DialogueGestures();
/// Head and neck only, for a layer over the body: "DefaultFace" first, then "Smile", "Sad" and
/// "Surprised" (held until the next face).
const std::vector<NamedClip>& DialogueFaces();
} // namespace content::characters
