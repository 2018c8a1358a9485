#pragma once
// The ad package's services beside the ads: the reminder notifications carried with the package and
// the update notice.
namespace platform
{
class Transform;
}

namespace content
{
/// The notification controller and the reminder texts, under `parent` (the package's root).
void BuildNotifications(platform::Transform& parent);
/// Development: every start screen shows the update notice, which nothing in the game asks for.
void OfferUpdateNotice();
} // namespace content
