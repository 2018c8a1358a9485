/*
 * A small scene for hearing the sound library by ear. Build creates a listener and three audio
 * sources, and the gallery component plays clips through them: one-shots flat, music flat and
 * looped, and other loops on a source that circles the listener. Keys step through the variations
 * of a sound family, while a coroutine can play the whole library in order. In headless runs that
 * tour starts by itself and ends the application.
 */
#include "content/audio/AudioGallery.h"

#include "content/audio/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"

#include <array>
#include <cmath>
#include <map>

namespace content
{
namespace
{
using namespace platform;

constexpr int kBuildIndex = 100;
// Loops other than music circle the listener at this radius, so 3D panning can be heard.
constexpr float kOrbitRadius = 4.0f;
// One full circle around the listener takes this long.
constexpr float kOrbitSeconds = 6.0f;
constexpr float kLoopListenSeconds = 5.0f;
constexpr float kMusicListenSeconds = 8.0f;
constexpr float kGapSeconds = 0.5f;

// The position here matches the index in sounds::Bases(), so reordering either one moves sounds to
// other keys. The library's 23 families fit the 24 keys; a family past the last key would still be
// heard in the tour.
constexpr std::array kKeys = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5,
                              KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9, KeyCode::Alpha0,
                              KeyCode::Q,      KeyCode::W,      KeyCode::E,      KeyCode::R,      KeyCode::T,
                              KeyCode::Y,      KeyCode::U,      KeyCode::I,      KeyCode::O,      KeyCode::P,
                              KeyCode::A,      KeyCode::S,      KeyCode::D,      KeyCode::F};

// Goes by the name alone, so a music clip without this prefix would be played on the circling
// source.
bool IsMusic(const std::string& name) { return name.starts_with("music"); }

class AudioGallery : public Component
{
public:
    // Assigned by Build. PlayNext and Tour choose between them by loop and by name.
    Ref<AudioSource> sfx, orbit, music;

    void Start() override
    {
        std::string keys;
        const auto& bases = sounds::Bases();
        for (size_t i = 0; i < bases.size() && i < kKeys.size(); ++i)
            keys += std::string(i ? ", " : "") + std::string(KeyLabel(kKeys[i])) + " " + bases[i];
        Log::Info("Audio gallery: " + keys + "; Space plays everything in turn");
        // With nobody there to press a key, the tour starts at once and quits the application when
        // it is done.
        if (Engine::Get().Config().headless) m_tour = StartCoroutine(Tour(true));
    }

    void Update() override
    {
        // Unscaled time keeps the circle turning at the same speed whatever the time scale. After
        // 1.5 s the angle is a quarter turn and the source is at (4, 0, 0).
        const float angle = static_cast<float>(Time::UnscaledTime()) * 2 * 3.14159265f / kOrbitSeconds;
        if (orbit) orbit->transform().SetPosition({kOrbitRadius * std::sin(angle), 0, kOrbitRadius * std::cos(angle)});

        const auto& bases = sounds::Bases();
        for (size_t i = 0; i < bases.size() && i < kKeys.size(); ++i)
            if (Input::GetKeyDown(kKeys[i])) PlayNext(bases[i]);
        if (Input::GetKeyDown(KeyCode::Space))
        {
            // The old tour is stopped first, otherwise two of them would play over each other.
            StopCoroutine(m_tour);
            m_tour = StartCoroutine(Tour(false));
        }
    }

private:
    // Each press plays the family's next variation; a loop that is already playing stops instead.
    void PlayNext(const std::string& base)
    {
        const auto family = sounds::Family(base);
        if (family.empty()) return;
        // The counter starts at 0 for a new base and grows with each press, and the remainder
        // wraps it: five presses on footstep_ground play variations 1, 2, 3, 4 and 1 again.
        const auto& clip = family[m_next[base]++ % family.size()];
        if (sounds::IsLoop(clip->Name()))
        {
            AudioSource* source = IsMusic(clip->Name()) ? music.Get() : orbit.Get();
            if (!source) return;
            // Compares clips by identity, which works because sounds::Get returns the same cached
            // clip for a name. fire_loop has one variation and stops on the second press, while
            // music_play moves on to its other one.
            if (source->IsPlaying() && source->clip == clip)
            {
                source->Stop();
                Log::Info("Audio gallery: stopped " + clip->Name());
                return;
            }
            source->clip = clip;
            source->Play();
        }
        else if (sfx)
            sfx->PlayOneShot(clip);
        Log::Info("Audio gallery: " + clip->Name());
    }

    // Plays the clips in library order, one at a time. A loop has no end of its own, so it is
    // stopped after a fixed listening time; a one-shot is given its own length. A short silence
    // follows each, to keep neighbours apart.
    Routine Tour(bool quitAfter)
    {
        for (const std::string& name : sounds::Names())
        {
            const auto clip = sounds::Get(name);
            const bool loop = sounds::IsLoop(name);
            AudioSource* source = !loop ? sfx.Get() : IsMusic(name) ? music.Get() : orbit.Get();
            if (!source) co_return;
            Log::Info("Audio gallery: " + name);
            if (loop)
            {
                source->clip = clip;
                source->Play();
                co_await WaitForSeconds(IsMusic(name) ? kMusicListenSeconds : kLoopListenSeconds);
                source->Stop();
            }
            else
            {
                source->PlayOneShot(clip);
                co_await WaitForSeconds(clip->Length());
            }
            co_await WaitForSeconds(kGapSeconds);
        }
        Log::Info("Audio gallery: played every sound");
        if (quitAfter) Application::Quit();
    }

    Coroutine m_tour;
    std::map<std::string, size_t> m_next;
};

// Creates a child object with one source. It must not play on awake, because the clip is assigned
// later. A spatialBlend of 0 ignores position and 1 is fully 3D.
AudioSource& AddSource(GameObject& parent, const char* name, bool loop, float spatialBlend)
{
    GameObject& g = GameObject::Create(name, parent.transform());
    AudioSource& s = g.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.loop = loop;
    s.spatialBlend = spatialBlend;
    return s;
}

// The listener stays where it is created, at the origin, which is the centre of the circle that
// Update computes. The radius of 4 lies between minDistance 2 and maxDistance 50, and since the
// distance does not change, what is heard moving is the direction.
void Build()
{
    GameObject& camera = GameObject::Create("Main Camera");
    camera.AddComponent<AudioListener>();

    GameObject& root = GameObject::Create("Audio Gallery");
    AudioGallery& gallery = root.AddComponent<AudioGallery>();
    gallery.sfx = AddSource(root, "SFX", false, 0);
    gallery.music = AddSource(root, "Music", true, 0);
    AudioSource& orbit = AddSource(root, "Orbit", true, 1);
    orbit.minDistance = 2;
    orbit.maxDistance = 50;
    gallery.orbit = orbit;
}
} // namespace

void RegisterAudioGallery() { SceneManager::Register("audio-gallery", kBuildIndex, Build); }
} // namespace content
