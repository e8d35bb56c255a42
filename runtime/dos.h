// The generated rules header includes <dos.h>; the VORN runtime needs nothing
// from it, so this stands in where the compiler has none (it is found first
// through the runtime's include path).
#ifndef VORN_DOS_H
#define VORN_DOS_H
#endif
