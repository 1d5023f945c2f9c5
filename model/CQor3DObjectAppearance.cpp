// CQor3DObject: colour, alpha, material presets and texture ids.

#include "CQor3DObject.h"

// Most setters pass their value on to every child, depth first and after
// setting their own field, so that colouring a group colours everything in
// it. Alpha, texture repeat and the material presets stay with the object.

namespace {

// Calls the same setter with the same arguments on every child; each child
// passes it on to its own children before the next child is reached.
template <typename... Params, typename... Args>
void PassDown(CQor3DObjectList& children, void (CQor3DObject::*setter)(Params...), Args... args) {
  children.ForEach([&](CQor3DObject* child) { (child->*setter)(args...); });
}

void SetRgba(float* target, float r, float g, float b, float a) {
  target[0] = r;
  target[1] = g;
  target[2] = b;
  target[3] = a;
}

// The presets set the whole material of the object alone, never its colour or
// alpha. Each ends with no emission and full shininess.
struct MaterialPreset {
  float ambient[4];
  float diffuse[4];
  float specular[4];
};

constexpr MaterialPreset kDefaultPreset = {
    {0.8f, 0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f, 1.0f}};
constexpr MaterialPreset kPreset1 = {
    {0.2f, 0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f, 2.0f}};
constexpr MaterialPreset kPreset2 = {
    {0.8f, 0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f, 0.8f}, {0.2f, 0.2f, 0.2f, 0.2f}};
constexpr MaterialPreset kPreset3 = {
    {0.5f, 0.5f, 0.5f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, {0.7f, 0.7f, 0.7f, 1.0f}};

void ApplyPreset(const MaterialPreset& preset, float* ambient, float* diffuse, float* specular,
                 float* emission, float* shininess) {
  for (int i = 0; i < 4; ++i) {
    ambient[i] = preset.ambient[i];
    diffuse[i] = preset.diffuse[i];
    specular[i] = preset.specular[i];
  }
  SetRgba(emission, 0.0f, 0.0f, 0.0f, 1.0f);
  *shininess = 128.0f;
}

}  // namespace

void CQor3DObject::SetColor(double r, double g, double b) {
  m_color[0] = r;
  m_color[1] = g;
  m_color[2] = b;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetColor, r, g, b);
}
double CQor3DObject::GetColorR() { return m_color[0]; }
double CQor3DObject::GetColorG() { return m_color[1]; }
double CQor3DObject::GetColorB() { return m_color[2]; }

// One material component, here and in every descendant. The material goes
// into the recorded geometry, so the geometry must be rebuilt.
void CQor3DObject::SetAmbientR(float value) {
  m_ambient[0] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbientR, value);
}
void CQor3DObject::SetAmbientG(float value) {
  m_ambient[1] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbientG, value);
}
void CQor3DObject::SetAmbientB(float value) {
  m_ambient[2] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbientB, value);
}
void CQor3DObject::SetDiffuseR(float value) {
  m_diffuse[0] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuseR, value);
}
void CQor3DObject::SetDiffuseG(float value) {
  m_diffuse[1] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuseG, value);
}
void CQor3DObject::SetDiffuseB(float value) {
  m_diffuse[2] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuseB, value);
}
void CQor3DObject::SetSpecularR(float value) {
  m_specular[0] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecularR, value);
}
void CQor3DObject::SetSpecularG(float value) {
  m_specular[1] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecularG, value);
}
void CQor3DObject::SetSpecularB(float value) {
  m_specular[2] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecularB, value);
}

// Shininess is applied by every draw, not recorded, so nothing is rebuilt.
void CQor3DObject::SetShininess(float shininess) {
  m_shininess = shininess;
  PassDown(m_children, &CQor3DObject::SetShininess, shininess);
}

// Red, green and blue of one material colour; its alpha stays.
void CQor3DObject::SetAmbient(float r, float g, float b) {
  SetRgba(m_ambient, r, g, b, m_ambient[3]);
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbient, r, g, b);
}
void CQor3DObject::SetDiffuse(float r, float g, float b) {
  SetRgba(m_diffuse, r, g, b, m_diffuse[3]);
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuse, r, g, b);
}
void CQor3DObject::SetSpecular(float r, float g, float b) {
  SetRgba(m_specular, r, g, b, m_specular[3]);
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecular, r, g, b);
}

// The object alone: a group made half transparent keeps its children opaque.
void CQor3DObject::SetAlpha(double alpha) {
  m_alpha = alpha;
  m_geometryDirty = true;
}
double CQor3DObject::GetAlpha() { return m_alpha; }

void CQor3DObject::ResetMaterial() {
  SetRgba(m_ambient, 0.0f, 0.0f, 0.0f, 0.0f);
  SetRgba(m_diffuse, 1.0f, 1.0f, 0.0f, 1.0f);
  SetRgba(m_specular, 1.0f, 0.502f, 0.0f, 1.0f);
  SetRgba(m_emission, 0.0f, 0.0667f, 0.0f, 0.0f);
  m_shininess = 128.0f;
  m_color[0] = 0.7;
  m_color[1] = 0.5;
  m_color[2] = 0.1;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::ResetMaterial);
}

// The base object has one texture id; the per-face setters and getters all
// act on it (the cube and pyramid keep face ids of their own).
void CQor3DObject::SetTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetTextureId, id);
}
void CQor3DObject::SetTopTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetTopTextureId, id);
}
void CQor3DObject::SetBottomTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetBottomTextureId, id);
}
void CQor3DObject::SetSideTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSideTextureId, id);
}

int CQor3DObject::GetTopTextureId() { return m_textureId; }
int CQor3DObject::GetBottomTextureId() { return m_textureId; }
int CQor3DObject::GetSideTextureId() { return m_textureId; }
int CQor3DObject::GetTextureId() { return m_textureId; }
int CQor3DObject::GetUpperFaceTextureId() { return -1; }
int CQor3DObject::GetLowerFaceTextureId() { return -1; }

void CQor3DObject::SetTextureRepeat(bool on, int count) {
  m_textureRepeat = on ? count : 1;
  m_geometryDirty = true;
}

// Sphere-map coordinates are switched on by every draw, so nothing is rebuilt.
void CQor3DObject::SetSphereMap(bool on) {
  m_sphereMap = on;
  PassDown(m_children, &CQor3DObject::SetSphereMap, on);
}

void CQor3DObject::ApplyDefaultMaterialPreset() {
  ApplyPreset(kDefaultPreset, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}
void CQor3DObject::ApplyMaterialPreset1() {
  ApplyPreset(kPreset1, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}
void CQor3DObject::ApplyMaterialPreset2() {
  ApplyPreset(kPreset2, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}
void CQor3DObject::ApplyMaterialPreset3() {
  ApplyPreset(kPreset3, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}

// Kept for the interface; nothing calls it and it changes nothing.
void CQor3DObject::ApplyMaterialPreset4(double, double, double, double, double, double, double, double,
                                        double, double, double, double) {}
