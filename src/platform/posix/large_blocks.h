#pragma once
// How the process takes large blocks of memory from the host.

namespace kestrix {

// Blocks of 128 KiB or more are each mapped from the host and given back as
// soon as they are freed. Left to itself, the allocator raises that limit
// once such a block is freed and keeps later ones in its heap, where their
// pages stay with the process after they are freed: a search's listings
// and tables grow by doubling, so a large directory's peak held each one's
// outgrown room besides. Called once, before anything is allocated.
void GiveLargeBlocksBack();

}  // namespace kestrix
