// Placeholder: a black picture until the scaler lands.
#include "platform/half_block.h"

namespace kestrix {

std::vector<HalfBlockCell> ScaleToHalfBlocks(const GraphicsPage&, int rows, int columns) {
    return std::vector<HalfBlockCell>(static_cast<size_t>(rows) * columns);
}

}  // namespace kestrix
