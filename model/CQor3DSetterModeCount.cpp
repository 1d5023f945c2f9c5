#include "CQor3DSetterModeCount.h"

#include <atomic>

namespace {
// Relaxed: a reader compares it with what it read before on the same
// thread that writes it; the count alone has to be exact.
std::atomic<unsigned> g_changes{0};
}  // namespace

unsigned CQor3DSetterModeCount::Now() { return g_changes.load(std::memory_order_relaxed); }
void CQor3DSetterModeCount::Note() { g_changes.fetch_add(1, std::memory_order_relaxed); }
