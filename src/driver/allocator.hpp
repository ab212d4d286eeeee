#ifndef TARSK_DRIVER_ALLOCATOR_HPP
#define TARSK_DRIVER_ALLOCATOR_HPP

namespace tarsk {

// Whether p lies in the region the programs' operator new takes small blocks
// from. False in builds that keep the standard operator new.
bool allocatorHolds(void const* p);

}  // namespace tarsk

#endif
