// Memory: DosAllocMem, DosFreeMem, and the sub-allocation pool
// (DosSubSetMem, DosSubAllocMem, DosSubFreeMem, DosSubUnsetMem).
//
// Blocks are anonymous host mappings, so committed memory reads as zero. A
// pool's bookkeeping is kept beside it, so the whole block is usable; sizes
// are rounded up to 8 bytes and the first free range that fits is taken.
#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "dos/dos.h"

namespace {

struct Pool {
    ULONG size = 0;
    std::map<uintptr_t, ULONG> freeRanges;  // start -> length
};

struct MemoryState {
    std::mutex lock;
    std::map<uintptr_t, size_t> blocks;  // DosAllocMem blocks: start -> length
    std::map<uintptr_t, Pool> pools;
};

MemoryState& Memory() {
    // Never destroyed: threads left running at exit may still call in.
    static MemoryState* m = new MemoryState;
    return *m;
}

ULONG Round8(ULONG cb) {
    return (cb + 7u) & ~7u;
}

}  // namespace

APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flag) {
    if (!ppb || cb == 0) return ERROR_INVALID_PARAMETER;
    if (!(flag & (PAG_READ | PAG_WRITE | PAG_EXECUTE))) return ERROR_INVALID_PARAMETER;
    int prot = 0;
    if (flag & PAG_READ) prot |= PROT_READ;
    if (flag & PAG_WRITE) prot |= PROT_READ | PROT_WRITE;
    if (flag & PAG_EXECUTE) prot |= PROT_READ | PROT_EXEC;
    void* p = mmap(nullptr, cb, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
    MemoryState& m = Memory();
    std::lock_guard<std::mutex> g(m.lock);
    m.blocks[reinterpret_cast<uintptr_t>(p)] = cb;
    *ppb = p;
    return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb) {
    MemoryState& m = Memory();
    std::lock_guard<std::mutex> g(m.lock);
    auto it = m.blocks.find(reinterpret_cast<uintptr_t>(pb));
    if (it == m.blocks.end()) return ERROR_INVALID_ADDRESS;
    munmap(pb, it->second);
    m.pools.erase(it->first);
    m.blocks.erase(it);
    return NO_ERROR;
}

APIRET DosSubSetMem(PVOID pbBase, ULONG flag, ULONG cb) {
    if (!pbBase) return ERROR_INVALID_PARAMETER;
    if (flag & ~(DOSSUB_INIT | DOSSUB_GROW | DOSSUB_SPARSE_OBJ | DOSSUB_SERIALIZE))
        return ERROR_DOSSUB_BADFLAG;
    MemoryState& m = Memory();
    std::lock_guard<std::mutex> g(m.lock);
    uintptr_t base = reinterpret_cast<uintptr_t>(pbBase);
    ULONG size = cb & ~7u;
    if (size == 0) return ERROR_DOSSUB_BADSIZE;
    if (flag & DOSSUB_GROW) {
        auto it = m.pools.find(base);
        if (it == m.pools.end()) return ERROR_INVALID_PARAMETER;
        if (size < it->second.size) return ERROR_DOSSUB_BADSIZE;
        if (size > it->second.size) it->second.freeRanges[base + it->second.size] = size - it->second.size;
        it->second.size = size;
        return NO_ERROR;
    }
    if (!(flag & DOSSUB_INIT)) {
        // Attaching to a pool that another part of the process prepared.
        return m.pools.count(base) ? NO_ERROR : ERROR_INVALID_PARAMETER;
    }
    Pool p;
    p.size = size;
    p.freeRanges[base] = size;
    m.pools[base] = p;
    return NO_ERROR;
}

APIRET DosSubAllocMem(PVOID pbBase, PVOID* ppb, ULONG cb) {
    if (!ppb) return ERROR_INVALID_PARAMETER;
    if (cb == 0) return ERROR_DOSSUB_BADSIZE;
    MemoryState& m = Memory();
    std::lock_guard<std::mutex> g(m.lock);
    auto pit = m.pools.find(reinterpret_cast<uintptr_t>(pbBase));
    if (pit == m.pools.end()) return ERROR_INVALID_PARAMETER;
    ULONG need = Round8(cb);
    auto& ranges = pit->second.freeRanges;
    for (auto it = ranges.begin(); it != ranges.end(); ++it) {
        if (it->second < need) continue;
        uintptr_t start = it->first;
        ULONG left = it->second - need;
        ranges.erase(it);
        if (left) ranges[start + need] = left;
        *ppb = reinterpret_cast<PVOID>(start);
        return NO_ERROR;
    }
    return ERROR_DOSSUB_NOMEM;
}

APIRET DosSubFreeMem(PVOID pbBase, PVOID pb, ULONG cb) {
    if (cb == 0) return ERROR_DOSSUB_BADSIZE;
    MemoryState& m = Memory();
    std::lock_guard<std::mutex> g(m.lock);
    auto pit = m.pools.find(reinterpret_cast<uintptr_t>(pbBase));
    if (pit == m.pools.end()) return ERROR_INVALID_PARAMETER;
    Pool& pool = pit->second;
    uintptr_t start = reinterpret_cast<uintptr_t>(pb);
    ULONG len = Round8(cb);
    if (start < pit->first || start + len > pit->first + pool.size) return ERROR_DOSSUB_BADSIZE;
    auto next = pool.freeRanges.lower_bound(start);
    if (next != pool.freeRanges.end() && next->first < start + len) return ERROR_DOSSUB_OVERLAP;
    if (next != pool.freeRanges.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second > start) return ERROR_DOSSUB_OVERLAP;
        if (prev->first + prev->second == start) {
            start = prev->first;
            len += prev->second;
            pool.freeRanges.erase(prev);
        }
    }
    if (next != pool.freeRanges.end() && next->first == start + len) {
        len += next->second;
        pool.freeRanges.erase(next);
    }
    pool.freeRanges[start] = len;
    return NO_ERROR;
}

APIRET DosSubUnsetMem(PVOID pbBase) {
    MemoryState& m = Memory();
    std::lock_guard<std::mutex> g(m.lock);
    return m.pools.erase(reinterpret_cast<uintptr_t>(pbBase)) ? NO_ERROR : ERROR_INVALID_PARAMETER;
}
