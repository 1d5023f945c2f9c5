#pragma once

// The type code of each object class: what an object reports from
// GetTypeCode, what a document stores before its record, and what the scene
// makes an object from. The values are the document format's and never
// change. Codes 12 to 15 name no class. Every layer names a code through
// these constants and tests a kind through the predicates below, rather than
// writing the number again.
class CQor3DTypeCode {
 public:
  CQor3DTypeCode() = delete;

  // A plain group: draws its children.
  static constexpr int kGroup = 0;
  static constexpr int kPyramid = 1;
  static constexpr int kSphere = 2;
  static constexpr int kCylinder = 3;
  // Also what an imported model's instance (CQor3DLoadedObject) reports.
  static constexpr int kCube = 4;
  static constexpr int kConnection = 5;
  static constexpr int kRobot = 6;
  static constexpr int kSkew = 7;
  static constexpr int kSkew2 = 8;
  // A solid with its own vertices that keeps its proportions (an import in
  // mode 1, an MD2 model).
  static constexpr int kProportionalVertexSolid = 9;
  static constexpr int kRobot2Joint = 10;
  static constexpr int kFilledCylinder = 11;
  // A plain solid with its own vertices (an import in any other mode, an OBJ
  // model, a robot arm's part model).
  static constexpr int kVertexSolid = 16;
  static constexpr int kDepartment = 17;
  // A nested animation: another document's objects and animations, played
  // inside this one.
  static constexpr int kNestedAnimation = 18;
  // The second nested animation class: a skewed box holding a nested
  // document's objects as children, saved with its children only. Its
  // objects report kSkew2, their base's code; the document stores this one.
  static constexpr int kNestedAnimationExt = 19;
  static constexpr int kBarGraph = 20;
  static constexpr int kGauge = 21;
  static constexpr int kGenericOutput = 22;
  static constexpr int kOutputContainer = 23;
  // The scene makes an imported model's instance for this code; the instance
  // reports kCube.
  static constexpr int kLoadedObject = 24;
  static constexpr int kCone = 25;

  // One of the two classes holding its own vertices (9 or 16).
  static constexpr bool IsVertexSolid(int code) {
    return code == kProportionalVertexSolid || code == kVertexSolid;
  }
  // One of the two nested animation classes (18 or 19).
  static constexpr bool IsNestedAnimation(int code) {
    return code == kNestedAnimation || code == kNestedAnimationExt;
  }
  // The primitives: pyramid, sphere, cylinder, cube, filled cylinder, cone.
  static constexpr bool IsPrimitive(int code) { return code == kPyramid || code == kCube || IsQuadric(code); }
  // A primitive drawn as a GLU quadric, whose commands draw no vertices: sphere,
  // cylinder, filled cylinder, cone.
  static constexpr bool IsQuadric(int code) {
    return code == kSphere || code == kCylinder || code == kFilledCylinder || code == kCone;
  }
};
