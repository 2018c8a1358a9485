#pragma once
// The HUD's ability buttons: one touch button per hero power, showing its uses, its countdown and
// the watch-an-ad badge once spent. Each is published for its ability to find.
namespace platform
{
class Transform;
}

namespace content::hero
{
/// Builds the buttons, a column on the right edge of `parent` (a full-screen HUD rectangle).
void BuildAbilityButtons(platform::Transform& parent);
} // namespace content::hero
