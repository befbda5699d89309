#include "KernelChoice.h"

#include <cstdlib>

namespace kernelchoice
{
bool cpuHasAvx2() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();  // the answer may be asked for before the static constructors ran
    return __builtin_cpu_supports ("avx2") != 0;
#else
    return false;
#endif
}

bool useAvx2() noexcept
{
    static const bool avx2 = [] {
        const char* forced = std::getenv ("KOVRA_SCALAR_KERNELS");
        const bool scalar = forced != nullptr && forced[0] != 0 && ! (forced[0] == '0' && forced[1] == 0);
        return ! scalar && cpuHasAvx2();
    }();
    return avx2;
}
} // namespace kernelchoice
