#pragma once
// The process-wide slot of a page manager: getInstance builds the manager on its first
// call and hands it out afterwards; the main window deletes it, and the destructor empties
// the slot, so a later getInstance builds anew. Interface thread only.
namespace Orvane {

template <class Mgr>
class PageInstance {
public:
    template <class Impl, class... Args>
    static Mgr* get(Args... args) {
        if (instance_ == nullptr) instance_ = new Impl(args...);
        return instance_;
    }
    static void forget(Mgr* mgr) {
        if (instance_ == mgr) instance_ = nullptr;
    }

private:
    static inline Mgr* instance_ = nullptr;
};

}  // namespace Orvane
