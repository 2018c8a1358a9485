/*
 * Checks the cached matrices of the transform hierarchy and the watchers told when they go stale.
 * A change marks a transform and what is below it as dirty and tells their watchers; a transform
 * already dirty is not told again until one of its matrices is read. That is why the tests read
 * poses before a move whenever they count or order the calls. World poses and drawing poses are
 * checked apart, since a render override changes only the latter.
 */
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::test
{
namespace
{
// glm stores matrices by column, and column 3 holds the translation, so this is the point where
// the transform's origin is drawn.
Vector3 Drawn(const Transform& t)
{
    return Vector3(t.RenderMatrix()[3]);
}

// Counts calls only, for tests where it matters whether and how often a watcher is told.
struct CountingWatcher final : TransformWatcher
{
    int calls = 0;
    void OnTransformChanged(Transform&) override { ++calls; }
};

// One instance is added to several transforms, so the list shows the order in which they were
// told, not just that they were.
struct OrderWatcher final : TransformWatcher
{
    std::vector<std::string> heard;
    void OnTransformChanged(Transform& t) override { heard.push_back(t.gameObject().Name()); }
};

// Scale applies first, then rotation, then translation. Keep this order: the results are compared
// for exact equality, and another grouping of the products could round differently.
Matrix4 Local(const Transform& t)
{
    return glm::translate(Matrix4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Matrix4(1), t.LocalScale());
}

/// The world matrix worked out from the local poses, root first, in the engine's order of products.
Matrix4 WorldFromScratch(const Transform& t)
{
    return t.Parent() ? WorldFromScratch(*t.Parent()) * Local(t) : Local(t);
}

/// Names of `t` and everything below it, depth first in sibling order.
void PreOrder(Transform& t, std::vector<std::string>& out)
{
    out.push_back(t.gameObject().Name());
    for (size_t i = 0; i < t.ChildCount(); ++i) PreOrder(t.GetChild(i), out);
}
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
    // Parent (1,0,0) plus local (0,1,0) draws the child at (1,1,0). That read fills the cache, so
    // the next move fails the test if it does not mark the child.
    parent->SetPosition({1, 0, 0});
    child->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(Drawn(*child), Vector3(1, 1, 0));

    parent->SetPosition({2, 0, 0});
    EXPECT_EQ(Drawn(*child), Vector3(2, 1, 0));

    // The override stands in for the parent's whole matrix and is not added to its pose: the child
    // is drawn at 5, not at 2 + 5 = 7.
    parent->SetRenderOverride(glm::translate(Matrix4(1), Vector3(5, 0, 0)));
    EXPECT_EQ(Drawn(*child), Vector3(5, 1, 0));
    EXPECT_EQ(child->Position(), Vector3(2, 1, 0)); // the simulated pose is untouched
    // Replacing an override that has already been drawn must refresh the children too, not only
    // setting the first one.
    parent->SetRenderOverride(glm::translate(Matrix4(1), Vector3(6, 0, 0)));
    EXPECT_EQ(Drawn(*child), Vector3(6, 1, 0));
    parent->ClearRenderOverride();
    EXPECT_EQ(Drawn(*child), Vector3(2, 1, 0));

    // SetParent keeps the world pose unless told otherwise, so the child stays at (2,1,0), and the
    // parent's next move no longer reaches it.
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
    // Declared after the world, so it is destroyed first; it has to be removed from the transform
    // before the test ends, or the transform would keep a pointer to a dead watcher.
    CountingWatcher watcher;
    child->AddWatcher(watcher);
    // Every change after a read of the world pose is heard, whichever end of the chain moved.
    const auto heardAfter = [&](auto change)
    {
        (void)child->LocalToWorldMatrix();
        // Compares with the count before the change and asks only for an increase, so a change
        // that tells the watcher more than once passes as well.
        const int before = watcher.calls;
        change();
        return watcher.calls > before;
    };
    EXPECT_TRUE(heardAfter([&] { child->SetLocalPosition({0, 1, 0}); }));
    EXPECT_TRUE(heardAfter([&] { parent->SetPosition({3, 0, 0}); }));
    EXPECT_TRUE(heardAfter([&] { parent->SetLocalRotation(math::Euler(0, 90, 0)); }));
    // The world pose stays the same here, but the change of parent must still be heard.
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
    // kids[1] dangles from here on, which is why the loops below name the other three one by one.
    DestroyImmediate(&kids[1]->gameObject());
    // The order goes from A, C, D to D, A, C; when A leaves for the other parent, D, C remain, as
    // expected below.
    kids[3]->SetSiblingIndex(0);
    // Passing false keeps the local pose instead of the world pose. A's local position is zero, so
    // it sits exactly on its new parent.
    kids[0]->SetParent(other, false);
    // Reading makes all three clean again. One left dirty would not be told of the next move, and
    // the list would come out short.
    for (Transform* k : {kids[0], kids[2], kids[3]}) (void)k->LocalToWorldMatrix();
    watcher.heard.clear();

    parent->SetPosition({4, 0, 0});
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"D", "C"}));
    EXPECT_EQ(kids[2]->Position(), Vector3(4, 0, 0));
    EXPECT_EQ(kids[0]->Position(), Vector3(0, 0, 0)) << "moved away, no longer follows";
    EXPECT_EQ(kids[0]->Parent(), other);

    watcher.heard.clear();
    // Other was not touched by the earlier move of Parent, and A must now follow it alone: 0 + 7
    // gives (0,0,7).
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
    // Adds 1 to x at every call, so a stale matrix shows up as a position that lags behind x.
    const auto move = [&] { root->SetPosition({x += 1, 0, 0}); };
    move();
    EXPECT_EQ(Drawn(*mesh), Vector3(x, 0, 0)) << "read by drawing only";
    move();
    EXPECT_EQ(Drawn(*mesh), Vector3(x, 0, 0));
    EXPECT_EQ(mesh->Position(), Vector3(x, 0, 0)) << "read by the world pose";
    // The mesh has just been read at x = 2 and is clean, so exactly the first of the two moves
    // below may reach its watcher.
    const int heard = meshWatcher.calls;
    (void)bone->Position(); // the bone is read, the mesh not
    move();
    move();
    EXPECT_EQ(meshWatcher.calls, heard + 1) << "told once until read again";
    // Although the second move told nobody, the pose read now must include it: x is 4. The read
    // also makes the mesh clean, so the next move is heard again.
    EXPECT_EQ(mesh->Position(), Vector3(x, 0, 0));
    move();
    EXPECT_EQ(meshWatcher.calls, heard + 2);
    mesh->RemoveWatcher(meshWatcher);
}

// After any change of the hierarchy, a move must reach exactly the moved transform and what is below
// it now, depth first in sibling order, and every matrix must match the local poses.
TEST(TransformTest, MarkingFollowsTheHierarchyThroughEveryKindOfChange)
{
    using Named = std::map<std::string, Transform*>;
    // One change to the hierarchy, applied to a freshly built tree. A change that destroys or adds
    // transforms must update the map as well, since the checks walk it.
    struct Case
    {
        const char* name;
        std::function<void(Named&)> change;
    };
    const Case cases[] = {
        {"a subtree moves to another root", [](Named& t) { t["A1"]->SetParent(t["B"]); }},
        {"a subtree moves deep into a chain", [](Named& t) { t["A3"]->SetParent(t["C4"]); }},
        {"a chain's middle moves to another root", [](Named& t) { t["C2"]->SetParent(t["B1"], false); }},
        {"a subtree becomes a root", [](Named& t) { t["A1"]->SetParent(nullptr); }},
        {"a root goes below another", [](Named& t) { t["B"]->SetParent(t["A1b"]); }},
        {"siblings change order",
         [](Named& t)
         {
             // Starting from A1, A2, A3, the first call gives A3, A1, A2 and the second A3, A2,
             // A1.
             t["A3"]->SetSiblingIndex(0);
             t["A1"]->SetAsLastSibling();
         }},
        {"a middle child is destroyed",
         [](Named& t)
         {
             // The children A1a and A1b go with A1, so all three entries must leave the map before
             // it is walked again.
             DestroyImmediate(&t["A1"]->gameObject());
             for (const char* gone : {"A1", "A1a", "A1b"}) t.erase(gone);
         }},
        {"a child joins an early node", [](Named& t) { t["New"] = &GameObject::Create("New", *t["A1a"]).transform(); }},
        {"a cycle is refused", [](Named& t) { t["A"]->SetParent(t["A1b"]); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one change from leaking into the next.
        World world;
        Named t;
        world.LoadScene("s",
                        [&]
                        {
                            // A null parent makes a root. Otherwise the parent must have been
                            // added before, because it is looked up in the map.
                            const auto add = [&](const char* name, const char* parent)
                            { t[name] = &(parent ? GameObject::Create(name, *t[parent]) : GameObject::Create(name)).transform(); };
                            add("A", nullptr);
                            add("A1", "A");
                            add("A1a", "A1");
                            add("A1b", "A1");
                            add("A2", "A");
                            add("A3", "A");
                            add("B", nullptr);
                            add("B1", "B");
                            // Six levels without branches, so moves into and out of the middle of
                            // a deep chain are covered.
                            const char* chain[] = {"C0", "C1", "C2", "C3", "C4", "C5"};
                            add(chain[0], nullptr);
                            for (size_t i = 1; i < std::size(chain); ++i) add(chain[i], chain[i - 1]);
                        });
        float k = 1;
        for (auto& [name, tr] : t)
        {
            // Gives the transforms different poses, so hanging below the wrong parent shows in the
            // matrix. The map is sorted by name: A gets k = 1 and position (1, 0.5, 0), A1 gets k
            // = 2 and (2, 1, 0).
            tr->SetLocalPosition({k, 0.5f * k, 0});
            tr->SetLocalRotation(math::Euler(0, 10 * k, 5));
            k += 1;
        }
        c.change(t);

        OrderWatcher watcher;
        // Added only after the change, so the list holds nothing but the moves made below.
        for (auto& [name, tr] : t) tr->AddWatcher(watcher);
        // Does two jobs: it compares both matrices with the ones worked out from scratch, and it
        // leaves every transform clean so that the next move is heard in full.
        const auto readAll = [&]
        {
            for (auto& [name, tr] : t)
            {
                EXPECT_EQ(tr->LocalToWorldMatrix(), WorldFromScratch(*tr)) << name;
                EXPECT_EQ(tr->RenderMatrix(), WorldFromScratch(*tr)) << name;
            }
        };
        readAll();
        for (auto& [name, tr] : t)
        {
            watcher.heard.clear();
            tr->Rotate({0, 7, 0});
            std::vector<std::string> below;
            // Taken from the tree as it is now. With B below A1b, moving A must be heard by A, A1,
            // A1a, A1b, B, B1, A2, A3. A cycle let through would make this walk endless.
            PreOrder(*tr, below);
            EXPECT_EQ(watcher.heard, below) << "moving " << name;
            readAll();
        }
        for (auto& [name, tr] : t) tr->RemoveWatcher(watcher);
    }
}

// Watchers of one transform hear in the order they were added, however many come and go, and keep
// hearing after the transform moves to another hierarchy.
TEST(TransformTest, WatchersOfOneTransformHearInTheOrderAddedAsTheyComeAndGo)
{
    World world;
    Transform* root = nullptr;
    Transform* other = nullptr;
    Transform* t = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        root = &GameObject::Create("Root").transform();
                        other = &GameObject::Create("Other").transform();
                        t = &GameObject::Create("T", *root).transform();
                    });
    std::vector<int> heard;
    struct Tagged final : TransformWatcher
    {
        std::vector<int>* log = nullptr;
        int tag = 0;
        void OnTransformChanged(Transform&) override { log->push_back(tag); }
    };
    // The tag is the index plus one, so w[1] shows up as 2 in the expected lists.
    Tagged w[3];
    for (int i = 0; i < 3; ++i)
    {
        w[i].log = &heard;
        w[i].tag = i + 1;
    }
    // Reads t first so that it can be told again, and returns a copy of the list, which the next
    // call clears.
    const auto heardOnMove = [&](Transform& mover)
    {
        (void)t->LocalToWorldMatrix();
        heard.clear();
        mover.Rotate({0, 5, 0});
        return heard;
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::vector<int> expected;
    };
    // The steps build on one another and must stay in this order. A watcher that comes back joins
    // at the end, not in its old place: after 3 alone, adding w[1] gives {3, 2}.
    const Step steps[] = {
        {"one", [&] { t->AddWatcher(w[0]); }, {1}},
        {"two", [&] { t->AddWatcher(w[1]); }, {1, 2}},
        {"three", [&] { t->AddWatcher(w[2]); }, {1, 2, 3}},
        {"the middle one leaves", [&] { t->RemoveWatcher(w[1]); }, {1, 3}},
        {"the first leaves", [&] { t->RemoveWatcher(w[0]); }, {3}},
        {"one comes back", [&] { t->AddWatcher(w[1]); }, {3, 2}},
        {"the last leaves", [&] { t->RemoveWatcher(w[1]); }, {3}},
        {"none left", [&] { t->RemoveWatcher(w[2]); }, {}},
    };
    for (const Step& s : steps)
    {
        s.change();
        EXPECT_EQ(heardOnMove(*root), s.expected) << s.what;
    }
    t->AddWatcher(w[0]);
    t->AddWatcher(w[1]);
    // Both watchers stay registered through the move. Whatever they hear of it is cleared before
    // the check, so only the new parent's turn counts.
    t->SetParent(other);
    EXPECT_EQ(heardOnMove(*other), (std::vector<int>{1, 2})) << "in another hierarchy";
    EXPECT_EQ(heardOnMove(*root), std::vector<int>{}) << "the old parent no longer reaches it";
    t->RemoveWatcher(w[0]);
    t->RemoveWatcher(w[1]);
}

// A drawing override replaces the pose of its subtree for drawing only, wherever the subtree goes.
TEST(TransformTest, RenderOverridesHoldForTheirSubtreeAcrossReparenting)
{
    World world;
    Transform* root = nullptr;
    Transform* body = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    Transform* other = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        root = &GameObject::Create("Root").transform();
                        body = &GameObject::Create("Body", *root).transform();
                        arm = &GameObject::Create("Arm", *body).transform();
                        hand = &GameObject::Create("Hand", *arm).transform();
                        other = &GameObject::Create("Other").transform();
                    });
    arm->SetLocalPosition({0, 1, 0});
    hand->SetLocalPosition({0, 0, 1});
    // The hand is drawn at the override plus the local positions below it: (10,0,0) + (0,1,0) +
    // (0,0,1) = (10,1,1).
    body->SetRenderOverride(glm::translate(Matrix4(1), Vector3(10, 0, 0)));
    EXPECT_EQ(Drawn(*hand), Vector3(10, 1, 1));
    root->SetPosition({0, 5, 0});
    EXPECT_EQ(Drawn(*hand), Vector3(10, 1, 1)) << "an override above holds against moves of its ancestors";
    // The simulated pose ignores the override and does follow the root: 5 + 1 gives y = 6.
    EXPECT_EQ(hand->Position(), Vector3(0, 6, 1));

    // The local pose is kept, so the hand is drawn at (0,1,1) from Other's origin, without the 10
    // of the override.
    arm->SetParent(other, false);
    EXPECT_EQ(Drawn(*hand), Vector3(0, 1, 1)) << "moved out from under the override";
    other->SetRenderOverride(glm::translate(Matrix4(1), Vector3(0, 0, 20)));
    EXPECT_EQ(Drawn(*hand), Vector3(0, 1, 21));
    // Hidden while the override is set, but not lost: clearing it below shows the hand at x = 3.
    other->SetPosition({3, 0, 0});
    EXPECT_EQ(Drawn(*hand), Vector3(0, 1, 21));
    other->ClearRenderOverride();
    EXPECT_EQ(Drawn(*hand), Vector3(3, 1, 1));

    arm->SetParent(body, false);
    EXPECT_EQ(Drawn(*hand), Vector3(10, 1, 1)) << "back under the override";
    // Clearing brings back the root's move made long before, which had not been drawn until now.
    body->ClearRenderOverride();
    EXPECT_EQ(Drawn(*hand), Vector3(0, 6, 1));
}
} // namespace platform::test
