#pragma once
// The memory of lists of many rows.

// After a window that listed many rows closes, the allocator keeps the freed
// pages for itself; this hands them back to the system, so that the shop's
// machine sees the memory come back.
void giveFreedMemoryBack();
