#pragma once

// Which build of the engine's vector kernels runs: the AVX2 one (8 x int32) when the
// processor has AVX2, else the plain C++ one; both give the same results bit for bit. A
// non-empty KOVRA_SCALAR_KERNELS other than "0" in the environment forces the plain
// kernels, so that the tests run both. Decided once per process on the first call; the
// engine objects make that call in their constructors, off the audio thread.
namespace kernelchoice
{
bool cpuHasAvx2() noexcept;
bool useAvx2() noexcept;
} // namespace kernelchoice
