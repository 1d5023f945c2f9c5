#pragma once

#include "CQor3DObject.h"

// An object that counts its destructions, so tests can see what a list or a
// scene deletes and what it leaves alive.
class CountedObject : public CQor3DObject {
 public:
  explicit CountedObject(int* deaths) : m_deaths(deaths) {}
  ~CountedObject() override { ++*m_deaths; }

 private:
  int* m_deaths;
};
