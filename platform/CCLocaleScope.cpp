/*
 * Puts the calling thread on one shared C locale, made on first use, and restores the thread's
 * previous locale at destruction; when the C locale cannot be made, nothing is switched.
 */
#include "CCLocaleScope.h"

namespace {

// The C locale, made once.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

CCLocaleScope::CCLocaleScope()
    : m_previous(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}

CCLocaleScope::~CCLocaleScope() {
  if (m_previous) uselocale(m_previous);
}
