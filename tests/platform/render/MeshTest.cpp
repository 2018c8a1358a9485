/*
 * Checks generated meshes and textures through their public data alone, with no rendering. The
 * mesh tests build a shape, pass it to ExpectWellFormed, which tests winding and normals triangle
 * by triangle, and then compare bounds, areas and triangle counts with values worked out by hand.
 * FaceNormal is the common base: its direction gives the winding and its length gives the area.
 * The texture tests cover size checks, pixel addressing and the version numbers with which a stale
 * copy asks which block has changed.
 */
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Math.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

using namespace platform;

namespace
{
// t is the position of the triangle's first index, so it moves in steps of 3. The result is not
// normalized: its length is twice the triangle's area, which UpFacingArea uses.
Vector3 FaceNormal(const Mesh& m, size_t t)
{
    const auto& v = m.vertices();
    const auto& i = m.indices();
    return glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]);
}

// Every triangle winds clockwise seen from the side its normals face, normals are unit length, and
// for closed shapes around the origin everything faces outward.
void ExpectWellFormed(const Mesh& m, bool closedAroundOrigin)
{
    // These asserts come first because the loops below index normals by vertex number and read
    // indices in threes. A failed one leaves only this helper, and the calling test goes on.
    ASSERT_FALSE(m.indices().empty());
    ASSERT_EQ(m.indices().size() % 3, 0u);
    ASSERT_EQ(m.normals().size(), m.vertices().size());
    ASSERT_EQ(m.uvs().size(), m.vertices().size());
    for (const Vector3& n : m.normals())
        EXPECT_NEAR(glm::length(n), 1, 1e-4);
    for (size_t t = 0; t < m.indices().size(); t += 3)
    {
        const Vector3 face = FaceNormal(m, t);
        const auto& i = m.indices();
        // On curved shapes the corner normals differ from the flat face normal, so only the sign
        // against their sum is tested. A triangle without area fails too, as its cross product is
        // zero and the comparison is strict.
        const Vector3 nsum = m.normals()[i[t]] + m.normals()[i[t + 1]] + m.normals()[i[t + 2]];
        EXPECT_GT(glm::dot(face, nsum), 0) << "triangle " << t / 3 << " winds against its normals";
        if (closedAroundOrigin)
        {
            // For a shape around the origin, the direction from the origin to the triangle's
            // centre points outward.
            const Vector3 centre =
                (m.vertices()[i[t]] + m.vertices()[i[t + 1]] + m.vertices()[i[t + 2]]) / 3.0f;
            EXPECT_GT(glm::dot(face, centre), 0) << "triangle " << t / 3 << " faces inward";
        }
    }
}

// Only the first corner's height is compared, which is enough for flat caps. Walls drop out
// because their normals have no upward part.
float UpFacingArea(const Mesh& m, float y)
{
    float area = 0;
    for (size_t t = 0; t < m.indices().size(); t += 3)
    {
        const Vector3 face = FaceNormal(m, t);
        if (face.y > 0 && std::abs(m.vertices()[m.indices()[t]].y - y) < 1e-5f)
            area += glm::length(face) * 0.5f;
    }
    return area;
}
} // namespace

TEST(Mesh, FactoriesMakeWellFormedShapesOfTheAskedSize)
{
    // size is the full extent expected of the bounds, not a half size; closed says whether the
    // outward test applies.
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        Vector3 size;
        bool closed;
    };
    // Radii double into extents: a sphere of 1.5 measures 3 each way. A capsule's height includes
    // its round ends, so 0.5 and 3 give 1 x 3 x 1, while a height of 0.2 is less than two radii
    // and the result is 1 x 1 x 1.
    const Case cases[] = {
        {"box",
         [] {
             return Mesh::Box({2, 3, 4});
         },
         {2, 3, 4},
         true},
        {"sphere", [] { return Mesh::Sphere(1.5f, 20); }, {3, 3, 3}, true},
        {"capsule", [] { return Mesh::Capsule(0.5f, 3.0f, 12); }, {1, 3, 1}, true},
        {"short capsule becomes a sphere", [] { return Mesh::Capsule(0.5f, 0.2f, 12); }, {1, 1, 1}, true},
        {"cylinder", [] { return Mesh::Cylinder(0.75f, 2.0f, 16); }, {1.5f, 2, 1.5f}, true},
        {"plane",
         [] {
             return Mesh::Plane({6, 8});
         },
         {6, 0, 8},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto m = c.make();
        ExpectWellFormed(*m, c.closed);
        const Vector3 size = m->bounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3);
        EXPECT_NEAR(size.y, c.size.y, 1e-3);
        EXPECT_NEAR(size.z, c.size.z, 1e-3);
        EXPECT_NEAR(glm::length(m->bounds().Center()), 0, 1e-3);
    }
    EXPECT_EQ(Mesh::Box()->TriangleCount(), 12u);
    EXPECT_NE(Mesh::Box()->Id(), Mesh::Box()->Id());
}

TEST(Mesh, ExtrudeCapsAConcaveOutlineInEitherWinding)
{
    // An L of area 3: ear clipping must not cover the notch.
    std::vector<Vector2> outline = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The second pass uses the outline reversed at the end of the first, and must give the same
    // solid.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass == 0 ? "counter-clockwise" : "clockwise");
        const auto m = Mesh::Extrude(outline, 2.5f);
        // The outward test is off because the origin is a corner of the L at its base, not a point
        // inside it.
        ExpectWellFormed(*m, false);
        // The L is a 2 x 1 bar plus a 1 x 1 square, so 3. A cap that bridged the notch would
        // measure more.
        EXPECT_NEAR(UpFacingArea(*m, 2.5f), 3.0f, 1e-4);
        EXPECT_EQ(m->TriangleCount(), 2u * 4u + 6u * 2u); // two caps of 4 triangles, 6 walls
        EXPECT_NEAR(m->bounds().min.y, 0, 1e-6);
        EXPECT_NEAR(m->bounds().max.y, 2.5f, 1e-6);
        // Walls face away from the L: the inner corner's walls point into the notch.
        for (size_t t = 0; t < m->indices().size(); t += 3)
        {
            const Vector3 n = glm::normalize(FaceNormal(*m, t));
            // Caps have vertical normals and are skipped; only walls are probed.
            if (std::abs(n.y) > 0.5f) continue;
            // The middle of one edge, seen from above, lies on the outline. Stepping 0.01 along
            // the normal must then leave the L.
            const Vector3 c = (m->vertices()[m->indices()[t]] + m->vertices()[m->indices()[t + 1]]) * 0.5f;
            const Vector2 probe = Vector2(c.x, c.z) + Vector2(n.x, n.z) * 0.01f;
            // The L as the union of a 2 x 1 and a 1 x 2 rectangle. The strict comparisons keep
            // points on the outline from counting as inside.
            const bool inside = (probe.x > 0 && probe.x < 2 && probe.y > 0 && probe.y < 1) ||
                                (probe.x > 0 && probe.x < 1 && probe.y > 0 && probe.y < 2);
            EXPECT_FALSE(inside) << "wall at (" << c.x << ", " << c.z << ") faces inward";
        }
        std::reverse(outline.begin(), outline.end());
    }
    EXPECT_THROW(Mesh::Extrude(std::vector<Vector2>{{0, 0}, {1, 0}}, 1), std::invalid_argument);
}

TEST(Mesh, FromTrianglesComputesNormalsAndRejectsBadInput)
{
    // The edges from the first corner are (0, 1, 0) and (1, 0, 0), and their cross product is (0,
    // 0, -1).
    const auto m = Mesh::FromTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    // Clockwise seen from -Z: the normal faces -Z.
    EXPECT_NEAR(glm::dot(m->normals()[0], Vector3(0, 0, -1)), 1, 1e-5);
    EXPECT_TRUE(m->colors().empty());
    // Three kinds of bad input: index 3 with only three vertices, two indices that make no whole
    // triangle, and one colour for three vertices.
    EXPECT_THROW(Mesh::FromTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(Mesh::FromTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1}), std::invalid_argument);
    EXPECT_THROW(Mesh::FromTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}, {}, {Color::White()}),
                 std::invalid_argument);
}

TEST(Mesh, TransformBoundsEnclosesTheTurnedBox)
{
    const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Applied from right to left: scale to 2 x 1 x 2, turn about Y, then move, so the offset of 10
    // is neither scaled nor turned.
    const Matrix4 m = glm::translate(Matrix4(1), Vector3(10, 0, 0)) * glm::mat4_cast(math::Euler(0, 45, 0)) *
                      glm::scale(Matrix4(1), Vector3(2, 1, 2));
    const Bounds b = TransformBounds(unit, m);
    // Half the diagonal of that square. Turning only the min and max corners would put both on one
    // axis and lose the extent along the other.
    const float half = std::sqrt(2.0f); // a 2 x 2 square turned 45 degrees
    EXPECT_NEAR(b.min.x, 10 - half, 1e-4);
    EXPECT_NEAR(b.max.x, 10 + half, 1e-4);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-5);
    EXPECT_NEAR(b.max.z, half, 1e-4);
}

TEST(Texture, ChecksSizesAndAddressesPixelsFromTheTop)
{
    // Four pixels need 16 bytes as RGBA and 4 as alpha alone; both inputs are one byte short.
    EXPECT_THROW(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(Texture::FromAlpha(2, 2, std::vector<uint8_t>(3)), std::invalid_argument);
    // Rows run from the top, so pixel (3, 1) is byte 1 * 4 + 3 = 7, which is 128. The bytes set
    // only alpha: red is 1 even where alpha is 0.
    auto t = Texture::FromAlpha(4, 2, {0, 0, 0, 0, 255, 255, 255, 128});
    EXPECT_EQ(t->GetPixel(3, 1).a, 128 / 255.0f);
    EXPECT_EQ(t->GetPixel(0, 0).r, 1.0f);
    // The top-left 2 x 1 block is the upper half of texture space.
    EXPECT_EQ(t->PixelRectToUV(0, 0, 2, 1), Rect(0, 0.5f, 0.5f, 0.5f));
    const uint64_t v = t->Version();
    t->SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_GT(t->Version(), v);
    EXPECT_EQ(t->Width(), 1);
}

TEST(Texture, BlockChangesAreKeptForCopiesThatAreBehind)
{
    auto t = Texture::FromPixels(4, 4, std::vector<uint8_t>(64, 0));
    const uint64_t start = t->Version();
    const std::vector<uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255};
    // Columns 3 and 4 are asked for, but the last column is 3. The next call fits the texture but
    // brings 8 bytes for a 4-byte pixel: the size must match exactly.
    EXPECT_THROW(t->SetPixelBlock({3, 0, 2, 1}, red.data(), red.size()), std::invalid_argument);
    EXPECT_THROW(t->SetPixelBlock({0, 0, 1, 1}, red.data(), red.size()), std::invalid_argument);
    t->SetPixelBlock({1, 0, 2, 1}, red.data(), red.size());
    EXPECT_EQ(t->GetPixel(2, 0).r, 1.0f);
    EXPECT_EQ(t->GetPixel(3, 0).r, 0.0f);
    const uint64_t afterFirst = t->Version();
    t->SetPixelBlock({0, 3, 1, 1}, red.data(), 4);
    Texture::Block b;
    // The answer is one rectangle around all later changes: columns 1 to 2 of row 0 and column 0
    // of row 3 join into 3 x 4 from the corner.
    ASSERT_TRUE(t->ChangedSince(start, b));
    EXPECT_EQ(b, (Texture::Block{0, 0, 3, 4})) << "both blocks";
    ASSERT_TRUE(t->ChangedSince(afterFirst, b));
    EXPECT_EQ(b, (Texture::Block{0, 3, 1, 1})) << "only the later block";
    // A copy older than the kept changes, or from before a whole replacement, is sent whole.
    for (int i = 0; i < 40; ++i)
        t->SetPixelBlock({0, 0, 1, 1}, red.data(), 4);
    // By now 41 changes lie after afterFirst, more than are kept, so no block can be given.
    EXPECT_FALSE(t->ChangedSince(afterFirst, b));
    const uint64_t recent = t->Version();
    t->SetPixelBlock({3, 3, 1, 1}, red.data(), 4);
    ASSERT_TRUE(t->ChangedSince(recent, b));
    EXPECT_EQ(b, (Texture::Block{3, 3, 1, 1}));
    t->SetPixels(4, 4, std::vector<uint8_t>(64, 0));
    EXPECT_FALSE(t->ChangedSince(recent, b));
}
