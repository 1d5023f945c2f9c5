#pragma once
// The median of measured values, for figures taken on a shared machine
// where a few runs are stretched by other work.

#include <algorithm>
#include <cstddef>
#include <vector>

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}
