/*
 * Brings the game's content together at start-up by calling the registration function of one
 * content area after another. The areas that need the engine or the options get them as arguments.
 * Once the scenes and templates are registered, the options decide whether a bot plays the game
 * and whether an ad soak watches it.
 */
#include "content/Content.h"

#include "content/ads/AdsContent.h"
#include "content/ads/AdsSoak.h"
#include "content/audio/AudioGallery.h"
#include "content/autoplay/Autoplay.h"
#include "content/characters/CharacterGallery.h"
#include "content/city/EnvironmentScenes.h"
#include "content/combat/CombatYard.h"
#include "content/demo/DemoScenes.h"
#include "content/effects/EffectsGallery.h"
#include "content/hero/HeroContent.h"
#include "content/quests/RescueGallery.h"
#include "content/scenes/CoreContent.h"
#include "content/scenes/FlowScenes.h"
#include "content/ui/UiGallery.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

#include <limits>

namespace content
{
void Register(platform::Engine& engine, const platform::app::Options& options)
{
    RegisterCore(engine);
    RegisterAds(engine, options);
    RegisterHeroContent();
    // Splash (build index 0, boots first), StartScreen and GamePlay with its gameplay services.
    RegisterFlowScenes(&AddGameplayServices);
    RegisterEnvironmentScenes(10);

    // Developer galleries, reached with --scene.
    RegisterAudioGallery();
    RegisterDemoScenes();
    RegisterUiGallery();
    characters::RegisterCharacterGallery(130);
    RegisterEffectsGallery(140);
    combat::RegisterCombatYard(150);
    RegisterRescueGallery(160);

    // The soak wins over plain autoplay, so the bot is started once even when both options are
    // set. Its quest limit is then the largest int instead of autoplayQuests, and adsSoak goes
    // along as the time.
    if (options.adsSoak > 0)
    {
        // The bot plays on until the soak's time is up.
        StartAutoplay(engine, options.autoplayDevices, std::numeric_limits<int>::max(), options.adsSoak);
        StartAdsSoak(engine, options.adsSoak);
    }
    else if (options.autoplay)
        StartAutoplay(engine, options.autoplayDevices, options.autoplayQuests);
}
} // namespace content
