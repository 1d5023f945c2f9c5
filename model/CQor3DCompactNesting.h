#pragma once
// A step's nested animation settings (the animation's name, the part of it
// played and the speed), nearly always none: held in one pointer, which is
// null while the settings are a fresh step's (no name, from 0 to 0 percent,
// speed 1). Values are compared bit for bit, so what is read is written
// back unchanged.

#include <memory>

#include "CString.h"

class CQor3DCompactNesting {
 public:
  CQor3DCompactNesting() = default;
  CQor3DCompactNesting(const CQor3DCompactNesting& other);
  CQor3DCompactNesting& operator=(const CQor3DCompactNesting& other);
  ~CQor3DCompactNesting();

  const CString& GetName() const { return m_values ? m_values->name : Empty(); }
  double GetFromPercent() const { return m_values ? m_values->fromPercent : 0.0; }
  double GetToPercent() const { return m_values ? m_values->toPercent : 0.0; }
  double GetSpeed() const { return m_values ? m_values->speed : 1.0; }

  // All four at once; a fresh step's settings give the block back.
  void Set(const CString& name, double fromPercent, double toPercent, double speed);
  // From 0 to 0 percent at speed 1, the name kept.
  void ResetPlayback();
  bool IsFresh() const { return m_values == nullptr; }
  // True when these are a fresh step's settings, which Set holds in no
  // block.
  static bool AreFresh(const CString& name, double fromPercent, double toPercent, double speed);

 private:
  struct Values {
    CString name;
    double fromPercent = 0.0;
    double toPercent = 0.0;
    double speed = 1.0;
  };
  static const CString& Empty();

  std::unique_ptr<Values> m_values;  // null while a fresh step's
};
