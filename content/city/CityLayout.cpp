/*
 * Generates the whole city as a list of boxes, plus spawn points, patrol loops, sites and
 * rooftops, from settings and a seed. GenerateCity fixes the street grid, lays ground, water,
 * paint and borders, then deals a use to each block and lets Builder fill it. One Dice runs
 * through the block work, so the order and number of draws are part of the result: an extra draw
 * changes what is generated after it. The city is centred on the origin with the street at y = 0,
 * sidewalks at 0.2 and the water to the south, toward -Z.
 */
#include "content/city/CityLayout.h"

#include <algorithm>
#include <cmath>

namespace content
{
using platform::Color;
using platform::Vector3;

namespace
{
// Own stream, so the layout never depends on (or disturbs) the engine's random state.
class Dice
{
public:
    // Multiplying and adding spreads neighbouring seeds apart and gives seed 0 a nonzero state. A
    // xorshift state of zero would stay zero forever.
    explicit Dice(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // A xorshift generator with a multiplied output. The product is not stored back, and its upper
    // 32 bits are returned because they are the better mixed half.
    uint32_t Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return static_cast<uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Converting to float can round the largest draws up to a full 1, so b itself can come out.
    float Range(float a, float b) { return a + (b - a) * (Next() / 4294967296.0f); }
    // The upper end is excluded, so Range(0, 3) gives 0, 1 or 2. bExclusive must be greater than
    // a, since an empty range would divide by zero. Integer arguments select this overload, float
    // arguments the one above.
    int Range(int a, int bExclusive) { return a + static_cast<int>(Next() % static_cast<uint32_t>(bExclusive - a)); }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }

private:
    uint64_t m_state;
};

const Color kAsphalt{0.18f, 0.18f, 0.2f};
const Color kSidewalk{0.62f, 0.6f, 0.57f};
const Color kGrass{0.3f, 0.5f, 0.25f};
const Color kWater{0.15f, 0.35f, 0.55f, 0.85f};
const Color kQuay{0.45f, 0.42f, 0.38f};
const Color kRamp{0.5f, 0.5f, 0.52f};
const Color kPole{0.25f, 0.25f, 0.28f};
const Color kLampHead{1.0f, 0.9f, 0.6f};
const Color kTrunk{0.4f, 0.28f, 0.18f};
const Color kCanopy{0.2f, 0.45f, 0.2f};
const Color kParapet{0.58f, 0.55f, 0.5f};
const Color kPaint{0.88f, 0.87f, 0.8f};
// RoofDetails picks with Range(0, 3), so a change in the number of colours needs the same change
// there.
const Color kRoofKit[] = {{0.55f, 0.56f, 0.58f}, {0.42f, 0.4f, 0.38f}, {0.62f, 0.6f, 0.55f}};
// Street paint. [Units: m]
constexpr float kDash = 3.0f;
constexpr float kDashGap = 3.5f;
// Width of a zebra stripe, and also part of the distance the lane dashes keep from a crossing.
constexpr float kStripe = 0.5f;
const Color kBuoy{0.95f, 0.45f, 0.1f};
// The border walls reach from under the water to well above the tallest roof. [Units: m]
constexpr float kBorderBottom = -40.0f;
constexpr float kBorderTop = 400.0f;
constexpr float kBorderThickness = 2.0f;
constexpr float kParapetHeight = 1.1f;
constexpr float kBuoySpacing = 6.0f;

// Buildings picks with Range(0, 8), which must match the number of entries.
const Color kFacades[] = {
    {0.72f, 0.68f, 0.6f}, {0.55f, 0.6f, 0.68f}, {0.66f, 0.5f, 0.42f}, {0.45f, 0.47f, 0.5f},
    {0.8f, 0.78f, 0.72f}, {0.5f, 0.56f, 0.5f},  {0.62f, 0.44f, 0.4f}, {0.38f, 0.42f, 0.5f},
};
// The parked cars pick with Range(0, 5), which must match the number of entries.
const Color kCars[] = {{0.75f, 0.1f, 0.1f}, {0.1f, 0.25f, 0.7f}, {0.9f, 0.85f, 0.8f}, {0.12f, 0.12f, 0.12f},
                       {0.85f, 0.7f, 0.1f}};

enum class BlockUse
{
    Buildings,
    Plaza,
    Park,
    Deck, // a low parking deck reached by a ramp and stairs
};

// Fills one block at a time into the layout. It only refers to the layout and the dice, so both
// must outlive it. The block methods take the block's low and high corners at sidewalk height,
// with +Z as north.
struct Builder
{
    CityLayout& city;
    Dice& dice;

    // Sizes are full extents, not halves, and angles are in degrees. The center is the middle of
    // the box, so something standing on the ground needs half its height added.
    void Add(CityPieceKind kind, Vector3 center, Vector3 size, Color color, bool solid = true, float yaw = 0,
             float pitch = 0)
    {
        city.pieces.push_back({kind, center, size, yaw, pitch, color, solid});
    }

    // The head, centred at 5.05 m and 0.15 m thick, overlaps the top of the 5 m pole slightly,
    // leaving no gap. Its solid flag is off, which is how BuildCity knows to make it glow.
    void Lamp(Vector3 base)
    {
        Add(CityPieceKind::Lamp, base + Vector3(0, 2.5f, 0), {0.15f, 5.0f, 0.15f}, kPole);
        Add(CityPieceKind::Lamp, base + Vector3(0, 5.05f, 0), {0.6f, 0.15f, 0.6f}, kLampHead, false);
    }

    void Tree(Vector3 base)
    {
        const float h = dice.Range(2.5f, 4.0f);
        Add(CityPieceKind::Tree, base + Vector3(0, h * 0.5f, 0), {0.35f, h, 0.35f}, kTrunk);
        const float c = dice.Range(2.2f, 3.4f);
        // The canopy's half height is 0.45 c but its centre is only 0.4 c above the trunk, so the
        // trunk always reaches in. With h = 3 and c = 3 the centre is at 4.2 and the underside at
        // 2.85.
        Add(CityPieceKind::Tree, base + Vector3(0, h + c * 0.4f, 0), {c, c * 0.9f, c}, kCanopy, false);
    }

    // Fills the block with one, two or four towers. The 3 m inset keeps the walls clear of the
    // lamps at 1.2 m and the patrol loop at 2 m from the block's edge.
    void Buildings(Vector3 lo, Vector3 hi, const CitySettings& s)
    {
        const float inset = 3.0f;
        lo += Vector3(inset, 0, inset);
        hi -= Vector3(inset, 0, inset);
        const int split = dice.Range(0, 3); // whole block, two halves or four quarters
        // A split of 0 gives 1 by 1, 1 gives two halves along z, and 2 gives 2 by 2.
        const int nx = split == 2 ? 2 : 1;
        const int nz = split >= 1 ? 2 : 1;
        const float gap = 2.0f;
        // The gaps come off before dividing: a 40 m span with two columns gives 19 m each. The
        // block must be wider than the insets and the gap together.
        const float w = ((hi.x - lo.x) - gap * static_cast<float>(nx - 1)) / static_cast<float>(nx);
        const float d = ((hi.z - lo.z) - gap * static_cast<float>(nz - 1)) / static_cast<float>(nz);
        for (int ix = 0; ix < nx; ++ix)
        {
            for (int iz = 0; iz < nz; ++iz)
            {
                // Rounds to whole 3 m floors, the height of a window row in CityBuilder. A draw of
                // 20 becomes 21, so a height can end slightly past the set limits.
                const float h = std::round(dice.Range(s.minBuildingHeight, s.maxBuildingHeight) / 3.0f) * 3.0f;
                const float x = lo.x + w * 0.5f + static_cast<float>(ix) * (w + gap);
                const float z = lo.z + d * 0.5f + static_cast<float>(iz) * (d + gap);
                const Color facade = kFacades[dice.Range(0, 8)];
                Add(CityPieceKind::Building, {x, lo.y + h * 0.5f, z}, {w, h, d}, facade);
                // A slightly lighter roof cap reads as a landing surface from the air.
                const Color roof{facade.r * 0.8f + 0.15f, facade.g * 0.8f + 0.15f, facade.b * 0.8f + 0.15f};
                Add(CityPieceKind::Roof, {x, lo.y + h + 0.05f, z}, {w - 0.6f, 0.1f, d - 0.6f}, roof, false);
                // The landing point is the top of the solid box, not of the thin cap, which has no
                // collider.
                city.rooftops.push_back({x, lo.y + h, z});
                RoofDetails({x, lo.y + h + 0.1f, z}, w, d);
            }
        }
    }

    // A few boxes on a roof, kept to its edges so the middle stays free to land on. They come from
    // a stream of their own, so the rest of the city is the same with or without them.
    void RoofDetails(Vector3 top, float w, float d)
    {
        // Seeded from the roof's place and height, so the same building gets the same boxes. A
        // negative sum wraps to a large unsigned value, which is well defined.
        Dice own(static_cast<uint64_t>(std::lround(top.x * 31 + top.z * 1013 + top.y * 7)) + 17);
        const int count = own.Range(1, 4);
        for (int i = 0; i < count; ++i)
        {
            const Vector3 size{own.Range(1.5f, 3.5f), own.Range(1.0f, 2.6f), own.Range(1.5f, 3.5f)};
            const float sx = own.Chance(0.5f) ? 1.0f : -1.0f, sz = own.Chance(0.5f) ? 1.0f : -1.0f;
            // Pushes the box toward a random corner, leaving 1 m to the edge: on a 20 m roof a 2 m
            // box sits 8 m off centre. Each further box moves 2.5 m inward along z. The floor of 0
            // keeps boxes on a small roof at the middle instead of crossing to the other side.
            const Vector3 at{top.x + sx * std::max(0.0f, w * 0.5f - size.x * 0.5f - 1.0f), top.y + size.y * 0.5f,
                             top.z + sz * std::max(0.0f, d * 0.5f - size.z * 0.5f - 1.0f - 2.5f * static_cast<float>(i))};
            Add(CityPieceKind::RoofDetail, at, size, kRoofKit[own.Range(0, 3)], false);
        }
    }

    void Park(Vector3 lo, Vector3 hi, const std::string& name)
    {
        const Vector3 c = (lo + hi) * 0.5f;
        Add(CityPieceKind::Ground, {c.x, lo.y + 0.05f, c.z}, {hi.x - lo.x - 4, 0.1f, hi.z - lo.z - 4}, kGrass, false);
        // Each tree takes four draws: x, then z, then the trunk height and the canopy width inside
        // Tree. The braces guarantee that x is drawn before z.
        for (int i = 0; i < 7; ++i)
            Tree({dice.Range(lo.x + 4, hi.x - 4), lo.y, dice.Range(lo.z + 4, hi.z - 4)});
        // The last value is 0.4 of the block's width, 16 for a 40 m block.
        city.sites.push_back({name, {c.x, lo.y, c.z}, (hi.x - lo.x) * 0.4f});
        city.spawnPoints.push_back({c.x, lo.y, c.z});
    }

    void Plaza(Vector3 lo, Vector3 hi, const std::string& name)
    {
        const Vector3 c = (lo + hi) * 0.5f;
        // Benches and crates around an open middle.
        for (int i = 0; i < 6; ++i)
        {
            // Six benches, 60 degrees apart on a circle of 13 m. The distance is fixed and does
            // not shrink with the block.
            const float a = static_cast<float>(i) / 6.0f * 6.2831853f;
            const Vector3 p = c + Vector3(std::cos(a), 0, std::sin(a)) * 13.0f;
            Add(CityPieceKind::Prop, {p.x, lo.y + 0.25f, p.z}, {1.8f, 0.5f, 0.6f}, {0.45f, 0.3f, 0.2f}, true,
                -a * 57.29578f);
        }
        Add(CityPieceKind::Prop, {c.x + 6, lo.y + 0.6f, c.z + 8}, {1.2f, 1.2f, 1.2f}, {0.6f, 0.45f, 0.25f});
        Add(CityPieceKind::Prop, {c.x - 7, lo.y + 0.6f, c.z - 6}, {1.2f, 1.2f, 1.2f}, {0.6f, 0.45f, 0.25f});
        city.sites.push_back({name, {c.x, lo.y, c.z}, (hi.x - lo.x) * 0.4f});
        // Both spawn points lie on the open ground inside the ring of benches.
        city.spawnPoints.push_back({c.x + 8, lo.y, c.z});
        city.spawnPoints.push_back({c.x - 8, lo.y, c.z});
    }

    void Deck(Vector3 lo, Vector3 hi, const std::string& name)
    {
        const float deckHeight = 6.0f;
        const Vector3 c = (lo + hi) * 0.5f;
        // For a block from z = 0 to 40 the deck runs from 18 to 37: 2 m south of the middle up to
        // the 3 m inset.
        const float deckLo = c.z - 2.0f; // deck fills the north half
        // Added as a Building, so it is drawn with windows like the towers.
        Add(CityPieceKind::Building, {c.x, lo.y + deckHeight * 0.5f, (deckLo + hi.z - 3) * 0.5f},
            {hi.x - lo.x - 6, deckHeight, hi.z - 3 - deckLo}, {0.55f, 0.55f, 0.58f});
        city.rooftops.push_back({c.x, lo.y + deckHeight, (deckLo + hi.z - 3) * 0.5f});
        // A ramp up the south side, rising toward +Z.
        const float run = 20.0f;
        // Rising 6 m over 20 m gives about 16.7 degrees, and a slab about 20.9 m long.
        const float angle = std::atan2(deckHeight, run) * 57.29578f;
        const float length = std::sqrt(run * run + deckHeight * deckHeight);
        // The 0.2 m drop is half the slab's thickness. It brings the upper face, not the slab's
        // middle, level with the deck at the top. The foot ends 22 m south of the block's centre
        // whatever the block's size.
        Add(CityPieceKind::Ramp, {c.x + 6, lo.y + deckHeight * 0.5f - 0.2f, deckLo - run * 0.5f},
            {6.0f, 0.4f, length}, kRamp, true, 0, -angle);
        // Stairs on the other side: 20 steps of 0.3 m.
        for (int i = 0; i < 20; ++i)
        {
            // Each step is a solid column from the sidewalk up, 0.3 m higher than the last. Step
            // 19 is 6 m high and touches the deck's edge, while step 0 starts 8 m south of it.
            const float rise = 0.3f * static_cast<float>(i + 1);
            Add(CityPieceKind::Stair, {c.x - 10, lo.y + rise * 0.5f, deckLo - 0.2f - 0.4f * static_cast<float>(19 - i)},
                {3.0f, rise, 0.4f}, kRamp);
        }
        // The site lies 3 m beyond the foot of the ramp, at sidewalk height, while the spawn point
        // below is up on the deck.
        city.sites.push_back({name, {c.x, lo.y, deckLo - run - 3}, 10.0f});
        city.spawnPoints.push_back({c.x, lo.y + deckHeight, (deckLo + hi.z) * 0.5f});
    }
};
// Lane dashes down the middle of every street between the crossings, and zebra stripes across
// each street at every crossing.
void Markings(Builder& b, int n, float pitch, float road, float half)
{
    // With a thickness of 0.02 the paint lies from 0.002 to 0.022, just clear of the asphalt, so
    // the two surfaces don't flicker.
    const float y = 0.012f;
    // There is one more street than blocks, hence the inclusive end. The grid is the same in x and
    // z, so each centre line c serves a street in both directions.
    for (int i = 0; i <= n; ++i)
    {
        const float c = -half + road * 0.5f + static_cast<float>(i) * pitch;
        for (int j = 0; j < n; ++j)
        {
            // Dashes start 4 m past the crossing's edge. The zebra covers 0.25 to 2.75 m, so the
            // two never touch.
            const float from = -half + road + static_cast<float>(j) * pitch + 2 * kStripe + 3;
            const float to = from + pitch - road - 4 * kStripe - 6;
            // Only whole dashes are painted. A 40 m block leaves 32 m between the ends, which
            // holds five dashes at steps of 6.5 m.
            for (float t = from; t + kDash <= to; t += kDash + kDashGap)
            {
                b.Add(CityPieceKind::Marking, {c, y, t + kDash * 0.5f}, {0.18f, 0.02f, kDash}, kPaint, false);
                b.Add(CityPieceKind::Marking, {t + kDash * 0.5f, y, c}, {kDash, 0.02f, 0.18f}, kPaint, false);
            }
        }
        for (int j = 0; j <= n; ++j)
        {
            const float cross = -half + road * 0.5f + static_cast<float>(j) * pitch;
            // Just outside the crossing, on each of its four sides.
            for (const float side : {-1.0f, 1.0f})
            {
                const float at = cross + side * (road * 0.5f + 1.5f);
                // On the outermost streets one side of the crossing faces out of the city. There
                // the stripes would lie 1.5 m beyond the edge, so they are skipped.
                if (std::fabs(at) > half - 1) continue;
                for (int k = 0; k < 5; ++k)
                {
                    // Spreads five stripes evenly about the centre line: a 10 m road puts them at
                    // -3.6, -1.8, 0, 1.8 and 3.6.
                    const float off = (static_cast<float>(k) - 2) * road * 0.18f;
                    b.Add(CityPieceKind::Marking, {c + off, y, at}, {kStripe, 0.02f, 2.5f}, kPaint, false);
                    b.Add(CityPieceKind::Marking, {at, y, c + off}, {2.5f, 0.02f, kStripe}, kPaint, false);
                }
            }
        }
    }
}

// Invisible walls round the streets and a stretch of the water, each with something to see where
// it stands: a parapet along the street edges, a line of buoys out on the water.
void Borders(Builder& b, float half, float waterLevel, float south)
{
    const float height = kBorderTop - kBorderBottom;
    const float midY = (kBorderTop + kBorderBottom) * 0.5f;
    const float t = kBorderThickness;
    // The south limit is a negative z out on the water, so the side walls are longer than the
    // street grid and centred south of the origin.
    const float length = half - south;
    const float midZ = (half + south) * 0.5f;
    // The north and south walls run one thickness past each side and so close the corners. The
    // empty colour is never used, because borders are not drawn.
    b.Add(CityPieceKind::Border, {0, midY, half + t * 0.5f}, {2 * half + 2 * t, height, t}, {}, true);
    b.Add(CityPieceKind::Border, {0, midY, south - t * 0.5f}, {2 * half + 2 * t, height, t}, {}, true);
    for (const float side : {-1.0f, 1.0f})
        b.Add(CityPieceKind::Border, {side * (half + t * 0.5f), midY, midZ}, {t, height, length}, {}, true);

    const float p = 0.6f;
    const float y = kParapetHeight * 0.5f;
    // Parapets stand just inside the walls on the north, east and west; the south stays open to
    // the quay. The side ones are shortened by the thickness at both ends, so they don't overlap
    // the north one.
    b.Add(CityPieceKind::Edge, {0, y, half - p * 0.5f}, {2 * half, kParapetHeight, p}, kParapet);
    for (const float side : {-1.0f, 1.0f})
        b.Add(CityPieceKind::Edge, {side * (half - p * 0.5f), y, 0}, {p, kParapetHeight, 2 * half - 2 * p}, kParapet);
    // Starts half a spacing in from the west edge. The buoys have no collider and only show where
    // the wall 0.6 m behind them stands.
    for (float x = -half + kBuoySpacing * 0.5f; x < half; x += kBuoySpacing)
        b.Add(CityPieceKind::Edge, {x, waterLevel + 0.2f, south + 0.6f}, {0.7f, 0.8f, 0.7f}, kBuoy, false);
}
} // namespace

CityLayout GenerateCity(const CitySettings& s, uint64_t seed)
{
    CityLayout city;
    Dice dice(seed);
    Builder b{city, dice};
    // Out of range counts are pulled to 2 or 12 instead of being rejected.
    const int n = std::clamp(s.blocksPerSide, 2, 12);
    const float pitch = s.blockSize + s.roadWidth;
    // Streets run round the outside too, so one road width is added. Six blocks of 40 m with 12 m
    // roads give a pitch of 52, a total of 324 and a half extent of 162.
    const float total = static_cast<float>(n) * pitch + s.roadWidth;
    const float half = total * 0.5f;
    city.halfExtent = half;
    city.waterLevel = -1.2f;

    // The street level: one asphalt slab whose top is y = 0.
    b.Add(CityPieceKind::Road, {0, -0.5f, 0}, {total, 1.0f, total}, kAsphalt);
    // The waterfront on the south edge: a quay wall and the water below it.
    b.Add(CityPieceKind::Quay, {0, -1.0f, -half - 1.0f}, {total, 2.0f, 2.0f}, kQuay);
    // The slab is 1 m thick and set half a metre down, so its top is exactly the water level. It
    // begins where the 2 m quay ends.
    b.Add(CityPieceKind::Water, {0, city.waterLevel - 0.5f, -half - 2.0f - s.waterWidth * 0.5f},
          {total + 2 * s.waterWidth, 1.0f, s.waterWidth}, kWater);

    Markings(b, n, pitch, s.roadWidth, half);
    // The reach is held within the water's width, so the south wall never stands beyond the drawn
    // water.
    Borders(b, half, city.waterLevel, -half - 2.0f - std::clamp(s.seaReach, 0.0f, s.waterWidth));

    // Choose a use per block: mostly buildings, a few open places spread over the grid.
    std::vector<BlockUse> uses(static_cast<size_t>(n * n), BlockUse::Buildings);
    // At least four, so the rotation below can reach each open use once: 36 blocks give 6, and a 2
    // by 2 city asks for all four of its blocks.
    const int open = std::max(4, n * n / 6);
    // Draws that hit a block already taken are wasted, and the limit of 200 tries ends the search
    // even if fewer were placed.
    for (int k = 0, placed = 0; placed < open && k < 200; ++k)
    {
        const int i = dice.Range(0, n * n);
        if (uses[static_cast<size_t>(i)] != BlockUse::Buildings) continue;
        // Deals plaza, park and deck in turn, counting placed blocks rather than tries, so wasted
        // draws don't upset the rotation.
        uses[static_cast<size_t>(i)] = placed % 3 == 0 ? BlockUse::Plaza : placed % 3 == 1 ? BlockUse::Park : BlockUse::Deck;
        ++placed;
    }

    int siteNumber = 0;
    for (int bx = 0; bx < n; ++bx)
    {
        for (int bz = 0; bz < n; ++bz)
        {
            // The low corner of the block, past the outer street and the blocks before it.
            const float x0 = -half + s.roadWidth + static_cast<float>(bx) * pitch;
            const float z0 = -half + s.roadWidth + static_cast<float>(bz) * pitch;
            const Vector3 c{x0 + s.blockSize * 0.5f, 0, z0 + s.blockSize * 0.5f};
            // The block's kerb-high sidewalk slab.
            b.Add(CityPieceKind::Sidewalk, {c.x, 0.1f, c.z}, {s.blockSize, 0.2f, s.blockSize}, kSidewalk);
            const Vector3 lo{x0, 0.2f, z0};
            const Vector3 hi{x0 + s.blockSize, 0.2f, z0 + s.blockSize};
            // The number goes up for building blocks too, which add no site, so the names in the
            // list can have gaps.
            const std::string name = "Site " + std::to_string(++siteNumber);
            // The uses are stored with bx as the major index, the same order in which the blocks
            // are visited.
            switch (uses[static_cast<size_t>(bx * n + bz)])
            {
            case BlockUse::Buildings: b.Buildings(lo, hi, s); break;
            case BlockUse::Plaza: b.Plaza(lo, hi, name); break;
            case BlockUse::Park: b.Park(lo, hi, name); break;
            case BlockUse::Deck: b.Deck(lo, hi, name); break;
            }
            // Lamps on the block's corners, a patrol loop around it on the sidewalk.
            const float e = 1.2f;
            std::vector<Vector3> loop;
            // The corners go round the block in order, so the patrol follows its sides and never
            // cuts across.
            for (const auto& corner : {Vector3(x0 + e, 0.2f, z0 + e), Vector3(x0 + s.blockSize - e, 0.2f, z0 + e),
                                       Vector3(x0 + s.blockSize - e, 0.2f, z0 + s.blockSize - e),
                                       Vector3(x0 + e, 0.2f, z0 + s.blockSize - e)})
            {
                b.Lamp(corner);
                // Shifts each waypoint 0.8 m toward the block's middle on both axes, so walkers
                // pass beside the lamp pole instead of into it.
                loop.push_back(corner + Vector3(corner.x < c.x ? 0.8f : -0.8f, 0, corner.z < c.z ? 0.8f : -0.8f));
            }
            city.waypointLoops.push_back(loop);
            // Parked cars along the kerb.
            if (dice.Chance(0.6f))
            {
                const float z = dice.Range(z0 + 6, z0 + s.blockSize - 6);
                // Stands on the street west of the block: 1.8 m wide and centred 1.6 m out, it
                // leaves 0.7 m to the kerb.
                b.Add(CityPieceKind::Prop, {x0 - 1.6f, 0.7f, z}, {1.8f, 1.4f, 4.2f}, kCars[dice.Range(0, 5)]);
            }
        }
    }
    // Street corners as spawn points too, so fights can happen anywhere.
    for (int i = 0; i <= n; i += 2)
        for (int j = 0; j <= n; j += 2)
            city.spawnPoints.push_back(
                {-half + s.roadWidth * 0.5f + static_cast<float>(i) * pitch, 0, -half + s.roadWidth * 0.5f + static_cast<float>(j) * pitch});
    // Start on the intersection nearest the middle.
    const int mid = n / 2;
    city.playerStart = {-half + s.roadWidth * 0.5f + static_cast<float>(mid) * pitch, 0.05f,
                        -half + s.roadWidth * 0.5f + static_cast<float>(mid) * pitch};
    return city;
}
} // namespace content
