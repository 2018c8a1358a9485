#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace platform::test
{
namespace
{
Vector3 Drawn(const Transform& t)
{
    return Vector3(t.RenderMatrix()[3]);
}

struct CountingWatcher final : TransformWatcher
{
    int calls = 0;
    void OnTransformChanged(Transform&) override { ++calls; }
};
} // namespace

TEST(TransformTest, CachedRenderMatrixFollowsMovesOverridesAndReparenting)
{
    World world;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        parent = &GameObject::Create("Parent").transform();
                        child = &GameObject::Create("Child", *parent).transform();
                    });
    parent->SetPosition({1, 0, 0});
    child->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(Drawn(*child), Vector3(1, 1, 0));

    parent->SetPosition({2, 0, 0});
    EXPECT_EQ(Drawn(*child), Vector3(2, 1, 0));

    parent->SetRenderOverride(glm::translate(Matrix4(1), Vector3(5, 0, 0)));
    EXPECT_EQ(Drawn(*child), Vector3(5, 1, 0));
    EXPECT_EQ(child->Position(), Vector3(2, 1, 0)); // the simulated pose is untouched
    parent->SetRenderOverride(glm::translate(Matrix4(1), Vector3(6, 0, 0)));
    EXPECT_EQ(Drawn(*child), Vector3(6, 1, 0));
    parent->ClearRenderOverride();
    EXPECT_EQ(Drawn(*child), Vector3(2, 1, 0));

    child->SetParent(nullptr);
    parent->SetPosition({9, 0, 0});
    EXPECT_EQ(Drawn(*child), Vector3(2, 1, 0));
}

TEST(TransformTest, WatchersHearMovesOfTheTransformAndItsAncestorsUntilRemoved)
{
    World world;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        parent = &GameObject::Create("Parent").transform();
                        child = &GameObject::Create("Child", *parent).transform();
                    });
    CountingWatcher watcher;
    child->AddWatcher(watcher);
    // Every change after a read of the world pose is heard, whichever end of the chain moved.
    const auto heardAfter = [&](auto change)
    {
        (void)child->LocalToWorldMatrix();
        const int before = watcher.calls;
        change();
        return watcher.calls > before;
    };
    EXPECT_TRUE(heardAfter([&] { child->SetLocalPosition({0, 1, 0}); }));
    EXPECT_TRUE(heardAfter([&] { parent->SetPosition({3, 0, 0}); }));
    EXPECT_TRUE(heardAfter([&] { parent->SetLocalRotation(math::Euler(0, 90, 0)); }));
    EXPECT_TRUE(heardAfter([&] { child->SetParent(nullptr); }));
    child->RemoveWatcher(watcher);
    EXPECT_FALSE(heardAfter([&] { child->SetLocalPosition({0, 2, 0}); }));
}
} // namespace platform::test
