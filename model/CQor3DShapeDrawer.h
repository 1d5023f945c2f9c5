#pragma once

#include <GL/glu.h>

#include <memory>
#include <vector>

#include "CQor3DSharedLists.h"

class CQor3DObjectHost;

// The GLU spheres and cylinders of an object that draws them anew on every
// frame (a robot arm, the handles of a selected object), called from display
// lists of the host's shared table rather than tessellated again each time.
// A shape is compiled the first time any object draws it; the drawer holds
// the shapes its object drew in the last frame, so that those no object
// draws any longer are let go.
//
// Between Begin and End the shapes are called from the table. Outside them,
// without a host table, or while a list is being compiled (the shapes then
// go into that list), they are tessellated straight, as GLU draws them.
class CQor3DShapeDrawer {
 public:
  // Starts a frame of the object's drawing; the shapes not drawn again by
  // End are let go.
  void Begin(CQor3DObjectHost* host);
  void End();

  void Sphere(GLUquadric* quadric, double radius, int slices, int stacks);
  void Cylinder(GLUquadric* quadric, double baseRadius, double topRadius, double height, int slices,
                int stacks);

 private:
  void Draw(const CQor3DGLCommand& shape, GLUquadric* quadric);

  CQor3DSharedLists* m_lists = nullptr;  // while a frame is drawn from the table
  std::vector<std::shared_ptr<const CQor3DSharedLists::Shape>> m_held;     // drawn in the last frame
  std::vector<std::shared_ptr<const CQor3DSharedLists::Shape>> m_drawing;  // drawn in this one
};
