#pragma once
// GPU buffers per Mesh: built from Mesh::BuildGeometry on first use and again when the mesh's
// parts change; dropped when no frame has drawn the mesh for a while.
#include "backends/gl/gl_api.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/rendering.h"

namespace td::gl {

struct GpuMesh {
    struct Range {
        GLsizei first = 0, count = 0;  // in indices
    };
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    std::vector<Range> parts;  // each part's triangles, in the mesh's part order
    uint64_t signature = 0;
    int64_t lastUsed = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache() { Release(); }

    // Null for a mesh without triangles.
    const GpuMesh* Get(const Mesh& mesh, int64_t frame);
    // Frees the buffers of meshes unused for `unusedFrames` frames.
    void Sweep(int64_t frame, int64_t unusedFrames = 600);
    void Release();
    size_t size() const { return meshes_.size(); }

private:
    std::unordered_map<uint64_t, GpuMesh> meshes_;  // by the mesh's instance id
};

}  // namespace td::gl
