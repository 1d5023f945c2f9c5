/*
 * Tests the gauge, bar graph and generic output widgets built by a scene. It checks that a new
 * value recompiles only the needle or bar part, that drawing from the parts matches a full draw,
 * and which values and labels the setters take and mark dirty together with their container. It
 * also checks that labels are measured from the font's glyph metrics only while their text changed
 * and a font exists, and the size guards CanPlaceLabels and TextScales. PartsProbe and LabelProbe
 * open members of the widget classes so build counters, label extents and the text flag can be
 * read.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CQor3DSkewObject2.h"
#include "CQor3DTypeCode.h"
#include "CQor3DWidgetSupport.h"
#include "WidgetTestSupport.h"
#include "WinGdi.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class ValueWidgetTest : public DisplayObjectTest {
 protected:
  // A widget of the type code in a container of the scene.
  CQor3DObject* InContainer(int typeCode) {
    // The container and the widget both join the scene before AddOutput links them, so the widget
    // has a parent whose dirty flag the setter tests can read.
    CQor3DObject* container = scene->CreateObject(CQor3DTypeCode::kOutputContainer);
    scene->AddObject(container, 5, 0, 5, 0);
    CQor3DObject* widget = scene->CreateObject(typeCode);
    scene->AddObject(widget, 5, 0, 5, 0);
    container->AddOutput(widget);
    return widget;
  }
  // Clears both dirty flags so that only what the next setter marks is seen; the widget must have
  // a parent, because GetParent's result is used without a check.
  static void Clean(CQor3DObject* widget) {
    GeometryDirty::Of(widget) = false;
    GeometryDirty::Of(widget->GetParent()) = false;
  }

  // Only its address is handed to CreateLabelFont.
  HDC__ dc;
};

// A widget class with its display list parts open to the test.
template <class Widget>
class PartsProbe : public Widget {
 public:
  using Widget::m_parts;
};

// A frame after a new value compiles the needle or the bar again and
// nothing of the dial, the scale or the labels; a new label compiles those.
TEST_F(ValueWidgetTest, ANewValueCompilesOnlyTheNeedleOrTheBar) {
  // The scene needs GL state, a viewport and the label font before Draw, so that labels are
  // compiled along with the body.
  scene->InitGL();
  scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
  scene->CreateLabelFont(&dc);
  struct Case {
    const char* name;
    bool contained;
  };
  // Runs once with the widgets alone and once with them in a container, so the counts must hold
  // either way.
  for (const Case& c : {Case{"alone", false}, Case{"in a container", true}}) {
    SCOPED_TRACE(c.name);
    CQor3DObject* container = nullptr;
    if (c.contained) {
      container = scene->CreateObject(CQor3DTypeCode::kOutputContainer);
      scene->AddObject(container, 5, 0, 5, 0);
    }
    auto* gauge = AddProbe<PartsProbe<CQor3DGauge>>(*scene, 5, 0, 5);
    auto* bar = AddProbe<PartsProbe<CQor3DBarGraph>>(*scene, 6, 0, 5);
    const std::vector<CQor3DObject*> widgets = {gauge, bar};
    for (CQor3DObject* widget : widgets) {
      widget->SetLabel1("Flow");
      widget->SetLabel2("l/s");
      widget->SetValue(0.2);
      if (container) container->AddOutput(widget);
    }
    const CQor3DWidgetParts* parts[2] = {&gauge->m_parts, &bar->m_parts};
    // The first frame compiles every part; the counts read after it are the baseline.
    scene->Draw(-1);
    int bodies[2], values[2];
    for (int k = 0; k < 2; ++k) {
      bodies[k] = parts[k]->GetBodyBuilds();
      values[k] = parts[k]->GetValueBuilds();
      EXPECT_GE(bodies[k], 1);
    }
    // Frames 1 to 3 set the values 0.4, 0.6 and 0.8: value builds must rise by exactly one per
    // frame while body builds stay put.
    for (int frame = 1; frame <= 3; ++frame) {
      for (CQor3DObject* widget : widgets) widget->SetValue(0.2 + 0.2 * frame);
      scene->Draw(-1);
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(parts[k]->GetBodyBuilds(), bodies[k]) << k;
        EXPECT_EQ(parts[k]->GetValueBuilds(), values[k] + frame) << k;
      }
    }
    // A frame with nothing changed compiles nothing, so value builds stay at the baseline plus 3.
    scene->Draw(-1);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(parts[k]->GetValueBuilds(), values[k] + 3) << "nothing changed";
    // A label change reaches the body, which is compiled once more.
    for (CQor3DObject* widget : widgets) widget->SetLabel2("m3/h");
    scene->Draw(-1);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(parts[k]->GetBodyBuilds(), bodies[k] + 1) << k;
  }
}

// A widget drawn into another list before its parts are compiled draws
// them there in full; the parts, with the needle's shape and the bar's ring
// and cap in pieces of their own, draw the same pixels.
TEST_F(ValueWidgetTest, ThePartsDrawWhatTheWidgetDrawnInFullDraws) {
  scene->CreateLabelFont(&dc);
  struct Case {
    const char* name;
    bool gauge;
    int orientation;
    double value;
  };
  // Value 0 gives a needle or bar of no length; orientation 1 stands the bar and 0 lays it down.
  const Case cases[] = {{"gauge", true, 0, 0.3},
                        {"gauge at zero", true, 0, 0.0},
                        {"bar standing", false, 1, 0.3},
                        {"bar lying", false, 0, 0.7},
                        {"bar at zero", false, 1, 0.0}};
  const WidgetView view{-0.7, 0.7, -0.7, 0.7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQor3DObject* widget = nullptr;
    const CQor3DWidgetParts* parts = nullptr;
    if (c.gauge) {
      auto* gauge = AddProbe<PartsProbe<CQor3DGauge>>(*scene);
      parts = &gauge->m_parts;
      widget = gauge;
    } else {
      auto* bar = AddProbe<PartsProbe<CQor3DBarGraph>>(*scene);
      bar->SetOrientation(c.orientation);
      parts = &bar->m_parts;
      widget = bar;
    }
    widget->SetLabel1("Flow");
    widget->SetLabel2("l/s");
    widget->SetColor(0.8, 0.1, 0.1);
    widget->SetAuxColor(0.1, 0.1, 0.8, 1.0);
    widget->SetValue(c.value);

    // The labels and colours came after the widget was added: its body is
    // not current.
    const int bodies = parts->GetBodyBuilds();
    // With a list open, BuildGeometry must draw everything into it instead of compiling its parts,
    // since glNewList inside another glNewList is a GL error; an unchanged body count proves that
    // path was taken.
    const GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);

    widget->BuildGeometry();
    glEndList();
    ASSERT_EQ(parts->GetBodyBuilds(), bodies) << "drawn in full into the open list";
    view.Apply();
    glCallList(outer);
    const std::vector<Rgba> full = ReadPixels();
    glDeleteLists(outer, 1);
    EXPECT_GT(CountPixelsNot(Rgba{}), 1000);

    // Outside any list the same call compiles the parts (body count plus one) and draws them;
    // every pixel must match the full draw.
    view.Apply();
    widget->BuildGeometry();
    ASSERT_EQ(parts->GetBodyBuilds(), bodies + 1) << "drawn from its parts";
    const std::vector<Rgba> fromParts = ReadPixels();
    int differing = 0;
    for (std::size_t i = 0; i < full.size(); ++i) differing += full[i] != fromParts[i];
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(ValueWidgetTest, SetValueTakesOnlyZeroToOneAndMarksTheWidgetAndItsContainer) {
  struct Case {
    double value;
    bool taken;
  };
  // Both ends of [0, 1] are taken; just above 1, a negative value and NaN are refused.
  const Case cases[] = {{0.0, true}, {1.0, true}, {1.0000001, false}, {-0.1, false}, {kNaN, false}};
  for (int code : {20, 21}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(code) + " " + std::to_string(c.value));
      CQor3DObject* widget = InContainer(code);
      // A taken 0.25 and cleared flags mean that a refused value must leave 0.25 and no dirty flag
      // behind.
      widget->SetValue(0.25);
      Clean(widget);
      widget->SetValue(c.value);
      EXPECT_EQ(widget->GetValue(), c.taken ? c.value : 0.25);
      EXPECT_EQ(GeometryDirty::Of(widget), c.taken);
      EXPECT_EQ(GeometryDirty::Of(widget->GetParent()), c.taken);
    }
  }
}

TEST_F(ValueWidgetTest, LabelSettersMarkWidgetAndContainerAndAskForMeasuring) {
  LabelProbe<CQor3DGauge>* gauge = AddProbe<LabelProbe<CQor3DGauge>>(*scene);
  LabelProbe<CQor3DBarGraph>* bar = AddProbe<LabelProbe<CQor3DBarGraph>>(*scene);
  LabelProbe<CQor3DGenericOutput>* output = AddProbe<LabelProbe<CQor3DGenericOutput>>(*scene);
  CQor3DObject* container = scene->CreateObject(CQor3DTypeCode::kOutputContainer);
  scene->AddObject(container, 5, 0, 5, 0);
  for (CQor3DObject* widget : std::vector<CQor3DObject*>{gauge, bar, output}) container->AddOutput(widget);
  // The three probes are different template types, so this picks the right m_textChanged by
  // pointer and returns it by reference for reset and reading.
  auto textChanged = [&](CQor3DObject* widget) -> bool& {
    if (widget == gauge) return gauge->m_textChanged;
    if (widget == bar) return bar->m_textChanged;
    return output->m_textChanged;
  };

  for (CQor3DObject* widget : std::vector<CQor3DObject*>{gauge, bar, output}) {
    for (int label = 1; label <= 3; ++label) {
      SCOPED_TRACE(std::to_string(widget->GetTypeCode()) + " label " + std::to_string(label));
      Clean(widget);
      textChanged(widget) = false;
      if (label == 1) widget->SetLabel1("x");
      if (label == 2) widget->SetLabel2("x");
      if (label == 3) widget->SetLabel3("x");
      EXPECT_TRUE(GeometryDirty::Of(widget));
      EXPECT_TRUE(GeometryDirty::Of(container));
      // The generic output neither measures nor draws its third label.
      EXPECT_EQ(textChanged(widget), !(widget == output && label == 3));
    }
  }
}

TEST_F(ValueWidgetTest, LabelsAreMeasuredWithTheFontOnlyWhileTheTextChanged) {
  scene->CreateLabelFont(&dc);
  const GLYPHMETRICSFLOAT* m = scene->GetGlyphMetrics();
  LabelProbe<CQor3DGauge>* gauge = AddProbe<LabelProbe<CQor3DGauge>>(*scene);
  LabelProbe<CQor3DGenericOutput>* output = AddProbe<LabelProbe<CQor3DGenericOutput>>(*scene);
  for (CQor3DObject* widget : std::vector<CQor3DObject*>{gauge, output}) {
    widget->SetLabel1("AB");
    // Indexed as an unsigned byte this is glyph 233; a signed char would give a negative index.
    widget->SetLabel2("\xE9");  // e acute: its own glyph, not a signed char's
  }
  gauge->SetLabel3("");
  ClearToFrontView(-1, 1, -1, 1);
  gauge->Draw();
  output->Draw();

  // The expected width of "AB" is the sum of the glyphs' cell advances and its height the taller
  // black box.
  const double widthAB = static_cast<double>(m['A'].gmfCellIncX) + m['B'].gmfCellIncX;
  const double heightAB = std::max(m['A'].gmfBlackBoxY, m['B'].gmfBlackBoxY);
  // Without a width here, the comparisons below could pass with nothing measured.
  ASSERT_GT(m[0xE9].gmfCellIncX, 0.0f);
  for (const CQor3DWidgetSupport::Extent* e : {gauge->m_labelExtents, output->m_labelExtents}) {
    EXPECT_DOUBLE_EQ(e[0].width, widthAB);
    EXPECT_DOUBLE_EQ(e[0].height, heightAB);
    EXPECT_DOUBLE_EQ(e[1].width, m[0xE9].gmfCellIncX);
    EXPECT_DOUBLE_EQ(e[1].height, m[0xE9].gmfBlackBoxY);
  }
  // An empty label measures 0 by 0.
  EXPECT_EQ(gauge->m_labelExtents[2].width, 0.0);
  EXPECT_EQ(gauge->m_labelExtents[2].height, 0.0);
  EXPECT_FALSE(gauge->m_textChanged);
  EXPECT_FALSE(output->m_textChanged);

  // A value change rebuilds the dial but does not measure again.
  gauge->m_labelExtents[0].width = 123.0;
  gauge->SetValue(0.5);
  gauge->Draw();
  EXPECT_EQ(gauge->m_labelExtents[0].width, 123.0);
}

// A widget that no scene handed a font to (a container's widget before the
// container is added) has no glyph metrics: its labels measure 0 by 0 and are
// measured again once the font has come.
TEST_F(ValueWidgetTest, WithoutGlyphMetricsLabelsMeasureNothingAndWaitForTheFont) {
  // Created outside any scene, these widgets have no glyph metrics when they first draw.
  auto* gauge = new LabelProbe<CQor3DGauge>;
  auto* output = new LabelProbe<CQor3DGenericOutput>;
  gauge->SetLabel1("AB");
  output->SetLabel1("AB");
  ClearToFrontView(-1, 1, -1, 1);
  gauge->Draw();
  output->Draw();
  EXPECT_EQ(gauge->m_labelExtents[0].width, 0.0);
  EXPECT_EQ(output->m_labelExtents[0].width, 0.0);
  EXPECT_TRUE(gauge->m_textChanged);
  EXPECT_TRUE(output->m_textChanged);

  // Once the font exists and the widgets join the scene, the next draw measures and clears the
  // flag.
  scene->CreateLabelFont(&dc);
  scene->AddObject(gauge, 0, 0, 0, 0);
  scene->AddObject(output, 0, 0, 0, 0);
  gauge->Draw();
  output->Draw();
  EXPECT_GT(gauge->m_labelExtents[0].width, 0.0);
  EXPECT_GT(output->m_labelExtents[0].width, 0.0);
  EXPECT_FALSE(gauge->m_textChanged);
}

// Without a label font the list base is 0, and list 0 + 'A' is whatever
// display list OpenGL gave that number: here other objects' red boxes.
TEST_F(ValueWidgetTest, WithoutALabelFontNoOtherDisplayListIsCalledAsAGlyph) {
  std::vector<std::unique_ptr<CQor3DGenericOutput>> boxes;
  const WidgetView view{-0.6, 0.6, -0.6, 0.6};
  view.Apply();
  // Each box compiles a list, so the names handed out grow until the latest is at least 'C' (67).
  for (int i = 0; i < 60; ++i) {
    boxes.push_back(std::make_unique<CQor3DGenericOutput>());
    boxes.back()->SetColor(1, 0, 0);
    boxes.back()->SetSizeX(0.01f);
    boxes.back()->Draw();  // compiles its geometry list
  }
  ASSERT_GE(boxes.back()->GetGeometryDisplayList(), static_cast<unsigned int>('C'));

  for (int code : {20, 21, 22}) {
    SCOPED_TRACE(code);
    std::unique_ptr<CQor3DObject> widget(scene->CreateObject(code));
    widget->SetColor(0, 0, 1);
    widget->SetAuxColor(0, 0, 1, 1);
    widget->SetAuxVector(0, 1, 0);
    widget->SetLabel1("ABABAB");
    widget->SetLabel2("BCBCBC");
    widget->SetLabel3("CACACA");
    view.Apply();
    widget->Draw();
    int red = 0;
    // The widgets are blue, so any red pixel means a box's list was called as a glyph.
    for (const Rgba& p : ReadPixels()) red += p.r > 128 ? 1 : 0;
    EXPECT_EQ(red, 0);
  }
}

TEST_F(ValueWidgetTest, LabelsArePlacedOnlyWithSizesThatCanBeDividedBy) {
  struct Case {
    double x, y, z;
    bool placed;
  };
  // A zero on any axis, an infinity or a NaN stops labels from being placed; a negative size does
  // not.
  const Case cases[] = {{1, 1, 1, true},  {2, 0.5, -1, true},  {0, 1, 1, false},
                        {1, 1, 0, false}, {1, kInf, 1, false}, {1, 1, kNaN, false}};
  CQor3DSkewObject2 parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z));
    CQor3DGauge widget;
    widget.SetSizeX(static_cast<float>(c.x));
    widget.SetSizeY(static_cast<float>(c.y));
    widget.SetSizeZ(static_cast<float>(c.z));
    EXPECT_EQ(CQor3DWidgetSupport::CanPlaceLabels(widget), c.placed);
    // The same sizes on the parent of a widget of unit size.
    CQor3DGauge child;
    parent.SetSizeX(static_cast<float>(c.x));
    parent.SetSizeY(static_cast<float>(c.y));
    parent.SetSizeZ(static_cast<float>(c.z));
    child.SetParent(&parent);
    EXPECT_EQ(CQor3DWidgetSupport::CanPlaceLabels(child), c.placed);
  }
}

// A flat gauge (size Z 0) still draws its dial, but not its labels, which
// would be compiled from an infinite scale.
TEST_F(ValueWidgetTest, AFlatGaugeDrawsItsDialWithoutLabels) {
  scene->CreateLabelFont(&dc);
  // Depth 1 then 0: blue pixels count as the dial and yellow as the labels, so the flat gauge must
  // show the dial with no label pixels.
  for (float depth : {1.0f, 0.0f}) {
    SCOPED_TRACE(depth);
    CQor3DObject* gauge = scene->CreateObject(CQor3DTypeCode::kGauge);
    scene->AddObject(gauge, 0, 0, 0, 0);
    gauge->SetColor(0, 0, 1);
    gauge->SetAuxColor(0, 0, 1, 1);
    gauge->SetAuxVector(1, 1, 0);
    gauge->SetLabel1("WWW");
    gauge->SetLabel2("WWW");
    gauge->SetSizeZ(depth);
    const WidgetView view{-0.6, 0.6, -0.6, 0.6};
    view.Apply();
    gauge->Draw();
    int yellow = 0, blue = 0;
    for (const Rgba& p : ReadPixels()) {
      yellow += IsColor(p, 1, 1, 0) ? 1 : 0;
      blue += IsColor(p, 0, 0, 1) ? 1 : 0;
    }
    EXPECT_GT(blue, 1000);
    if (depth > 0)
      EXPECT_GT(yellow, 20);
    else
      EXPECT_EQ(yellow, 0);
    // A flat gauge must raise no GL error while it skips its labels.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    scene->DeleteObject(gauge);
  }
}

// The cases fit this rule: the effective width is x times the parent's X and the height y times
// the parent's Z, and each scale is the smaller of the two divided by its own axis; for instance 2
// by 1 in a 4 by 2 parent gives 8 by 2, so sx = 2/8 = 0.25 and sy = 1.
TEST_F(ValueWidgetTest, TextScalesKeepTheLabelsProportions) {
  struct Case {
    double x, y;    // the widget's size X and Y
    double px, pz;  // the parent's size X and Z; 0: no parent
    double sx, sy;
  };
  const Case cases[] = {{2, 1, 0, 0, 0.5, 1.0},  {1, 2, 0, 0, 1.0, 0.5},     {1, 1, 0, 0, 1.0, 1.0},
                        {2, 1, 4, 2, 0.25, 1.0}, {1, 1, 1, 3, 1.0, 1.0 / 3}, {0.5, 0.25, 2, 2, 0.5, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " in " + std::to_string(c.px));
    CQor3DSkewObject2 parent;
    parent.SetSizeX(static_cast<float>(c.px));
    parent.SetSizeZ(static_cast<float>(c.pz));
    CQor3DBarGraph widget;
    widget.SetSizeX(static_cast<float>(c.x));
    widget.SetSizeY(static_cast<float>(c.y));
    // A parent size X of 0 means the widget is measured on its own.
    if (c.px > 0) widget.SetParent(&parent);
    double sx = 0, sy = 0;
    CQor3DWidgetSupport::TextScales(widget, &sx, &sy);
    EXPECT_DOUBLE_EQ(sx, c.sx);
    EXPECT_DOUBLE_EQ(sy, c.sy);
  }
}

}  // namespace
