// The frames of sequences: blocks kept per size class from finished sequences and handed to the
// next ones, so a game that starts a sequence on every press or release allocates nothing once
// warm. Per thread (sequences run on the main thread); a thread keeps at most 64 blocks of a
// class, and does not give them back when it ends.
#include <new>

#include "platform/sequence.h"

namespace td {
namespace {

constexpr std::size_t kGranule = 64;  // sizes are rounded up to this
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are kept; larger ones are not
constexpr unsigned kKeptPerClass = 64;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible on purpose: a frame freed while the program ends still finds it.
thread_local FreeBlock* freeBlocks[kClasses];
thread_local unsigned keptBlocks[kClasses];

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = freeBlocks[c]) {
        freeBlocks[c] = block->next;
        --keptBlocks[c];
        return block;
    }
    return ::operator new((c + 1) * kGranule);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c < kClasses && keptBlocks[c] < kKeptPerClass) {
        auto* block = static_cast<FreeBlock*>(frame);
        block->next = freeBlocks[c];
        freeBlocks[c] = block;
        ++keptBlocks[c];
        return;
    }
    ::operator delete(frame);
}

}  // namespace td
