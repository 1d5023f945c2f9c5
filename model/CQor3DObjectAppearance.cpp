// Colour, alpha, material presets and texture ids of CQor3DObject.

#include "CQor3DObject.h"

void CQor3DObject::SetColor(double r, double g, double b) {  // placeholder
  m_color[0] = r;
  m_color[1] = g;
  m_color[2] = b;
  m_geometryDirty = true;
}
double CQor3DObject::GetColorR() { return m_color[0]; }  // placeholder
double CQor3DObject::GetColorG() { return m_color[1]; }  // placeholder
double CQor3DObject::GetColorB() { return m_color[2]; }  // placeholder

void CQor3DObject::SetAmbientR(float r) { m_ambient[0] = r; }  // placeholder
void CQor3DObject::SetAmbientG(float g) { m_ambient[1] = g; }  // placeholder
void CQor3DObject::SetAmbientB(float b) { m_ambient[2] = b; }  // placeholder
void CQor3DObject::SetDiffuseR(float r) { m_diffuse[0] = r; }  // placeholder
void CQor3DObject::SetDiffuseG(float g) { m_diffuse[1] = g; }  // placeholder
void CQor3DObject::SetDiffuseB(float b) { m_diffuse[2] = b; }  // placeholder
void CQor3DObject::SetSpecularR(float r) { m_specular[0] = r; }  // placeholder
void CQor3DObject::SetSpecularG(float g) { m_specular[1] = g; }  // placeholder
void CQor3DObject::SetSpecularB(float b) { m_specular[2] = b; }  // placeholder
void CQor3DObject::SetShininess(float shininess) { m_shininess = shininess; }  // placeholder
void CQor3DObject::SetAmbient(float, float, float) {}  // placeholder
void CQor3DObject::SetDiffuse(float, float, float) {}  // placeholder
void CQor3DObject::SetSpecular(float, float, float) {}  // placeholder

void CQor3DObject::SetAlpha(double alpha) { m_alpha = alpha; m_geometryDirty = true; }  // placeholder
double CQor3DObject::GetAlpha() { return m_alpha; }  // placeholder

void CQor3DObject::ResetMaterial() {}  // placeholder
void CQor3DObject::SetTextureId(int id) { m_textureId = id; m_geometryDirty = true; }  // placeholder
void CQor3DObject::SetTextureRepeat(bool on, int count) {  // placeholder
  m_textureRepeat = on ? count : 1;
  m_geometryDirty = true;
}
void CQor3DObject::SetTopTextureId(int id) { m_textureId = id; m_geometryDirty = true; }  // placeholder
void CQor3DObject::SetBottomTextureId(int id) { m_textureId = id; m_geometryDirty = true; }  // placeholder
void CQor3DObject::SetSideTextureId(int id) { m_textureId = id; m_geometryDirty = true; }  // placeholder
int CQor3DObject::GetTopTextureId() { return m_textureId; }  // placeholder
int CQor3DObject::GetBottomTextureId() { return m_textureId; }  // placeholder
int CQor3DObject::GetSideTextureId() { return m_textureId; }  // placeholder

void CQor3DObject::ApplyMaterialPreset1() { m_geometryDirty = true; }  // placeholder
void CQor3DObject::ApplyDefaultMaterialPreset() { m_geometryDirty = true; }  // placeholder
void CQor3DObject::ApplyMaterialPreset2() { m_geometryDirty = true; }  // placeholder
void CQor3DObject::ApplyMaterialPreset3() { m_geometryDirty = true; }  // placeholder
void CQor3DObject::ApplyMaterialPreset4(double, double, double, double, double, double,
                                        double, double, double, double, double, double) {}  // placeholder
void CQor3DObject::SetSphereMap(bool on) { m_sphereMap = on; }  // placeholder

int CQor3DObject::GetTextureId() { return m_textureId; }  // placeholder
int CQor3DObject::GetUpperFaceTextureId() { return -1; }  // placeholder
int CQor3DObject::GetLowerFaceTextureId() { return -1; }  // placeholder
