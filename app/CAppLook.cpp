#include "CAppLook.h"

#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <cmath>

namespace {
struct Scheme {
  bool aui;  // the flat art rather than the raised one
  wxColour primary, secondary, tertiary;
};

Scheme SchemeOf(int look) {
  switch (look) {
    case 205:
      return {false, wxColour(212, 208, 200), wxColour(236, 233, 216), wxColour(128, 128, 128)};
    case 206:
      return {true, wxColour(190, 200, 220), wxColour(255, 220, 150), wxColour(64, 64, 96)};
    case 207:
      return {false, wxColour(170, 200, 240), wxColour(240, 190, 90), wxColour(40, 80, 160)};
    case 208:
      return {false, wxColour(160, 190, 235), wxColour(250, 210, 120), wxColour(60, 100, 170)};
    case 209:
      return {true, wxColour(200, 205, 215), wxColour(240, 200, 110), wxColour(70, 80, 100)};
    case 216:
      return {false, wxColour(83, 83, 83), wxColour(255, 190, 90), wxColour(20, 20, 20)};
    case 217:
      return {false, wxColour(208, 212, 221), wxColour(255, 210, 110), wxColour(100, 110, 130)};
    case 218:
      return {false, wxColour(180, 220, 225), wxColour(255, 205, 100), wxColour(40, 120, 140)};
    case 219:
      return {true, wxColour(218, 229, 243), wxColour(255, 225, 140), wxColour(60, 90, 140)};
    case 215:
      return {false, wxColour(194, 216, 241), wxColour(255, 223, 114), wxColour(21, 66, 139)};
    default:  // 210, the first look of a new profile
      return {false, wxColour(204, 214, 232), wxColour(255, 223, 114), wxColour(50, 70, 110)};
  }
}

// How far a disabled label goes from its colour to the page's.
constexpr double kDisabledFade = 0.6;

wxColour Blend(const wxColour& from, const wxColour& to, double share) {
  auto mix = [share](unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * share));
  };
  return wxColour(mix(from.Red(), to.Red()), mix(from.Green(), to.Green()), mix(from.Blue(), to.Blue()));
}

// The captions beside the ribbon's edits and combo boxes, and the labels of
// its check boxes, are read as an enabled button's label is: the toolkit's
// own text colour is meant for its own backgrounds, and on a dark look's
// panels it reads as disabled.
void ColourCaptions(wxWindow* window, const wxColour& label) {
  for (wxWindow* child : window->GetChildren()) {
    if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child)) {
      child->SetForegroundColour(label);
      child->Refresh();
    }
    ColourCaptions(child, label);
  }
}
}  // namespace

bool CAppLook::Apply(wxRibbonBar* ribbon, int look) {
  if (!IsLook(look)) look = kDefault;
  // 211 to 214 are the Office 2007 look in the style last chosen.
  static int officeStyle = 215;
  if (look >= 215 && look <= 218) officeStyle = look;
  if (look >= 211 && look <= 214) look = officeStyle;
  if (!ribbon) return look == 219;
  const Scheme scheme = SchemeOf(look);
  wxRibbonArtProvider* art = scheme.aui ? static_cast<wxRibbonArtProvider*>(new wxRibbonAUIArtProvider)
                                        : static_cast<wxRibbonArtProvider*>(new wxRibbonMSWArtProvider);
  art->SetColourScheme(scheme.primary, scheme.secondary, scheme.tertiary);
  // The scheme gives a disabled button's label the colour of an enabled
  // one's: it goes most of the way to the page behind it, as a disabled
  // button's icon does.
  const wxColour label = art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR);
  const wxColour page = art->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR);
  art->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR, Blend(label, page, kDisabledFade));
  ribbon->SetArtProvider(art);
  ColourCaptions(ribbon, label);
  ribbon->Realize();
  ribbon->Refresh();
  return look == 219;
}
