#pragma once
// Room for the lists a call makes for itself when calls of it can nest (an event handler that
// sends another event, an activation inside an activation): each nesting depth keeps its own
// list's room from call to call, so a warm call allocates nothing. Main thread only.
//
//   ScratchLists<Ref<Component>> scratch;
//   auto lease = scratch.Take();      // an empty list, this depth's
//   lease.list().emplace_back(c);
//   // the depth is handed back when `lease` goes
#include <cstddef>
#include <deque>
#include <vector>

namespace td {

template <class T>
class ScratchLists {
public:
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            list_.clear();
            --owner_.depth_;
        }
        std::vector<T>& list() { return list_; }

    private:
        friend class ScratchLists;
        Lease(ScratchLists& owner, std::vector<T>& list) : owner_(owner), list_(list) {}
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

    Lease Take() {
        if (lists_.size() <= depth_) lists_.emplace_back();  // a deque: the outer lists stay put
        std::vector<T>& list = lists_[depth_++];
        list.clear();
        return Lease(*this, list);
    }

private:
    std::deque<std::vector<T>> lists_;
    size_t depth_ = 0;
};

}  // namespace td
