#pragma once

#include <array>
#include <vector>

#include "engine/math/Vector3.h"

namespace frontend {

/// Where road slabs drawn from box colliders meet. The level tool lays a road out as
/// straight boxes that reach a little past each other, so the car never meets a notch;
/// drawn as they are, a bend or a bank shows each box's end face poking up through its
/// neighbour's top, and two tops fight where they overlap. Here each pair of boxes that
/// continue one another gets one shared end: the plane halfway between their two
/// directions through the point where their top centre lines cross. Both boxes are drawn
/// up to that plane and no further, through the same four corners, so the drawn road is
/// one closed skin; the colliders are left as they are.
namespace slab_joints {

/// A box in a common frame: its centre, its unit axes (x across, y up, z along) and half
/// its size along each.
struct Block {
  engine::Vector3 centre;
  std::array<engine::Vector3, 3> axis;
  engine::Vector3 half;
};

/// One end of a block (z- or z+).
struct End {
  bool joined = false;
  /// The index of the block it meets.
  int other = -1;
  /// The shared corners in the common frame, [x side][y side] with 0 the - side of this
  /// block's own axes and 1 the + side.
  std::array<std::array<engine::Vector3, 2>, 2> corner{};
  /// Where the two top centre lines cross.
  engine::Vector3 joint;
};

/// Both ends of each block, [0] its z- end and [1] its z+ end, in the blocks' order.
std::vector<std::array<End, 2>> find(const std::vector<Block>& blocks);

/// How far along its top each block's texture starts, m, so that the road's markings run
/// on across every joint instead of starting over on each slab.
std::vector<float> textureStarts(const std::vector<Block>& blocks,
                                 const std::vector<std::array<End, 2>>& ends);

}  // namespace slab_joints
}  // namespace frontend
