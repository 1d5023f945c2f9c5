#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "OffscreenContext.h"
#include "WinGdi.h"

namespace {

HFONT CreateLabelFont() {
  return CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Courier MS");
}

// The view builds the label font at start-up and after each New and Open: a
// new font, its face looked up and opened, and 255 glyphs compiled.
void BM_BuildLabelFont(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  HDC__ dc;
  const GLuint base = glGenLists(256);
  GLYPHMETRICSFLOAT metrics[256];
  for (auto _ : state) {
    HFONT font = CreateLabelFont();
    HFONT previous = SelectObject(&dc, font);
    if (!wglUseFontOutlinesA(&dc, 0, 255, base, 0.0f, 0.01f, WGL_FONT_POLYGONS, metrics))
      state.SkipWithError("font build failed");
    SelectObject(&dc, previous);
    DeleteObject(font);
    benchmark::DoNotOptimize(metrics);
  }
  glDeleteLists(base, 256);
}
BENCHMARK(BM_BuildLabelFont)->Unit(benchmark::kMillisecond);

}  // namespace
