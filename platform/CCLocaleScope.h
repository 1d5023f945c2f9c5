#pragma once

#include <locale.h>

// Switches the calling thread to the C locale for the lifetime of the object,
// so that printf-style formatting and number parsing inside it read and write
// a dot as the decimal sign whatever the user's locale is. Scopes nest.
class CCLocaleScope {
 public:
  CCLocaleScope();
  ~CCLocaleScope();
  CCLocaleScope(const CCLocaleScope&) = delete;
  CCLocaleScope& operator=(const CCLocaleScope&) = delete;

 private:
  locale_t m_previous;
};
