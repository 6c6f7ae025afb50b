# The board's processor. Debian's libraries make a linked program ARMv5; our own objects are ARMv4.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_FLAGS_INIT "-march=armv4 -marm -Wno-psabi")
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
set(MODULE_OPTIONS -fno-pic -fno-stack-protector -fno-unwind-tables -U_FORTIFY_SOURCE)
