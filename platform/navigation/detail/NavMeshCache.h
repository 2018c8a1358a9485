#pragma once
// Built navmeshes kept by a hash of their build input: in memory for the run, and as files in
// the data folder across runs. Private to the navigation module.
#include "platform/navigation/detail/NavMeshBuilder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::detail
{
class NavMeshCache
{
public:
    /// Files go to `folder`; an empty folder keeps them in memory only.
    explicit NavMeshCache(std::string folder) : m_folder(std::move(folder)) {}

    /// Hash of everything the built mesh depends on (not the thread count).
    static uint64_t Key(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                        const NavMeshBuildSettings& settings);
    /// The mesh stored under `key`, from memory or from its file once checked; nullptr when there
    /// is none or its file is unreadable or fails a check (with the reason in `problem`).
    NavMeshPtr Load(uint64_t key, std::string& problem);
    /// Keeps `mesh` under `key` and writes its file; false (with `problem`) when the file could
    /// not be written. The memory copy is kept either way.
    bool Store(uint64_t key, const dtNavMesh& mesh, std::string& problem);
    /// Where the mesh of `key` is stored. [Limit: a folder was given]
    std::string PathOf(uint64_t key) const;

private:
    std::string m_folder;
    std::map<uint64_t, std::vector<unsigned char>> m_memory; // serialised meshes
};
} // namespace platform::detail
