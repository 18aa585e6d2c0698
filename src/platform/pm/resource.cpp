#include "pm/resource.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

std::mutex& RegistryLock() {
    static std::mutex m;
    return m;
}

std::map<std::pair<ULONG, ULONG>, const void*>& Registry() {
    static std::map<std::pair<ULONG, ULONG>, const void*> r;
    return r;
}

}  // namespace

void PlatformRegisterResources(const RESOURCEENTRY* entries, size_t count) {
    std::lock_guard<std::mutex> g(RegistryLock());
    for (size_t i = 0; i < count; ++i) Registry()[{entries[i].type, entries[i].id}] = entries[i].data;
}

const void* PlatformFindResource(ULONG type, ULONG id) {
    std::lock_guard<std::mutex> g(RegistryLock());
    auto it = Registry().find({type, id});
    return it == Registry().end() ? nullptr : it->second;
}

void PlatformClearResources() {
    std::lock_guard<std::mutex> g(RegistryLock());
    Registry().clear();
}
