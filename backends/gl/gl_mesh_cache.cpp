/*
 * Keeps one set of GPU buffers per mesh instance and decides when to build, rebuild or drop it.
 * Get hashes the mesh's parts on each call, and a hash that differs from the stored one sends the
 * entry through Free and then Upload. Each Get also stamps the entry with the frame number, which
 * Sweep compares to find meshes no longer drawn. These calls need the GL context that owns the
 * buffers.
 */
#include "backends/gl/gl_mesh_cache.h"

#include <cstring>
#include <vector>

namespace td::gl {
namespace {

uint64_t Mix(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
    return h;
}

// Hashes the raw bytes of kind, centre, size and rotation in part order, so reordering the parts
// also counts as a change. The mesh's name is left out.
uint64_t Signature(const Mesh& mesh) {
    uint64_t h = 14695981039346656037ull;
    for (const Mesh::Part& part : mesh.parts) {
        const int kind = static_cast<int>(part.kind);
        h = Mix(h, &kind, sizeof kind);
        const float values[10] = {part.center.x,   part.center.y,  part.center.z,   part.size.x,
                                  part.size.y,     part.size.z,    part.rotation.x, part.rotation.y,
                                  part.rotation.z, part.rotation.w};
        h = Mix(h, values, sizeof values);
    }
    return h;
}

void Free(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    // Resetting the whole entry also empties its part ranges, which Upload appends to without
    // clearing.
    m = GpuMesh{};
}

void Upload(const Mesh& mesh, GpuMesh& out) {
    // Part by part, so a renderer with a material per part can draw each with its own.
    MeshGeometry g;
    for (const Mesh::Part& part : mesh.parts) {
        const auto single = Mesh::Composite(mesh.name, {part});
        const MeshGeometry one = single->BuildGeometry();
        const auto base = static_cast<uint32_t>(g.positions.size());
        // Recorded before this part's indices are appended, so the current length is where the
        // part starts: after 36 indices, a part with 60 gets the range {36, 60}.
        out.parts.push_back(
            {static_cast<GLsizei>(g.indices.size()), static_cast<GLsizei>(one.indices.size())});
        g.positions.insert(g.positions.end(), one.positions.begin(), one.positions.end());
        g.normals.insert(g.normals.end(), one.normals.begin(), one.normals.end());
        g.uvs.insert(g.uvs.end(), one.uvs.begin(), one.uvs.end());
        // Each part numbers its vertices from 0. If 24 vertices are already stored, the part's
        // index 2 becomes 26.
        for (uint32_t index : one.indices) g.indices.push_back(base + index);
    }
    std::vector<float> vertices;
    vertices.reserve(g.positions.size() * 8);
    for (size_t i = 0; i < g.positions.size(); ++i) {
        // Geometry with fewer normals or uvs than positions is filled in with an upward normal and
        // a zero uv.
        const Vector3 n = i < g.normals.size() ? g.normals[i] : Vector3{0, 1, 0};
        const Vector2 uv = i < g.uvs.size() ? g.uvs[i] : Vector2{};
        vertices.insert(vertices.end(),
                        {g.positions[i].x, g.positions[i].y, g.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &out.vao);
    glGenBuffers(1, &out.vertexBuffer);
    glGenBuffers(1, &out.indexBuffer);
    glBindVertexArray(out.vao);
    glBindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while out.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    out.indexCount = static_cast<GLsizei>(g.indices.size());
}

}  // namespace

const GpuMesh* MeshCache::Get(const Mesh& mesh, int64_t frame) {
    const uint64_t signature = Signature(mesh);
    // Creates an empty entry on first sight; its vao of 0 then forces the upload.
    GpuMesh& entry = meshes_[mesh.GetInstanceID()];
    if (entry.vao == 0 || entry.signature != signature) {
        Free(entry);
        Upload(mesh, entry);
        entry.signature = signature;
    }
    entry.lastUsed = frame;
    // A mesh without triangles still keeps its entry and vao, so it is not uploaded again each
    // time. The pointer holds until Sweep or Release removes the entry.
    return entry.indexCount > 0 ? &entry : nullptr;
}

void MeshCache::Sweep(int64_t frame, int64_t unusedFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With a limit of 600, a mesh last drawn on frame 100 stays at frame 700 and goes at 701.
        if (frame - it->second.lastUsed > unusedFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Release() {
    for (auto& [id, mesh] : meshes_) Free(mesh);
    meshes_.clear();
}

}  // namespace td::gl
