// Memory given back to the system. Every new window size makes the driver's buffers and the 3D
// view's image anew; the allocator keeps what the old ones took (large blocks freed after others
// stay in its heaps), so quick size changes left the process hundreds of megabytes larger. Once the
// size has settled (size_settle.h), the allocator is told to return its free memory.
#pragma once

void ReturnFreeMemory();
