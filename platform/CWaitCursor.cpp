/*
 * Keeps one process-wide count of live instances; the hook hears only the steps from zero to one
 * and back to zero.
 */
#include "CWaitCursor.h"

namespace {

CWaitCursor::Hook g_hook = nullptr;
int g_depth = 0;

}  // namespace

CWaitCursor::CWaitCursor() {
  if (g_depth++ == 0 && g_hook) g_hook(true);
}

CWaitCursor::~CWaitCursor() {
  if (--g_depth == 0 && g_hook) g_hook(false);
}

CWaitCursor::Hook CWaitCursor::SetHook(Hook hook) {
  const Hook before = g_hook;
  g_hook = hook;
  return before;
}

int CWaitCursor::GetDepth() { return g_depth; }
