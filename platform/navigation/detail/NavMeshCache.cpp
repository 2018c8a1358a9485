/*
 * Flattens navmeshes to bytes and restores them, so that a mesh already built from the same input
 * need not be baked again. Key hashes the input, Load looks in memory and then on disk, and Store
 * fills both. File contents pass header, length and hash checks before Deserialise hands them to
 * Detour, and only a payload that yields a mesh is kept in memory. Each successful Load creates a
 * new mesh that the caller owns.
 */
#include "platform/navigation/detail/NavMeshCache.h"

#include <DetourAlloc.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform::detail
{
namespace
{
// Raised whenever the builder's output or the file layout changes, so older files are rebuilt.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[4] = {'A', 'N', 'A', 'V'};
// A city's mesh is a few megabytes; anything far larger is not ours. [Units: bytes]
constexpr uint64_t kMaxPayload = 256ull << 20;

// Running byte-wise hash. The state carries over between Add calls, so the order of calls matters,
// and any change here alters every key and payload hash.
struct Fnv
{
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the object's raw bytes, so it suits plain scalars; padding inside a struct would make
    // equal values hash differently.
    template <class T>
    void Add(const T& v)
    {
        Add(&v, sizeof v);
    }
};

// File: magic, format, key, payload size, payload hash, payload. Payload: the mesh parameters,
// the tile count, then each tile's size and Detour data.
struct Header
{
    char magic[4];
    uint32_t format;
    uint64_t key;
    uint64_t size;
    uint64_t hash;
};

void Append(std::vector<unsigned char>& out, const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + size);
}

// The count precedes the tiles, so the slots are walked twice with the same test for occupied
// ones. The two tests must stay in step or the count will not match what follows.
std::vector<unsigned char> Serialise(const dtNavMesh& mesh)
{
    std::vector<unsigned char> out;
    Append(out, mesh.getParams(), sizeof(dtNavMeshParams));
    uint32_t tiles = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t->header && t->dataSize > 0) ++tiles;
    Append(out, &tiles, sizeof tiles);
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
    {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t->header || t->dataSize <= 0) continue;
        const uint32_t size = static_cast<uint32_t>(t->dataSize);
        Append(out, &size, sizeof size);
        Append(out, t->data, size);
    }
    return out;
}

NavMeshPtr Deserialise(const std::vector<unsigned char>& in, std::string& problem)
{
    size_t at = 0;
    // Copies the next bytes and advances, or leaves the position alone when too few remain. Since
    // the position never passes the end, the subtraction cannot wrap, whereas adding an untrusted
    // size to it could.
    const auto take = [&](void* to, size_t size)
    {
        if (in.size() - at < size) return false;
        std::memcpy(to, in.data() + at, size);
        at += size;
        return true;
    };
    dtNavMeshParams params;
    uint32_t tiles = 0;
    if (!take(&params, sizeof params) || !take(&tiles, sizeof tiles))
    {
        problem = "truncated";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params)))
    {
        problem = "bad mesh parameters";
        return nullptr;
    }
    for (uint32_t i = 0; i < tiles; ++i)
    {
        uint32_t size = 0;
        // The size is compared with the bytes left before anything is allocated, so a damaged
        // length cannot cause a huge request.
        if (!take(&size, sizeof size) || size == 0 || in.size() - at < size)
        {
            problem = "truncated tile";
            return nullptr;
        }
        // The mesh needs its own copy from Detour's allocator: it frees the block itself and
        // writes polygon links into it, which must not touch the cached bytes.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) throw std::bad_alloc();
        std::memcpy(data, in.data() + at, size);
        at += size;
        // Detour checks the tile's magic, version and placement.
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr)))
        {
            dtFree(data);
            problem = "bad tile";
            return nullptr;
        }
    }
    if (at != in.size() || tiles == 0)
    {
        problem = tiles == 0 ? "no tiles" : "trailing bytes";
        return nullptr;
    }
    return mesh;
}

uint64_t HashOf(const std::vector<unsigned char>& data)
{
    Fnv f;
    f.Add(data.data(), data.size());
    return f.h;
}
} // namespace

uint64_t NavMeshCache::Key(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                           const NavMeshBuildSettings& s)
{
    Fnv f;
    // With the format in the key as well as in the header, raising it also changes the file names.
    f.Add(kFormat);
    // Lengths go in ahead of the contents, so moving bytes from one array to the other cannot give
    // the same input stream.
    f.Add(vertices.size());
    f.Add(vertices.data(), vertices.size() * sizeof(Vector3));
    f.Add(indices.size());
    f.Add(indices.data(), indices.size() * sizeof(int));
    // Settings are hashed field by field; a new setting that affects the mesh must be added here,
    // or meshes built with different values would share a key.
    for (const float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                          s.minRegionArea})
        f.Add(v);
    f.Add(s.tileSize);
    return f.h;
}

std::string NavMeshCache::PathOf(uint64_t key) const
{
    char name[32];
    // Zero-padded to 16 digits, so key 255 becomes 00000000000000ff.navmesh. That is 24 characters
    // plus the terminator, within the 32-byte buffer.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return (std::filesystem::path(m_folder) / "navmesh" / name).string();
}

// A plain miss returns null and leaves problem untouched; text is set only when something was
// found but could not be used. NavWorld::Build relies on this to decide whether to warn.
NavMeshPtr NavMeshCache::Load(uint64_t key, std::string& problem)
{
    if (auto it = m_memory.find(key); it != m_memory.end()) return Deserialise(it->second, problem);
    if (m_folder.empty()) return nullptr;
    const std::string path = PathOf(key);
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr; // never built here: nothing wrong
    Header h{};
    // The size limit is tested before the payload is allocated, and the stored key catches a file
    // that was renamed or copied to another key's name.
    if (!file.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, 4) != 0 ||
        h.format != kFormat || h.key != key || h.size > kMaxPayload)
    {
        problem = "not a navmesh file of this build";
        return nullptr;
    }
    std::vector<unsigned char> payload(static_cast<size_t>(h.size));
    // The peek after the read rejects a file longer than its header says, just as a short read
    // rejects one that was cut off.
    if (!file.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())) ||
        file.peek() != std::char_traits<char>::eof())
    {
        problem = "wrong length";
        return nullptr;
    }
    if (HashOf(payload) != h.hash)
    {
        problem = "checksum mismatch";
        return nullptr;
    }
    NavMeshPtr mesh = Deserialise(payload, problem);
    if (mesh) m_memory.emplace(key, std::move(payload));
    return mesh;
}

bool NavMeshCache::Store(uint64_t key, const dtNavMesh& mesh, std::string& problem)
{
    // Replaces any earlier entry and is kept even if writing fails. The reference stays valid
    // because map nodes do not move.
    std::vector<unsigned char>& payload = m_memory[key] = Serialise(mesh);
    if (m_folder.empty()) return true;
    const std::filesystem::path path = PathOf(key);
    std::error_code ec;
    // The error is not examined here; if the folder is missing, opening the file fails and is
    // reported below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written aside and renamed, so a reader never sees half a file.
    const std::filesystem::path temp = path.string() + ".part";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, 4);
        h.format = kFormat;
        h.key = key;
        h.size = payload.size();
        h.hash = HashOf(payload);
        file.write(reinterpret_cast<const char*>(&h), sizeof h);
        file.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
        // Stream errors stick, so this one test after the flush covers opening and both writes.
        if (!file.flush())
        {
            problem = "cannot write " + temp.string();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        problem = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
} // namespace platform::detail
