#pragma once
// Storage for a process-wide object that is built on first use and never destroyed.
//
// The caches hold library handles (XGBoost boosters, networks, Cooler readers). Those libraries keep state of
// their own in thread-local and static objects that the C++ runtime tears down before, or in an order
// unrelated to, our static objects; freeing a booster after that is a double free. A cache that is never
// destroyed frees nothing at exit: the operating system reclaims it, and no library is called after its
// state is gone. Every object stays reachable from static storage, so leak checkers do not report it.
#include <new>
#include <utility>

namespace library {

template <class T>
class NeverDestroyed {
  public:
    template <class... Args>
    explicit NeverDestroyed(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

  private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace library
