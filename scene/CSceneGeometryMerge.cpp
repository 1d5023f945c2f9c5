// CScene::MergeObjectGeometry: collecting the geometry of several objects into
// one target's recorded commands.

#include <cmath>
#include <memory>

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CVector3D.h"

namespace {

// 1 / extent, and 1 for an extent of 0: a flat axis keeps its place instead
// of writing infinite values into the commands, which documents store.
double InverseExtent(double extent) { return extent == 0.0 ? 1.0 : 1.0 / extent; }

void Append(CQor3DObject* target, const CQor3DGLCommand& command) {
  auto copy = std::make_unique<CQor3DGLCommand>(command);
  target->GetCommands().Add(copy.get());
  static_cast<void>(copy.release());  // the list holds it now
}

void AppendExecuted(CQor3DObject* target, const CQor3DGLCommand& command) {
  command.Execute();
  Append(target, command);
}

}  // namespace

void CScene::MergeObjectGeometry(CQor3DObject* target, CQor3DObject* source, const float* box) {
  if (!m_hasSelection || !source || !target || !box) return;
  try {
    // The source's own commands as they stand now: a target merged into
    // itself must not walk the records this call appends.
    const int sourceCount = source->GetCommands().GetSize();

    float offset[3];
    double unit[3];
    const double position[3] = {source->GetPositionX(), source->GetPositionY(), source->GetPositionZ()};
    const double size[3] = {source->GetSizeX(), source->GetSizeY(), source->GetSizeZ()};
    for (int i = 0; i < 3; ++i) {
      const float extent = box[i + 3] - box[i];
      const float centre = box[i] + extent / 2.0f;
      offset[i] = static_cast<float>(position[i] - centre);
      unit[i] = InverseExtent(extent);
    }
    const double* matrix = source->GetMatrix();
    Append(target, CQor3DGLCommand(CQor3DGLCommand::kInert48, offset[0], offset[1], offset[2], 0.0));
    Append(target, CQor3DGLCommand(CQor3DGLCommand::kInert49, size[0], size[1], size[2], 0.0));
    for (int group = 0; group < 4; ++group) {
      const double* m = matrix + 4 * group;
      Append(target, CQor3DGLCommand(CQor3DGLCommand::kInert51 + group, m[0], m[1], m[2], m[3]));
    }

    const bool fit = source->IsFitModelToSize();
    double fitFactor[3] = {1.0, 1.0, 1.0};
    if (fit) {
      CVector3D c[8];
      source->GetRotatedBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
      const double extent[3] = {std::fabs(c[1].m_x - c[0].m_x), std::fabs(c[5].m_y - c[1].m_y),
                                std::fabs(c[5].m_z - c[6].m_z)};
      for (int i = 0; i < 3; ++i) fitFactor[i] = size[i] * InverseExtent(extent[i]);
    }

    // The quadric shapes (their commands draw GLU shapes rather than
    // vertices) and groups keep their commands whole under a recorded
    // placement.
    if (CQor3DTypeCode::IsQuadric(source->GetTypeCode()) || source->IsGroup()) {
      target->RecordPushMatrix();
      target->RecordScale(unit[0], unit[1], unit[2]);
      target->RecordTranslate(offset[0], offset[1], offset[2]);
      if (fit) target->RecordScale(fitFactor[0], fitFactor[1], fitFactor[2]);
      target->RecordRotate(source->GetRotationAngleZ(), 0.0, 0.0, 1.0);
      target->RecordRotate(source->GetRotationAngleY(), 0.0, 1.0, 0.0);
      target->RecordRotate(source->GetRotationAngleX(), 1.0, 0.0, 0.0);
      target->RecordScale(size[0], size[1], size[2]);
      for (int i = 0; i < sourceCount; ++i) AppendExecuted(target, *source->GetCommands()[i]);
      target->RecordPopMatrix();
    } else {
      for (int i = 0; i < sourceCount; ++i) {
        CQor3DGLCommand command = *source->GetCommands()[i];
        if (command.GetOpcode() == CQor3DGLCommand::kNormal) {
          CVector4f n;
          TransformPoint(n, matrix, static_cast<float>(command.GetA()), static_cast<float>(command.GetB()),
                         static_cast<float>(command.GetC()));
          command.Set(CQor3DGLCommand::kNormal, n[0], n[1], n[2], n[3]);
        } else if (command.GetOpcode() == CQor3DGLCommand::kVertex) {
          CVector4f p;
          TransformPoint(p, matrix, static_cast<float>(command.GetA() * size[0]),
                         static_cast<float>(command.GetB() * size[1]),
                         static_cast<float>(command.GetC() * size[2]));
          double v[3];
          for (int k = 0; k < 3; ++k) v[k] = (p[k] * fitFactor[k] + offset[k]) * unit[k];
          command.Set(CQor3DGLCommand::kVertex, v[0], v[1], v[2], command.GetD());
        }
        AppendExecuted(target, command);
      }
    }
    Append(target, CQor3DGLCommand(CQor3DGLCommand::kInert55, 0.0, 0.0, 0.0, 0.0));
  } catch (...) {
    // What was appended until here stays.
  }
}
