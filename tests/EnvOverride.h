#pragma once
// Sets an environment variable for one test and puts the old value back.

#include <cstdlib>
#include <string>

class EnvOverride {
 public:
  // A null value unsets the variable for the test.
  EnvOverride(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvOverride() {
    if (m_had)
      setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};
