/*
 * Keeps a top-level window's size and place in the profile between runs. Size and move events run
 * Follow, which records the window's normal rectangle in m_normal only while it is neither
 * maximised, minimised nor full screen; Current and Save fall back on that rectangle otherwise.
 * Restore reads the profile through Read, moves the rectangle into the screens' work areas with
 * Fit, sets the window and m_normal, and maximises last.
 */
#include "CWindowPlacement.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Profile entries.
const char* const kX = "/Window/X";
const char* const kY = "/Window/Y";
const char* const kWidth = "/Window/Width";
const char* const kHeight = "/Window/Height";
const char* const kMaximised = "/Window/Maximized";
// No screen is this large; a larger kept value is no place.
constexpr long kLargest = 1000000;

long long Overlap(const wxRect& a, const wxRect& b) {
  const wxRect both = a.Intersect(b);
  return both.IsEmpty() ? 0 : static_cast<long long>(both.width) * both.height;
}
}  // namespace

CWindowPlacement::CWindowPlacement(wxTopLevelWindow* window) : m_window(window) {
  m_window->Bind(wxEVT_SIZE, &CWindowPlacement::OnChange, this);
  m_window->Bind(wxEVT_MOVE, &CWindowPlacement::OnChange, this);
}

CWindowPlacement::~CWindowPlacement() {
  m_window->Unbind(wxEVT_SIZE, &CWindowPlacement::OnChange, this);
  m_window->Unbind(wxEVT_MOVE, &CWindowPlacement::OnChange, this);
}

void CWindowPlacement::OnChange(wxEvent& event) {
  // Skip lets the window's own handlers still see the event.
  event.Skip();
  Follow();
}

void CWindowPlacement::Follow() {
  // Only the window's own size is followed, so m_normal keeps the size it had before being
  // maximised.
  if (m_window->IsMaximized() || m_window->IsIconized() || m_window->IsFullScreen()) return;
  m_normal = m_window->GetRect();
}

std::vector<wxRect> CWindowPlacement::WorkAreas() {
  std::vector<wxRect> areas;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxDisplay display(i);
    const wxRect area = display.GetClientArea();
    if (area.IsEmpty()) continue;
    if (display.IsPrimary())
      areas.insert(areas.begin(), area);
    else
      areas.push_back(area);
  }
  return areas;
}

wxRect CWindowPlacement::Fit(const wxRect& rect, const std::vector<wxRect>& workAreas) {
  if (workAreas.empty()) return rect;
  const wxRect* area = &workAreas.front();
  // best starts at 0, so a rectangle that no area overlaps stays with the first area.
  long long best = 0;
  for (const wxRect& candidate : workAreas) {
    const long long overlap = Overlap(rect, candidate);
    if (overlap > best) {
      best = overlap;
      area = &candidate;
    }
  }
  wxRect fitted = rect;
  // Width and height are held between 1 and the area's, so the clamps' upper bound never falls
  // below the lower one; e.g. width 2000 at x 100 in an area 1920 wide from x 0 becomes 1920 at x
  // 0.
  fitted.width = std::min(std::max(rect.width, 1), area->width);
  fitted.height = std::min(std::max(rect.height, 1), area->height);
  fitted.x = std::clamp(rect.x, area->x, area->x + area->width - fitted.width);
  fitted.y = std::clamp(rect.y, area->y, area->y + area->height - fitted.height);
  return fitted;
}

std::optional<CWindowPlacement::Placement> CWindowPlacement::Read(const wxConfigBase& profile) {
  long x = 0, y = 0, width = 0, height = 0;
  if (!profile.Read(kX, &x) || !profile.Read(kY, &y) || !profile.Read(kWidth, &width) ||
      !profile.Read(kHeight, &height))
    return std::nullopt;
  // Values beyond kLargest are refused before the casts to int.
  if (width < kMinWidth || height < kMinHeight || width > kLargest || height > kLargest ||
      std::labs(x) > kLargest || std::labs(y) > kLargest)
    return std::nullopt;
  Placement placement;
  placement.rect =
      wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
  placement.maximised = profile.ReadBool(kMaximised, false);
  return placement;
}

void CWindowPlacement::Write(wxConfigBase& profile, const Placement& placement) {
  profile.Write(kX, static_cast<long>(placement.rect.x));
  profile.Write(kY, static_cast<long>(placement.rect.y));
  profile.Write(kWidth, static_cast<long>(placement.rect.width));
  profile.Write(kHeight, static_cast<long>(placement.rect.height));
  profile.Write(kMaximised, placement.maximised);
}

CWindowPlacement::Placement CWindowPlacement::Current() const {
  Placement placement;
  placement.maximised = m_window->IsMaximized();
  // Maximised or minimised, the window's own size is the one it had last.
  const bool own = !placement.maximised && !m_window->IsIconized() && !m_window->IsFullScreen();
  // Before any size or move event m_normal is empty, so the window's current rectangle is used.
  placement.rect = own || m_normal.IsEmpty() ? m_window->GetRect() : m_normal;
  return placement;
}

void CWindowPlacement::Save(wxConfigBase& profile) const { Write(profile, Current()); }

void CWindowPlacement::Restore(const wxConfigBase* profile, const wxSize& defaultSize, bool maximiseByDefault,
                               const std::vector<wxRect>& workAreas) {
  const std::optional<Placement> kept = profile ? Read(*profile) : std::nullopt;
  wxRect rect;
  if (kept) {
    rect = Fit(kept->rect, workAreas);
  } else {
    rect = wxRect(defaultSize);
    if (!workAreas.empty()) {
      // Centred on the primary screen.
      const wxRect& area = workAreas.front();
      rect = Fit(rect, {area});
      rect.x = area.x + (area.width - rect.width) / 2;
      rect.y = area.y + (area.height - rect.height) / 2;
    }
  }
  m_window->SetSize(rect);
  m_normal = rect;
  // Maximising after SetSize leaves m_normal holding the restored size, which Follow does not
  // overwrite while the window stays maximised.
  if (kept ? kept->maximised : maximiseByDefault) m_window->Maximize(true);
}
