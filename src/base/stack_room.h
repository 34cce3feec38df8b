/* How much of the calling thread's stack is left, so that a walk that recurses once a level of
 * some nesting stops while the stack still carries it, however deep the nesting goes. The bounds
 * of the thread's stack are read once per thread (for the main thread that reads /proc and the
 * stack limit); after that a level's check compares the address of its frame with one number the
 * thread keeps. */
#ifndef ZQ_BASE_STACK_ROOM_H
#define ZQ_BASE_STACK_ROOM_H

#include <stddef.h>
#include <stdint.h>

namespace zq {

// Whether this is a build with AddressSanitizer (GCC's macro, clang's feature), whose frames are
// several times larger.
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZQ_ADDRESS_SANITIZER
#define ZQ_ADDRESS_SANITIZER 0
#endif
constexpr bool kAddressSanitizer = ZQ_ADDRESS_SANITIZER;

// What a level's check keeps free below the last level it lets in: the work under that level
// that does not recurse (libtirpc's record stream, code-set conversion through ICU, the
// encryption and compression of a sealed call, a signal handler of the host).
constexpr size_t kStackMargin = (kAddressSanitizer ? 160 : 64) * 1024;

namespace stack_room {

// The lowest address a level's frame may take on this thread; 0 until the thread's stack has
// been read. Trivially destructible: nothing runs when the thread ends.
inline uintptr_t &Floor() {
    static thread_local uintptr_t floor = 0;
    return floor;
}
// Reads the stack's bounds of the calling thread and sets its floor.
uintptr_t ReadFloor();

}  // namespace stack_room

// The address of the caller's frame.
#define ZQ_FRAME_ADDRESS() (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)))

// Whether the stack below the caller's frame still holds another level and the margin.
__attribute__((always_inline)) inline bool StackHasRoom() {
    uintptr_t floor = stack_room::Floor();
    if (__builtin_expect(floor == 0, 0)) floor = stack_room::ReadFloor();
    return ZQ_FRAME_ADDRESS() > floor;
}

// The bytes between the caller's frame and the floor (0 when the frame is below it already).
__attribute__((always_inline)) inline size_t StackRoomLeft() {
    uintptr_t floor = stack_room::Floor();
    if (__builtin_expect(floor == 0, 0)) floor = stack_room::ReadFloor();
    uintptr_t at = ZQ_FRAME_ADDRESS();
    return at > floor ? at - floor : 0;
}

}  // namespace zq

#endif
