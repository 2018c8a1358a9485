#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct OrderWatcher final : TransformWatcher
{
    std::vector<std::string> heard;
    void OnTransformChanged(Transform& t) override { heard.push_back(t.gameObject().Name()); }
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

// A parent's move reaches the children it has now, in their sibling order (physics syncs in the
// order it hears), after children were destroyed, re-ordered and moved away.
TEST(TransformTest, MovesReachTheCurrentChildrenInSiblingOrder)
{
    World world;
    Transform* parent = nullptr;
    Transform* other = nullptr;
    std::vector<Transform*> kids;
    world.LoadScene("s",
                    [&]
                    {
                        parent = &GameObject::Create("Parent").transform();
                        other = &GameObject::Create("Other").transform();
                        for (const char* name : {"A", "B", "C", "D"})
                            kids.push_back(&GameObject::Create(name, *parent).transform());
                    });
    OrderWatcher watcher;
    for (Transform* k : kids) k->AddWatcher(watcher);
    DestroyImmediate(&kids[1]->gameObject());
    kids[3]->SetSiblingIndex(0);
    kids[0]->SetParent(other, false);
    for (Transform* k : {kids[0], kids[2], kids[3]}) (void)k->LocalToWorldMatrix();
    watcher.heard.clear();

    parent->SetPosition({4, 0, 0});
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"D", "C"}));
    EXPECT_EQ(kids[2]->Position(), Vector3(4, 0, 0));
    EXPECT_EQ(kids[0]->Position(), Vector3(0, 0, 0)) << "moved away, no longer follows";
    EXPECT_EQ(kids[0]->Parent(), other);

    watcher.heard.clear();
    other->SetPosition({0, 0, 7});
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"A"}));
    EXPECT_EQ(kids[0]->Position(), Vector3(0, 0, 7));
    for (Transform* k : {kids[0], kids[2], kids[3]}) k->RemoveWatcher(watcher);
}

// Marking skips children left dirty since the last move; whichever matrix a child read in between
// (world or drawing), the next move must reach it.
TEST(TransformTest, AChildReadBetweenMovesIsMarkedByTheNext)
{
    World world;
    Transform* root = nullptr;
    Transform* bone = nullptr;
    Transform* mesh = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        root = &GameObject::Create("Root").transform();
                        bone = &GameObject::Create("Bone", *root).transform();
                        mesh = &GameObject::Create("Mesh", *bone).transform();
                    });
    CountingWatcher meshWatcher;
    mesh->AddWatcher(meshWatcher);
    float x = 0;
    const auto move = [&] { root->SetPosition({x += 1, 0, 0}); };
    move();
    EXPECT_EQ(Drawn(*mesh), Vector3(x, 0, 0)) << "read by drawing only";
    move();
    EXPECT_EQ(Drawn(*mesh), Vector3(x, 0, 0));
    EXPECT_EQ(mesh->Position(), Vector3(x, 0, 0)) << "read by the world pose";
    const int heard = meshWatcher.calls;
    (void)bone->Position(); // the bone is read, the mesh not
    move();
    move();
    EXPECT_EQ(meshWatcher.calls, heard + 1) << "told once until read again";
    EXPECT_EQ(mesh->Position(), Vector3(x, 0, 0));
    move();
    EXPECT_EQ(meshWatcher.calls, heard + 2);
    mesh->RemoveWatcher(meshWatcher);
}
} // namespace platform::test
